#pragma once
// TOleControl: the control object a COM container embeds. It wraps one framework control and
// answers the container's OLE interfaces: IOleObject (client site, verbs, extents, misc status),
// in-place activation (the control's window becomes a child of the container's window, placed by
// SetObjectRects; the host's message loop runs it), IOleControl, IViewObject2 (drawing when not
// active), IPersistStreamInit and IPersistPropertyBag (an HTML host's PARAM values),
// ISpecifyPropertyPages (no pages), IProvideClassInfo2 and one connection point for its events.
//
// A derived class adds its dual interface (answered in QueryExtra together with IDispatch) and
// creates the wrapped control in its initialisation step.
#include "win/com/com_headers.h"

#include <memory>

#include "win/com/automation.h"
#include "win/com/com_object.h"
#include "win/com/connection_point.h"

class TWinControl;
class TUtilityWindow;

namespace win::com {

struct TOleControlClass {
  CLSID Clsid;
  IID DualIid;
  IID EventsIid;
  DWORD MiscStatus;
};

class TOleControl : public TComObject<IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl, IViewObject2,
                                      IPersistStreamInit, IPersistPropertyBag, ISpecifyPropertyPages,
                                      IProvideClassInfo2, IConnectionPointContainer> {
public:
  explicit TOleControl(const TOleControlClass& Class);
  ~TOleControl() override;

  // The wrapped control (set by the derived class's initialisation).
  TWinControl* Control() const { return control_; }
  IOleClientSite* ClientSite() const { return site_.Get(); }
  TConnectionPoint* Events() const { return events_.Get(); }
  // Fires an event at the connected sinks unless the container froze events.
  void FireEvent(DISPID DispId, DISPPARAMS* Params = nullptr);
  // Reads an ambient property of the container (false when it has none).
  bool GetAmbient(DISPID DispId, VARIANT& Value);

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* Site) override;
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** Site) override;
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(DWORD SaveOption) override;
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DoVerb(LONG Verb, LPMSG Msg, IOleClientSite* ActiveSite, LONG Index, HWND Parent,
                                   LPCRECT PosRect) override;
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** Enum) override;
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* Clsid) override;
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD Form, LPOLESTR* Type) override;
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD Aspect, SIZEL* Size) override;
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD Aspect, SIZEL* Size) override;
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* Sink, DWORD* Connection) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD Connection) override;
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** Enum) override;
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD Aspect, DWORD* Status) override;
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* Wnd) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE UIDeactivate() override;
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT PosRect, LPCRECT ClipRect) override;
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG Msg) override;
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

  // IOleControl
  HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* Info) override;
  HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID DispId) override;
  HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL Freeze) override;

  // IViewObject2
  HRESULT STDMETHODCALLTYPE Draw(DWORD Aspect, LONG Index, void* Aspects, DVTARGETDEVICE* Device, HDC TargetDC,
                                 HDC DrawDC, LPCRECTL Bounds, LPCRECTL WBounds,
                                 BOOL(STDMETHODCALLTYPE* Continue)(ULONG_PTR), ULONG_PTR ContinueArg) override;
  HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAdvise(DWORD Aspects, DWORD Flags, IAdviseSink* Sink) override;
  HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* Aspects, DWORD* Flags, IAdviseSink** Sink) override;
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD Aspect, LONG Index, DVTARGETDEVICE* Device, LPSIZEL Size) override;

  // IPersist, IPersistStreamInit, IPersistPropertyBag
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* Clsid) override;
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPSTREAM Stream) override;
  HRESULT STDMETHODCALLTYPE Save(LPSTREAM Stream, BOOL ClearDirty) override;
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* Size) override;
  HRESULT STDMETHODCALLTYPE InitNew() override;
  HRESULT STDMETHODCALLTYPE Load(IPropertyBag* Bag, IErrorLog* Log) override;
  HRESULT STDMETHODCALLTYPE Save(IPropertyBag* Bag, BOOL ClearDirty, BOOL SaveAll) override;

  // ISpecifyPropertyPages
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* Pages) override;

  // IProvideClassInfo2
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** Info) override;
  HRESULT STDMETHODCALLTYPE GetGUID(DWORD Kind, GUID* Guid) override;

  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** Enum) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID Iid, IConnectionPoint** Point) override;

