/*
 * Implements a hint-like pop-up window, a balloon pop-up built on it, a picture-based close
 * button, and the action that button runs. Callers first measure with CalcHintRect, then show with
 * ActivateHint at that rectangle moved to the wanted place. TCustomPopUp::CalcHintRect first runs
 * DoShow, so the OnShow handler can rewrite the text before layout. TnPopUp::ShowPopUp arms a
 * Win32 timer; its WM_TIMER goes through HideByTimer, which sends WM_POPUPHIDE to the window
 * itself and then hides it. The FWindowActivating and FActivating flags mark a showing in
 * progress, so text-change resizing and re-entrant calls stay out of it.
 */
#include "controls/popup.h"

#include <algorithm>
#include <vector>

#include "win/application.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/screen.h"
#include "win/themes.h"
#include "win/wide.h"
#include "win/window_effects.h"

// The module whose RCDATA resources hold the close-button pictures.
HINSTANCE FrameworkInstance();

namespace {

// DT_NOPREFIX keeps an ampersand literal instead of underlining the next letter, and
// DT_EDITCONTROL leaves out a last line that would be only partly visible.
constexpr unsigned kPlainTextFlags = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;

// A picture from the program's RCDATA resources; stays empty when the resource is missing or bad.
void LoadResourcePicture(TPicture& Picture, const char* Name) {
  // Swallowing the error lets the button's constructor finish; later code tests HasGraphic instead
  // of relying on the load.
  try {
    Picture.LoadFromResourceName(FrameworkInstance(), Name);
  } catch (...) {
  }
}

// A null picture, one with no graphic and one with an empty graphic all count as absent.
bool HasGraphic(const TPicture* Picture) { return Picture && Picture->Graphic() && !Picture->Graphic()->Empty(); }

}  // namespace

// ---- TPopUpWindow ----

TPopUpWindow::TPopUpWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  // Starts hidden; ActivateHint makes it visible only after placing it.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  Font()->Assign(Screen().HintFont());
  Canvas()->Font()->Assign(Screen().HintFont());
  // A clear brush makes DrawText leave the background as the control painted it.
  Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
}

void TPopUpWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // The style is replaced, not added to, so the window has no caption; WS_EX_TOOLWINDOW keeps it
  // off the taskbar.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftAlignment()) Params.ExStyle |= WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
  Params.ClassStyle |= CS_DROPSHADOW;
  // Owned by the application's window rather than by any form.
  Params.WndParent = Application().Handle();
}

void TPopUpWindow::NCPaint(HDC DC) {
  RECT r;
  GetWindowRect(Handle(), &r);
  // Window-DC coordinates start at the window's own top-left corner, so the screen rectangle is
  // moved to 0, 0.
  OffsetRect(&r, -r.left, -r.top);
  // With themes on, the full raised edge is drawn; otherwise only the outer raised border.
  DrawEdge(DC, &r, ThemeServices().ThemesEnabled() ? EDGE_RAISED : BDR_RAISEDOUTER, BF_RECT);
}

void TPopUpWindow::Paint() {
  TRect r = ClientRect();
  // The 2-pixel inset matches the 6 and 2 extra pixels that CalcHintRect adds to the measured
  // text.
  r.Left += 2;
  r.Top += 2;
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
  std::string text = Caption();
  Canvas()->DrawText(text, r, DrawTextBiDiModeFlags(kPlainTextFlags));
}

// Measures on the screen DC, with the control's font selected, so it works whether or not the
// window has a handle yet.
TRect TPopUpWindow::CalcHintRect(int MaxWidth, const std::string& Text, void* Data) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  std::wstring w = win::Wide(Text);
  // A zero or negative MaxWidth still gives a wrap width of 1 pixel.
  RECT r{0, 0, std::max(MaxWidth, 1), 0};
  // DT_CALCRECT draws nothing; it only sets r.right and r.bottom to the wrapped text's extent.
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DrawTextBiDiModeFlags(kPlainTextFlags));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Example: text measured at 100 by 30 returns {0, 0, 106, 32}.
  return {0, 0, r.right + 6, r.bottom + 2};
}

void TPopUpWindow::ActivateHintData(TRect Rect, const std::string& Text, void* Data) { ActivateHint(Rect, Text); }

