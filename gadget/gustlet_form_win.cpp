#include "gadget/gustlet_form_win.h"

#include "win/application.h"
#include "win/screen.h"
#include "win/timer.h"

TGustletForm::TGustletForm(TComponent* AOwner, gadget::TPanelParams Params) : TWeatherPanel(AOwner, std::move(Params)) {
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TGustletForm::~TGustletForm() = default;

void TGustletForm::CreateParams(TCreateParams& Params) {
  TWeatherPanel::CreateParams(Params);
  // A thin border and a sizing frame (which drags, never sizes), no title bar.
  Params.Style &= ~static_cast<DWORD>(WS_CAPTION);
  Params.Style |= WS_POPUP | WS_BORDER;
}

void TGustletForm::FormCreate(TObject*) {
  try {
    ResetServiceState();
    // The file exists from the first start on. The gadget never makes its folder: that is the
    // main program's profile folder.
    if (!FIniFile->UpdateFile()) throw base::Exception(FIniFile->LastError());
    ResetShownState();
    LoadGadgetSettings();
  } catch (...) {
    Application().HandleException(this);
  }
}

void TGustletForm::LoadGadgetSettings() {
  SetClientSize(120, 156);
  if (!FIniFile) OpenSettings();
  FTransparency = FIniFile->ReadInteger("Options", "vTransparency", 0);
  SetTop(FIniFile->ReadInteger("Options", "vTop", 1));
  SetLeft(FIniFile->ReadInteger("Options", "vLeft", Screen().Width() - (Width() + 1)));
  // Any stored height other than the expanded one starts the compact layout.
  if (FIniFile->ReadInteger("Options", "vHeight", ClientHeight()) != ClientHeight()) ToggleLayout();
}

void TGustletForm::LayoutToggled() {
  if (!FIniFile) return;
  FIniFile->WriteInteger("Options", "vHeight", ClientHeight());
  if (!FIniFile->UpdateFile()) throw base::Exception(FIniFile->LastError());
}

void TGustletForm::WMNCHitTest(TMessage& Message) {
  TWeatherPanel::WMNCHitTest(Message);
  if (Message.Result >= HTLEFT && Message.Result <= HTBOTTOMRIGHT)
    Message.Result = HTCAPTION;  // the frame drags the window and never sizes it
  else if (Message.Result == HTCLIENT && MsgY(Message.LParam) < 9)
    Message.Result = HTCAPTION;  // the screen coordinate, as it comes
}

void TGustletForm::WMExitSizeMove(TMessage& Message) {
  TWeatherPanel::WMExitSizeMove(Message);
  if (!FIniFile) return;
  FIniFile->WriteInteger("Options", "vTop", Top());
  FIniFile->WriteInteger("Options", "vLeft", Left());
  if (!FIniFile->UpdateFile()) throw base::Exception(FIniFile->LastError());
}

void TGustletForm::FormClose(TObject*, TCloseAction&) {
  if (!FIniFile) return;
  // Nothing after this (a tick, a move, a toggle) touches the file.
  std::unique_ptr<base::TMemIniFile> file = std::move(FIniFile);
  if (!file->UpdateFile()) throw base::Exception(file->LastError());
}

void TGustletForm::FormDestroy(TObject*) { Timer->SetEnabled(false); }
