#include "activex/form_x_win.h"

#include "win/com/com_server.h"
#include "win/graphics/font.h"
#include "win/std_controls.h"
#include "win/timer.h"
#include "win/wide.h"

using win::com::FromBstr;
using win::com::FromVariantBool;
using win::com::ReadFlag;
using win::com::ReadProperty;
using win::com::ReadText;
using win::com::ToVariantBool;
using win::com::WriteEnum;
using win::com::WriteFlag;
using win::com::WriteProperty;

namespace panecast {
namespace {

// The panel's data folder below the user profile, on every Windows version.
constexpr const char kDataFolder[] = "\\AppData\\Local\\Ventra\\";
constexpr int kCompactHeight = 88;
// Posted to the form when the focus left one of its windows.
constexpr UINT kCheckFocus = WM_APP + 0x3E1;

std::string ModuleBaseName() {
  std::wstring path = win::com::ServerModulePath();
  size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  return win::Utf8(name);
}

}  // namespace

std::string PanelSettingsPath() {
  wchar_t profile[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
  std::string base = n > 0 && n < MAX_PATH ? win::Utf8(profile) : std::string();
  std::string name = ModuleBaseName();
  return base + kDataFolder + (name.empty() ? std::string("Gustlet") : name) + ".ini";
}

TPanecastForm::TPanecastForm(TFormX* Owner, gadget::TPanelParams Params)
    : TWeatherPanel(nullptr, std::move(Params)), FOwner(Owner) {}

void TPanecastForm::CreationStep() {
  ResetServiceState();
  ResetShownState();
  LoadFormSettings();
}

void TPanecastForm::LoadFormSettings() {
  if (!FIniFile) OpenSettings();
  FTransparency = FIniFile->ReadInteger("Options", "vTransparency", 0);
  if (FIniFile->ReadInteger("Options", "vHeight", Height()) != Height()) ToggleLayout();
  // Both toggles run before the forwarders exist and FLarger is still True: the panel always
  // starts compact.
  ToggleLayout();
}

void TPanecastForm::Resize() {
  if (FRouted)
    TWeatherPanel::Resize();  // FLarger := height > 88, then OnResize
  else
    TForm::Resize();
}

void TPanecastForm::CreateHandleDone() {
  TWeatherPanel::CreateHandleDone();
  if (FRouted) Resize();
}

void TPanecastForm::LayoutToggled() {
  if (FOwner) FOwner->DoSizeBtn();
}

void TPanecastForm::HostActivation(bool Active) {
  if (Active)
    Activate();
  else
    Deactivate();
}

void TPanecastForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
      // A click on the panel or any of its children (the message bubbles up from the child).
      TWeatherPanel::WndProc(Message);
      if (FOwner) FOwner->PanelFocusEntered();
      return;
    case kCheckFocus:
      if (FOwner) FOwner->PanelFocusMoved();
      return;
    default: TWeatherPanel::WndProc(Message); return;
  }
}

void TPanecastForm::DoEnter() {
  TWeatherPanel::DoEnter();
  if (FOwner) FOwner->PanelFocusEntered();
}

void TPanecastForm::DoExit() {
  TWeatherPanel::DoExit();
  CheckFocusLater();
}

void TPanecastForm::CheckFocusLater() {
  if (HandleAllocated()) PostMessageW(Handle(), kCheckFocus, 0, 0);
}

TFormX::TFormX() : TPanecastControl({CLSID_FormX, IID_IFormX, DIID_IFormXEvents, kFormXMiscStatus}) {
  FControl = std::make_unique<TPanecastForm>(
      this, gadget::PanelParams(PanelSettingsPath(), win::Utf8(win::com::ServerModulePath())));
  FControl->SetName("FormX");
  FControl->SetBorderStyle(TFormBorderStyle::bsNone);
  FControl->SetCaption("FormX");
  FControl->SetColor(clInactiveCaption);
  FControl->SetVisible(false);
  FControl->SetBounds(0, 0, 120, 156);
  AttachControl();
  FControl->CreationStep();
  Initialize();
}

