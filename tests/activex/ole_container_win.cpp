/*
 * Runs a small in-process OLE control container for tests: one top-level host window, one in-place
 * frame shared by every control, and for each control a site object, an optional event sink and
 * its connection cookie. Add creates a control by ProgId, gives it its site before initialising
 * it, sizes it, optionally advises a sink, and activates it in place in the host window. Sinks
 * append each event to Events and pass it to OnEvent, and Count tallies those records. RemoveAll,
 * also run by the destructor before the frame and window go, deactivates, closes and detaches
 * every control. The free helpers wrap IDispatch::Invoke for property reads, property writes and
 * method calls.
 */
#include "tests/activex/ole_container_win.h"

#include <fstream>

#include "base/graphics/png_codec.h"
#include "win/com/com_object.h"
#include "win/graphics/bitmap.h"

using win::com::TComObject;
using win::com::TComPtr;

namespace testsupport {
namespace {

LRESULT CALLBACK HostProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

// The class is registered once per process, guarded by the static flag. AdjustWindowRect grows the
// rectangle by the caption and borders, so the client area, where controls are placed, comes out
// at Width by Height.
HWND CreateHostWindow(int Width, int Height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TTestOleContainer";
    RegisterClassExW(&wc);
    registered = true;
  }
  RECT r{0, 0, Width, Height};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND wnd =
      CreateWindowExW(0, L"TTestOleContainer", L"Panecast container", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(wnd, SW_SHOWNORMAL);
  UpdateWindow(wnd);
  return wnd;
}

// The in-place frame shared by all sites. It reports the host window, refuses toolbar space,
// accepts menu and status calls without acting on them, and keeps a reference to whichever active
// object a control announces.
class TFrame : public TComObject<IOleInPlaceFrame> {
public:
  explicit TFrame(HWND Wnd) : wnd_(Wnd) {}
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* Wnd) override {
    *Wnd = wnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* Object, LPCOLESTR) override {
    active_ = TComPtr<IOleInPlaceActiveObject>(Object);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  // The frame handles no accelerators, so S_FALSE leaves each message with the caller.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
  HWND wnd_;
  TComPtr<IOleInPlaceActiveObject> active_;
};

// The sink: answers the control's events interface and logs every call.
class TSink : public TComObject<IDispatch> {
public:
  // Index is the control's position in the container, so logged events can be matched to it.
  // Events is the one interface ID the sink answers besides IDispatch.
  TSink(TOleContainer* Owner, int Index, IID Events) : owner_(Owner), index_(Index), events_(Events) {}
  // After Detach, Invoke drops every call. A connection point that still holds the sink then
  // cannot reach a container that has unadvised it.
  void Detach() { owner_ = nullptr; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS* Params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // The handler may unadvise this sink (and detach it): keep the owner for this call.
    TOleContainer* owner = owner_;
    if (!owner) return S_OK;
    // The event is recorded before the handler runs, so Count still sees it when the handler
    // unadvises.
    owner->Events.push_back({index_, Id});
    if (owner->OnEvent) owner->OnEvent(index_, Id, Params);
    return S_OK;
  }

protected:
  // Controls fire through their source dispinterface, so QueryInterface for that ID must succeed
  // for the connection point to accept the sink.
  void* QueryExtra(REFIID Iid) override { return IsEqualIID(Iid, events_) ? static_cast<IDispatch*>(this) : nullptr; }

private:
  TOleContainer* owner_;
  int index_;
  IID events_;
};

// One per control: the client site, the in-place site, the control site, and the ambient-property
// dispatch, all in one object.
class TSiteObject : public TComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch> {
public:
  TSiteObject(HWND Wnd, IOleInPlaceFrame* Frame) : wnd_(Wnd), frame_(Frame) {}
  // The control's rectangle in host client coordinates. Add, Place and OnPosRectChange keep it
  // current, and GetWindowContext hands it out.
  RECT Bounds{};
  int PosRectChanges = 0;
  // Not owned. RemoveAll sets it to null before deactivating, so a size change reported during
  // teardown does not call back into the control.
  IOleInPlaceObject* Object = nullptr;  // the control placed here (the container holds it)

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** Container) override {
    *Container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow / IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* Wnd) override {
    *Wnd = wnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  // The frame is AddRef'd because the caller receives a reference it will release. There is no
  // document window, and the clip rectangle is the whole host client area.
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Pos,
                                             LPRECT Clip, LPOLEINPLACEFRAMEINFO Info) override {
    *Frame = frame_;
    frame_->AddRef();
    *Doc = nullptr;
    *Pos = Bounds;
    GetClientRect(wnd_, Clip);
    Info->fMDIApp = FALSE;
    Info->hwndFrame = wnd_;
    Info->haccel = nullptr;
    Info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  // The control changed its own size: the container agrees and places it there.
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT Pos) override {
    if (!Pos) return E_POINTER;
    PosRectChanges++;
    Bounds = *Pos;
    // Before Add stores the in-place object, a size change only updates Bounds.
    if (Object) {
      RECT clip;
      GetClientRect(wnd_, &clip);
      Object->SetObjectRects(&Bounds, &clip);
    }
    return S_OK;
  }
  // IOleControlSite
  HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** Object) override {
    *Object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }
  // IDispatch: the ambient properties (user mode, no design mode).
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Only two ambients are answered. Every other ID returns DISP_E_MEMBERNOTFOUND, leaving the
  // control with its own defaults.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* Result, EXCEPINFO*,
                                   UINT*) override {
    if (!Result) return E_POINTER;
    VariantInit(Result);
    switch (Id) {
      case DISPID_AMBIENT_USERMODE:
        Result->vt = VT_BOOL;
        Result->boolVal = VARIANT_TRUE;
        return S_OK;
      case DISPID_AMBIENT_BACKCOLOR:
        Result->vt = VT_I4;
        // The high bit marks an OLE_COLOR as a system colour index, here the window background.
        Result->lVal = static_cast<LONG>(0x80000000u | COLOR_WINDOW);
        return S_OK;
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }

private:
  HWND wnd_;
  IOleInPlaceFrame* frame_;
};

}  // namespace

