#include "activex/form_x_win.h"

#include "win/com/com_server.h"
#include "win/graphics/font.h"
#include "win/timer.h"
#include "win/wide.h"

using win::com::FromBstr;
using win::com::FromOleColor;
using win::com::FromVariantBool;
using win::com::Guard;
using win::com::ToBstr;
using win::com::ToOleColor;
using win::com::ToVariantBool;

namespace panecast {
namespace {

// The panel's data folder below the user profile, on every Windows version.
constexpr const char kDataFolder[] = "\\AppData\\Local\\Ventra\\";
constexpr int kCompactHeight = 88;

template <class T, class F>
HRESULT Read(T* Out, F Getter) {
  if (!Out) return E_POINTER;
  return Guard([&] {
    *Out = static_cast<T>(Getter());
    return S_OK;
  });
}

template <class F>
HRESULT Write(F Setter) {
  return Guard([&] {
    Setter();
    return S_OK;
  });
}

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
  FWxService = nullptr;
  FResourceLib.reset();
  FWxServiceLoaded = false;
  FWxServiceLoading = false;
  OpenSettings();
  FImageName.clear();
  FForecastIcons.clear();
  FForecasts.clear();
  FImageType = 0;
  FResourcePath = FParams.ResourcePath;
  FLarger = true;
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

TFormX::TFormX() : TOleControl({CLSID_FormX, IID_IFormX, DIID_IFormXEvents, kFormXMiscStatus}) {
  FForm = std::make_unique<TPanecastForm>(this, gadget::PanelParams(PanelSettingsPath()));
  FForm->SetName("FormX");
  FForm->SetBorderStyle(TFormBorderStyle::bsNone);
  FForm->SetCaption("FormX");
  FForm->SetColor(clInactiveCaption);
  FForm->SetVisible(false);
  FForm->SetBounds(0, 0, 120, 156);
  SetControl(FForm.get());
  FFontAdapter = std::make_unique<win::com::TOleFontAdapter>(FForm->Font(), [this] { FForm->Invalidate(); });
  FForm->CreationStep();
  Initialize();
}

TFormX::~TFormX() {
  // The host hears of the end while the form still exists; then the timer stops and the window
  // goes before the form is freed, so no tick or reply reaches a freed object.
  if (FEvents) Events()->Fire(205);
  FOnSizeBtn = nullptr;
  FForm->Timer->SetEnabled(false);
  DestroyControlWindow();
  FFontAdapter.reset();
  FForm.reset();
}

HRESULT TFormX::Create(REFIID Iid, void** Object) {
  TFormX* form = win::com::MakeComObject<TFormX>();
  if (!form) return E_OUTOFMEMORY;
  HRESULT hr = form->QueryInterface(Iid, Object);
  form->Release();
  return hr;
}

void TFormX::Initialize() {
  TPanecastForm* f = FForm.get();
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
  f->SetRouted();
}

void TFormX::Fire(DISPID Id) {
  if (FEvents) FireEvent(Id);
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
  if (FOnSizeBtn) FOnSizeBtn(FForm.get());
}

void TFormX::EventSinkChanged(IDispatch* Sink) {
  FEvents = Sink;
  // The first connected sink hears of the form's creation.
  if (Sink && !FCreateRaised) {
    FCreateRaised = true;
    Fire(203);
  }
}

void TFormX::ApplyBorderStyle() {
  if (!FForm->HandleAllocated()) return;
  HWND wnd = FForm->Handle();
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

HRESULT TFormX::get_Visible(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FForm->Visible()); }); }
HRESULT TFormX::put_Visible(VARIANT_BOOL Value) {
  return Write([&] { FForm->SetVisible(FromVariantBool(Value)); });
}
HRESULT TFormX::get_AutoScroll(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FAutoScroll); }); }
HRESULT TFormX::put_AutoScroll(VARIANT_BOOL Value) {
  FAutoScroll = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_AutoSize(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FAutoSize); }); }
