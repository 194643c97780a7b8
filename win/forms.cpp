/*
 * Implements the top-level form. Its window styles come from the border style, border icons,
 * stay-on-top and alpha settings, and the window is recreated when frame styles change. Showing
 * places the form once by its Position and fires OnShow. Closing runs CloseQuery, OnClose and the
 * chosen action, and closing the main form ends the application. ShowModal disables the thread's
 * other visible windows and pumps messages until a result is set and accepted. Tab navigation is
 * computed over the control tree, and a window-less control can hold the keyboard as the form's
 * key control.
 */
#include "win/forms.h"

#include <algorithm>
#include <vector>

#include "win/application.h"
#include "win/graphics/font.h"
#include "win/screen.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
  // Calls TControl's setter directly, so no window is created or shown during construction.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  ControlStyle().Include(TControlStyleFlag::csAcceptsControls);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  // What OnDestroy handlers may touch is only what the form itself still holds.
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      Application().HandleException(this);
    }
  }
  // The application stops naming this form as its main form before the window goes.
  if (Application().MainForm() == this) Application().SetMainForm(nullptr);
  DestroyHandle();
}

void TCustomForm::Loaded() {
  // The form's components were made in its constructor; they complete before the form does.
  std::vector<TComponent*> owned;
  // The owned components are copied before any Loaded runs, so the loop walks a fixed list.
  for (int i = 0; i < ComponentCount(); ++i) owned.push_back(Components(i));
  for (TComponent* c : owned) c->Loaded();
  TCustomControl::Loaded();
  base::Fire(OnCreate, this);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // A form is a top-level window, so the child, visible and tab-stop bits from the base class are
  // removed; it is shown later through ShowWindow.
  Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  Params.ExStyle |= WS_EX_CONTROLPARENT;
  // The owner window is the main form's once that exists, else the application's window; the main
  // form itself gets none.
  TCustomForm* main = Application().MainForm();
  if (main && main != this && main->HandleAllocated())
    Params.WndParent = main->Handle();
  else if (main != this)
    Params.WndParent = Application().Handle();
  else
    Params.WndParent = nullptr;
  switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: Params.Style |= WS_POPUP; break;
    case TFormBorderStyle::bsSingle: Params.Style |= WS_CAPTION; break;
    case TFormBorderStyle::bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case TFormBorderStyle::bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case TFormBorderStyle::bsToolWindow:
      Params.Style |= WS_CAPTION;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (FBorderStyle != TFormBorderStyle::bsNone) {
    if (FBorderIcons.Contains(TBorderIcon::biSystemMenu)) Params.Style |= WS_SYSMENU;
    // Dialog and tool-window frames never get minimize or maximize boxes.
    bool minMax = FBorderStyle != TFormBorderStyle::bsDialog && FBorderStyle != TFormBorderStyle::bsToolWindow &&
                  FBorderStyle != TFormBorderStyle::bsSizeToolWin;
    if (minMax && FBorderIcons.Contains(TBorderIcon::biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (minMax && FBorderIcons.Contains(TBorderIcon::biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    // Example: bsDialog with biSystemMenu and biHelp gets the help button, while bsSizeable with
    // biMinimize and biHelp does not.
    if (FBorderIcons.Contains(TBorderIcon::biHelp) && !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
      Params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == TFormStyle::fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (FAlphaBlend) Params.ExStyle |= WS_EX_LAYERED;
  // A form embedded in a window that is not ours (an ActiveX form in its container's window) is a
  // frameless child there; the host's message loop runs it.
  if (!Parent() && ParentWindow()) {
    Params.Style &=
        ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    Params.Style |= WS_CHILD;
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW |
                                          WS_EX_CONTEXTHELP | WS_EX_TOPMOST);
    Params.WndParent = ParentWindow();
  }
}

void TCustomForm::CreateHandleDone() {
  if (FIcon) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FIcon));
  }
  ApplyLayered();
  // A form made visible before its window existed is shown now, without activating it.
  if (Visible()) ShowWindow(Handle(), SW_SHOWNA);
}

void TCustomForm::ApplyLayered() {
  if (!HandleAllocated()) return;
  // Layering is switched on the live window's extended style, so alpha changes need no recreation;
  // while blending, the alpha value is reapplied on each call.
  LONG ex = GetWindowLongW(Handle(), GWL_EXSTYLE);
  if (FAlphaBlend) {
    if (!(ex & WS_EX_LAYERED)) SetWindowLongW(Handle(), GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(Handle(), 0, FAlphaBlendValue, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongW(Handle(), GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // Frame styles are fixed at creation, so the window is rebuilt to pick up the new CreateParams.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  // Topmost can change on a live window, so no recreation is needed.
  if (HandleAllocated())
    SetWindowPos(Handle(), Value == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  ApplyLayered();
}

void TCustomForm::SetAlphaBlendValue(uint8_t Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  ApplyLayered();
}

void TCustomForm::SetIcon(HICON Value) {
  FIcon = Value;
  if (HandleAllocated()) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Value));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Value));
  }
}

TWindowState TCustomForm::WindowState() const {
  if (!HandleAllocated()) return TWindowState::wsNormal;
  HWND wnd = const_cast<TCustomForm*>(this)->Handle();
  if (IsIconic(wnd)) return TWindowState::wsMinimized;
  if (IsZoomed(wnd)) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  // A hidden form ignores the request, and the state is not stored for a later show.
  if (!Visible()) return;
  int cmd = Value == TWindowState::wsMinimized   ? SW_MINIMIZE
            : Value == TWindowState::wsMaximized ? SW_MAXIMIZE
                                                 : SW_RESTORE;
  ShowWindow(Handle(), cmd);
}

void TCustomForm::PlaceOnShow() {
  // Placement happens only on the first show; later shows keep wherever the form was moved.
  if (FPlaced) return;
  FPlaced = true;
  TRect area = Screen().WorkAreaRect();
  switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter: break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
      TCustomForm* main = Application().MainForm();
      // poOwnerFormCenter prefers an owner that is a form; otherwise the main form is used. The
      // work area stays the target when that form is this one or is hidden.
      if (auto* owner = dynamic_cast<TCustomForm*>(Owner()); owner && FPosition == TPosition::poOwnerFormCenter)
        main = owner;
      if (main && main != this && main->Visible()) area = main->BoundsRect();
      break;
    }
    // Any other Position leaves the bounds as they are.
    default: return;
  }
  // Example: a work area from 0 to 1920 wide and a 320-wide form give x = 0 + (1920 - 320) / 2 =
  // 800.
  int x = area.Left + (area.Width() - Width()) / 2;
  int y = area.Top + (area.Height() - Height()) / 2;
  SetBounds(x, y, Width(), Height());
}