TFormX::~TFormX() {
  // A panel still active is deactivated first. The host hears of the end once, while the form
  // still exists: the forwarders go before the form does, so its own destruction (and any
  // deactivation or mouse event on the way) raises nothing more, even at a host that releases
  // the panel without disconnecting its sink. Then the timer stops and the window goes before
  // the form is freed, so no tick or reply reaches a freed object.
  UIDeactivate();
  FDestroying = true;
  if (FEvents) Events()->Fire(205);
  FOnSizeBtn = nullptr;
  TPanecastForm* f = FControl.get();
  f->OnActivate = nullptr;
  f->OnClick = nullptr;
  f->OnCreate = nullptr;
  f->OnDblClick = nullptr;
  f->OnDestroy = nullptr;
  f->OnDeactivate = nullptr;
  f->OnKeyPress = nullptr;
  f->OnMouseEnter = nullptr;
  f->OnMouseLeave = nullptr;
  f->OnPaint = nullptr;
  f->OnResize = nullptr;
  f->btnSize->OnEnter = nullptr;
  f->btnSize->OnExit = nullptr;
  f->Timer->SetEnabled(false);
  ReleaseControl();
}

HRESULT TFormX::Create(REFIID Iid, void** Object) { return win::com::CreateComObject<TFormX>(Iid, Object); }

void TFormX::Initialize() {
  TPanecastForm* f = FControl.get();
  f->OnActivate = [this](TObject*) { Fire(201); };
  f->OnClick = [this](TObject*) { Fire(202); };
  f->OnCreate = [this](TObject*) { Fire(203); };
  f->OnDblClick = [this](TObject*) { Fire(204); };
  f->OnDestroy = [this](TObject*) { Fire(205); };
  f->OnDeactivate = [this](TObject*) { Fire(206); };
  f->OnKeyPress = [this](TObject* Sender, wchar_t& Key) { KeyPressEvent(Sender, Key); };
  f->OnMouseEnter = [this](TObject*) { Fire(208); };
  f->OnMouseLeave = [this](TObject*) { Fire(209); };
  f->OnPaint = [this](TObject*) { Fire(210); };
  f->OnResize = [this](TObject*) { Fire(211); };
  FOnSizeBtn = [this](TObject*) { Fire(212); };
  // The size button takes the focus when the user tabs to it: that, too, turns to the panel.
  f->btnSize->OnEnter = [this](TObject*) { FocusEntered(); };
  f->btnSize->OnExit = [this](TObject*) {
    if (FControl->HandleAllocated()) PostMessageW(FControl->Handle(), kCheckFocus, 0, 0);
  };
  f->SetRouted();
}

void TFormX::UIActiveChanged(bool Active) {
  if (FDestroying) return;
  FControl->HostActivation(Active);
}

void TFormX::KeyPressEvent(TObject*, wchar_t& Key) {
  if (!FEvents) return;
  SHORT key = static_cast<SHORT>(Key);
  VARIANT arg;
  VariantInit(&arg);
  V_VT(&arg) = VT_I2 | VT_BYREF;
  V_I2REF(&arg) = &key;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  FireEvent(207, &params);
  // The form goes on with what the host left (0 swallows the key).
  Key = static_cast<wchar_t>(static_cast<unsigned short>(key));
}

void TFormX::DoSizeBtn() {
  OwnSizeChanged();
  if (FOnSizeBtn) FOnSizeBtn(FControl.get());
}

void TFormX::EventSinkChanged(IDispatch* Sink) {
  TPanecastControl::EventSinkChanged(Sink);
  // The first connected sink hears of the form's creation.
  if (Sink && !FCreateRaised) {
    FCreateRaised = true;
    Fire(203);
  }
}

