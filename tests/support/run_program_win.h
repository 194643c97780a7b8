#pragma once
// Runs a program to its end for a test: the command line starts with the test's environment and
// folder, and the test waits for it.
#include <windows.h>

#include <string>

namespace testsupport {

// The program's exit code; ~0 when it did not start or did not end within TimeoutMs.
inline DWORD RunProgram(const std::wstring& CommandLine, DWORD TimeoutMs = 60000) {
  std::wstring line = CommandLine;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return ~0u;
  DWORD code = ~0u;
  if (WaitForSingleObject(pi.hProcess, TimeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace testsupport
