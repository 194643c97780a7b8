/*
 * Implements the balloon hint window, the one shared balloon the framework shows, and the
 * component that configures that balloon and hides it on a timer. Once a form-owned TBalloonHints
 * exists, the application's hint window class hands out TBalloonHint::New's shared balloon. Each
 * hint first goes through CalcHintRect, where DoShow raises OnShow (normally BalloonShow, which
 * copies the component's settings onto the balloon) and the text is laid out. ActivateHint then
 * places and shows the result. The two globals link the single balloon and the single component,
 * and FCurrent with FTimer ties the hide timer to the balloon on screen.
 */
#include "controls/balloon_hint.h"

#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/image_list.h"
#include "win/screen.h"

namespace {

// Weak, so the balloon lives only as long as a holder such as FBalloon owns it; Instance and New
// see null after that.
std::weak_ptr<TBalloonHint> g_balloon;
// Set only by the first TBalloonHints and cleared in that one's destructor; later instances never
// register here.
TBalloonHints* g_balloonHints = nullptr;

}  // namespace

// ---- TCustomHintWindow ----

TCustomHintWindow::TCustomHintWindow(TComponent* AOwner)
    : THintWindow(AOwner), TBalloonLook(this, base::TBalloonKind::bkHint) {
  // The starting colour; BalloonShow may replace it with the component's colour.
  SetColor(Application().HintColor);
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csDoubleClicks};
}

TCustomHintWindow::~TCustomHintWindow() {
  // Nobody hears of a hide while the balloon goes.
  OnHide = nullptr;
  DestroyHandle();
}

void TCustomHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // The balloon draws its own outline along its region; a window border would cut it off.
  Params.Style &= ~static_cast<DWORD>(WS_BORDER);
}

void TCustomHintWindow::Paint() { DrawBalloon(Canvas()); }

// The fallback when no show handler claims the hint: no icon, no header text, no sound.
void TCustomHintWindow::ResetOptions() {
  SetShowIcon(false);
  SetShowHeader(false);
  SetPlaySound(false);
  SetHeader("");
}

// The header is cleared before the handler runs, so a header from the previous hint never carries
// over unless the handler sets one again.
void TCustomHintWindow::DoShow(std::string& Hint, void* Data) {
  SetHeader("");
  bool handled = false;
  // The handler is copied first so it stays alive even if it replaces OnShow while it runs.
  THintEvent handler = OnShow;
  if (handler) handler(this, Hint, Data, handled);
  if (!handled) ResetOptions();
}

TRect TCustomHintWindow::LayoutHint(int MaxWidth, const std::string& Hint, void* Data) {
  HandleNeeded();
  return LayoutBalloon(MaxWidth, Hint);
}

// The show handler may rewrite the text, so it works on a copy. DoShow must run before the width
// limit because ShowIcon and IconSize, which the limit reads, are set by that handler.
TRect TCustomHintWindow::CalcHintRect(int MaxWidth, const std::string& Hint, void* Data) {
  std::string text = Hint;
  DoShow(text, Data);
  const int w =
      base::BalloonWidthLimit(MaxWidth, TBalloonLook::MaxWidth(), Screen().Width(), ShowIcon(), IconSize().cx);
  return LayoutHint(w, text, Data);
}

// Data is not needed here; everything it could change was applied in CalcHintRect.
void TCustomHintWindow::ActivateHintData(TRect Rect, const std::string& Hint, void* Data) { ActivateHint(Rect, Hint); }

void TCustomHintWindow::ActivateHint(TRect Rect, const std::string& Hint) {
  // A balloon still on screen is hidden and its window destroyed, so every activation starts from
  // a fresh window.
  if (HandleAllocated() && IsWindowVisible(Handle())) {
    SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyHandle();
  }
  // Guards against re-entry: a nested call during activation only does the hiding above. While the
  // flag is set, HandleBalloonMessage ignores CM_RELEASE and lets WM_ERASEBKGND through.
  if (FActivating) return;
  FActivating = true;
  try {
    // ChooseCorner moves Rect to suit the chosen stem corner. The bounds are set before
    // ApplyRegion because the region is built from the host's width and height.
    ChooseCorner(Rect);
    Rect.Bottom += 4;
    SetBoundsRect(Rect);
    ApplyRegion();
    PlayIconSound();
    SetCaption(Hint);
    SetBoundsRect(Rect);
    // The rectangle is kept on the monitor that holds the stem tip, as found by ChooseCorner.
    Rect = base::KeepOnDesktop(Rect, TipMonitor());
    Invalidate();
    PlaceWindow(Rect, true);
    FActive = true;
    FLastActivation = GetTickCount();
  } catch (...) {
    // Cleared before rethrowing; otherwise every later activation would return early.
    FActivating = false;
    throw;
  }
  FActivating = false;
}

