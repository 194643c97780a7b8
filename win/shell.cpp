#include "win/shell.h"

#include "win/win32.h"

#include <shellapi.h>

#include "base/files.h"
#include "win/wide.h"

namespace win {

int ShellOpen(const std::string& Target, int ShowCommand) {
  std::wstring target = Wide(Target);
  HINSTANCE result = ShellExecuteW(GetActiveWindow(), L"open", target.c_str(), nullptr, nullptr, ShowCommand);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

namespace {

constexpr UINT kHelpDisplayToc = 0x0001;  // the viewer's "show the table of contents" command
using HtmlHelpProc = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

// The help viewer library, from the system folder only (never a copy beside the program), loaded
// once and kept: the viewer's windows live on after the call.
HtmlHelpProc HelpViewer() {
  static HtmlHelpProc proc = [] {
    wchar_t system[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return HtmlHelpProc{};
    std::wstring path = std::wstring(system) + L"\\hhctrl.ocx";
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return HtmlHelpProc{};
    return reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")));
  }();
  return proc;
}

}  // namespace

bool OpenHelpContents(const std::string& HelpFile) {
  if (HelpFile.empty() || !base::FileExists(HelpFile)) return false;
  HtmlHelpProc proc = HelpViewer();
  if (!proc) return false;
  std::wstring file = Wide(HelpFile);
  return proc(GetDesktopWindow(), file.c_str(), kHelpDisplayToc, 0) != nullptr;
}

}  // namespace win
