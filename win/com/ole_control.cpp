/*
 * Exposes a wrapped framework control to a COM container as an embeddable control. Its state is
 * the client site, the in-place site, the in-place and UI-active flags, the extent in HIMETRIC and
 * a lazily created parking window. DoVerb leads to InPlaceActivate, which may go on to UIActivate.
 * InPlaceDeactivate always UI-deactivates first and then moves the window onto the parking window.
 * Events go out through one TConnectionPoint. Persistence uses either a three-DWORD stream or the
 * property-put members that the dual interface's type information lists.
 */
#include "win/com/ole_control.h"

#include <cstring>
#include <vector>

#include "win/utility_window.h"
#include "win/win_control.h"

namespace win::com {
namespace {

constexpr int kHimetricPerInch = 2540;

// Reads the screen's logical pixels per inch along one axis. It falls back to 96 when the value is
// not positive, so MulDiv never divides by zero.
int ScreenDpi(bool Horizontal) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, Horizontal ? LOGPIXELSX : LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// Rounds to the nearest unit. Example: 100 pixels at 96 dpi gives MulDiv(100, 2540, 96) = 2646.
LONG PixelsToHimetric(int Pixels, bool Horizontal) { return MulDiv(Pixels, kHimetricPerInch, ScreenDpi(Horizontal)); }

// The inverse conversion, also rounded: 2646 HIMETRIC at 96 dpi gives 100 pixels again.
int HimetricToPixels(LONG Himetric, bool Horizontal) {
  return MulDiv(Himetric, ScreenDpi(Horizontal), kHimetricPerInch);
}

// The one verb of every control: "Properties".
class TVerbEnum : public TComObject<IEnumOLEVERB> {
public:
  // Only position 0 yields the single verb. Its name is allocated with CoTaskMemAlloc, so the
  // caller owns it. Example: Next(2) from the start fills one entry and returns S_FALSE.
  HRESULT STDMETHODCALLTYPE Next(ULONG Count, OLEVERB* Out, ULONG* Fetched) override {
    if (!Out || (Count > 1 && !Fetched)) return E_POINTER;
    ULONG n = 0;
    if (Count > 0 && pos_ == 0) {
      static const wchar_t kName[] = L"&Properties...";
      auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(kName)));
      if (!name) return E_OUTOFMEMORY;
      std::memcpy(name, kName, sizeof(kName));
      Out[0] = {OLEIVERB_PROPERTIES, name, 0, OLEVERBATTRIB_ONCONTAINERMENU};
      n = 1;
      pos_ = 1;
    }
    if (Fetched) *Fetched = n;
    return n == Count ? S_OK : S_FALSE;
  }
  // Any positive count moves past the one verb. The result is S_OK only when exactly one verb is
  // skipped from the start.
  HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override {
    if (Count == 0) return S_OK;
    bool had = pos_ == 0;
    pos_ = 1;
    return had && Count == 1 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    pos_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB** Out) override {
    if (!Out) return E_POINTER;
    auto* copy = MakeComObject<TVerbEnum>();
    if (!copy) return E_OUTOFMEMORY;
    copy->pos_ = pos_;
    *Out = copy;
    return S_OK;
  }

private:
  int pos_ = 0;
};

// The persistent stream of a control: a marker and its extent in HIMETRIC.
constexpr DWORD kStreamMarker = 0x58434F50;  // "POCX"

}  // namespace

// Throws bad_alloc if the connection point cannot be created. The callback routes sink changes to
// the virtual EventSinkChanged.
TOleControl::TOleControl(const TOleControlClass& Class) : class_(Class), dispatch_(Class.DualIid) {
  auto* point = MakeComObject<TConnectionPoint>(static_cast<IConnectionPointContainer*>(this), Class.EventsIid);
  if (!point) throw std::bad_alloc();
  events_ = TComPtr<TConnectionPoint>::Adopt(point);
  events_->OnSinkChanged = [this](IDispatch* Sink) { EventSinkChanged(Sink); };
}

// The connection point is reference-counted and can outlive this object. Clearing the callback
// that captures this, and detaching, stops it from reaching a destroyed control.
TOleControl::~TOleControl() {
  events_->OnSinkChanged = nullptr;
  events_->Detach();
}

// The control's window goes first, while the parking window that may be its parent still exists.
void TOleControl::DestroyControlWindow() {
  if (control_) control_->DestroyHandle();
  parking_.reset();
}

