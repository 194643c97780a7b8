// The main window's about box, help and licence: the header's about button and the tray menu's
// about item open the about box (the splash window with its two buttons), whose help button
// opens the help file; F1 opens the help and F10 the licence.
#include <memory>

#include "app/common/help_win.h"
#include "app/program/license_dlg_win.h"
#include "app/program/splash_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/files.h"
#include "base/flag_scope.h"
#include "base/ui_texts.h"
#include "win/application.h"

void TWxForm::AboutClick(TObject*) {
  // One about box at a time, and none over the start-up splash (the same window).
  if (FClosing || app::Splash() || FAboutShowing) return;
  TModalResult result = mrNone;
  {
    base::TFlagScope showing(FAboutShowing);
    auto about = std::make_unique<TSplashForm>(nullptr, true);
    about->Loaded();
    about->ApplyTexts(FTexts);
    result = AboutRunner ? AboutRunner(*about) : about->ShowModal();
  }
  // Its help button answers OK.
  if (result == mrOk && !FClosing) ShowHelp();
}

void TWxForm::ShowHelp() {
  if (FClosing) return;
  const std::string help = Application().HelpFile.empty() ? std::string() : HelpFilePath();
  if (HelpOpener && !help.empty() && base::FileExists(help)) {
    HelpOpener(help);
    return;
  }
  app::OpenHelpOrSay(this, help);
}

void TWxForm::ShowLicense() {
  auto dlg = base::MakeUnowned<TLicenseDlg>();
  dlg->Execute(base::UIText(base::TUIText::WxForm), false);
}