void TFormX::ApplyBorderStyle() {
  if (!FControl->HandleAllocated()) return;
  HWND wnd = FControl->Handle();
  LONG style = GetWindowLongW(wnd, GWL_STYLE) & ~WS_BORDER;
  LONG ex = GetWindowLongW(wnd, GWL_EXSTYLE) & ~(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  switch (FAxBorderStyle) {
    case afbSingle: style |= WS_BORDER; break;
    case afbSunken: ex |= WS_EX_CLIENTEDGE; break;
    case afbRaised: ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE; break;
    default: break;
  }
  SetWindowLongW(wnd, GWL_STYLE, style);
  SetWindowLongW(wnd, GWL_EXSTYLE, ex);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The form's own properties; those without an effect on a panel in a host are kept and read back
// (the README lists them: the panel neither scrolls, sizes itself nor rescales).
HRESULT TFormX::get_AutoScroll(VARIANT_BOOL* Value) { return ReadFlag(Value, FAutoScroll); }
HRESULT TFormX::put_AutoScroll(VARIANT_BOOL Value) { return WriteFlag(Value, FAutoScroll); }
HRESULT TFormX::get_AutoSize(VARIANT_BOOL* Value) { return ReadFlag(Value, FAutoSize); }
HRESULT TFormX::put_AutoSize(VARIANT_BOOL Value) { return WriteFlag(Value, FAutoSize); }
HRESULT TFormX::get_AxBorderStyle(TxPanecastBorderStyle* Value) {
  return ReadProperty(Value, [&] { return FAxBorderStyle; });
}
HRESULT TFormX::put_AxBorderStyle(TxPanecastBorderStyle Value) {
  if (!win::com::InRange(Value, afbRaised)) return E_INVALIDARG;
  return WriteProperty([&] {
    FAxBorderStyle = Value;
    ApplyBorderStyle();
  });
}
HRESULT TFormX::get_KeyPreview(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->KeyPreview()); });
}
HRESULT TFormX::put_KeyPreview(VARIANT_BOOL Value) {
  FControl->SetKeyPreview(FromVariantBool(Value));
  return S_OK;
}
HRESULT TFormX::get_PixelsPerInch(LONG* Value) {
  return ReadProperty(Value, [&] { return FPixelsPerInch; });
}
HRESULT TFormX::put_PixelsPerInch(LONG Value) {
  if (Value <= 0) return E_INVALIDARG;
  FPixelsPerInch = Value;
  return S_OK;
}
HRESULT TFormX::get_PrintScale(TxPrintScale* Value) {
  return ReadProperty(Value, [&] { return FPrintScale; });
}
HRESULT TFormX::put_PrintScale(TxPrintScale Value) { return WriteEnum(Value, poPrintToFit, FPrintScale); }
HRESULT TFormX::get_Scaled(VARIANT_BOOL* Value) { return ReadFlag(Value, FScaled); }
HRESULT TFormX::put_Scaled(VARIANT_BOOL Value) { return WriteFlag(Value, FScaled); }
HRESULT TFormX::get_Active(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] {
    if (!FControl->HandleAllocated()) return VARIANT_FALSE;
    HWND focus = GetFocus();
    return ToVariantBool(focus && (focus == FControl->Handle() || IsChild(FControl->Handle(), focus)));
  });
}
HRESULT TFormX::get_DropTarget(VARIANT_BOOL* Value) { return ReadFlag(Value, FDropTarget); }
HRESULT TFormX::put_DropTarget(VARIANT_BOOL Value) { return WriteFlag(Value, FDropTarget); }
HRESULT TFormX::get_HelpFile(BSTR* Value) {
  return ReadText(Value, [&] { return FHelpFile; });
}
HRESULT TFormX::put_HelpFile(BSTR Value) {
  return WriteProperty([&] { FHelpFile = FromBstr(Value); });
}
HRESULT TFormX::get_PopupMode(TxPopupMode* Value) {
  return ReadProperty(Value, [&] { return FPopupMode; });
}
HRESULT TFormX::put_PopupMode(TxPopupMode Value) { return WriteEnum(Value, pmExplicit, FPopupMode); }
HRESULT TFormX::get_ScreenSnap(VARIANT_BOOL* Value) { return ReadFlag(Value, FScreenSnap); }
HRESULT TFormX::put_ScreenSnap(VARIANT_BOOL Value) { return WriteFlag(Value, FScreenSnap); }
HRESULT TFormX::get_SnapBuffer(LONG* Value) {
  return ReadProperty(Value, [&] { return FSnapBuffer; });
}
HRESULT TFormX::put_SnapBuffer(LONG Value) {
  FSnapBuffer = Value;
  return S_OK;
}

}  // namespace panecast
