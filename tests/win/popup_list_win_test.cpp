// The pop-up list: one owner window for every pop-up menu, handing commands and sub-menu openings
// to the menu they belong to, and replaceable by a descendant.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "win/popup_list.h"

namespace {

class TFakeMenu : public TPopupListMenu {
public:
  TFakeMenu(WORD First, WORD Last, HMENU Own) : FFirst(First), FLast(Last), FOwn(Own) {}
  std::vector<WORD> Commands;
  int Popups = 0;
  bool DispatchCommand(WORD Command) override {
    // Returning false is how this menu declines an id outside [First, Last]; with the ranges 1–9
    // and 10–19 used below, id 12 is accepted only by the second menu.
    if (Command < FFirst || Command > FLast) return false;
    Commands.push_back(Command);
    return true;
  }
  bool DispatchPopup(HMENU Menu) override {
    // Sub-menus are matched by handle alone, so a menu built with a nullptr handle matches a
    // nullptr handle.
    if (Menu != FOwn) return false;
    ++Popups;
    return true;
  }

private:
  WORD FFirst, FLast;
  HMENU FOwn;
};

TEST(PopupList, CommandsAndSubMenusReachTheMenuTheyBelongTo) {
  TPopupList list;
  TFakeMenu a(1, 9, reinterpret_cast<HMENU>(0x100)), b(10, 19, reinterpret_cast<HMENU>(0x200));
  list.Add(&a);
  list.Add(&b);
  // Adding a menu that is already in the list leaves the count at two.
  list.Add(&a);  // once only
  EXPECT_EQ(list.Count(), 2);
  HWND wnd = list.Window();
  ASSERT_TRUE(IsWindow(wnd));
  EXPECT_FALSE(IsWindowVisible(wnd));
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(12, 0), 0);
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(3, 0), 0);
  // Id 40 lies outside both ranges, so neither menu records it.
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(40, 0), 0);  // nobody's: ignored
  // A high word of 1 in wParam marks an accelerator, and a.Commands is expected to stay {3}, so id
  // 4 must not be dispatched to the menu.
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(4, 1), 0);   // an accelerator, not a menu
  // wParam 0x200 is b's own handle, so only b counts a pop-up.
  SendMessageW(wnd, WM_INITMENUPOPUP, 0x200, 0);
  EXPECT_EQ(a.Commands, std::vector<WORD>{3});
  EXPECT_EQ(b.Commands, std::vector<WORD>{12});
  EXPECT_EQ(a.Popups, 0);
  EXPECT_EQ(b.Popups, 1);
  // After removal, id 12 no longer reaches b, so b's record stays at one entry.
  list.Remove(&b);
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(12, 0), 0);
  EXPECT_EQ(b.Commands.size(), 1u);
}

// A descendant that counts WM_ENTERMENULOOP and then passes every message on to the base WndProc,
// so the base routing of commands still runs.
class TCountingList : public TPopupList {
public:
  explicit TCountingList(int* Seen) : FSeen(Seen) {}

protected:
  void WndProc(TMessage& Message, bool& Handled) override {
    if (Message.Msg == WM_ENTERMENULOOP) ++*FSeen;
    TPopupList::WndProc(Message, Handled);
  }

private:
  int* FSeen;
};

TEST(PopupList, AReplacementTakesOverTheMenusAndSeesTheMessages) {
  TFakeMenu menu(1, 5, nullptr);
  PopupList().Add(&menu);
  int seen = 0;
  // Replacing the global list carries over the menus already added: the count stays 1, and a
  // command sent to the new window still reaches the menu.
  SetPopupList(std::make_unique<TCountingList>(&seen));
  EXPECT_EQ(PopupList().Count(), 1);
  SendMessageW(PopupList().Window(), WM_ENTERMENULOOP, TRUE, 0);
  SendMessageW(PopupList().Window(), WM_COMMAND, MAKEWPARAM(2, 0), 0);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(menu.Commands, std::vector<WORD>{2});
  PopupList().Remove(&menu);
  // Removing the stack menu and installing a plain TPopupList restores the global state, so later
  // tests neither see the counting list nor keep a pointer to this menu.
  SetPopupList(std::make_unique<TPopupList>());
}

}  // namespace