// Per-control record. Object holds the container's reference to the control. Sink and Cookie are
// set only while a sink is advised. EventsIid stays all zero when the control does not give its
// source interface.
struct TOleContainer::TSite {
  TComPtr<TSiteObject> Site;
  TComPtr<IUnknown> Object;
  TComPtr<TSink> Sink;
  DWORD Cookie = 0;
  IID EventsIid{};
};

// OLE is initialised before any object is made. The frame is tied to the new host window.
TOleContainer::TOleContainer(int Width, int Height) {
  OleInitialize(nullptr);
  window_ = CreateHostWindow(Width, Height);
  frame_ = TComPtr<IOleInPlaceFrame>::Adopt(win::com::MakeComObject<TFrame>(window_));
}

// Controls go first because they refer to the frame and the window. Then the frame is released,
// the window destroyed and OLE uninitialised.
TOleContainer::~TOleContainer() {
  RemoveAll();
  frame_.Reset();
  if (window_) DestroyWindow(window_);
  OleUninitialize();
}

// Returns the control's index, or -1 on failure. The failing HRESULT goes to *Result when one is
// given.
int TOleContainer::Add(const wchar_t* ProgId, RECT Bounds, bool AdviseSink, HRESULT* Result) {
  HRESULT ignored;
  // Every step writes hr, whether or not the caller wants the result.
  HRESULT& hr = Result ? *Result : ignored;
  CLSID clsid;
  hr = CLSIDFromProgID(ProgId, &clsid);
  if (FAILED(hr)) return -1;
  auto site = std::make_unique<TSite>();
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, site->Object.PutVoid());
  if (FAILED(hr)) return -1;
  site->Site = TComPtr<TSiteObject>::Adopt(win::com::MakeComObject<TSiteObject>(window_, frame_.Get()));
  site->Site->Bounds = Bounds;
  TComPtr<IOleObject> ole = site->Object.As<IOleObject>(IID_IOleObject);
  if (!ole) {
    hr = E_NOINTERFACE;
    return -1;
  }
  // The controls ask for their site first (OLEMISC_SETCLIENTSITEFIRST).
  hr = ole->SetClientSite(static_cast<IOleClientSite*>(site->Site.Get()));
  if (FAILED(hr)) return -1;
  // InitNew runs only for controls that offer IPersistStreamInit; others are used as created.
  if (TComPtr<IPersistStreamInit> persist = site->Object.As<IPersistStreamInit>(IID_IPersistStreamInit)) {
    hr = persist->InitNew();
    if (FAILED(hr)) return -1;
  }
  if (TComPtr<IProvideClassInfo2> info = site->Object.As<IProvideClassInfo2>(IID_IProvideClassInfo2))
    info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &site->EventsIid);
  // A control given no size is placed at the extent it asks for, as hosts do with an object
  // whose page gives it no width and height.
  if (Bounds.right <= Bounds.left || Bounds.bottom <= Bounds.top) {
    SIZEL extent{};
    hr = ole->GetExtent(DVASPECT_CONTENT, &extent);
    if (FAILED(hr)) return -1;
    HDC dc = GetDC(nullptr);
    Bounds.right = Bounds.left + MulDiv(extent.cx, GetDeviceCaps(dc, LOGPIXELSX), 2540);
    Bounds.bottom = Bounds.top + MulDiv(extent.cy, GetDeviceCaps(dc, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, dc);
  }
  site->Site->Bounds = Bounds;
  // The index is the control's position in sites_ and stays valid until RemoveAll clears the list.
  int index = static_cast<int>(sites_.size());
  sites_.push_back(std::move(site));
  // The sink is advised before activation, so events raised while the control activates are
  // already logged.
  if (AdviseSink) {
    hr = Advise(index);
    if (FAILED(hr)) return -1;
  }
  TComPtr<IOleInPlaceObject> inPlace = sites_[index]->Object.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  // A raw pointer is enough: the TSite's Object keeps the control alive after inPlace goes out of
  // scope.
  sites_[index]->Site->Object = inPlace.Get();
  hr = ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(sites_[index]->Site.Get()), 0,
                   window_, &Bounds);
  if (FAILED(hr)) return -1;
  return index;
}

