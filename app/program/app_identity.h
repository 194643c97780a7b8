#pragma once
// Who this copy of the program is: the machine identifier (the network adapter address that a
// sequential UUID carries in its node part), the file version, and the application identifier
// made of both, under which the program registers its global atom.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct TUuid {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  std::array<uint8_t, 8> Data4{};
};

struct TFileVersion {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
};

inline constexpr const char* EmptyMachineID = "000000000000";

// The registry form of a UUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
std::string UuidToString(const TUuid& Uuid);
// The 12 characters of the node part (the adapter address) of the registry form.
std::string MachineIDFromUuid(const TUuid& Uuid);
// The UUID call's status: success, and also "local only" (a machine without a network card still
// gets a usable identifier and must not be warned at every start).
bool UuidStatusSucceeded(long Status);

// "%d.%d.%d.%d".
std::string FormatVersion(const TFileVersion& Version);
// Machine identifier + " " + version; empty without a machine identifier or a version.
std::string MakeApplicationID(const std::string& MachineID, const std::optional<TFileVersion>& Version);

// The Windows half (app_identity_win.cpp). GetMachineID always answers 12 hex digits; a failing
// UUID call shows a warning box and answers the zeros. GetFileVersion reads the running module's
// own version resource.
std::string GetMachineID();
std::optional<TFileVersion> GetFileVersion();

// The application identifier in two halves, so that the slow half (the UUID call looks at the
// network adapters) can run on a worker thread while the program starts: ReadMachineID shows nothing and may run on
// any thread; ApplicationIDFrom, on the main thread, shows the boxes the failures call for and
// answers the application identifier (machine + version), or "" after an error box.
struct TMachineID {
  std::string ID = EmptyMachineID;
  std::string Error;  // why the UUID call failed; empty on success
};
TMachineID ReadMachineID();
std::string ApplicationIDFrom(const TMachineID& Machine);

}  // namespace app
