/*
 * Registers each window class once per process and records its name in a static set. It then
 * creates a window whose procedure finds its TUtilityWindow through GWLP_USERDATA, which is set
 * from the creation parameter on WM_NCCREATE. Messages go to the handler; messages it does not
 * handle, and messages with no object attached, go to DefWindowProcW. UnregisterUtilityClasses
 * unregisters every recorded class and empties the set, so the next construction registers again.
 */
#include "win/utility_window.h"

#include <set>

#include "base/component.h"
#include "win/application.h"

HINSTANCE FrameworkInstance();

namespace {
std::set<std::wstring>& RegisteredUtilityClasses() {
  static std::set<std::wstring> registered;
  return registered;
}
}  // namespace

void UnregisterUtilityClasses() {
  for (const std::wstring& cls : RegisteredUtilityClasses()) UnregisterClassW(cls.c_str(), FrameworkInstance());
  RegisteredUtilityClasses().clear();
}

TUtilityWindow::TUtilityWindow(Handler OnMessage, const std::wstring& ClassName, bool MessageOnly)
    : FHandler(std::move(OnMessage)) {
  auto& registered = RegisteredUtilityClasses();
  std::wstring cls = ClassName.empty() ? L"TPUtilWindow" : ClassName;
  if (!registered.count(cls)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = FrameworkInstance();
    wc.lpszClassName = cls.c_str();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class registered earlier by other code is accepted and recorded like a fresh one.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw base::Exception("Cannot register the utility window class");
    registered.insert(cls);
  }
  // Without WS_VISIBLE the top-level window stays hidden; a message-only window gets no style and
  // the HWND_MESSAGE parent.
  DWORD style = MessageOnly ? 0 : (WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
  FHandle = CreateWindowExW(0, cls.c_str(), L"", style, 0, 0, 0, 0, MessageOnly ? HWND_MESSAGE : nullptr, nullptr,
                            FrameworkInstance(), this);
  if (!FHandle) throw base::Exception("Cannot create the utility window");
}

TUtilityWindow::~TUtilityWindow() {
  if (FHandle) {
    // Clearing the pointer first sends the messages raised by DestroyWindow to DefWindowProcW, not
    // to a handler whose object is being destroyed.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
}

LRESULT CALLBACK TUtilityWindow::Proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Messages before WM_NCCREATE find no pointer and get the default answer.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TUtilityWindow*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self || !self->FHandler) return DefWindowProcW(wnd, msg, wparam, lparam);
  TMessage m{msg, wparam, lparam, 0};
  try {
    // The handler may destroy this object (a timer freeing its owner); copy it first.
    Handler handler = self->FHandler;
    if (handler(m)) return m.Result;
  } catch (...) {
    // An exception is reported, not propagated through the system's window procedure, and the
    // message is answered 0.
    Application().HandleException(nullptr);
    return 0;
  }
  return DefWindowProcW(wnd, msg, wparam, lparam);
}
