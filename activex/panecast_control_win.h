#pragma once
// TPanecastControl: what the library's controls share. Each wraps one framework control (Ctl,
// owned here) behind its dual interface (Intf): IDispatch through the type library, the font
// through an OLE font adapter, the host's event sink, and the properties every control of the
// library answers alike (visibility, caption, colours, bounds, docking flags the object only
// keeps).
#include <memory>

#include "win/com/ole_control.h"
#include "win/com/ole_font.h"
#include "win/com/property.h"

namespace panecast {

template <class Intf, class Ctl>
class TPanecastControl : public win::com::TOleControl, public Intf {
public:
  WIN_COM_DUAL_MEMBERS(win::com::TOleControl)

  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* Value) override {
    return win::com::ReadProperty(Value, [&] { return win::com::ToVariantBool(FControl->Visible()); });
  }
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Value) override {
    return win::com::WriteProperty([&] { FControl->SetVisible(win::com::FromVariantBool(Value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* Value) override {
    return win::com::ReadProperty(Value, [&] { return win::com::ToVariantBool(FControl->Enabled()); });
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL Value) override {
    return win::com::WriteProperty([&] { FControl->SetEnabled(win::com::FromVariantBool(Value)); });
  }
  HRESULT STDMETHODCALLTYPE get_DoubleBuffered(VARIANT_BOOL* Value) override {
    return win::com::ReadProperty(Value, [&] { return win::com::ToVariantBool(FControl->DoubleBuffered()); });
  }
  HRESULT STDMETHODCALLTYPE put_DoubleBuffered(VARIANT_BOOL Value) override {
    return win::com::WriteProperty([&] { FControl->SetDoubleBuffered(win::com::FromVariantBool(Value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* Value) override {
    return win::com::ReadText(Value, [&] { return FControl->Caption(); });
  }
  HRESULT STDMETHODCALLTYPE put_Caption(BSTR Value) override {
    return win::com::WriteProperty([&] { FControl->SetCaption(win::com::FromBstr(Value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Color(OLE_COLOR* Value) override {
    return win::com::ReadProperty(Value, [&] { return win::com::ToOleColor(FControl->Color()); });
  }
  HRESULT STDMETHODCALLTYPE put_Color(OLE_COLOR Value) override {
    return win::com::WriteColor(Value, [&](TColor c) { FControl->SetColor(c); });
  }
  HRESULT STDMETHODCALLTYPE get_Font(IFontDisp** Value) override { return FFontAdapter->GetFont(Value); }
  HRESULT STDMETHODCALLTYPE put_Font(IFontDisp* Value) override { return FFontAdapter->PutFont(Value); }
  HRESULT STDMETHODCALLTYPE putref_Font(IFontDisp* Value) override { return FFontAdapter->PutFont(Value); }

  // The bounds as the host last saw them placed.
  HRESULT STDMETHODCALLTYPE get_ExplicitLeft(LONG* Value) override {
    return win::com::ReadProperty(Value, [&] { return FControl->Left(); });
  }
  HRESULT STDMETHODCALLTYPE get_ExplicitTop(LONG* Value) override {
    return win::com::ReadProperty(Value, [&] { return FControl->Top(); });
  }
  HRESULT STDMETHODCALLTYPE get_ExplicitWidth(LONG* Value) override {
    return win::com::ReadProperty(Value, [&] { return FControl->Width(); });
  }
  HRESULT STDMETHODCALLTYPE get_ExplicitHeight(LONG* Value) override {
    return win::com::ReadProperty(Value, [&] { return FControl->Height(); });
  }
  HRESULT STDMETHODCALLTYPE get_MouseInClient(VARIANT_BOOL* Value) override {
    return win::com::ReadProperty(Value, [&] {
      if (!FControl->HandleAllocated()) return VARIANT_FALSE;
      POINT p;
      RECT r;
      GetCursorPos(&p);
      GetWindowRect(FControl->Handle(), &r);
      return win::com::ToVariantBool(PtInRect(&r, p) != FALSE);
    });
  }

  // Docking and alignment do not apply to a control in a host: the values are kept and read back.
  HRESULT STDMETHODCALLTYPE get_AlignDisabled(VARIANT_BOOL* Value) override {
    return win::com::ReadProperty(Value, [] { return VARIANT_FALSE; });
  }
  HRESULT STDMETHODCALLTYPE get_VisibleDockClientCount(LONG* Value) override {
    return win::com::ReadProperty(Value, [] { return 0; });
  }
  HRESULT STDMETHODCALLTYPE get_DockSite(VARIANT_BOOL* Value) override { return win::com::ReadFlag(Value, FDockSite); }
  HRESULT STDMETHODCALLTYPE put_DockSite(VARIANT_BOOL Value) override { return win::com::WriteFlag(Value, FDockSite); }
  HRESULT STDMETHODCALLTYPE get_ParentDoubleBuffered(VARIANT_BOOL* Value) override {
    return win::com::ReadFlag(Value, FParentDoubleBuffered);
  }
  HRESULT STDMETHODCALLTYPE put_ParentDoubleBuffered(VARIANT_BOOL Value) override {
    return win::com::WriteFlag(Value, FParentDoubleBuffered);
  }
  HRESULT STDMETHODCALLTYPE get_UseDockManager(VARIANT_BOOL* Value) override {
    return win::com::ReadFlag(Value, FUseDockManager);
  }
  HRESULT STDMETHODCALLTYPE put_UseDockManager(VARIANT_BOOL Value) override {
    return win::com::WriteFlag(Value, FUseDockManager);
  }
  HRESULT STDMETHODCALLTYPE get_AlignWithMargins(VARIANT_BOOL* Value) override {
    return win::com::ReadFlag(Value, FAlignWithMargins);
  }
  HRESULT STDMETHODCALLTYPE put_AlignWithMargins(VARIANT_BOOL Value) override {
    return win::com::WriteFlag(Value, FAlignWithMargins);
  }
  HRESULT STDMETHODCALLTYPE get_ParentCustomHint(VARIANT_BOOL* Value) override {
    return win::com::ReadFlag(Value, FParentCustomHint);
  }
  HRESULT STDMETHODCALLTYPE put_ParentCustomHint(VARIANT_BOOL Value) override {
    return win::com::WriteFlag(Value, FParentCustomHint);
  }

protected:
  explicit TPanecastControl(const win::com::TOleControlClass& Class) : TOleControl(Class) {}
  ~TPanecastControl() override { ReleaseControl(); }

  void* DualInterface() override { return static_cast<Intf*>(this); }
  void EventSinkChanged(IDispatch* Sink) override { FEvents = Sink; }

  // Makes FControl the wrapped control, its font the one the host reads and writes.
  void AttachControl() {
    SetControl(FControl.get());
    FFontAdapter = std::make_unique<win::com::TOleFontAdapter>(FControl->Font(), [this] { FControl->Invalidate(); });
  }
  // The window goes before the control, so nothing reaches a half-destroyed object; a derived
  // destructor calls it where its own state must still be alive.
  void ReleaseControl() {
    if (!FControl) return;
    DestroyControlWindow();
    FFontAdapter.reset();
    FControl.reset();
  }
  // Raises event Id at the host's sink when one is connected.
  void Fire(DISPID Id) {
    if (FEvents) FireEvent(Id);
  }

  std::unique_ptr<Ctl> FControl;
  std::unique_ptr<win::com::TOleFontAdapter> FFontAdapter;
  IDispatch* FEvents = nullptr;  // the connected sink (the connection point holds its reference)
  bool FDockSite = false;
  bool FParentDoubleBuffered = false;
  bool FUseDockManager = false;
  bool FAlignWithMargins = false;
  bool FParentCustomHint = true;
};

}  // namespace panecast
