#pragma once
// The gadget program's window: the weather panel as a borderless window that the user drags by
// its frame, which remembers its position and layout in its own settings file and writes them as
// soon as they change (the main program ends the gadget by ending its process).
#include "gadget/weather_panel_win.h"

class TGustletForm : public TWeatherPanel {
public:
  TGustletForm(TComponent* AOwner, gadget::TPanelParams Params);
  ~TGustletForm() override;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  // Applies the settings file to the window (once, at creation).
  void LoadGadgetSettings();

protected:
  void CreateParams(TCreateParams& Params) override;
  void WMNCHitTest(TMessage& Message) override;
  void WMExitSizeMove(TMessage& Message) override;
  void LayoutToggled() override;
};
