// The bounded pumped wait: an event, a time-out, and a quit that is not lost.
#include "win/pump_wait.h"

#include <gtest/gtest.h>

#include "win/win32.h"

namespace {

struct EventHandle {
  HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~EventHandle() { CloseHandle(h); }
};

TEST(WaitPumping, EndsOnTheEventOrTheTimeOutAndDispatchesMeanwhile) {
  EventHandle event;
  static int ticks;
  ticks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  EXPECT_FALSE(win::WaitPumping(event.h, 100));
  KillTimer(nullptr, timer);
  EXPECT_GT(ticks, 0);
  SetEvent(event.h);
  EXPECT_TRUE(win::WaitPumping(event.h, 0));
}

TEST(WaitPumping, AQuitEndsTheWaitAndIsPostedAgain) {
  EventHandle event;
  PostQuitMessage(5);
  EXPECT_FALSE(win::WaitPumping(event.h, 5000));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

}  // namespace
