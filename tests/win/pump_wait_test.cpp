// The bounded pumped wait: an event, a time-out, and a quit that is not lost.
#include "win/pump_wait.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "win/application.h"

#include "win/win32.h"

namespace {

struct EventHandle {
  // A manual-reset event that starts unsignalled and is closed when its holder goes out of scope.
  HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~EventHandle() { CloseHandle(h); }
};

TEST(WaitPumping, EndsOnTheEventOrTheTimeOutAndDispatchesMeanwhile) {
  EventHandle event;
  // Static so that the captureless lambda, which must convert to a timer procedure, can reach it;
  // reset first because a static keeps its value between runs.
  static int ticks;
  ticks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  // With a 100 ms time-out and a 10 ms timer the wait returns false, and the ticks counted
  // meanwhile show that messages were dispatched during it.
  EXPECT_FALSE(win::WaitPumping(event.h, 100));
  KillTimer(nullptr, timer);
  EXPECT_GT(ticks, 0);
  SetEvent(event.h);
  // With the event already set, even a zero time-out returns true.
  EXPECT_TRUE(win::WaitPumping(event.h, 0));
}

TEST(WaitPumping, AQuitEndsTheWaitAndIsPostedAgain) {
  EventHandle event;
  PostQuitMessage(5);
  // The quit ends the wait with false well before 5 s and is posted again with its exit code 5, so
  // the caller's own loop still sees it.
  EXPECT_FALSE(win::WaitPumping(event.h, 5000));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(WaitPumping, WhatArrivesGoesThroughTheApplicationsHookAsInItsOwnLoop) {
  EventHandle event;
  static int ticks;
  ticks = 0;
  int hooked = 0, errors = 0;
  TApplication& app = Application();
  // Saved here and restored below so that the throwing hook does not stay in place for other
  // tests.
  const TMessageEvent savedMessage = app.OnMessage;
  const TExceptionEvent savedException = app.OnException;
  app.OnMessage = [&](MSG& Msg, bool&) {
    if (Msg.message != WM_TIMER) return;
    ++hooked;
    throw std::runtime_error("the hook failed");
  };
  app.OnException = [&](base::TObject*, const std::exception&) { ++errors; };
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  EXPECT_FALSE(win::WaitPumping(event.h, 100));
  KillTimer(nullptr, timer);
  app.OnMessage = savedMessage;
  app.OnException = savedException;
  EXPECT_GT(hooked, 0);
  // Each exception thrown by the hook reaches OnException exactly once, so errors equals hooked.
  EXPECT_EQ(errors, hooked);
  // A message whose hook failed is not dispatched, as in the application's loop.
  EXPECT_EQ(ticks, 0);
}

}  // namespace