// Resolves interfaces that several bases share. IOleWindow, IViewObject, IPersist and
// IProvideClassInfo are each reached through one chosen base, and IDispatch maps to the derived
// dual interface. Anything else returns null.
void* TOleControl::QueryExtra(REFIID Iid) {
  if (IsEqualIID(Iid, IID_IDispatch) || IsEqualIID(Iid, class_.DualIid)) return DualInterface();
  if (IsEqualIID(Iid, IID_IOleWindow)) return static_cast<IOleInPlaceObject*>(this);
  if (IsEqualIID(Iid, IID_IViewObject)) return static_cast<IViewObject2*>(this);
  if (IsEqualIID(Iid, IID_IPersist)) return static_cast<IPersistStreamInit*>(this);
  if (IsEqualIID(Iid, IID_IProvideClassInfo)) return static_cast<IProvideClassInfo2*>(this);
  return nullptr;
}

void TOleControl::FireEvent(DISPID DispId, DISPPARAMS* Params) {
  // While events are frozen they are dropped, not queued.
  if (freeze_ > 0) return;
  // The host may release this object from inside its handler.
  AddRef();
  events_->Fire(DispId, Params);
  Release();
}

// Value is initialised even when the result is false. On success the caller owns its contents and
// must clear them. Ambients are read as property gets on the site's IDispatch.
bool TOleControl::GetAmbient(DISPID DispId, VARIANT& Value) {
  VariantInit(&Value);
  if (!site_) return false;
  TComPtr<IDispatch> ambient = site_.As<IDispatch>(IID_IDispatch);
  if (!ambient) return false;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return SUCCEEDED(
      ambient->Invoke(DispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &Value, nullptr, nullptr));
}

// A null site ends in-place activation and drops the in-place site. A new site reports
// DISPID_UNKNOWN, so the derived class rereads every ambient.
HRESULT TOleControl::SetClientSite(IOleClientSite* Site) {
  return Guard([&] {
    site_ = TComPtr<IOleClientSite>(Site);
    if (!Site) {
      InPlaceDeactivate();
      inPlaceSite_.Reset();
    } else {
      AmbientChanged(DISPID_UNKNOWN);
    }
    return S_OK;
  });
}

// Returns S_OK with null when no site is set; otherwise the site is AddRef'd for the caller.
HRESULT TOleControl::GetClientSite(IOleClientSite** Site) {
  if (!Site) return E_POINTER;
  *Site = site_.Get();
  if (*Site) (*Site)->AddRef();
  return S_OK;
}

// The save option is ignored. Advise sinks hear of the close after deactivation.
HRESULT TOleControl::Close(DWORD) {
  return Guard([&] {
    InPlaceDeactivate();
    if (adviseHolder_) adviseHolder_->SendOnClose();
    return S_OK;
  });
}

// Created on first use and kept until DestroyControlWindow.
HWND TOleControl::ParkingWindow() {
  if (!parking_) parking_ = std::make_unique<TUtilityWindow>(nullptr, L"TOleParkingWindow", false);
  return parking_->Handle();
}

// A zero or negative extent, as after InitNew, leaves the control's size alone. Only width and
// height change; the position is kept.
void TOleControl::ApplyExtent() {
  if (!control_ || extent_.cx <= 0 || extent_.cy <= 0) return;
  control_->SetBounds(control_->Left(), control_->Top(), HimetricToPixels(extent_.cx, true),
                      HimetricToPixels(extent_.cy, false));
}

