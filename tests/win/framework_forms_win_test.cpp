// Forms and the application: the modal loop driven by messages, close actions, deferred release,
// timers on the message loop, and dialog keys reaching Default and Cancel buttons.
#include <gtest/gtest.h>

#include <thread>

#include "win/application.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/screen.h"
#include "win/std_controls.h"
#include "win/themes.h"
#include "win/timer.h"

namespace {

// Adds nothing to TForm; the modal tests run their dialogs on this subclass.
class TModalTestDlg : public TForm {
public:
  using TForm::TForm;
};

// Posts Msg to the form's window once the modal loop runs.
void PostLater(TWinControl* Control, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
  // PostMessageW only queues the message and returns, so it is handled once ShowModal's loop
  // starts pulling messages from this thread's queue, while the form is already modal.
  PostMessageW(Control->Handle(), Msg, W, L);
}

// The click is queued before ShowModal starts; handling it copies the button's modal result to the
// form, which ends the loop, hides the form and clears its modal state.
TEST(FormsTest, ShowModalReturnsTheResultAButtonClickSets) {
  auto form = base::MakeUnowned<TModalTestDlg>();
  // The owner decides the button's lifetime and the parent decides where its window sits, so both
  // are set: MakeOwned ties it to the form, SetParent puts it inside the form.
  auto* ok = base::MakeOwned<TButton>(form.get());
  ok->SetParent(form.get());
  ok->SetModalResult(mrOk);
  // BM_CLICK goes to the button's own window, not to the form, so it goes through the same click
  // handling a mouse click would.
  PostLater(ok, BM_CLICK);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Modal());
}

// The first close query refuses and queues another WM_CLOSE; the second accepts. The owner's
// enabled state is sampled inside the query, which runs while the modal loop is running.
TEST(FormsTest, CloseQueryCanKeepAModalFormOpenAndOtherWindowsAreDisabledMeanwhile) {
  auto owner = base::MakeUnowned<TForm>();
  owner->Show();
  auto form = base::MakeUnowned<TModalTestDlg>();
  int queries = 0;
  bool ownerEnabledDuringModal = true;
  form->OnCloseQuery = [&](TObject*, bool& canClose) {
    ownerEnabledDuringModal = IsWindowEnabled(owner->Handle()) != FALSE;
    // Traced: the first call makes queries 1, which is below 2, so canClose is false; the second
    // makes it 2, canClose is true, and the loop ends after exactly two queries.
    canClose = ++queries >= 2;
    // Refusing leaves the loop running with nothing queued, so a fresh WM_CLOSE is posted to give
    // the query its second call.
    if (!canClose) PostLater(form.get(), WM_CLOSE);  // try again
  };
  TCloseAction seen = TCloseAction::caNone;
  // The handler records the action it is given and leaves it unchanged, so seen holds the action
  // the form chose on its own.
  form->OnClose = [&](TObject*, TCloseAction& action) { seen = action; };
  PostLater(form.get(), WM_CLOSE);  // Close on a modal form answers Cancel
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(seen, TCloseAction::caHide);
  EXPECT_FALSE(ownerEnabledDuringModal);
  // Once ShowModal has returned, the owner that was disabled during the loop is enabled again.
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
  owner->Hide();
}

