#pragma once
// Starting another program through the shell, keeping a handle to the process it started so the
// caller can tell whether it still runs.
#include <string>

#include "win/win32.h"

namespace win {

// A process handle, closed when the holder goes.
class TProcessHandle {
public:
  TProcessHandle() = default;
  explicit TProcessHandle(HANDLE Handle) : FHandle(Handle) {}
  ~TProcessHandle() { Reset(); }
  TProcessHandle(TProcessHandle&& Other) noexcept : FHandle(Other.FHandle) { Other.FHandle = nullptr; }
  TProcessHandle& operator=(TProcessHandle&& Other) noexcept;
  TProcessHandle(const TProcessHandle&) = delete;
  TProcessHandle& operator=(const TProcessHandle&) = delete;

  HANDLE Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  // True while the process has not ended (false without a process).
  bool Running() const;
  void Reset();

private:
  HANDLE FHandle = nullptr;
};

struct TShellResult {
  // What the shell answered, as the old ShellExecute did: above 32 on success.
  intptr_t Code = 0;
  // The process it started, when the shell started one.
  TProcessHandle Process;
};

// The code ShellOpenTracked reports for what ShellExecuteEx answered: above 32 exactly when it
// succeeded. A failure gives the shell's own code (32 or less) for its system error; an error
// that has none gives 0, never a number a caller could take for success.
intptr_t ShellResultCode(bool Ok, intptr_t InstApp, unsigned long LastError);

// ShellExecuteEx of FileName with the verb "open", no parameters or folder, the show state Show
// and Owner as the window of any box the shell shows; unlike ShellOpen (win/shell.h) it keeps the
// process it started.
TShellResult ShellOpenTracked(HWND Owner, const std::string& FileName, int Show);

// Hands a mailto: address to the mail program, as ShellOpenTracked would, and answers the shell's
// code: SE_ERR_NOASSOC when no mail program is set up. That is the case when no program opens
// mailto: addresses, and when the one that does is Wine's browser helper and it reports that it
// found no mail program of the host system to pass the address to (it ends with a failure then,
// while the shell has already counted the hand-off as done).
intptr_t OpenMailAddress(HWND Owner, const std::string& Address, int Show);

}  // namespace win