HRESULT TFormX::put_AutoSize(VARIANT_BOOL Value) {
  FAutoSize = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_AxBorderStyle(TxPanecastBorderStyle* Value) { return Read(Value, [&] { return FAxBorderStyle; }); }
HRESULT TFormX::put_AxBorderStyle(TxPanecastBorderStyle Value) {
  if (Value < afbNone || Value > afbRaised) return E_INVALIDARG;
  return Write([&] {
    FAxBorderStyle = Value;
    ApplyBorderStyle();
  });
}
HRESULT TFormX::get_Caption(BSTR* Value) {
  if (!Value) return E_POINTER;
  return Guard([&] {
    *Value = ToBstr(FForm->Caption());
    return *Value ? S_OK : E_OUTOFMEMORY;
  });
}
HRESULT TFormX::put_Caption(BSTR Value) {
  return Write([&] { FForm->SetCaption(FromBstr(Value)); });
}
HRESULT TFormX::get_Color(OLE_COLOR* Value) { return Read(Value, [&] { return ToOleColor(FForm->Color()); }); }
HRESULT TFormX::put_Color(OLE_COLOR Value) {
  TColor color = 0;
  if (!FromOleColor(Value, color)) return E_INVALIDARG;
  return Write([&] { FForm->SetColor(color); });
}
HRESULT TFormX::get_Font(IFontDisp** Value) { return FFontAdapter->GetFont(Value); }
HRESULT TFormX::put_Font(IFontDisp* Value) { return FFontAdapter->PutFont(Value); }
HRESULT TFormX::putref_Font(IFontDisp* Value) { return FFontAdapter->PutFont(Value); }
HRESULT TFormX::get_KeyPreview(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FForm->KeyPreview()); }); }
HRESULT TFormX::put_KeyPreview(VARIANT_BOOL Value) {
  FForm->SetKeyPreview(FromVariantBool(Value));
  return S_OK;
}
HRESULT TFormX::get_PixelsPerInch(LONG* Value) { return Read(Value, [&] { return FPixelsPerInch; }); }
HRESULT TFormX::put_PixelsPerInch(LONG Value) {
  if (Value <= 0) return E_INVALIDARG;
  FPixelsPerInch = Value;
  return S_OK;
}
HRESULT TFormX::get_PrintScale(TxPrintScale* Value) { return Read(Value, [&] { return FPrintScale; }); }
HRESULT TFormX::put_PrintScale(TxPrintScale Value) {
  if (Value < poNone || Value > poPrintToFit) return E_INVALIDARG;
  FPrintScale = Value;
  return S_OK;
}
HRESULT TFormX::get_Scaled(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FScaled); }); }
HRESULT TFormX::put_Scaled(VARIANT_BOOL Value) {
  FScaled = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_Active(VARIANT_BOOL* Value) {
  return Read(Value, [&] {
    if (!FForm->HandleAllocated()) return VARIANT_FALSE;
    HWND focus = GetFocus();
    return ToVariantBool(focus && (focus == FForm->Handle() || IsChild(FForm->Handle(), focus)));
  });
}
HRESULT TFormX::get_DropTarget(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FDropTarget); }); }
HRESULT TFormX::put_DropTarget(VARIANT_BOOL Value) {
  FDropTarget = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_HelpFile(BSTR* Value) {
  if (!Value) return E_POINTER;
  return Guard([&] {
    *Value = ToBstr(FHelpFile);
    return *Value ? S_OK : E_OUTOFMEMORY;
  });
}
HRESULT TFormX::put_HelpFile(BSTR Value) {
  return Write([&] { FHelpFile = FromBstr(Value); });
}
HRESULT TFormX::get_PopupMode(TxPopupMode* Value) { return Read(Value, [&] { return FPopupMode; }); }
HRESULT TFormX::put_PopupMode(TxPopupMode Value) {
  if (Value < pmNone || Value > pmExplicit) return E_INVALIDARG;
  FPopupMode = Value;
  return S_OK;
}
HRESULT TFormX::get_ScreenSnap(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FScreenSnap); }); }
HRESULT TFormX::put_ScreenSnap(VARIANT_BOOL Value) {
  FScreenSnap = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_SnapBuffer(LONG* Value) { return Read(Value, [&] { return FSnapBuffer; }); }
HRESULT TFormX::put_SnapBuffer(LONG Value) {
  FSnapBuffer = Value;
  return S_OK;
}
HRESULT TFormX::get_DockSite(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FDockSite); }); }
HRESULT TFormX::put_DockSite(VARIANT_BOOL Value) {
  FDockSite = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_DoubleBuffered(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FForm->DoubleBuffered()); });
}
HRESULT TFormX::put_DoubleBuffered(VARIANT_BOOL Value) {
  return Write([&] { FForm->SetDoubleBuffered(FromVariantBool(Value)); });
}
HRESULT TFormX::get_AlignDisabled(VARIANT_BOOL* Value) { return Read(Value, [] { return VARIANT_FALSE; }); }
HRESULT TFormX::get_MouseInClient(VARIANT_BOOL* Value) {
  return Read(Value, [&] {
    if (!FForm->HandleAllocated()) return VARIANT_FALSE;
    POINT p;
    RECT r;
    GetCursorPos(&p);
    GetWindowRect(FForm->Handle(), &r);
    return ToVariantBool(PtInRect(&r, p) != FALSE);
  });
}
HRESULT TFormX::get_VisibleDockClientCount(LONG* Value) { return Read(Value, [] { return 0; }); }
HRESULT TFormX::get_ParentDoubleBuffered(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FParentDoubleBuffered); });
}
HRESULT TFormX::put_ParentDoubleBuffered(VARIANT_BOOL Value) {
  FParentDoubleBuffered = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_UseDockManager(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FUseDockManager); }); }
HRESULT TFormX::put_UseDockManager(VARIANT_BOOL Value) {
  FUseDockManager = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_Enabled(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FForm->Enabled()); }); }
HRESULT TFormX::put_Enabled(VARIANT_BOOL Value) {
  return Write([&] { FForm->SetEnabled(FromVariantBool(Value)); });
}
HRESULT TFormX::get_ExplicitLeft(LONG* Value) { return Read(Value, [&] { return FForm->Left(); }); }
HRESULT TFormX::get_ExplicitTop(LONG* Value) { return Read(Value, [&] { return FForm->Top(); }); }
HRESULT TFormX::get_ExplicitWidth(LONG* Value) { return Read(Value, [&] { return FForm->Width(); }); }
HRESULT TFormX::get_ExplicitHeight(LONG* Value) { return Read(Value, [&] { return FForm->Height(); }); }
HRESULT TFormX::get_AlignWithMargins(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FAlignWithMargins); }); }
HRESULT TFormX::put_AlignWithMargins(VARIANT_BOOL Value) {
  FAlignWithMargins = FromVariantBool(Value);
  return S_OK;
}
HRESULT TFormX::get_ParentCustomHint(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FParentCustomHint); }); }
HRESULT TFormX::put_ParentCustomHint(VARIANT_BOOL Value) {
  FParentCustomHint = FromVariantBool(Value);
  return S_OK;
}

}  // namespace panecast
