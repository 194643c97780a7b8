#pragma once
// TFormX: the weather panel as the ActiveX form FormX. The form is the gadget's weather panel with
// the panel's parameters; this object adds the IFormX properties, the events it raises at the
// host and the size-button event OnSizeBtn that lets the host resize it.
#include <memory>
#include <string>

#include "activex/panecast_control_win.h"
#include "activex/panecast_ids.h"
#include "gadget/weather_panel_win.h"

namespace panecast {

class TFormX;

// The panel form inside FormX: until the host's forwarders are in place (Initialize), a resize
// leaves FLarger alone, so the creation step's two layout toggles both take the compact branch.
// Once they are, the window the host's activation creates counts as a resize (a new window is
// given its size), so FLarger follows the height the host placed the panel at, even when the
// host kept the 88 pixels the panel asked for.
class TPanecastForm : public TWeatherPanel {
public:
  TPanecastForm(TFormX* Owner, gadget::TPanelParams Params);

  // The creation step: state reset, settings opened in memory (never written), LoadFormSettings.
  void CreationStep();
  void LoadFormSettings();
  void SetRouted() { FRouted = true; }
  bool LargerFlag() const { return FLarger; }
  // The control became UI active in its host, or stopped being it: the form's activation.
  void HostActivation(bool Active);

protected:
  void Resize() override;
  void CreateHandleDone() override;
  void LayoutToggled() override;
  void WndProc(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;

private:
  // The focus left one of the panel's windows: where it went is known once the change is done.
  void CheckFocusLater();

  TFormX* FOwner;
  bool FRouted = false;
};

// The members IFormX shares with the library's other controls are answered by TPanecastControl.
class TFormX : public TPanecastControl<IFormX, TPanecastForm> {
public:
  TFormX();
  ~TFormX() override;

  static HRESULT Create(REFIID Iid, void** Object);

  TPanecastForm* Form() const { return FControl.get(); }
  // Raises OnSizeBtn with the form as sender when a handler is assigned.
  void DoSizeBtn();
  base::TNotifyEvent FOnSizeBtn;
  // From the form's windows: a click or the focus arrived, or the focus moved.
  void PanelFocusEntered() { FocusEntered(); }
  void PanelFocusMoved() { FocusMoved(); }
  bool IsUIActive() const { return UIActive(); }

  HRESULT STDMETHODCALLTYPE get_AutoScroll(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_AutoScroll(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_AutoSize(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_AutoSize(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_AxBorderStyle(enum TxPanecastBorderStyle* Value) override;
  HRESULT STDMETHODCALLTYPE put_AxBorderStyle(enum TxPanecastBorderStyle Value) override;
  HRESULT STDMETHODCALLTYPE get_KeyPreview(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_KeyPreview(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_PixelsPerInch(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_PixelsPerInch(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_PrintScale(enum TxPrintScale* Value) override;
  HRESULT STDMETHODCALLTYPE put_PrintScale(enum TxPrintScale Value) override;
  HRESULT STDMETHODCALLTYPE get_Scaled(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Scaled(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Active(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE get_DropTarget(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_DropTarget(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_HelpFile(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE put_HelpFile(BSTR Value) override;
  HRESULT STDMETHODCALLTYPE get_PopupMode(enum TxPopupMode* Value) override;
  HRESULT STDMETHODCALLTYPE put_PopupMode(enum TxPopupMode Value) override;
  HRESULT STDMETHODCALLTYPE get_ScreenSnap(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ScreenSnap(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_SnapBuffer(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_SnapBuffer(LONG Value) override;

protected:
  void EventSinkChanged(IDispatch* Sink) override;
  void UIActiveChanged(bool Active) override;

private:
  void Initialize();
  void ApplyBorderStyle();
  void KeyPressEvent(TObject* Sender, wchar_t& Key);

  bool FCreateRaised = false;
  bool FDestroying = false;
  bool FAutoScroll = false;
  bool FAutoSize = false;
  TxPanecastBorderStyle FAxBorderStyle = afbNone;
  LONG FPixelsPerInch = 96;
  TxPrintScale FPrintScale = poProportional;
  bool FScaled = false;
  bool FDropTarget = false;
  std::string FHelpFile;
  TxPopupMode FPopupMode = pmNone;
  bool FScreenSnap = false;
  LONG FSnapBuffer = 10;
};

// The settings file of the panel: %USERPROFILE% + "\AppData\Local\Ventra\" + the library's file
// name with ".ini" ("Gustlet.ini" when the module name cannot be read).
std::string PanelSettingsPath();

}  // namespace panecast
