#pragma once
// The small hint manager's window: a borderless top-most pop-up that shows a control's hint text
// near the cursor. Controls adjust what is shown by answering CM_HINTSHOW (LParam: THintInfo*).
#include <string>

#include "win/application.h"
#include "win/custom_control.h"

struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass;
  TPoint HintPos;  // screen position of the hint window
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;
  TPoint CursorPos;
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  std::string HintStr;
  void* HintData = nullptr;
};

class THintWindow : public TCustomControl {
public:
  explicit THintWindow(TComponent* AOwner);

  // Shows Hint in Rect (screen coordinates).
  virtual void ActivateHint(TRect Rect, const std::string& Hint);
  virtual void ActivateHintData(TRect Rect, const std::string& Hint, void* Data);
  // The window rectangle (at 0, 0) that Hint needs at most MaxWidth wide.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& Hint, void* Data);
  // Hides the window and frees its handle.
  virtual void ReleaseHandle();
  bool Active() const { return FActive; }

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  virtual void NCPaint(HDC DC);

  bool FActive = false;
};

// The suite's per-control hint settings: the control's own hint window class unless it has none,
// its colour unless 0, its hide time-out only above 500 ms and its maximum width only above 24.
void ApplyHintSettings(THintInfo& Info, const THintWindowClass& WindowClass, TColor Color, int TimeOut, int MaxWidth);

// The part of a hint before "|" (the rest is the long hint).
std::string GetShortHint(const std::string& Hint);