void TCustomForm::SetVisible(bool Value) {
  if (Visible() == Value) return;
  if (Value) {
    // The window must exist before placement and ShowWindow; Visible is set before the window is
    // shown and OnShow fires last.
    HandleNeeded();
    PlaceOnShow();
    TControl::SetVisible(true);
    ShowWindow(Handle(), SW_SHOW);
    DoShow();
  } else {
    TControl::SetVisible(false);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    DoHide();
  }
}

TRect TCustomForm::ClientRect() const {
  if (HandleAllocated()) return TCustomControl::ClientRect();
  // Without a window, the client size is estimated from the styles CreateParams would use.
  // Example: a 320x240 form whose frame adds 16 by 39, with no inset, gives 304x201. Neither side
  // goes below 0.
  TCreateParams params;
  const_cast<TCustomForm*>(this)->CreateParams(params);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
  const TRect inset = NonClientInset();
  const int w = Width() - (frame.right - frame.left) - inset.Left - inset.Right;
  const int h = Height() - (frame.bottom - frame.top) - inset.Top - inset.Bottom;
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

bool TCustomForm::Showing() const {
  // Unlike Visible, this asks the system whether the window is actually shown.
  return HandleAllocated() && IsWindowVisible(const_cast<TCustomForm*>(this)->Handle());
}

void TCustomForm::DoShow() { base::Fire(OnShow, this); }
void TCustomForm::DoHide() { base::Fire(OnHide, this); }
void TCustomForm::Activate() { base::Fire(OnActivate, this); }
void TCustomForm::Deactivate() { base::Fire(OnDeactivate, this); }
void TCustomForm::Paint() { base::Fire(OnPaint, this); }

// These forward unchanged to the inherited window procedure; WndProc routes their three messages
// through them.
void TCustomForm::WMNCHitTest(TMessage& Message) { TCustomControl::WndProc(Message); }
void TCustomForm::WMExitSizeMove(TMessage& Message) { TCustomControl::WndProc(Message); }
void TCustomForm::WMCopyData(TMessage& Message) { TCustomControl::WndProc(Message); }

void TCustomForm::SetFocus() {
  if (HandleAllocated() && Visible()) ::SetFocus(Handle());
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  // The control is remembered even when it cannot take the focus now.
  FActiveControl = Control;
  if (Control && Visible() && Control->CanFocus()) Control->SetFocus();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  // In a modal loop, closing only sets the result; ShowModal's loop then runs CloseQuery and
  // OnClose.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // caHide is the default that OnClose may change; caNone cancels the close.
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  // Closing the main form ends the application whichever action other than caNone was chosen.
  if (Application().MainForm() == this) {
    Application().Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    // caFree posts CM_RELEASE rather than freeing here, since Close may be running inside this
    // form's own handlers.
    case TCloseAction::caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

namespace {

struct DisabledWindows {
  HWND except;
  std::vector<HWND> list;
};

// Collects and disables each visible, enabled window of the thread except the modal form;
// returning TRUE keeps the enumeration going.
BOOL CALLBACK DisableOne(HWND wnd, LPARAM data) {
  auto* d = reinterpret_cast<DisabledWindows*>(data);
  if (wnd != d->except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
    d->list.push_back(wnd);
    EnableWindow(wnd, FALSE);
  }
  return TRUE;
}

}  // namespace

TModalResult TCustomForm::ShowModal() {
  // An already visible, disabled or modal form is refused.
  if (Visible() || !Enabled() || FModal) throw base::Exception("Cannot make a visible window modal");
  Application().CancelHint();
  // Any mouse capture is cancelled, so no drag goes on under the modal form.
  if (GetCapture()) SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  HWND active = GetActiveWindow();
  // The form's own window is the one excluded from disabling.
  DisabledWindows disabled{Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
  FModal = true;
  FModalResult = mrNone;
  // restore runs on both normal exit and exception; it re-enables only windows that still exist
  // and gives activation back.
  auto restore = [&] {
    FModal = false;
    for (HWND w : disabled.list)
      if (IsWindow(w)) EnableWindow(w, TRUE);
    if (active && IsWindow(active)) SetActiveWindow(active);
  };
  try {
    Show();
    for (;;) {
      Application().HandleMessage();
      // Termination forces mrCancel; if CloseQuery or OnClose then refuse, the loop still ends
      // through the Terminated check below.
      if (Application().Terminated()) FModalResult = mrCancel;
      if (FModalResult == mrNone) continue;
      TCloseAction action = TCloseAction::caNone;
      if (CloseQuery()) {
        action = TCloseAction::caHide;
        DoClose(action);
      }
      // A refused close resets the result, so the loop waits for the next one.
      if (action == TCloseAction::caNone) {
        if (Application().Terminated()) break;
        FModalResult = mrNone;
        continue;
      }
      // caFree still returns the result; the form is freed later, when CM_RELEASE arrives.
      if (action == TCloseAction::caFree) Release();
      break;
    }
    TModalResult result = FModalResult;
    Hide();
    restore();
    return result;
  } catch (...) {
    restore();
    throw;
  }
}

namespace {

// The controls below Parent that Tab stops at, in their order (the windows' order too), depth
// first. The system's own walk enters only windows marked as control parents, so it passed over
// every control on a page of a page control or on a panel; here a control's own stop comes before
// the controls inside it (a page control's tabs, then the shown page's controls).
void AddTabStops(TWinControl* Parent, std::vector<TControl*>& Stops) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    // Hidden or disabled controls are skipped together with everything inside them.
    if (!c->Visible() || !c->Enabled()) continue;
    auto* windowed = dynamic_cast<TWinControl*>(c);
    if (!windowed) {
      if (c->KeyStop()) Stops.push_back(c);
      continue;
    }
    // Windowed controls must also be visible and enabled at the window level, which leaves out
    // controls on a page that is not shown.
    if (!windowed->HandleAllocated() || !IsWindowVisible(windowed->Handle()) || !IsWindowEnabled(windowed->Handle()))
      continue;
    if (windowed->TabStop()) Stops.push_back(windowed);
    // A container's own stop is added before its children, so the order is depth first.
    AddTabStops(windowed, Stops);
  }
}

}  // namespace

TControl* TCustomForm::KeyControl() const {
  // The key control counts only while the form's own window has the focus and the control still
  // exists.
  if (!FKeyControl || !ControlAlive(FKeyControl) || !HandleAllocated() ||
      GetFocus() != const_cast<TCustomForm*>(this)->Handle())
    return nullptr;
  return FKeyControl;
}

void TCustomForm::SetKeyControl(TControl* Control) {
  if (FKeyControl == Control) return;
  // The old control loses its key frame only if it still exists.
  if (FKeyControl && ControlAlive(FKeyControl)) FKeyControl->SetKeyFocus(false);
  FKeyControl = Control;
  if (Control) Control->SetKeyFocus(true);
}

TControl* TCustomForm::NextTabStop(bool Backward) {
  std::vector<TControl*> stops;
  AddTabStops(this, stops);
  if (stops.empty()) return nullptr;
  // The stop that holds the focus (a combo box holds its edit), or the key control; none when
  // the form itself has the focus.
  auto current = stops.end();
  if (TControl* key = KeyControl()) current = std::find(stops.begin(), stops.end(), key);
  // Walks up from the focused window until a stop is found, so a focus inside a combo box's edit
  // maps to the combo box.
  for (HWND w = GetFocus(); w && w != Handle() && current == stops.end(); w = GetParent(w))
    if (TWinControl* c = TWinControl::FromHandle(w)) current = std::find(stops.begin(), stops.end(), c);
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  // With no current stop, Tab starts at the first stop and Shift+Tab at the last.
  if (current == stops.end()) return Backward ? stops.back() : stops.front();
  const std::ptrdiff_t at = current - stops.begin();
  // Adding count-1 steps back one with wrap-around. Example: with 4 stops, backward from index 0
  // gives (0+3)%4=3, and forward from 3 gives (3+1)%4=0.
  return stops[static_cast<size_t>((at + (Backward ? count - 1 : 1)) % count)];
}

void TCustomForm::HandleDialogKey(TMessage& Message) {
  if (Message.WParam == VK_TAB) {
    TControl* next = NextTabStop(KeyboardShiftState().Contains(TShiftFlag::ssShift));
    if (auto* windowed = dynamic_cast<TWinControl*>(next)) {
      // A windowed target takes the real focus, so any key control is dropped first.
      SetKeyControl(nullptr);
      if (GetFocus() != windowed->Handle()) ::SetFocus(windowed->Handle());
      // A text box reached by Tab shows its whole text selected, as in a dialog: the focus is
      // seen, and what is typed replaces the value.
      if (SendMessageW(windowed->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(windowed->Handle(), EM_SETSEL, 0, -1);
    } else if (next) {
      // The form holds the focus for its window-less control.
      if (GetFocus() != Handle()) ::SetFocus(Handle());
      SetKeyControl(next);
    }
    // Result 1 marks Tab as handled; other dialog keys are broadcast to the controls with Result
    // set to 0 first.
    Message.Result = 1;
    return;
  }
  Message.Result = 0;
  BroadcastMessage(Message);
}

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      // WM_CLOSE goes through Close, so CloseQuery, OnClose and the modal rules apply instead of
      // the default destruction of the window.
      Close();
      Message.Result = 0;
      return;
    case WM_ACTIVATE:
      // Default handling runs first, so the system's activation is done before OnActivate or
      // OnDeactivate fire.
      DefaultHandler(Message);
      if (LOWORD(Message.WParam) != WA_INACTIVE)
        Activate();
      else
        Deactivate();
      return;
    case WM_GETMINMAXINFO: {
      // The system fills in the defaults, and only positive constraints override them. Example: a
      // MinWidth of 200 sets the smallest trackable width, while 0 leaves the default.
      DefaultHandler(Message);
      auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      const TSizeConstraints& c = Constraints();
      if (c.MinWidth > 0) info->ptMinTrackSize.x = c.MinWidth;
      if (c.MinHeight > 0) info->ptMinTrackSize.y = c.MinHeight;
      if (c.MaxWidth > 0) info->ptMaxTrackSize.x = c.MaxWidth;
      if (c.MaxHeight > 0) info->ptMaxTrackSize.y = c.MaxHeight;
      return;
    }
    case CM_DIALOGKEY: HandleDialogKey(Message); return;
    case WM_KEYDOWN:
      // Space and Enter press the window-less control the keyboard is on.
      if (TControl* key = KeyControl(); key && (Message.WParam == VK_SPACE || Message.WParam == VK_RETURN)) {
        Message.Result = 0;
        // The press may close or free the form: nothing of it is used afterwards.
        key->PressKey();
        return;
      }
      TCustomControl::WndProc(Message);
      return;
    case WM_KILLFOCUS:
      // The focus went to a control of the form or elsewhere: the frame goes.
      SetKeyControl(nullptr);
      TCustomControl::WndProc(Message);
      return;
    case CM_DIALOGCHAR:
      Message.Result = 0;
      BroadcastMessage(Message);
      return;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_EXITSIZEMOVE: WMExitSizeMove(Message); return;
    case WM_COPYDATA: WMCopyData(Message); return;
    case CM_RELEASE:
      // Posted by Release: by now no handler of this form is running any more.
      base::FreeComponent(this);
      return;
    default: TCustomControl::WndProc(Message); return;
  }
}