// The first activation requires CanInPlaceActivate to return exactly S_OK and keeps the in-place
// site. Later calls only reparent and reposition.
HRESULT TOleControl::InPlaceActivate(LONG Verb, LPCRECT PosRect) {
  if (!control_) return E_UNEXPECTED;
  if (!site_) return E_UNEXPECTED;
  if (!inPlaceActive_) {
    TComPtr<IOleInPlaceSite> site = site_.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
    if (!site) return E_NOINTERFACE;
    if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
    site->OnInPlaceActivate();
    inPlaceSite_ = site;
    inPlaceActive_ = true;
  }
  HWND parent = nullptr;
  if (FAILED(inPlaceSite_->GetWindow(&parent)) || !parent) return E_FAIL;
  TComPtr<IOleInPlaceFrame> frame;
  TComPtr<IOleInPlaceUIWindow> document;
  RECT pos{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof(info);
  // The result is not checked: pos stays zero unless the site fills it or PosRect is given.
  inPlaceSite_->GetWindowContext(frame.Put(), document.Put(), &pos, &clip, &info);
  if (PosRect) pos = *PosRect;
  control_->SetParentWindow(parent);
  control_->SetBounds(pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top);
  control_->HandleNeeded();
  control_->SetVisible(true);
  // SW_SHOWNA shows the window without activating it. Only UIActivate moves the focus.
  ShowWindow(control_->Handle(), SW_SHOWNA);
  if (Verb == OLEIVERB_UIACTIVATE) UIActivate();
  return S_OK;
}

// True when the focus is on the control's window or on any descendant of it. Always false before
// the window exists.
bool TOleControl::HoldsFocus() const {
  if (!control_ || !control_->HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus && (focus == control_->Handle() || IsChild(control_->Handle(), focus));
}

// uiActive_ is set before the host is called, so a nested FocusEntered returns early. inPlaceSite_
// is checked again after OnUIActivate because the host may deactivate the control inside that
// call.
void TOleControl::UIActivate() {
  if (uiActive_ || !inPlaceSite_ || !control_) return;
  uiActive_ = true;
  // The host's handlers may release this object.
  AddRef();
  inPlaceSite_->OnUIActivate();
  TComPtr<IOleInPlaceFrame> frame;
  TComPtr<IOleInPlaceUIWindow> document;
  RECT pos{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof(info);
  if (inPlaceSite_ && SUCCEEDED(inPlaceSite_->GetWindowContext(frame.Put(), document.Put(), &pos, &clip, &info))) {
    if (frame) frame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
    if (document) document->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
  }
  // A child that already has the focus (the button the user clicked) keeps it.
  if (control_ && control_->HandleAllocated() && !HoldsFocus()) SetFocus(control_->Handle());
  // The host may have UI-deactivated the control in between, and then it reports no activation.
  if (uiActive_) UIActiveChanged(true);
  Release();
}

void TOleControl::FocusEntered() {
  if (!inPlaceActive_ || uiActive_) return;
  UIActivate();
}

// Called whenever the focus moves; it acts only when the control is UI active.
void TOleControl::FocusMoved() {
  if (uiActive_ && !HoldsFocus()) UIDeactivate();
}

// ActiveSite is used only when no client site was set. Example: verb 5 gives OLEOBJ_S_INVALIDVERB
// and verb -7 gives E_NOTIMPL. Hide keeps the control in-place active.
HRESULT TOleControl::DoVerb(LONG Verb, LPMSG, IOleClientSite* ActiveSite, LONG, HWND, LPCRECT PosRect) {
  return Guard([&] {
    if (ActiveSite && !site_) site_ = TComPtr<IOleClientSite>(ActiveSite);
    switch (Verb) {
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_INPLACEACTIVATE:
      case OLEIVERB_UIACTIVATE: return InPlaceActivate(Verb, PosRect);
      case OLEIVERB_HIDE:
        if (control_ && control_->HandleAllocated()) ShowWindow(control_->Handle(), SW_HIDE);
        return S_OK;
      case OLEIVERB_PROPERTIES:
        // The controls define no property pages.
        return S_OK;
      default: return Verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
  });
}

HRESULT TOleControl::EnumVerbs(IEnumOLEVERB** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = MakeComObject<TVerbEnum>();
  return *Enum ? S_OK : E_OUTOFMEMORY;
}

HRESULT TOleControl::GetUserClassID(CLSID* Clsid) {
  if (!Clsid) return E_POINTER;
  *Clsid = class_.Clsid;
  return S_OK;
}

HRESULT TOleControl::GetUserType(DWORD Form, LPOLESTR* Type) { return OleRegGetUserType(class_.Clsid, Form, Type); }

// Only the content aspect is accepted. The extent is stored in HIMETRIC and applied to the control
// at once.
HRESULT TOleControl::SetExtent(DWORD Aspect, SIZEL* Size) {
  if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!Size) return E_POINTER;
  return Guard([&] {
    extent_ = *Size;
    ApplyExtent();
    return S_OK;
  });
}

// With a control, the stored extent is replaced by its live size, so Save writes what is shown.
// Example: 200×100 pixels at 96 dpi gives 5292×2646.
HRESULT TOleControl::GetExtent(DWORD Aspect, SIZEL* Size) {
  if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!Size) return E_POINTER;
  if (control_) {
    extent_.cx = PixelsToHimetric(control_->Width(), true);
    extent_.cy = PixelsToHimetric(control_->Height(), false);
  }
  *Size = extent_;
  return S_OK;
}

// The advise holder is created on the first Advise. Before that, Unadvise gives OLE_E_NOCONNECTION
// and EnumAdvise gives E_FAIL.
HRESULT TOleControl::Advise(IAdviseSink* Sink, DWORD* Connection) {
  if (!adviseHolder_) {
    HRESULT hr = CreateOleAdviseHolder(adviseHolder_.Put());
    if (FAILED(hr)) return hr;
  }
  return adviseHolder_->Advise(Sink, Connection);
}

HRESULT TOleControl::Unadvise(DWORD Connection) {
  if (!adviseHolder_) return OLE_E_NOCONNECTION;
  return adviseHolder_->Unadvise(Connection);
}

HRESULT TOleControl::EnumAdvise(IEnumSTATDATA** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = nullptr;
  if (!adviseHolder_) return E_FAIL;
  return adviseHolder_->EnumAdvise(Enum);
}

HRESULT TOleControl::GetMiscStatus(DWORD, DWORD* Status) {
  if (!Status) return E_POINTER;
  *Status = class_.MiscStatus;
  return S_OK;
}

// Returns null and E_FAIL until the control's window exists.
HRESULT TOleControl::GetWindow(HWND* Wnd) {
  if (!Wnd) return E_POINTER;
  *Wnd = control_ && control_->HandleAllocated() ? control_->Handle() : nullptr;
  return *Wnd ? S_OK : E_FAIL;
}

// UI deactivation comes first. The site is moved out of inPlaceSite_ before OnInPlaceDeactivate,
// so calls made from inside it see no in-place site.
HRESULT TOleControl::InPlaceDeactivate() {
  return Guard([&] {
    if (!inPlaceActive_) return S_OK;
    UIDeactivate();
    inPlaceActive_ = false;
    if (control_ && control_->HandleAllocated()) {
      ShowWindow(control_->Handle(), SW_HIDE);
      // Keep the window alive on a parking window: the container's window may go first.
      SetParent(control_->Handle(), ParkingWindow());
      control_->SetParentWindow(ParkingWindow());
    }
    TComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_);
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
  });
}

// uiActive_ is cleared first, so a reentrant call returns at once. UIActiveChanged(false) runs
// even without an in-place site.
HRESULT TOleControl::UIDeactivate() {
  return Guard([&] {
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    if (inPlaceSite_) {
      TComPtr<IOleInPlaceFrame> frame;
      TComPtr<IOleInPlaceUIWindow> document;
      RECT pos{}, clip{};
      OLEINPLACEFRAMEINFO info{};
      info.cb = sizeof(info);
      if (SUCCEEDED(inPlaceSite_->GetWindowContext(frame.Put(), document.Put(), &pos, &clip, &info))) {
        if (frame) frame->SetActiveObject(nullptr, nullptr);
        if (document) document->SetActiveObject(nullptr, nullptr);
      }
      inPlaceSite_->OnUIDeactivate(FALSE);
    }
    UIActiveChanged(false);
    return S_OK;
  });
}

// The clip rectangle is ignored. PosRect is in the pixels of the container's window.
HRESULT TOleControl::SetObjectRects(LPCRECT PosRect, LPCRECT) {
  if (!PosRect) return E_POINTER;
  return Guard([&] {
    if (control_)
      control_->SetBounds(PosRect->left, PosRect->top, PosRect->right - PosRect->left, PosRect->bottom - PosRect->top);
    return S_OK;
  });
}

// The local copy keeps the site alive even if InPlaceDeactivate takes inPlaceSite_ during the
// call. Example: Left 10, Top 20, 100×50 gives {10, 20, 110, 70}.
void TOleControl::OwnSizeChanged() {
  if (!control_ || !inPlaceActive_ || !inPlaceSite_) return;
  // The site may release us or place us again from inside the call.
  AddRef();
  TComPtr<IOleInPlaceSite> site = inPlaceSite_;
  RECT r{control_->Left(), control_->Top(), control_->Left() + control_->Width(), control_->Top() + control_->Height()};
  site->OnPosRectChange(&r);
  Release();
}

HRESULT TOleControl::TranslateAccelerator(LPMSG) {
  // No accelerators of our own: the host dispatches the key to the control's window.
  return S_FALSE;
}

HRESULT TOleControl::GetControlInfo(CONTROLINFO* Info) {
  if (!Info) return E_POINTER;
  Info->hAccel = nullptr;
  Info->cAccel = 0;
  Info->dwFlags = 0;
  return S_OK;
}

HRESULT TOleControl::OnAmbientPropertyChange(DISPID DispId) {
  return Guard([&] {
    AmbientChanged(DispId);
    return S_OK;
  });
}

// Freezing nests as a counter. Example: two freezes and one unfreeze leave events frozen. An
// unfreeze at zero is ignored.
HRESULT TOleControl::FreezeEvents(BOOL Freeze) {
  if (Freeze)
    ++freeze_;
  else if (freeze_ > 0)
    --freeze_;
  return S_OK;
}

// When the bounds match the control's size it paints straight into DrawDC. Otherwise it paints
// into a bitmap at control size and stretches it with HALFTONE; a 100×50 control drawn into
// 200×100 is doubled.
HRESULT TOleControl::Draw(DWORD Aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC DrawDC, LPCRECTL Bounds, LPCRECTL,
                          BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
  if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!DrawDC || !Bounds) return E_INVALIDARG;
  if (!control_) return E_UNEXPECTED;
  return Guard([&] {
    if (!control_->HandleAllocated()) {
      // Not active yet: the control's window lives on a hidden parking window to be drawn.
      control_->SetParentWindow(ParkingWindow());
      control_->HandleNeeded();
    }
    int width = Bounds->right - Bounds->left, height = Bounds->bottom - Bounds->top;
    if (width == control_->Width() && height == control_->Height()) {
      control_->PaintTo(DrawDC, Bounds->left, Bounds->top);
      return S_OK;
    }
    HDC memory = CreateCompatibleDC(DrawDC);
    HBITMAP bitmap = CreateCompatibleBitmap(DrawDC, std::max(1, control_->Width()), std::max(1, control_->Height()));
    HGDIOBJ old = SelectObject(memory, bitmap);
    control_->PaintTo(memory, 0, 0);
    SetStretchBltMode(DrawDC, HALFTONE);
    StretchBlt(DrawDC, Bounds->left, Bounds->top, width, height, memory, 0, 0, control_->Width(), control_->Height(),
               SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return S_OK;
  });
}

// Holds one view sink; a later call replaces the earlier one.
HRESULT TOleControl::SetAdvise(DWORD Aspects, DWORD Flags, IAdviseSink* Sink) {
  viewAspects_ = Aspects;
  viewFlags_ = Flags;
  viewSink_ = TComPtr<IAdviseSink>(Sink);
  return S_OK;
}

// Each out pointer is optional; the sink is AddRef'd for the caller.
HRESULT TOleControl::GetAdvise(DWORD* Aspects, DWORD* Flags, IAdviseSink** Sink) {
  if (Aspects) *Aspects = viewAspects_;
  if (Flags) *Flags = viewFlags_;
  if (Sink) {
    *Sink = viewSink_.Get();
    if (*Sink) (*Sink)->AddRef();
  }
  return S_OK;
}

HRESULT TOleControl::GetExtent(DWORD Aspect, LONG, DVTARGETDEVICE*, LPSIZEL Size) {
  return GetExtent(Aspect, static_cast<SIZEL*>(Size));
}

HRESULT TOleControl::GetClassID(CLSID* Clsid) { return GetUserClassID(Clsid); }

// The stream holds the marker, then cx and cy, as three DWORDs (12 bytes). A short read or a wrong
// marker gives E_FAIL and leaves the extent unchanged.
HRESULT TOleControl::Load(LPSTREAM Stream) {
  if (!Stream) return E_POINTER;
  return Guard([&] {
    DWORD data[3] = {};
    ULONG read = 0;
    if (FAILED(Stream->Read(data, sizeof(data), &read)) || read != sizeof(data) || data[0] != kStreamMarker)
      return E_FAIL;
    extent_.cx = static_cast<LONG>(data[1]);
    extent_.cy = static_cast<LONG>(data[2]);
    ApplyExtent();
    return S_OK;
  });
}

// GetExtent refreshes the size from the live control first. ClearDirty is ignored since IsDirty
// always reports clean.
HRESULT TOleControl::Save(LPSTREAM Stream, BOOL) {
  if (!Stream) return E_POINTER;
  SIZEL size{};
  GetExtent(DVASPECT_CONTENT, &size);
  DWORD data[3] = {kStreamMarker, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy)};
  return Stream->Write(data, sizeof(data), nullptr);
}

