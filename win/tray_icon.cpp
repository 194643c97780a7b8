#include "win/tray_icon.h"

#include <shellapi.h>

#include <algorithm>

#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/graphic.h"
#include "win/image_list.h"
#include "win/menus.h"
#include "win/timer.h"
#include "win/utility_window.h"
#include "win/wide.h"

namespace {

UINT NextTrayId() {
  static UINT next = 0;
  return ++next;
}

// Copies Text into a fixed-size shell field, cut to fit with its terminator.
template <size_t N>
void CopyField(wchar_t (&Field)[N], const std::string& Text) {
  const std::wstring wide = win::Wide(Text);
  const size_t n = std::min(wide.size(), N - 1);
  std::copy_n(wide.begin(), n, Field);
  Field[n] = L'\0';
}

TShiftState ShiftNow() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(TShiftFlag::ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(TShiftFlag::ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(TShiftFlag::ssAlt);
  return shift;
}

}  // namespace

TTrayIcon::TTrayIcon(base::TComponent* AOwner) : base::TComponent(AOwner), FId(NextTrayId()) {
  FTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(FAnimateInterval);
  FTimer->SetOnTimer([this](base::TObject* Sender) { AnimateTick(Sender); });
}

TTrayIcon::~TTrayIcon() {
  FTimer.reset();
  if (FInTray) Notify(NIM_DELETE, 0);
  FInTray = false;
  if (FIcons) FIcons->RemoveFreeNotify(this);
  if (FFrameIcon) DestroyIcon(FFrameIcon);
  if (FIcon) DestroyIcon(FIcon);
}

HWND TTrayIcon::Handle() const {
  // Made when first needed (the first icon the shell is given, or a caller asking for it): an
  // icon hidden while its window shows needs none, and a program's start-up makes one window
  // less. A hidden top-level window, not a message-only one: the shell's TaskbarCreated broadcast
  // reaches only top-level windows, and it matters only once an icon was given to the shell.
  if (!FWindow)
    FWindow = std::make_unique<TUtilityWindow>(
        [self = const_cast<TTrayIcon*>(this)](TMessage& m) { return self->HandleMessage(m); }, L"TTrayIconWindow",
        false);
  return FWindow->Handle();
}

bool TTrayIcon::Notify(DWORD Message, DWORD Flags) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = Handle();
  data.uID = FId;
  data.uFlags = Flags;
  if (Flags & NIF_MESSAGE) data.uCallbackMessage = WM_TRAYICON_CALLBACK;
  if (Flags & NIF_ICON) data.hIcon = FShownIcon;
  if (Flags & NIF_TIP) CopyField(data.szTip, FHint);
  return Shell_NotifyIconW(Message, &data) != FALSE;
}

void TTrayIcon::Update() {
  const bool want = FActive && FVisible && !(AutoHide && FApplicationVisible);
  FShownIcon = (FAnimate && FFrameIcon) ? FFrameIcon : FIcon;
  if (want && !FInTray) {
    // The icon counts as shown even when the shell refuses it (no notification area): the
    // TaskbarCreated broadcast adds it again once there is one.
    Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    FInTray = true;
  } else if (!want && FInTray) {
    Notify(NIM_DELETE, 0);
    FInTray = false;
    FBalloonShown = false;
  } else if (want) {
    Notify(NIM_MODIFY, NIF_ICON | NIF_TIP);
  }
}

void TTrayIcon::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (!Value) SetAnimate(false);
  Update();
}

void TTrayIcon::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Update();
}

void TTrayIcon::SetHint(const std::string& Value) {
  if (FHint == Value) return;
  FHint = Value;
  if (FInTray) Notify(NIM_MODIFY, NIF_TIP);
}

void TTrayIcon::SetIcon(HICON Value) {
  if (Value == FIcon) return;
  HICON old = FIcon;
  FIcon = Value;
  Update();
  // Only after the shell holds the new picture.
  if (old) DestroyIcon(old);
}

void TTrayIcon::SetIcons(TCustomImageList* Value) {
  if (FIcons == Value) return;
  if (FIcons) FIcons->RemoveFreeNotify(this);
  FIcons = Value;
  if (FIcons)
    FIcons->AddFreeNotify(this, [this] {
      FIcons = nullptr;
      SetAnimate(false);
    });
}

void TTrayIcon::SetAnimateInterval(unsigned Value) {
  FAnimateInterval = std::max(Value, 10u);
  FTimer->SetInterval(FAnimateInterval);
}