// Calling it again while a cookie is held does nothing and returns S_OK.
HRESULT TOleContainer::Advise(int Index) {
  TSite& s = *sites_.at(static_cast<size_t>(Index));
  if (s.Cookie) return S_OK;
  TComPtr<IConnectionPointContainer> cpc = s.Object.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  if (!cpc) return E_NOINTERFACE;
  TComPtr<IConnectionPoint> point;
  HRESULT hr = cpc->FindConnectionPoint(s.EventsIid, point.Put());
  if (FAILED(hr)) return hr;
  s.Sink = TComPtr<TSink>::Adopt(win::com::MakeComObject<TSink>(this, Index, s.EventsIid));
  return point->Advise(static_cast<IDispatch*>(s.Sink.Get()), &s.Cookie);
}

// Cookie and sink are cleared even when finding the connection point or unadvising fails, so a
// later Advise starts fresh. It can be called from inside a sink handler, because TSink::Invoke
// has already copied its owner.
HRESULT TOleContainer::Unadvise(int Index) {
  TSite& s = *sites_.at(static_cast<size_t>(Index));
  if (!s.Cookie) return S_OK;
  TComPtr<IConnectionPointContainer> cpc = s.Object.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  TComPtr<IConnectionPoint> point;
  HRESULT hr = cpc ? cpc->FindConnectionPoint(s.EventsIid, point.Put()) : E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = point->Unadvise(s.Cookie);
  s.Cookie = 0;
  // The sink is detached before the container's reference goes, in case the control still holds
  // it.
  if (s.Sink) s.Sink->Detach();
  s.Sink.Reset();
  return hr;
}

IUnknown* TOleContainer::Control(int Index) const { return sites_.at(static_cast<size_t>(Index))->Object.Get(); }