void TPopUpWindow::ActivateHint(TRect Rect, const std::string& Text) {
  // While this flag is set, the CM_TEXTCHANGED raised by SetCaption does not resize the window
  // over the rectangle the caller passed in.
  FWindowActivating = true;
  try {
    SetCaption(Text);
    Rect.Bottom += 4;
    Rect = base::KeepOnDesktop(Rect, Screen().MonitorRectAt({Rect.Left, Rect.Top}));
    SetBoundsRect(Rect);
    HWND wnd = Handle();
    // The window is placed topmost without activation first, so a later show keeps focus where it
    // was.
    SetWindowPos(wnd, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), SWP_NOACTIVATE);
    bool shown = false;
    // Animation runs only if more than 250 ms have passed since the last showing and the text is
    // under 100 characters; the unsigned subtraction stays right when the tick count wraps.
    if (GetTickCount() - FWindowShownAt > 250 && Text.size() < 100 && win::WindowAnimationAvailable() &&
        Screen().ToolTipAnimation()) {
      POINT cursor{0, 0};
      GetCursorPos(&cursor);
      // Fades if the system asks for fading; otherwise slides downward when the hint's top is at
      // or below the cursor, and upward when it is above.
      DWORD flags =
          Screen().ToolTipFade() ? AW_BLEND : (AW_SLIDE | (Rect.Top >= cursor.y ? AW_VER_POSITIVE : AW_VER_NEGATIVE));
      shown = win::AnimateShow(wnd, 100, flags);
    }
    // Used when animation was skipped or failed: shows the window in place without activating it.
    if (!shown) SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    TControl::SetVisible(true);
    FWindowShownAt = GetTickCount();
  } catch (...) {
    FWindowActivating = false;
    throw;
  }
  FWindowActivating = false;
}

void TPopUpWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Mouse input passes through to whatever lies underneath.
    case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(Handle());
      NCPaint(dc);
      ReleaseDC(Handle(), dc);
      return;
    }
    // WParam carries the target DC; the client area is painted first, then the border into the
    // same DC.
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(Message.WParam);
      Perform(WM_PAINT, Message.WParam, 0);
      NCPaint(dc);
      return;
    }
    case CM_TEXTCHANGED:
      TCustomControl::WndProc(Message);
      // Text changed outside ActivateHint: the window is resized to fit the text, at most the
      // screen's width, plus 2 pixels of height.
      if (!FWindowActivating) {
        TRect r = CalcHintRect(Screen().Width(), Caption(), nullptr);
        SetBounds(Left(), Top(), r.Width(), r.Height() + 2);
      }
      return;
    default: TCustomControl::WndProc(Message); return;
  }
}

// ---- TPopUpCancel ----

void TPopUpCancel::Execute() {
  base::TNotifyEvent handler = OnExecute;
  // An OnExecute handler replaces the default hiding entirely.
  if (handler) {
    handler(this);
    return;
  }
  // An owner that is not a control is left alone.
  if (auto* control = dynamic_cast<TControl*>(Owner())) control->Hide();
}

// ---- TCustomPopUpButton ----

TCustomPopUpButton::TCustomPopUpButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FEnabledImage(std::make_unique<TPicture>()),
      FDisabledImage(std::make_unique<TPicture>()),
      FFocusedImage(std::make_unique<TPicture>()),
      FPressedImage(std::make_unique<TPicture>()) {
  LoadResourcePicture(*FEnabledImage, "BTNCLOSEE.PNG");
  LoadResourcePicture(*FDisabledImage, "BTNCLOSED.PNG");
  LoadResourcePicture(*FFocusedImage, "BTNCLOSEF.PNG");
  LoadResourcePicture(*FPressedImage, "BTNCLOSEP.PNG");
  // Without an enabled picture, the button falls back to 16 by 16 pixels.
  const bool sized = HasGraphic(FEnabledImage.get());
  SetBounds(0, 0, sized ? FEnabledImage->Width() : 16, sized ? FEnabledImage->Height() : 16);
  SetCursor(crHandPoint);
  // A windowed owner also becomes the parent, so the button draws inside the pop-up.
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
}

TCustomPopUpButton::~TCustomPopUpButton() = default;