void TTrayIcon::SetAnimate(bool Value) {
  if (FAnimate == Value) return;
  FAnimate = Value;
  if (Value) {
    FFrame = -1;
    FTimer->SetEnabled(true);
    ShowFrame();
  } else {
    FTimer->SetEnabled(false);
    FFrame = -1;
    HICON frame = FFrameIcon;
    FFrameIcon = nullptr;
    Update();
    if (frame) DestroyIcon(frame);
  }
}

void TTrayIcon::ShowFrame() {
  const int count = FIcons ? FIcons->Count() : 0;
  if (count == 0) {
    FFrame = -1;
    return;
  }
  FFrame = (FFrame + 1) % count;
  HICON old = FFrameIcon;
  FFrameIcon = FIcons->GetIcon(FFrame);
  Update();
  if (old) DestroyIcon(old);
}

void TTrayIcon::AnimateTick(base::TObject*) {
  if (!FAnimate) return;
  ShowFrame();
  // The handler may stop the animation or free this icon; nothing is touched after it.
  if (FFrame >= 0 && OnAnimate) {
    auto onAnimate = OnAnimate;
    onAnimate(this, FFrame);
  }
}

void TTrayIcon::BalloonHint(const std::string& Title, const std::string& Text, TBalloonType Type, unsigned Timeout) {
  if (!FInTray) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = Handle();
  data.uID = FId;
  data.uFlags = NIF_INFO;
  CopyField(data.szInfo, Text.empty() ? std::string(" ") : Text);
  CopyField(data.szInfoTitle, Title);
  data.uTimeout = Timeout;
  switch (Type) {
    case TBalloonType::btInfo: data.dwInfoFlags = NIIF_INFO; break;
    case TBalloonType::btWarning: data.dwInfoFlags = NIIF_WARNING; break;
    case TBalloonType::btError: data.dwInfoFlags = NIIF_ERROR; break;
    default: data.dwInfoFlags = NIIF_NONE; break;
  }
  Shell_NotifyIconW(NIM_MODIFY, &data);
  FBalloonShown = true;
}

void TTrayIcon::HideBalloon() {
  if (!FBalloonShown) return;
  FBalloonShown = false;
  if (!FInTray) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = Handle();
  data.uID = FId;
  data.uFlags = NIF_INFO;  // an empty text takes the balloon away
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TTrayIcon::ShowApplication() {
  FApplicationVisible = true;
  if (TCustomForm* main = Application().MainForm()) {
    if (main->HandleAllocated() && IsIconic(main->Handle())) ShowWindow(main->Handle(), SW_RESTORE);
    main->Show();
    if (main->HandleAllocated()) SetForegroundWindow(main->Handle());
  }
  Update();
}

void TTrayIcon::HideApplication() {
  FApplicationVisible = false;
  if (TCustomForm* main = Application().MainForm()) main->Hide();
  Update();
}

bool TTrayIcon::HandleMessage(TMessage& Message) {
  if (Message.Msg == WM_TRAYICON_CALLBACK) {
    if (Message.WParam == FId) Callback(static_cast<UINT>(Message.LParam));
    return true;
  }
  if (FTaskbarCreated && Message.Msg == FTaskbarCreated) {
    // The shell started again: the icons it had are gone.
    if (FInTray) {
      FInTray = false;
      Update();
    }
    return true;
  }
  return false;
}

void TTrayIcon::Callback(UINT MouseMessage) {
  POINT p{};
  GetCursorPos(&p);
  FLastPosition = {p.x, p.y};
  FPositionKnown = true;
  const TShiftState shift = ShiftNow();
  auto button = [](UINT m) {
    switch (m) {
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MBUTTONDBLCLK: return TMouseButton::mbMiddle;
      default: return TMouseButton::mbLeft;
    }
  };
  switch (MouseMessage) {
    case WM_MOUSEMOVE: base::Fire(OnMouseMove, this, shift, p.x, p.y); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: base::Fire(OnMouseDown, this, button(MouseMessage), shift, p.x, p.y); break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP: {
      // Events may free this icon; keep what is needed first.
      TMouseEvent up = OnMouseUp, click = OnClick;
      base::Fire(up, this, button(MouseMessage), shift, p.x, p.y);
      base::Fire(click, this, button(MouseMessage), shift, p.x, p.y);
      break;
    }
    case WM_RBUTTONUP: {
      TMouseEvent up = OnMouseUp;
      TPopupMenu* menu = PopupMenu;
      base::Fire(up, this, TMouseButton::mbRight, shift, p.x, p.y);
      if (menu) menu->Popup(p.x, p.y);
      break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: base::Fire(OnDblClick, this, button(MouseMessage), shift, p.x, p.y); break;
    default: break;
  }
}