// The window is not destroyed here. Hiding makes HandleBalloonMessage post CM_RELEASE, which
// destroys it later.
void TCustomHintWindow::ReleaseHandle() {
  FActive = false;
  HideWindow();
}

void TCustomHintWindow::HideHint() {
  FActive = false;
  HideWindow();
}

void TCustomHintWindow::WndProc(TMessage& Message) {
  // Messages the balloon handles never reach THintWindow.
  if (HandleBalloonMessage(Message)) return;
  // Keeps the image list's background in step with the window colour.
  if (Message.Msg == CM_COLORCHANGED && Images()) Images()->BkColor = Color();
  THintWindow::WndProc(Message);
}

// ---- TBalloonHint ----

TBalloonHint::TBalloonHint(TComponent* AOwner) : TCustomHintWindow(AOwner) {
  // With a TBalloonHints, its BalloonShow fills every balloon. Without one, HintShow leaves
  // Handled false, so DoShow resets the options.
  if (TBalloonHints* hints = TBalloonHints::Instance())
    OnShow = [hints](TObject* s, std::string& h, void* d, bool& handled) { hints->BalloonShow(s, h, d, handled); };
  else
    OnShow = [this](TObject* s, std::string& h, void* d, bool& handled) { HintShow(s, h, d, handled); };
}

TBalloonHint::~TBalloonHint() = default;

std::shared_ptr<TBalloonHint> TBalloonHint::Instance() { return g_balloon.lock(); }

std::shared_ptr<TBalloonHint> TBalloonHint::New() {
  // Returns the live balloon if there is one. A new balloon has no owner and is kept alive only by
  // its callers.
  if (auto existing = g_balloon.lock()) return existing;
  auto balloon = std::make_shared<TBalloonHint>(nullptr);
  g_balloon = balloon;
  return balloon;
}

THintWindowClass TBalloonHint::WindowClass() {
  // Each call returns the same balloon while it is alive.
  return [](base::TComponent*) -> std::shared_ptr<THintWindow> { return New(); };
}

// ---- TBalloonHints ----

TBalloonHints::TBalloonHints(TComponent* AOwner)
    : base::TComponent(AOwner),
      FFont(std::make_unique<TFont>()),
      FHeaderFont(std::make_unique<TFont>()),
      FImage(std::make_unique<TPicture>()),
      FPicture(std::make_unique<TPicture>()),
      FColor(Application().HintColor) {
  FFont->Assign(Screen().HintFont());
  FHeaderFont->Assign(Screen().HintFont());
  // The header font is the hint font one size larger and bold.
  FHeaderFont->SetSize(Screen().HintFont()->Size() + 1);
  FHeaderFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  // Only the first instance registers and replaces the window class; any later one just keeps its
  // own settings.
  if (g_balloonHints) return;
  g_balloonHints = this;
  // Only a component owned by a form replaces the application's hint window class.
  if (dynamic_cast<TCustomForm*>(AOwner)) {
    FSavedClass = Application().HintWindowClass;
    Application().HintWindowClass = TBalloonHint::WindowClass();
    FReplacedClass = true;
    // A balloon made before us learns of us now.
    if (auto balloon = TBalloonHint::Instance())
      balloon->OnShow = [this](TObject* s, std::string& h, void* d, bool& handled) { BalloonShow(s, h, d, handled); };
  }
}

TBalloonHints::~TBalloonHints() {
  // The timer goes first, so TimerProc cannot reach a component being destroyed.
  KillHideTimer();
  if (g_balloonHints == this) {
    g_balloonHints = nullptr;
    if (FReplacedClass) Application().HintWindowClass = FSavedClass;
    if (auto balloon = TBalloonHint::Instance()) {
      TBalloonHint* b = balloon.get();
      // The surviving balloon gets HintShow back and loses OnHide, because both old handlers
      // captured this component.
      b->OnShow = [b](TObject* s, std::string& h, void* d, bool& handled) { b->HintShow(s, h, d, handled); };
      b->OnHide = nullptr;
    }
  }
  FBalloon.reset();
}

TBalloonHints* TBalloonHints::Instance() { return g_balloonHints; }

void TBalloonHints::SetColor(TColor Value) {
  FColor = Value;
  Application().HintColor = Value;
}