void TCustomPopUpButton::SetState(TButtonState Value) {
  // Setting an unchanged state skips the repaint.
  if (FState == Value) return;
  FState = Value;
  // No repaint is requested while Paint itself is running.
  if (!FPainting) Repaint();
}

void TCustomPopUpButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER: SetState(TButtonState::bsHot); break;
    case CM_MOUSELEAVE: SetState(TButtonState::bsNormal); break;
    case WM_LBUTTONDOWN: SetState(TButtonState::bsPressed); break;
    case WM_LBUTTONUP: SetState(TButtonState::bsNormal); break;
    default: break;
  }
  // Every message still reaches the base after the state change, so WM_LBUTTONUP still leads to
  // Click.
  TGraphicControl::WndProc(Message);
}

void TCustomPopUpButton::Click() {
  // With an action set, OnClick is bypassed.
  if (FAction)
    FAction->Execute();
  else
    TGraphicControl::Click();
}

void TCustomPopUpButton::Paint() {
  FPainting = true;
  // A disabled button shows the disabled picture over any hot or pressed state.
  TPicture* picture = FEnabledImage.get();
  if (!Enabled())
    picture = FDisabledImage.get();
  else if (FState == TButtonState::bsHot)
    picture = FFocusedImage.get();
  else if (FState == TButtonState::bsPressed)
    picture = FPressedImage.get();
  // The picture is stretched to the client area; an absent picture leaves the button undrawn.
  if (HasGraphic(picture)) Canvas()->StretchDraw(ClientRect(), picture->Graphic());
  FPainting = false;
}

void TPopUpButton::SetEnabledImage(const TPicture* Value) { FEnabledImage->Assign(Value); }
void TPopUpButton::SetDisabledImage(const TPicture* Value) { FDisabledImage->Assign(Value); }
void TPopUpButton::SetFocusedImage(const TPicture* Value) { FFocusedImage->Assign(Value); }
void TPopUpButton::SetPressedImage(const TPicture* Value) { FPressedImage->Assign(Value); }

// ---- TCustomPopUp ----

TCustomPopUp::TCustomPopUp(TComponent* AOwner) : TPopUpWindow(AOwner), TBalloonLook(this, base::TBalloonKind::bkPopUp) {
  SetColor(Application().HintColor);
  // The style set is replaced; csAcceptsControls lets the close button live inside the balloon.
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csDoubleClicks};
}

TCustomPopUp::~TCustomPopUp() {
  OnHide = nullptr;
  // The hide timer is killed while its window handle still exists.
  if (FTimerId && HandleAllocated()) KillTimer(Handle(), FTimerId);
  DestroyHandle();
}

void TCustomPopUp::CreateParams(TCreateParams& Params) {
  TPopUpWindow::CreateParams(Params);
  // The balloon draws its own outline along its region; a window border would cut it off.
  Params.Style &= ~static_cast<DWORD>(WS_BORDER);
}

void TCustomPopUp::Paint() { DrawBalloon(Canvas()); }

// Room for the close button is reserved only while Cancel is on and the button exists.
int TCustomPopUp::CloseButtonWidth() const { return FCancel && FButton ? FButton->Width() : 0; }

void TCustomPopUp::DoShow(std::string& Text, void* Data) {
  bool handled = false;
  TPopUpEvent handler = OnShow;
  if (handler) handler(this, Text, Data, handled);
  // A handler that sets Handled keeps the options it chose; otherwise ResetOptions runs.
  if (!handled) ResetOptions();
}

TRect TCustomPopUp::LayoutHint(int MaxWidth, const std::string& Text, void* Data) {
  // Balloon layout works on the window, so a handle is created first.
  HandleNeeded();
  return LayoutBalloon(MaxWidth, Text);
}

TRect TCustomPopUp::CalcHintRect(int MaxWidth, const std::string& Text, void* Data) {
  // A local copy lets the OnShow handler rewrite the text used for layout.
  std::string text = Text;
  DoShow(text, Data);
  const int w =
      base::BalloonWidthLimit(MaxWidth, TBalloonLook::MaxWidth(), Screen().Width(), ShowIcon(), IconSize().cx);
  return LayoutHint(w, text, Data);
}

void TCustomPopUp::ActivateHintData(TRect Rect, const std::string& Text, void* Data) { ActivateHint(Rect, Text); }