TComPtr<IDispatch> TOleContainer::Dispatch(int Index) const {
  return sites_.at(static_cast<size_t>(Index))->Object.As<IDispatch>(IID_IDispatch);
}

// Returns null when the control has no IOleWindow or no window yet.
HWND TOleContainer::ControlWindow(int Index) const {
  TComPtr<IOleWindow> w = sites_.at(static_cast<size_t>(Index))->Object.As<IOleWindow>(IID_IOleWindow);
  HWND wnd = nullptr;
  if (w) w->GetWindow(&wnd);
  return wnd;
}

RECT TOleContainer::SiteBounds(int Index) const { return sites_.at(static_cast<size_t>(Index))->Site->Bounds; }

int TOleContainer::PosRectChanges(int Index) const {
  return sites_.at(static_cast<size_t>(Index))->Site->PosRectChanges;
}

// Bounds are stored first, so a later GetWindowContext returns the new rectangle. The clip is the
// host client area.
HRESULT TOleContainer::Place(int Index, RECT Bounds) {
  TSite& s = *sites_.at(static_cast<size_t>(Index));
  s.Site->Bounds = Bounds;
  TComPtr<IOleInPlaceObject> ip = s.Object.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
  if (!ip) return E_NOINTERFACE;
  RECT clip;
  GetClientRect(window_, &clip);
  return ip->SetObjectRects(&Bounds, &clip);
}

// For each control in turn: unadvise if asked, clear the site's raw pointer, deactivate in place,
// close without saving and drop the client site. The final clear releases the container's
// references.
void TOleContainer::RemoveAll(bool UnadviseSinks) {
  for (size_t i = 0; i < sites_.size(); ++i) {
    if (UnadviseSinks) Unadvise(static_cast<int>(i));
    TSite& s = *sites_[i];
    s.Site->Object = nullptr;
    if (TComPtr<IOleInPlaceObject> ip = s.Object.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) ip->InPlaceDeactivate();
    if (TComPtr<IOleObject> ole = s.Object.As<IOleObject>(IID_IOleObject)) {
      ole->Close(OLECLOSE_NOSAVE);
      ole->SetClientSite(nullptr);
    }
  }
  sites_.clear();
}

// A linear scan of every recorded event.
int TOleContainer::Count(int Control, DISPID DispId) const {
  int n = 0;
  for (const TContainerEvent& e : Events)
    if (e.Control == Control && e.DispId == DispId) ++n;
  return n;
}

// Makes at least one pass even when Ms is zero. The unsigned subtraction still measures correctly
// when the tick count wraps.
void TOleContainer::Pump(int Ms) {
  DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < static_cast<DWORD>(Ms));
}

// Copies from the screen, so any window lying over the host shows in the image. The return value
// only tells whether encoding produced bytes.
bool TOleContainer::SaveScreenshot(const std::string& Path) const {
  RECT r;
  GetWindowRect(window_, &r);
  TBitmap shot(r.right - r.left, r.bottom - r.top);
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  // Flushes GDI so the BitBlt has finished before the pixels are read.
  GdiFlush();
  std::vector<uint8_t> png = base::EncodePng(shot.ToPixels(), false);
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty();
}

// On failure the returned variant is still initialised. The caller owns it and must clear it.
VARIANT GetProperty(IDispatch* Object, DISPID Id, HRESULT* Result) {
  VARIANT v;
  VariantInit(&v);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr = Object->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
  if (Result) *Result = hr;
  return v;
}

// A property write must name its argument DISPID_PROPERTYPUT. Value is not cleared here, so the
// caller keeps ownership of it.
HRESULT PutProperty(IDispatch* Object, DISPID Id, VARIANT Value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&Value, &named, 1, 1};
  return Object->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

// Invokes the member as a method with no arguments. Result receives the return value.
HRESULT CallMethod(IDispatch* Object, DISPID Id, VARIANT* Result) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return Object->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, Result, nullptr, nullptr);
}

}  // namespace testsupport
