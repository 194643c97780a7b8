// The pop-up list that tells the main form when a pop-up menu opens and closes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/popup_list_ex.h"
#include "win/application.h"
#include "win/forms.h"

namespace {

using controls::kMenuLoopEnteredMsg;
using controls::kMenuLoopLeftMsg;
using controls::kPopupMenuClosedMsg;

// One message as the main form received it; the defaulted equality lets whole logs be compared at
// once.
struct Seen {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool operator==(const Seen&) const = default;
};

class TMainRecorder : public TForm {
public:
  using TForm::TForm;
  std::vector<Seen> Log;
  // Logs only messages from kPopupMenuClosedMsg to kMenuLoopLeftMsg, then passes every message on
  // so the form still handles it.
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= kPopupMenuClosedMsg && Message.Msg <= kMenuLoopLeftMsg)
      Log.push_back({Message.Msg, Message.WParam, Message.LParam});
    TForm::WndProc(Message);
  }
};

struct PopupListExTest : ::testing::Test {
  void SetUp() override {
    // TearDown sets a plain TPopupList again, so the extended one lasts only for each test here.
    controls::InstallPopupListEx();
    main = base::MakeUnowned<TMainRecorder>();
    main->SetBounds(10, 10, 200, 100);
    // The main form gets its window handle before any message is sent on to it.
    main->HandleNeeded();
    Application().SetMainForm(main.get());
  }
  void TearDown() override {
    Application().SetMainForm(nullptr);
    SetPopupList(std::make_unique<TPopupList>());
  }
  std::unique_ptr<TMainRecorder> main;
};

TEST_F(PopupListExTest, OnlyTheClosingSelectAndTheMenuLoopReachTheMainForm) {
  HWND wnd = PopupList().Window();
  // Only WM_MENUSELECT with flags 0xFFFF and a zero lParam is passed on as the closing; a
  // highlight, or 0xFFFF with a non-zero lParam, is not.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(3, MF_HILITE), 0x1234);  // an item highlighted
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0x1234);     // flags alone are not enough
  SendMessageW(wnd, WM_ENTERMENULOOP, TRUE, 0);
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessageW(wnd, WM_EXITMENULOOP, TRUE, 0);
  const std::vector<Seen> expected = {
      {kMenuLoopEnteredMsg, TRUE, 0}, {kPopupMenuClosedMsg, MAKEWPARAM(0, 0xFFFF), 0}, {kMenuLoopLeftMsg, TRUE, 0}};
  EXPECT_EQ(main->Log, expected);
}

TEST_F(PopupListExTest, WithoutAMainFormTheMessagesOnlyGoToThePopupList) {
  Application().SetMainForm(nullptr);
  HWND wnd = PopupList().Window();
  SendMessageW(wnd, WM_ENTERMENULOOP, TRUE, 0);
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_TRUE(main->Log.empty());
}

// Timer callback run inside the menu's modal loop: it kills its own timer and ends the menu, so
// TrackPopupMenu returns without user input.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  EndMenu();
}

TEST_F(PopupListExTest, ARealMenuReportsItsOpeningAndClosing) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"Refresh");
  AppendMenuW(menu, MF_STRING, 2, L"Exit");
  HWND owner = PopupList().Window();
  SetForegroundWindow(owner);
  UINT_PTR timer = SetTimer(nullptr, 0, 150, CloseMenu);
  // TrackPopupMenu blocks until CloseMenu ends it after 150 ms; the real menu loop must produce
  // the entered, closed and left messages in that order.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, 100, 100, 0, owner, nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(menu);
  std::vector<UINT> order;
  for (const Seen& s : main->Log) order.push_back(s.Msg);
  EXPECT_EQ(order, (std::vector<UINT>{kMenuLoopEnteredMsg, kPopupMenuClosedMsg, kMenuLoopLeftMsg}));
}

}  // namespace
