#pragma once
// The themed box a program shows (no recorder): saved as a picture once it is on screen, then
// closed, from a timer of the box's own message loop.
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
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    HWND box = FindWindowW(L"TMsgDialog", nullptr);
    if (!box || !IsWindowVisible(box)) return;
    KillTimer(nullptr, Id);
    showcase::Pump(200);
    Saved = showcase::SaveWindow(box, File);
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
