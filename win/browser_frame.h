#pragma once
// The system's browser control in a child window (hosted by the "AtlAxWin" window class of
// atl.dll), hidden until its owner shows it. It may be missing or unable to load anything (Wine
// without its engine add-on creates it, but its documents never finish loading), so the owner
// asks Loaded() within a bounded wait and keeps its own form of the page otherwise.
#include <string>

#include "win/com/com_ptr.h"

struct IWebBrowser2;

namespace win {

class TBrowserFrame {
public:
  // Creates the hidden browser window over Parent's client area, loading Url (an address, or a
  // file path). Created() tells whether the system could host the control.
  TBrowserFrame(HWND Parent, const std::string& Url);
  ~TBrowserFrame();
  TBrowserFrame(const TBrowserFrame&) = delete;
  TBrowserFrame& operator=(const TBrowserFrame&) = delete;

  bool Created() const { return FBrowser.Get() != nullptr; }
  HWND Window() const { return FWindow; }
  // The document has loaded completely.
  bool Loaded() const;
  void Show();
  // Covers the parent's client area.
  void FitParent();

private:
  HWND FParent = nullptr;
  HWND FWindow = nullptr;
  bool FOleInitialized = false;
  com::TComPtr<IWebBrowser2> FBrowser;
};

}  // namespace win
