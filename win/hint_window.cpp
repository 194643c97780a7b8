/*
 * Implements the hint pop-up: CalcHintRect measures the wrapped text, and ActivateHintData moves
 * the rectangle into the cursor monitor's work area and shows it without taking focus. Paint draws
 * the caption inset from the client area, and the non-client paint draws a one-pixel frame. Mouse
 * hit-tests pass through the window.
 */
#include "win/hint_window.h"

#include "win/screen.h"

#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/wide.h"

// For example, "Save|Saves the file" gives "Save"; text without a bar comes back whole.
std::string GetShortHint(const std::string& Hint) {
  size_t bar = Hint.find('|');
  return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

void ApplyHintSettings(THintInfo& Info, const THintWindowClass& WindowClass, TColor Color, int TimeOut, int MaxWidth) {
  Info.HintWindowClass = WindowClass ? WindowClass : Application().HintWindowClass;
  Info.HintColor = Color != 0 ? Color : Application().HintColor;
  // A time-out or width at or below its threshold leaves the field in Info as it was.
  if (TimeOut > 500) Info.HideTimeout = TimeOut;
  if (MaxWidth > 24) Info.HintMaxWidth = MaxWidth;
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  TControl::SetVisible(false);
  SetColor(clInfoBk);
  SetParentFont(false);
  Font()->Assign(Screen().HintFont());
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = Application().Handle();
  Params.ClassStyle |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint, void* Data) {
  // A MaxWidth of zero or less wraps at 300 pixels.
  TRect r{0, 0, MaxWidth > 0 ? MaxWidth : 300, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  std::wstring w = win::Wide(Hint);
  RECT rr{0, 0, r.Right, 0};
  // DT_CALCRECT draws nothing and only grows rr.bottom to the height of the wrapped text.
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rr,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlags(0));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // For example, text measured at 120 by 30 gives {0, 0, 126, 32}.
  return {0, 0, rr.right + 6, rr.bottom + 2};
}

void THintWindow::ActivateHint(TRect Rect, const std::string& Hint) { ActivateHintData(Rect, Hint, nullptr); }

void THintWindow::ActivateHintData(TRect Rect, const std::string& Hint, void* Data) {
  SetCaption(Hint);
  // The work area of the monitor the hint is shown on (the cursor's), not the primary one.
  const TRect work = Screen().MonitorWorkAreaAt({Rect.Left, Rect.Top});
  // Right and bottom are pulled in before left and top, so a hint larger than the work area ends
  // up against its left and top edges.
  if (Rect.Right > work.Right) Rect.Offset(work.Right - Rect.Right, 0);
  if (Rect.Bottom > work.Bottom) Rect.Offset(0, work.Bottom - Rect.Bottom);
  if (Rect.Left < work.Left) Rect.Offset(work.Left - Rect.Left, 0);
  if (Rect.Top < work.Top) Rect.Offset(0, work.Top - Rect.Top);
  SetBoundsRect(Rect);
  // SWP_NOACTIVATE keeps focus on the control under the cursor.
  SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  TControl::SetVisible(true);
  FActive = true;
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FActive = false;
  TControl::SetVisible(false);
  DestroyHandle();
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  r.Inflate(-2, -1);
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
  std::string text = Caption();
  Canvas()->DrawText(text, r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlags(0));
}

void THintWindow::NCPaint(HDC DC) {
  RECT r;
  GetWindowRect(Handle(), &r);
  // The window DC's origin is the window's top-left corner, so the frame rectangle must start at
  // 0, 0.
  OffsetRect(&r, -r.left, -r.top);
  HBRUSH b = CreateSolidBrush(GdiColor(clWindowFrame));
  FrameRect(DC, &r, b);
  DeleteObject(b);
}

void THintWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // HTTRANSPARENT hands mouse input to the window beneath, so the hint never catches clicks.
    case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(Handle());
      NCPaint(dc);
      ReleaseDC(Handle(), dc);
      return;
    }
    default: TCustomControl::WndProc(Message); return;
  }
}