// One form is shown modally twice: Escape reaches the Cancel button and Return reaches the Default
// button, and each returns that button's modal result.
TEST(FormsTest, DialogKeysClickDefaultAndCancelButtons) {
  auto form = base::MakeUnowned<TModalTestDlg>();
  auto* ok = base::MakeOwned<TButton>(form.get());
  auto* cancel = base::MakeOwned<TButton>(form.get());
  ok->SetParent(form.get());
  cancel->SetParent(form.get());
  // Places the cancel button away from the ok button rather than on top of it.
  cancel->SetLeft(100);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  // For WM_KEYDOWN the low word of LPARAM is the repeat count, so 1 is a single key press.
  PostLater(form.get(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // Posted only after the first ShowModal has returned, so the Return key is handled by the second
  // modal loop.
  PostLater(form.get(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(form->ShowModal(), mrOk);
}

TEST(FormsTest, CloseActionsHideOrFreeLater) {
  auto form = base::MakeUnowned<TForm>();
  form->Show();
  // With no OnClose handler, closing a plain shown form only hides it.
  form->Close();
  EXPECT_FALSE(form->Visible());

  auto holder = base::MakeUnowned<base::TComponent>();
  // Giving the form an owner lets ComponentCount show whether freeing it also removed it from the
  // owner.
  auto* owned = base::MakeOwned<TForm>(holder.get());
  owned->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
  owned->Show();
  owned->Close();
  EXPECT_TRUE(ControlAlive(owned));  // still alive inside the close handling
  // The queued release runs here; from now on owned is only passed to ControlAlive and is never
  // dereferenced.
  Application().ProcessMessages();
  EXPECT_FALSE(ControlAlive(owned));
  // Freeing the form also unregistered it from its owner.
  EXPECT_EQ(holder->ComponentCount(), 0);
}

// A COM container's window is not one of ours: a form and a control placed in it become child
// windows there, positioned in its client area, and a window region can be built for them.
TEST(FormsTest, FormsAndControlsLiveInAForeignParentWindow) {
  // A plain STATIC window made straight through Win32, visible at (50, 50) with a size of 300 x
  // 200.
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(host);
  {
    auto form = base::MakeUnowned<TForm>();
    // The foreign parent is set before Show, so the window is created as a child of host.
    form->SetParentWindow(host);
    form->SetBounds(10, 20, 120, 88);
    form->Show();
    HWND wnd = form->Handle();
    EXPECT_EQ(host, GetParent(wnd));
    LONG style = GetWindowLongW(wnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    // No caption and no popup style, so the bounds map straight onto the host's client area.
    EXPECT_FALSE(style & (WS_CAPTION | WS_POPUP));
    RECT r;
    GetWindowRect(wnd, &r);
    POINT p{r.left, r.top};
    ScreenToClient(host, &p);
    EXPECT_EQ(10, p.x);
    EXPECT_EQ(20, p.y);
    // The window rectangle's height equals the Height passed to SetBounds.
    EXPECT_EQ(88, r.bottom - r.top);

    // Moving to another foreign parent keeps the window; no parent destroys it.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    form->SetParentWindow(other);
    // Reparenting keeps the same HWND rather than creating a new window.
    EXPECT_EQ(wnd, form->Handle());
    EXPECT_EQ(other, GetParent(wnd));
    form->SetParentWindow(nullptr);
    EXPECT_FALSE(form->HandleAllocated());
    DestroyWindow(other);
  }
  // The form's window was already destroyed when its parent window was cleared, and the form
  // itself is gone at the end of the block, so host is destroyed last.
  DestroyWindow(host);
}

TEST(FormsTest, FormStylesReachTheWindow) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
  form->SetFormStyle(TFormStyle::fsStayOnTop);
  // Handle() reads the styles from the live window after both setters have run.
  LONG ex = GetWindowLongW(form->Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  EXPECT_FALSE(GetWindowLongW(form->Handle(), GWL_STYLE) & WS_CAPTION);
  // The client size setters work on the live window, and reading them back gives the same numbers.
  form->SetClientWidth(300);
  form->SetClientHeight(100);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 100);

  // Set before the window exists: the frame and caption are allowed for.
  auto framed = base::MakeUnowned<TForm>();
  framed->SetBorderStyle(TFormBorderStyle::bsSingle);
  framed->SetClientWidth(250);
  framed->SetClientHeight(120);
  // HandleNeeded creates the window only now, after the client size was set.
  framed->HandleNeeded();
  EXPECT_EQ(framed->ClientWidth(), 250);
  EXPECT_EQ(framed->ClientHeight(), 120);
}

TEST(FormsTest, TimersTickOnTheMessageLoopAndMayFreeThemselves) {
  auto holder = base::MakeUnowned<base::TComponent>();
  auto* timer = base::MakeOwned<TTimer>(holder.get());
  int ticks = 0;
  timer->SetInterval(10);
  timer->SetOnTimer([&](base::TObject* sender) {
    // sender is the timer itself; freeing it also removes it from holder, which ends the wait loop
    // below.
    if (++ticks == 3) base::FreeComponent(static_cast<base::TComponent*>(sender));
  });
  EXPECT_TRUE(timer->Armed());
  DWORD start = GetTickCount();
  // Waits at most 5 seconds; the unsigned subtraction of GetTickCount values stays correct even if
  // the counter wraps.
  while (holder->ComponentCount() > 0 && GetTickCount() - start < 5000) {
    Application().ProcessMessages();
    Sleep(5);
  }
  // Exactly 3: once the timer was freed it never ticked again.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(holder->ComponentCount(), 0);

  TTimer idle(nullptr);
  EXPECT_FALSE(idle.Armed());  // no handler, no timer
  idle.SetOnTimer([](base::TObject*) {});
  EXPECT_TRUE(idle.Armed());
  // Disabling disarms the timer even though it still has a handler.
  idle.SetEnabled(false);
  EXPECT_FALSE(idle.Armed());
}

// The hidden timer windows of the calling thread.
int TimerWindowsOfThisThread() {
  int count = 0;
  // Walks the message-only windows (parent HWND_MESSAGE) of that class one after another, each
  // search starting after the last window found, and counts only those that belong to the calling
  // thread.
  for (HWND w = nullptr; (w = FindWindowExW(HWND_MESSAGE, w, L"TPUtilWindow", nullptr)) != nullptr;)
    if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) ++count;
  return count;
}

TEST(FormsTest, TheTimersOfAThreadShareOneWindowAndEachTicksItsOwnHandler) {
  TTimer first(nullptr);
  first.SetInterval(10);
  int firstTicks = 0;
  first.SetOnTimer([&](base::TObject*) { ++firstTicks; });
  // Counted after the first timer is armed, so this thread's timer window already exists; the next
  // two timers must not add another.
  const int windows = TimerWindowsOfThisThread();
  TTimer second(nullptr), third(nullptr);
  int secondTicks = 0, thirdTicks = 0;
  second.SetInterval(15);
  second.SetOnTimer([&](base::TObject*) { ++secondTicks; });
  third.SetInterval(10);
  third.SetOnTimer([&](base::TObject*) { ++thirdTicks; });
  // The disabled third timer must never tick while the other two do.
  third.SetEnabled(false);
  EXPECT_EQ(TimerWindowsOfThisThread(), windows);
  DWORD start = GetTickCount();
  // Runs until both enabled timers have ticked three times, or for at most 5 seconds.
  while ((firstTicks < 3 || secondTicks < 3) && GetTickCount() - start < 5000) {
    Application().ProcessMessages();
    Sleep(5);
  }
  EXPECT_GE(firstTicks, 3);
  EXPECT_GE(secondTicks, 3);
  EXPECT_EQ(thirdTicks, 0);

  // A timer made on another thread ticks there, from that thread's own window.
  DWORD tickedOn = 0, madeOn = 0;
  // The timer window belongs to the thread that made the timer, so its WM_TIMER messages go to the
  // worker's queue, which the worker pumps itself with PeekMessage and DispatchMessage.
  std::thread worker([&] {
    madeOn = GetCurrentThreadId();
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.SetOnTimer([&](base::TObject*) { tickedOn = GetCurrentThreadId(); });
    const DWORD begin = GetTickCount();
    MSG msg;
    while (tickedOn == 0 && GetTickCount() - begin < 5000) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(5);
    }
  });
  // Joining before reading madeOn and tickedOn makes the worker's writes visible to this thread.
  worker.join();
  EXPECT_NE(madeOn, 0u);
  EXPECT_EQ(tickedOn, madeOn);
}

TEST(FormsTest, ExceptionsInTimerHandlersGoToTheApplicationHandler) {
  TTimer timer(nullptr);
  int caught = 0;
  // The handler counts every exception that reaches the application while this thread's messages
  // are processed.
  Application().OnException = [&](base::TObject*, const std::exception&) { ++caught; };
  timer.SetInterval(5);
  timer.SetOnTimer([&](base::TObject*) {
    // Disabling before throwing stops further ticks, so exactly one exception is expected.
    timer.SetEnabled(false);
    throw base::Exception("tick failed");
  });
  DWORD start = GetTickCount();
  while (caught == 0 && GetTickCount() - start < 5000) {
    Application().ProcessMessages();
    Sleep(5);
  }
  // The handler captures locals of this test, so it is cleared before they go out of scope;
  // Application() is shared by later tests.
  Application().OnException = nullptr;
  EXPECT_EQ(caught, 1);
}

TEST(FormsTest, ScreenCenterPlacesTheFormInTheMiddleOfTheWorkAreaOnShow) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(0, 0, 300, 200);
  form->SetPosition(TPosition::poScreenCenter);
  form->Show();
  const TRect work = Screen().WorkAreaRect();
  // Example: a work area of 0, 0, 1920, 1040 gives Left (1920 - 300) / 2 = 810 and Top (1040 -
  // 200) / 2 = 420, with integer division.
  EXPECT_EQ(form->Left(), work.Left + (work.Width() - 300) / 2);
  EXPECT_EQ(form->Top(), work.Top + (work.Height() - 200) / 2);
  RECT r;
  GetWindowRect(form->Handle(), &r);
  // The real window sits at the same Left, so the centring reached the window and not just the
  // form's fields.
  EXPECT_EQ(r.left, form->Left());
  form->Hide();
}

TEST(FormsTest, ThemeSwitchCanBeForcedEitherWay) {
  ThemeServices().SetThemesEnabled(false);
  EXPECT_FALSE(ThemeServices().ThemesEnabled());
  ThemeServices().SetThemesEnabled(true);
  EXPECT_TRUE(ThemeServices().ThemesEnabled());
  // Passes std::nullopt instead of forcing either value, so later tests don't run with themes
  // forced on.
  ThemeServices().SetThemesEnabled(std::nullopt);
}

}  // namespace
