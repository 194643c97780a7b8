#pragma once
// A hidden window owned by a non-visual object (the application, a timer) that receives messages
// through a callback. Exceptions from the callback go to the application's handler.
#include <functional>
#include <string>

#include "win/messages.h"

class TUtilityWindow {
public:
  // Handler returns true when it handled the message (Message.Result then holds the answer);
  // otherwise the default window procedure answers.
  using Handler = std::function<bool(TMessage& Message)>;

  // A message-only window unless ClassName names a top-level (hidden) window class of its own.
  explicit TUtilityWindow(Handler OnMessage, const std::wstring& ClassName = L"", bool MessageOnly = true);
  ~TUtilityWindow();
  TUtilityWindow(const TUtilityWindow&) = delete;
  TUtilityWindow& operator=(const TUtilityWindow&) = delete;

  HWND Handle() const { return FHandle; }

private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
  Handler FHandler;
  HWND FHandle = nullptr;
};
