#pragma once
// The themed box a program shows (no recorder): saved as a picture once it is on screen, then
// closed, from a timer of the box's own message loop.
#include <exception>
#include <string>

#include "base/msg_box.h"
#include "controls/msg_dialog.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/test_paths.h"

namespace testsupport {

struct TBoxPicture {
  // The themed box itself for as long as the picture is wanted, whatever sink was installed.
  base::TMsgSinkScope Sink{&controls::ShowMsgDialogWindow};
  static inline std::string File;
  static inline bool Saved = false;
  // This program's visible box: other test programs share the display and may show theirs.
  static HWND OwnBox() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TMsgDialog", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TMsgDialog", nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(w, &process);
      if (process == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    HWND box = OwnBox();
    RECT r{};
    // A box still being laid out has no size yet: the next tick takes it.
    if (!box || !IsWindowVisible(box) || !GetWindowRect(box, &r) || r.right <= r.left || r.bottom <= r.top) return;
    KillTimer(nullptr, Id);
    showcase::Pump(200);
    try {
      Saved = showcase::SaveWindow(box, File);
    } catch (const std::exception&) {
      Saved = false;  // the test says so; an exception must not leave the timer callback
    }
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
  // Name: the picture's file in the build tree's shots folder.
  explicit TBoxPicture(const std::string& Name) {
    File = ShotPath(Name);
    Saved = false;
    SetTimer(nullptr, 0, 300, &TBoxPicture::Tick);
  }
};

}  // namespace testsupport
