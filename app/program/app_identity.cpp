/*
 * Pure formatting of the program's identity: a UUID becomes its braced upper-case text, the
 * machine identifier is cut from that text, and the version becomes dotted numbers. The
 * application identifier joins the two.
 */
#include "app/program/app_identity.h"

#include <cstdio>

namespace app {

std::string UuidToString(const TUuid& Uuid) {
  // The braced form is 38 characters, so with its terminator it fits in 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(Uuid.Data1), Uuid.Data2, Uuid.Data3, Uuid.Data4[0], Uuid.Data4[1], Uuid.Data4[2],
                Uuid.Data4[3], Uuid.Data4[4], Uuid.Data4[5], Uuid.Data4[6], Uuid.Data4[7]);
  return text;
}

// The node part starts at offset 25 (brace 1, then 8+1, 4+1, 4+1 and 4+1 for the groups and
// dashes) and runs 12 hex digits, up to the closing brace at 37.
std::string MachineIDFromUuid(const TUuid& Uuid) { return UuidToString(Uuid).substr(25, 12); }

// Any other status, including errors, counts as failure.
bool UuidStatusSucceeded(long Status) {
  constexpr long RpcOk = 0;
  constexpr long RpcUuidLocalOnly = 1824;
  return Status == RpcOk || Status == RpcUuidLocalOnly;
}

std::string FormatVersion(const TFileVersion& Version) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", Version.Major, Version.Minor, Version.Release, Version.Build);
  return text;
}

std::string MakeApplicationID(const std::string& MachineID, const std::optional<TFileVersion>& Version) {
  if (MachineID.empty() || !Version) return {};
  return MachineID + " " + FormatVersion(*Version);
}

}  // namespace app
