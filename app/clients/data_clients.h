#pragma once
// The main window's list of client windows (the gadget, the weather panel, anything that asked
// for the record) and the process behind the gadget.
//
// A process handle belongs to exactly one owner: the tracked gadget and every client hold their
// own. Only a process that is the program folder's gadget, or one the main window started
// itself, ever gets a handle here; any other client is only dropped, never terminated.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/datetime.h"

namespace app {

// A process the main window may end: the window-free face of a process handle.
class TProcessRef {
public:
  virtual ~TProcessRef() = default;
  virtual uint32_t Id() const = 0;
  // Tested by waiting (no timeout), not by an exit code a process may return itself.
  virtual bool Running() const = 0;
  virtual void Terminate(uint32_t ExitCode) = 0;
  // Another handle to the same process, for a second owner; null on failure.
  virtual std::unique_ptr<TProcessRef> Duplicate() const = 0;
};

// One client window.
class TDataClient {
public:
  TDataClient(uintptr_t Window, std::string WindowText, std::unique_ptr<TProcessRef> Process, uint32_t ProcessId,
              uint32_t ThreadId, base::TDateTime Now);

  uintptr_t Window() const { return FWindow; }
  const std::string& WindowText() const { return FWindowText; }
  TProcessRef* Process() const { return FProcess.get(); }
  uint32_t ProcessId() const { return FProcessId; }
  uint32_t ThreadId() const { return FThreadId; }
  base::TDateTime LastContact() const { return FLastContact; }
  uint16_t Expiry() const { return FExpiry; }

  void Touch(base::TDateTime Now) { FLastContact = Now; }
  // More than Expiry minutes since the last contact, instants in UTC; a contact after Now (the
  // clock was set back) counts as long ago.
  bool IsExpired(base::TDateTime Now) const;

private:
  uintptr_t FWindow;
  std::string FWindowText;
  std::unique_ptr<TProcessRef> FProcess;
  uint32_t FProcessId;
  uint32_t FThreadId;
  base::TDateTime FLastContact;
  uint16_t FExpiry = 15;
};

class TClientList {
public:
  // Every window of the desktop may ask; the list keeps this many, and each push is one send
  // per client.
  static constexpr size_t kMaxClients = 64;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDataClient& operator[](int Index) const { return *FItems[static_cast<size_t>(Index)]; }
  // The last client of that window, searched from the end; null when none.
  TDataClient* Find(uintptr_t Window) const;
  // At kMaxClients, the client with the oldest last contact is dropped first.
  TDataClient& Add(std::unique_ptr<TDataClient> Client);
  void Delete(int Index);
  // Forgets every client window of that process (the gadget may have asked from more than one).
  void DeleteProcess(uint32_t ProcessId);
  // Ends every client process that still runs (only gadget processes have one) and frees all.
  void TerminateAll(uint32_t ExitCode);
  // The earliest client whose window text contains "View" and whose process may be tracked.
  TDataClient* ViewClient() const;

private:
  std::vector<std::unique_ptr<TDataClient>> FItems;
};

}  // namespace app
