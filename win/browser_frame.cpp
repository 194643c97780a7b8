#include "win/browser_frame.h"

#include <exdisp.h>

#include "win/wide.h"

namespace win {

namespace {

using TAtlAxWinInit = BOOL(WINAPI*)();
using TAtlAxGetControl = HRESULT(WINAPI*)(HWND Window, IUnknown** Control);

// atl.dll stays loaded once its window class is registered: a window of that class must never
// outlive the code behind it.
struct TAtl {
  TAtlAxGetControl GetControl = nullptr;
  bool Ready = false;
  TAtl() {
    HMODULE atl = LoadLibraryW(L"atl.dll");
    if (!atl) return;
    auto init = reinterpret_cast<TAtlAxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    GetControl = reinterpret_cast<TAtlAxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    Ready = init && GetControl && init();
    if (!Ready) FreeLibrary(atl);
  }
};

const TAtl& Atl() {
  static const TAtl atl;
  return atl;
}

}  // namespace

TBrowserFrame::TBrowserFrame(HWND Parent, const std::string& Url) : FParent(Parent) {
  if (!Parent || !Atl().Ready) return;
  // The control needs OLE on this thread (a thread already in the multithreaded apartment
  // cannot host it).
  const HRESULT ole = OleInitialize(nullptr);
  if (FAILED(ole)) return;
  FOleInitialized = true;
  RECT r{};
  GetClientRect(Parent, &r);
  // An address as the window text makes the host create the browser control and load it; its
  // ready state then tells about this document alone.
  FWindow = CreateWindowExW(0, L"AtlAxWin", Wide(Url).c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0, r.right, r.bottom,
                            Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!FWindow) return;
  com::TComPtr<IUnknown> control;
  if (FAILED(Atl().GetControl(FWindow, control.Put())) || !control) return;
  FBrowser = control.As<IWebBrowser2>(IID_IWebBrowser2);
}

TBrowserFrame::~TBrowserFrame() {
  if (FBrowser) FBrowser->Stop();
  FBrowser.Reset();
  // Destroying the host window releases the control it holds.
  if (FWindow && IsWindow(FWindow)) DestroyWindow(FWindow);
  if (FOleInitialized) OleUninitialize();
}

bool TBrowserFrame::Loaded() const {
  if (!FBrowser) return false;
  READYSTATE state = READYSTATE_UNINITIALIZED;
  return SUCCEEDED(FBrowser->get_ReadyState(&state)) && state == READYSTATE_COMPLETE;
}

void TBrowserFrame::Show() {
  if (!FWindow) return;
  FitParent();
  ShowWindow(FWindow, SW_SHOW);
}

void TBrowserFrame::FitParent() {
  if (!FWindow || !FParent) return;
  RECT r{};
  GetClientRect(FParent, &r);
  MoveWindow(FWindow, 0, 0, r.right, r.bottom, TRUE);
}

}  // namespace win