// The program's OnHintShow runs first. If it handles the hint, none of the component's settings
// are applied.
void TBalloonHints::BalloonShow(TObject* Sender, std::string& Hint, void* Data, bool& Handled) {
  Handled = false;
  if (OnHintShow) {
    OnHintShow(Sender, Hint, Data, Handled);
    if (Handled) return;
  }
  auto* b = dynamic_cast<TBalloonHint*>(Sender);
  if (!b) return;
  // FCurrent is set only when the sender is the shared balloon.
  if (auto shared = TBalloonHint::Instance(); shared.get() == b) FCurrent = shared;
  b->OnHide = [this](TObject* s) { HintHidden(s); };
  try {
    b->SetImage(UseImage ? FImage.get() : nullptr);
    b->SetImageStretch(ImageStretch);
    if (Images) b->SetImages(Images);
    if (ShowIcon) b->SetPicture(FPicture.get());
    // At clInfoBk the balloon keeps the colour it already had.
    if (FColor != clInfoBk) b->SetColor(FColor);
    b->SetAlphaValue(AlphaValue);
    b->Font()->Assign(FFont.get());
    b->SetFrameColor(FrameColor);
    b->SetHeaderFont(FHeaderFont.get());
    // A glow of 0 is not passed on, because SetHeaderGlow would turn 0 into a tint.
    if (HeaderGlow != 0) b->SetHeaderGlow(HeaderGlow);
    b->SetIcon(Icon);
    b->SetShowIcon(ShowIcon);
    b->SetStemSize(StemSize);
    // A header set by OnHintShow (with Handled left false) stays; the component's Header fills in
    // only an empty one.
    if (b->Header().empty() && !Header.empty()) b->SetHeader(Header);
  } catch (...) {
    // On a failure Handled stays false, so DoShow resets header, icon and sound.
    return;
  }
  b->SetShowHeader(ShowHeader);
  b->SetPlaySound(PlaySound);
  Handled = true;
}

void TBalloonHints::ShowHint(TPoint Pos, int MaxWidth, const std::string& Hint, void* Data, bool LongShow) {
  if (Destroying()) return;
  if (!FBalloon) FBalloon = TBalloonHint::New();
  TBalloonHint* b = FBalloon.get();
  // Nothing happens for an empty text or while the balloon is still visible.
  if (Hint.empty() || IsWindowShowing(b->HandleAllocated() ? b->Handle() : nullptr)) return;
  // The balloon shown here is the current one even when the program's show event took it over:
  // the hide timer and HideHint must reach it.
  FCurrent = FBalloon;
  b->OnHide = [this](TObject* s) { HintHidden(s); };
  TRect r = b->CalcHintRect(MaxWidth, Hint, Data);
  // Places the rectangle relative to Pos: for Pos (100, 200), the rectangle moves by (108, 224).
  r.Offset(Pos.X + 8, Pos.Y + 24);
  b->ActivateHintData(r, Hint, Data);
  // HintHidePause is clamped to at least 1 ms, so a zero or negative pause still arms a timer.
  ArmTimer(LongShow ? 6000u : static_cast<unsigned>(std::max(1, Application().HintHidePause)));
}

void TBalloonHints::ArmTimer(unsigned Ms) {
  KillHideTimer();
  // A thread timer with no window; TimerProc finds the component through the global.
  FTimer = SetTimer(nullptr, 0, Ms, &TBalloonHints::TimerProc);
  // If no timer can be made, the balloon is hidden at once rather than left up with nothing to
  // hide it.
  if (!FTimer) HideHint();
}

void TBalloonHints::KillHideTimer() {
  if (FTimer) KillTimer(nullptr, FTimer);
  FTimer = 0;
}

void CALLBACK TBalloonHints::TimerProc(HWND, UINT, UINT_PTR Id, DWORD) {
  TBalloonHints* hints = g_balloonHints;
  // A timer that is not the component's current one is killed and otherwise ignored.
  if (!hints || hints->FTimer != Id) {
    KillTimer(nullptr, Id);
    return;
  }
  try {
    // One shot: a balloon that already went leaves nothing to hide, and the timer stops anyway.
    hints->KillHideTimer();
    hints->HideHint();
  } catch (...) {
    // Exceptions are handed to the application and never leave the system callback.
    Application().HandleException(hints);
  }
}

void TBalloonHints::HideHint() {
  if (Destroying()) return;
  auto current = FCurrent.lock();
  // Does nothing unless the current balloon still exists and is visible.
  if (!current || !current->HandleAllocated() || !IsWindowVisible(current->Handle())) return;
  KillHideTimer();
  // Hiding raises OnHide, and HintHidden then also clears the timer and FCurrent.
  current->ReleaseHandle();
  FCurrent.reset();
}

void TBalloonHints::HintHidden(TObject* Sender) {
  KillHideTimer();
  FCurrent.reset();
}
