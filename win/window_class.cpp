// Window classes and the one window procedure of every framework window.
#include <map>
#include <mutex>

#include "win/application.h"
#include "win/win_control.h"

namespace {

// The control whose window is being created on this thread: the procedure binds the first
// message of the new window to it (messages arrive before CreateWindowEx returns, some even before
// WM_NCCREATE).
thread_local TWinControl* g_creating = nullptr;

HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
  return module;
}

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// The classes registered so far, with the default procedure of their windows.
std::map<std::wstring, WNDPROC>& Registered() {
  static std::map<std::wstring, WNDPROC> registered;
  return registered;
}

// The common controls library, loaded and initialised with the first window that builds on a
// system control class (with the program's manifest even "BUTTON" comes from it): a program whose
// first windows are all its own starts without it.
void EnsureCommonControls() {
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)initialised;
}

}  // namespace

LRESULT CALLBACK FrameworkWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!control && g_creating) {
    control = g_creating;
    g_creating = nullptr;
    control->FHandle = wnd;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  }
  if (!control) return DefWindowProcW(wnd, msg, wparam, lparam);
  TMessage m{msg, wparam, lparam, 0};
  try {
    control->WndProc(m);
  } catch (...) {
    Application().HandleException(control);
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    if (control->FHandle == wnd) control->FHandle = nullptr;
  }
  return m.Result;
}

// Registers (once) the class Params names and returns the default procedure of windows of that
// class: DefWindowProc for our own classes, the system class's procedure for superclasses.
WNDPROC RegisterFrameworkClass(const TCreateParams& Params) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  auto& registered = Registered();
  auto it = registered.find(Params.WinClassName);
  if (it != registered.end()) return it->second;

  HINSTANCE instance = ModuleInstance();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  WNDPROC def = DefWindowProcW;
  if (!Params.BaseClassName.empty()) {
    EnsureCommonControls();
    if (!GetClassInfoExW(nullptr, Params.BaseClassName.c_str(), &wc)) throw base::Exception("Unknown window class");
    def = wc.lpfnWndProc;
    wc.cbSize = sizeof(wc);
  } else {
    wc.style = Params.ClassStyle;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = Params.Background;
    wc.hIcon = Params.Icon;
  }
  wc.style |= CS_DBLCLKS;
  wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
  wc.lpfnWndProc = FrameworkWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = Params.WinClassName.c_str();
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw base::Exception("Cannot register the window class");
  registered.emplace(Params.WinClassName, def);
  return def;
}

HWND CreateFrameworkWindow(TWinControl* Control, const TCreateParams& Params) {
  g_creating = Control;
  HWND wnd =
      CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                      Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, ModuleInstance(), nullptr);
  g_creating = nullptr;
  return wnd;
}

HINSTANCE FrameworkInstance() { return ModuleInstance(); }

void UnregisterUtilityClasses();

// A DLL's window classes outlive it unless it unregisters them: a later load at another address
// would meet the stale class. Called when the DLL may be unloaded (no window of it is left).
void UnregisterFrameworkClasses() {
  {
    std::lock_guard<std::mutex> guard(RegistryLock());
    for (const auto& [name, proc] : Registered()) UnregisterClassW(name.c_str(), ModuleInstance());
    Registered().clear();
  }
  UnregisterUtilityClasses();
}