protected:
  void* QueryExtra(REFIID Iid) override;
  // The dual interface's IDispatch (for the derived class's forwarders and property bags).
  TDispatchHelper& Dispatch() { return dispatch_; }
  // The derived class's dual interface pointer (what Invoke calls into).
  virtual void* DualInterface() = 0;
  // Sets the wrapped control (owned by the derived class, which frees it after DestroyControl).
  void SetControl(TWinControl* Control) { control_ = Control; }
  // A sink was connected or the last one went (null).
  virtual void EventSinkChanged(IDispatch* Sink) {}
  // An ambient property of the container changed (DISPID_UNKNOWN: all of them).
  virtual void AmbientChanged(DISPID DispId) {}
  // The control changed its own size while in place: the site hears of its new rectangle
  // (IOleInPlaceSite::OnPosRectChange) and may place it again.
  void OwnSizeChanged();
  // Destroys the control's window before the object goes (called by the derived destructor).
  void DestroyControlWindow();
  // The control became UI active (a verb of the container, a click or the focus in its windows)
  // or stopped being it.
  virtual void UIActiveChanged(bool Active) {}
  // A click or the focus reached the control's window or one of its children: an in-place
  // active control becomes UI active, as a container expects of a control the user turns to.
  void FocusEntered();
  // The focus moved: a UI-active control whose windows no longer hold it is UI-deactivated.
  void FocusMoved();
  bool UIActive() const { return uiActive_; }

private:
  HRESULT InPlaceActivate(LONG Verb, LPCRECT PosRect);
  void UIActivate();
  bool HoldsFocus() const;
  HWND ParkingWindow();
  void ApplyExtent();

  TOleControlClass class_;
  TDispatchHelper dispatch_;
  TWinControl* control_ = nullptr;
  TComPtr<TConnectionPoint> events_;
  TComPtr<IOleClientSite> site_;
  TComPtr<IOleInPlaceSite> inPlaceSite_;
  TComPtr<IOleAdviseHolder> adviseHolder_;
  TComPtr<IAdviseSink> viewSink_;
  DWORD viewAspects_ = 0, viewFlags_ = 0;
  SIZEL extent_{0, 0};
  bool inPlaceActive_ = false;
  bool uiActive_ = false;
  int freeze_ = 0;
  std::unique_ptr<TUtilityWindow> parking_;
};

// The IUnknown and IDispatch members of a derived class's dual interface, forwarded to the base.
#define WIN_COM_DUAL_MEMBERS(Base)                                                                                \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {                                  \
    return Base::QueryInterface(Iid, Object);                                                                     \
  }                                                                                                               \
  ULONG STDMETHODCALLTYPE AddRef() override { return Base::AddRef(); }                                            \
  ULONG STDMETHODCALLTYPE Release() override { return Base::Release(); }                                          \
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override { return Dispatch().GetTypeInfoCount(Count); } \
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID, ITypeInfo** Info) override {                            \
    return Dispatch().GetTypeInfo(Index, Info);                                                                   \
  }                                                                                                               \
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* Names, UINT Count, LCID, DISPID* Ids) override {      \
    return Dispatch().GetIDsOfNames(Names, Count, Ids);                                                           \
  }                                                                                                               \
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD Flags, DISPPARAMS* Params, VARIANT* Result,      \
                                   EXCEPINFO* Excep, UINT* ArgErr) override {                                     \
    return Dispatch().Invoke(DualInterface(), Id, Flags, Params, Result, Excep, ArgErr);                          \
  }

}  // namespace win::com