void TCustomPopUp::ActivateHint(TRect Rect, const std::string& Text) {
  // Any earlier showing is hidden first; a call made during a showing then returns without doing
  // anything else.
  HideWindow();
  if (FActivating) return;
  // A hide timer of an earlier showing must not close this one (which may have none).
  if (FTimerId && HandleAllocated()) KillTimer(Handle(), FTimerId);
  FTimerId = 0;
  FActivating = true;
  try {
    ChooseCorner(Rect);
    Rect.Bottom += 4;
    SetBoundsRect(Rect);
    ApplyRegion();
    PlayIconSound();
    SetCaption(Text);
    SetBoundsRect(Rect);
    // The adjusted rectangle reaches the window through PlaceWindow below, not through
    // SetBoundsRect.
    Rect = base::KeepOnDesktop(Rect, TipMonitor());
    Invalidate();
    // The button first: a translucent balloon is drawn once, when it is placed.
    if (FButton)
      FButton->SetBounds(ClientWidth() - FButton->Width() - 6, BalloonLayout().ContentTop + 8, FButton->Width(),
                         FButton->Height());
    PlaceWindow(Rect, false);
    bool shown = false;
    // Here the limits are 250 ms since the last activation and 400 characters.
    if (GetTickCount() - FLastActivation > 250 && Text.size() < 400 && win::WindowAnimationAvailable() &&
        Screen().ToolTipAnimation()) {
      // The system's slide is not defined for a layered window (a translucent body): that one
      // slides in by moving.
      if (ShownLayered()) {
        SlideIn(Rect);
        shown = true;
      } else {
        // AW_VER_NEGATIVE slides the window from bottom to top.
        shown = win::AnimateShow(Handle(), 200, AW_SLIDE | AW_VER_NEGATIVE);
      }
    }
    if (shown)
      TControl::SetVisible(true);
    else
      ShowPlacedWindow();
  } catch (...) {
    // Timestamp and flag are updated even on failure, so the next call is not refused.
    FLastActivation = GetTickCount();
    FActivating = false;
    throw;
  }
  FLastActivation = GetTickCount();
  FActivating = false;
}

void TCustomPopUp::SlideIn(const TRect& Rect) {
  // As the system's slide: about 200 ms, the balloon rising from below into its place.
  constexpr int kSteps = 8;
  constexpr DWORD kStepMs = 25;
  // The slide covers half the height, at least 1 pixel; for a 60-pixel balloon the window starts
  // up to 30 pixels lower.
  const std::vector<int> tops = base::SlideInTops(Rect.Top, std::max(1, Rect.Height() / 2), kSteps);
  const HWND wnd = Handle();
  constexpr UINT kMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  // The window is moved to the first step before it shows, so it never flashes at its final place.
  SetWindowPos(wnd, nullptr, Rect.Left, tops.front(), 0, 0, kMove);
  ShowPlacedWindow();
  for (size_t i = 1; i < tops.size(); ++i) {
    // Pending paint is flushed before each pause, since Sleep blocks this thread's message loop.
    UpdateWindow(wnd);
    Sleep(kStepMs);
    SetWindowPos(wnd, nullptr, Rect.Left, tops[i], 0, 0, kMove);
  }
}

void TCustomPopUp::HideHint() { HideWindow(); }

void TCustomPopUp::ArmHideTimer(unsigned Ms) {
  if (FTimerId && HandleAllocated()) KillTimer(Handle(), FTimerId);
  // The timer ID is WM_POPUPHIDE; if there is no handle or SetTimer fails, the pop-up hides at
  // once.
  FTimerId = HandleAllocated() ? SetTimer(Handle(), WM_POPUPHIDE, Ms, nullptr) : 0;
  if (!FTimerId) HideByTimer();
}

void TCustomPopUp::HideByTimer() {
  if (!HandleAllocated()) {
    FTimerId = 0;
    return;
  }
  if (FTimerId) KillTimer(Handle(), FTimerId);
  FTimerId = 0;
  // SendMessageW is synchronous, so the WM_POPUPHIDE handler runs before the window hides.
  SendMessageW(Handle(), WM_POPUPHIDE, 0, 0);
  HideWindow();
}

