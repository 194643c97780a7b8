/*
 * Starts, opens and compares processes while keeping only handles with the watch rights: a started
 * process's full-rights handle is duplicated down to ProcessWatchRights, and paths are compared in
 * their long form, so short and long spellings of one file match.
 */
#include "win/process.h"

#include <vector>

#include "win/wide.h"

namespace win {

namespace {

std::wstring LongForm(const std::wstring& Path) {
  // A null buffer asks for the size needed, terminator included; 0 means the path cannot be
  // expanded (for one, it does not exist), and the path is kept as given.
  DWORD need = GetLongPathNameW(Path.c_str(), nullptr, 0);
  if (need == 0) return Path;
  std::wstring buffer(need, L'\0');
  DWORD got = GetLongPathNameW(Path.c_str(), buffer.data(), need);
  // On success the count excludes the terminator, so a need of 20 gives 19; a count as large as
  // need means the path grew between the two calls.
  if (got == 0 || got >= need) return Path;
  buffer.resize(got);
  return buffer;
}

}  // namespace

TProcessHandle OpenWatchedProcess(DWORD Pid) {
  if (Pid == 0) return {};
  return TProcessHandle(OpenProcess(ProcessWatchRights, FALSE, Pid));
}

TProcessHandle DuplicateWatched(HANDLE Process) {
  if (!Process) return {};
  HANDLE copy = nullptr;
  // The copy has only the watch rights and is not inheritable, whatever rights the source handle
  // holds.
  if (!DuplicateHandle(GetCurrentProcess(), Process, GetCurrentProcess(), &copy, ProcessWatchRights, FALSE, 0))
    return {};
  return TProcessHandle(copy);
}

std::string ProcessImagePath(HANDLE Process) {
  if (!Process) return {};
  std::vector<wchar_t> buffer(32768, L'\0');
  DWORD size = static_cast<DWORD>(buffer.size());
  if (!QueryFullProcessImageNameW(Process, 0, buffer.data(), &size)) return {};
  return Utf8(std::wstring(buffer.data(), size));
}

bool SamePath(const std::string& A, const std::string& B) {
  if (A.empty() || B.empty()) return false;
  const std::wstring a = LongForm(Wide(A)), b = LongForm(Wide(B));
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool StartProcess(const std::string& FileName, DWORD CreationFlags, DWORD WaitMs, TStartedProcess& Started,
                  DWORD* Error) {
  Started = {};
  if (FileName.empty()) return false;
  const std::wstring application = Wide(FileName);
  // Quoted so a path with spaces stays one argument; the buffer stays writable because
  // CreateProcessW may change the command line.
  std::wstring command = L"\"" + application + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // No inheritable handles and no handle inheritance: the started program gets none of ours.
  if (!CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, FALSE, CreationFlags, nullptr, nullptr,
                      &si, &pi)) {
    if (Error) *Error = GetLastError();
    return false;
  }
  TProcessHandle full(pi.hProcess);
  CloseHandle(pi.hThread);
  Started.Process = DuplicateWatched(full.Get());
  Started.ProcessId = pi.dwProcessId;
  Started.ThreadId = pi.dwThreadId;
  if (WaitMs != 0) {
    const DWORD waited = WaitForInputIdle(full.Get(), WaitMs);
    if (waited != 0) {
      if (Error) *Error = waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : GetLastError();
      return false;
    }
  }
  return true;
}

}  // namespace win
