#include "win/browser_frame.h"

#include <exdisp.h>

#include "win/wide.h"

namespace win {

namespace {

using TAtlAxWinInit = BOOL(WINAPI*)();
using TAtlAxGetControl = HRESULT(WINAPI*)(HWND Window, IUnknown** Control);
using TOleInitialize = HRESULT(WINAPI*)(LPVOID Reserved);
using TOleUninitialize = void(WINAPI*)();

template <typename T>
T Entry(HMODULE Module, const char* Name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

// atl.dll stays loaded once its window class is registered: a window of that class must never
// outlive the code behind it. OLE is bound here as well, not at the program's start: a program
// that never shows a web page then never loads OLE and the COM and RPC libraries under it (most
// of a megabyte of working set, and their start-up before the first window).
struct TAtl {
  TAtlAxGetControl GetControl = nullptr;
  TOleInitialize OleInitialize = nullptr;
  TOleUninitialize OleUninitialize = nullptr;
  bool Ready = false;
  TAtl() {
    HMODULE ole = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!ole) return;
    OleInitialize = Entry<TOleInitialize>(ole, "OleInitialize");
    OleUninitialize = Entry<TOleUninitialize>(ole, "OleUninitialize");
    HMODULE atl = OleInitialize && OleUninitialize ? LoadLibraryW(L"atl.dll") : nullptr;
    if (!atl) {
      FreeLibrary(ole);
      return;
    }
    auto init = Entry<TAtlAxWinInit>(atl, "AtlAxWinInit");
    GetControl = Entry<TAtlAxGetControl>(atl, "AtlAxGetControl");
    Ready = init && GetControl && init();
    if (!Ready) {
      FreeLibrary(atl);
      FreeLibrary(ole);
    }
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
  const HRESULT ole = Atl().OleInitialize(nullptr);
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
  if (FOleInitialized) Atl().OleUninitialize();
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