HRESULT TOleControl::GetSizeMax(ULARGE_INTEGER* Size) {
  if (!Size) return E_POINTER;
  Size->QuadPart = 3 * sizeof(DWORD);
  return S_OK;
}

// The extent stays zero, so ApplyExtent leaves the control at its own size.
HRESULT TOleControl::InitNew() { return S_OK; }

// Each property-put member of the type information is looked up in the bag by its documented name.
// DISPID_PROPERTYPUT is the named argument that IDispatch expects for a put. Only a Read result of
// exactly S_OK is applied.
HRESULT TOleControl::Load(IPropertyBag* Bag, IErrorLog* Log) {
  if (!Bag) return E_POINTER;
  return Guard([&] {
    ITypeInfo* info = dispatch_.Info();
    if (!info) return TYPE_E_CANTLOADLIBRARY;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return E_FAIL;
    // Copied before release, since the attribute block is invalid afterwards; the function fields
    // below are copied the same way.
    WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
      FUNCDESC* func = nullptr;
      if (FAILED(info->GetFuncDesc(i, &func))) continue;
      MEMBERID id = func->memid;
      bool put = func->invkind == INVOKE_PROPERTYPUT;
      info->ReleaseFuncDesc(func);
      if (!put) continue;
      BSTR name = nullptr;
      if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr)) || !name) continue;
      VARIANT value;
      VariantInit(&value);
      if (Bag->Read(name, &value, Log) == S_OK) {
        // A PARAM value that does not fit the property is skipped; the others still apply.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&value, &named, 1, 1};
        dispatch_.Invoke(DualInterface(), id, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
      }
      VariantClear(&value);
      SysFreeString(name);
    }
    return S_OK;
  });
}