void TCustomPopUp::WndProc(TMessage& Message) {
  if (HandleBalloonMessage(Message)) return;
  switch (Message.Msg) {
    case WM_NCHITTEST:
      // Clickable, so the close button gets its clicks.
      Message.Result = HTCLIENT;
      return;
    case WM_TIMER:
      // Only this pop-up's own hide timer is handled; other timers reach the base.
      if (FTimerId && Message.WParam == FTimerId) {
        HideByTimer();
        return;
      }
      break;
    // Unlike TPopUpWindow, a text change only repaints; the balloon keeps its laid-out size.
    case CM_TEXTCHANGED: Invalidate(); return;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // The close button changes its picture with the mouse; a layered window shows the change
      // only when it is drawn again.
      TPopUpWindow::WndProc(Message);
      // The redraw follows the base handling, so it shows the button's new state.
      RefreshLayered();
      return;
    default: break;
  }
  TPopUpWindow::WndProc(Message);
}

// ---- TnPopUp ----

TnPopUp::TnPopUp(TComponent* AOwner) : TCustomPopUp(AOwner) {
  // Assigning OnShow later replaces this default.
  OnShow = [this](TObject* s, std::string& m, void* d, bool& h) { PopUpShow(s, m, d, h); };
}

void TnPopUp::SetCancel(bool Value) {
  if (FCancel == Value) return;
  FCancel = Value;
  if (!Value) {
    // The button is hidden, not freed, so switching Cancel back on reuses it.
    if (FButton) FButton->Hide();
    return;
  }
  if (!FButton) {
    // The action and button are created once, owned by the pop-up.
    FCancelAction = base::MakeOwned<TPopUpCancel>(this);
    // Without this handler, the action would hide its owner directly instead of going through
    // HideHint.
    FCancelAction->OnExecute = [this](TObject*) { HideHint(); };
    FButton = base::MakeOwned<TPopUpButton>(this);
    FButton->SetAction(FCancelAction);
    // Starts 6 pixels from the right and 8 from the top; ActivateHint moves it below the content
    // top.
    FButton->SetBounds(ClientWidth() - FButton->Width() - 6, 8, FButton->Width(), FButton->Height());
  }
  FButton->Show();
}

void TnPopUp::SetIcon(base::TIconKind Value) {
  if (Value == Icon()) return;
  TCustomPopUp::SetIcon(Value);
  if (Value != base::ikCustom) {
    if (Images()) {
      SetIconSizeFromImages();
      SetShowIcon(Value != base::ikNone);
    }
  } else {
    // A custom icon shows only when its picture holds a graphic.
    SetShowIcon(HasGraphic(Picture()));
  }
  Invalidate();
}

void TnPopUp::SetHeader(const std::string& Value) {
  TCustomPopUp::SetHeader(Value);
  SetShowHeader(!Value.empty());
}

bool TnPopUp::ShowPopUp(std::string& Text, TPoint Pos, int TimeOut, void* Data) {
  // Returns false only when both the text and the header are empty.
  if (Text.empty() && Header().empty()) return false;
  bool shown = false;
  try {
    SetAlphaValue(220);
    SetStemSize(base::TStemSize::ssNone);
    SetCancel(true);
    TRect r = CalcHintRect(TBalloonLook::MaxWidth(), Text, nullptr);
    // Example: Pos (500, 300) puts the balloon's corner at (508, 312).
    r.Offset(Pos.X + 8, Pos.Y + 12);
    ActivateHint(r, Text);
    shown = HandleAllocated();
  } catch (...) {
    // The timer is armed even when showing fails, so a partly shown pop-up still goes away.
    if (TimeOut > 0) ArmHideTimer(static_cast<unsigned>(TimeOut));
    throw;
  }
  // A TimeOut of 0 or less leaves the pop-up up until it is closed.
  if (TimeOut > 0) ArmHideTimer(static_cast<unsigned>(TimeOut));
  return shown;
}

void TnPopUp::HidePopUp() {
  // Calls made during a showing are ignored.
  if (FActivating) return;
  HideByTimer();
}

void TnPopUp::WndProc(TMessage& Message) {
  if (Message.Msg == WM_POPUPHIDE) {
    WMPopUpHide(Message);
    // The message counts as handled and never reaches the base.
    Message.Result = 0;
    return;
  }
  TCustomPopUp::WndProc(Message);
}
