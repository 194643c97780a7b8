#pragma once
// Processes the program starts, watches and ends: opened with only the rights it needs, never
// handed down to the processes it starts.
#include <cstdint>
#include <string>

#include "win/shell_launch.h"
#include "win/win32.h"

namespace win {

// The rights a watcher of another process needs: its image name, ending it, waiting for it.
inline constexpr DWORD ProcessWatchRights = PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE;

// The process Pid opened with the watch rights, not inheritable; empty on failure.
TProcessHandle OpenWatchedProcess(DWORD Pid);
// A second handle to the same process with the watch rights; empty on failure.
TProcessHandle DuplicateWatched(HANDLE Process);
// The full path of the process's executable; empty when it cannot be read.
std::string ProcessImagePath(HANDLE Process);
// Whether two paths name the same file (long forms compared without case).
bool SamePath(const std::string& A, const std::string& B);

struct TStartedProcess {
  TProcessHandle Process;  // with the watch rights only
  DWORD ProcessId = 0;
  DWORD ThreadId = 0;
};

// Starts FileName (also its command line) with CreationFlags, the caller's environment and
// folder, and no inherited handles. With WaitMs, waits until the new process is idle: false when
// that wait times out or fails. Error holds the system's error code on failure.
bool StartProcess(const std::string& FileName, DWORD CreationFlags, DWORD WaitMs, TStartedProcess& Started,
                  DWORD* Error = nullptr);

}  // namespace win
