#pragma once
// The process's GDI and USER objects. Where the system does not count them (Wine answers 0),
// they are counted by probing: GDI objects by their table index, windows and menus by their user
// handle.
#include <windows.h>

#include <cstdint>

namespace testsupport {

struct TGuiCounts {
  long gdi = 0, user = 0;
};

inline TGuiCounts GuiCounts() {
  TGuiCounts c{static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)),
               static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))};
  if (c.gdi != 0 || c.user != 0) return c;
  for (uintptr_t i = 1; i < 0x10000; ++i)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0) ++c.gdi;
  const DWORD self = GetCurrentProcessId();
  for (uintptr_t i = 0x20; i < 0x10000; i += 2) {
    HWND wnd = reinterpret_cast<HWND>(i);
    if (IsWindow(wnd)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(wnd, &pid);
      if (pid == self) ++c.user;
    } else if (IsMenu(reinterpret_cast<HMENU>(i))) {
      ++c.user;
    }
  }
  return c;
}

}  // namespace testsupport
