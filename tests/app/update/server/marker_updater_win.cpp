// A stand-in updater for the update check's tests: it only leaves a marker file beside itself, so
// a test can tell whether it was started.
#include <windows.h>

#include <string>

// The marker's name: another build of this program leaves another marker.
#ifndef MARKER_NAME
#define MARKER_NAME L"updater-ran.txt"
#endif

int wmain() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring marker(path, n);
  marker = marker.substr(0, marker.find_last_of(L'\\') + 1) + MARKER_NAME;
  HANDLE f = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(f, "ran", 3, &written, nullptr);
  CloseHandle(f);
  return 0;
}