// Writes only put members that return HRESULT and take one non-pointer parameter. The value comes
// from a property get on the same member ID, and Write's result is not checked.
HRESULT TOleControl::Save(IPropertyBag* Bag, BOOL, BOOL) {
  if (!Bag) return E_POINTER;
  return Guard([&] {
    ITypeInfo* info = dispatch_.Info();
    if (!info) return TYPE_E_CANTLOADLIBRARY;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return E_FAIL;
    WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
      FUNCDESC* func = nullptr;
      if (FAILED(info->GetFuncDesc(i, &func))) continue;
      MEMBERID id = func->memid;
      bool put = func->invkind == INVOKE_PROPERTYPUT;
      bool plain = func->elemdescFunc.tdesc.vt == VT_HRESULT && func->cParams == 1 &&
                   func->lprgelemdescParam[0].tdesc.vt != VT_PTR;
      info->ReleaseFuncDesc(func);
      if (!put || !plain) continue;
      BSTR name = nullptr;
      if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr)) || !name) continue;
      VARIANT value;
      VariantInit(&value);
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      if (SUCCEEDED(dispatch_.Invoke(DualInterface(), id, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)))
        Bag->Write(name, &value);
      VariantClear(&value);
      SysFreeString(name);
    }
    return S_OK;
  });
}

