#include "app/program/single_instance_win.h"

#include "app/wx_form/wx_form_win.h"
#include "win/wide.h"

namespace app {
namespace {

// The property that carries the key on the main window: its atom, the same in every process.
constexpr wchar_t kMarkProperty[] = L"Brisa.Instance";

}  // namespace

TInstanceLock::TInstanceLock(const std::string& Key) : FKey(Key) {
  // A lock of the machine, so that a copy in another session of the same user meets it too (the
  // key names the profile, so other users' copies have locks of their own); the session's when
  // the machine's cannot be made.
  FMutex = CreateMutexW(nullptr, FALSE, (L"Global\\" + win::Wide(Key)).c_str());
  if (!FMutex) FMutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + win::Wide(Key)).c_str());
  FFirst = !FMutex || GetLastError() != ERROR_ALREADY_EXISTS;
}

TInstanceLock::~TInstanceLock() {
  if (FAtom) GlobalDeleteAtom(FAtom);
  if (FMutex) CloseHandle(FMutex);
}

void TInstanceLock::MarkMainWindow(HWND Main) {
  // A global atom: the later start finds the same value by the key in its own process.
  if (!FAtom) FAtom = GlobalAddAtomW(win::Wide(FKey).c_str());
  if (FAtom && Main) SetPropW(Main, kMarkProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(FAtom)));
}

bool ShowRunningCopy(const std::string& Key, int Ms) {
  const ATOM atom = GlobalFindAtomW(win::Wide(Key).c_str());
  struct TSearch {
    ATOM Atom;
    HWND Found;
  } search{atom, nullptr};
  const DWORD start = GetTickCount();
  for (;;) {
    if (search.Atom) {
      EnumWindows(
          [](HWND Wnd, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(Param);
            if (reinterpret_cast<uintptr_t>(GetPropW(Wnd, kMarkProperty)) != s->Atom) return TRUE;
            s->Found = Wnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
    }
    if (search.Found) break;
    if (GetTickCount() - start >= static_cast<DWORD>(Ms)) return false;
    Sleep(100);
    if (!search.Atom) search.Atom = GlobalFindAtomW(win::Wide(Key).c_str());
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(search.Found, &pid);
  // The running copy may take the foreground: the user asked for it by starting the program.
  AllowSetForegroundWindow(pid);
  return PostMessageW(search.Found, WM_WX_SHOWUP, 0, 0) != 0;
}

}  // namespace app