HRESULT TOleControl::GetPages(CAUUID* Pages) {
  if (!Pages) return E_POINTER;
  Pages->cElems = 0;
  Pages->pElems = nullptr;
  return S_OK;
}

// The type information is handed to the caller through Detach; when none is found the result is
// TYPE_E_CANTLOADLIBRARY.
HRESULT TOleControl::GetClassInfo(ITypeInfo** Info) {
  if (!Info) return E_POINTER;
  *Info = ServerTypeInfo(class_.Clsid).Detach();
  return *Info ? S_OK : TYPE_E_CANTLOADLIBRARY;
}

// Only the default source dispinterface is answered; every other kind gives E_INVALIDARG.
HRESULT TOleControl::GetGUID(DWORD Kind, GUID* Guid) {
  if (!Guid) return E_POINTER;
  if (Kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *Guid = class_.EventsIid;
  return S_OK;
}

// The enumeration always contains exactly one point, the events point.
HRESULT TOleControl::EnumConnectionPoints(IEnumConnectionPoints** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = nullptr;
  return Guard([&] {
    std::vector<TComPtr<IConnectionPoint>> points{TComPtr<IConnectionPoint>(events_.Get())};
    *Enum = MakeComObject<TConnectionPointEnum>(std::move(points));
    return *Enum ? S_OK : E_OUTOFMEMORY;
  });
}

// Only the class's events IID matches; the point is AddRef'd for the caller.
HRESULT TOleControl::FindConnectionPoint(REFIID Iid, IConnectionPoint** Point) {
  if (!Point) return E_POINTER;
  *Point = nullptr;
  if (!IsEqualIID(Iid, class_.EventsIid)) return CONNECT_E_NOCONNECTION;
  *Point = events_.Get();
  (*Point)->AddRef();
  return S_OK;
}

}  // namespace win::com
