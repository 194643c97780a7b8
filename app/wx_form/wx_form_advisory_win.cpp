// The main window's side of the advisory page (app/advisories/advisory_page_win.h): the page's
// host, which answers it from the window's provider, settings, pages, status line and tray.
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/event_sounds.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/tray_icon.h"

class TWxForm::TAdvisoryLink : public app::TAdvisoryHost {
public:
  explicit TAdvisoryLink(TWxForm& Form) : F(Form) {}

  service::TCustomWxService* Service() override { return F.FService; }
  const base::TStringList& Texts() override { return F.FTexts; }
  base::TMemIniFile* Settings() override { return F.FSettings.get(); }
  const app::TWxOptions& AlertOptions() override { return F.FWxOptions; }
  const std::string& ProgramPath() override { return F.FProgramPath; }
  bool Closing() override { return F.FClosing; }
  std::string PlaceKey() override { return F.PlaceKey(); }

  app::TPage ShownPage() override { return F.FPages->ShownPage(); }
  void ShowPage(app::TPage Page) override { F.FPages->RequestPage(Page); }
  bool ImageryAnimating() override { return F.FImageryPage->Animating(); }
  void ResumeImageryAnimation() override { F.FImageryPage->ResumeAnimation(); }
  void ShowSentTime(base::TDateTime Sent) override {
    F.FPages->ShowStatus(app::TPage::Advisory, app::AdvisorySentCaption(F.glTitle->Caption(), Sent));
  }

  bool HiddenInTray() override { return F.HiddenInTray(); }
  void RestoreFromTray() override {
    // Through the tray icon, as a click on it does: it then knows the window is shown (its menu,
    // its auto-hide and its hover notices follow).
    if (F.FTray && F.FTray->TrayIcon)
      F.FTray->TrayIcon->ShowApplication();
    else
      F.Show();
    SetForegroundWindow(F.Handle());
  }
  void ShowAdvisoryNotice(const std::string& Headline) override {
    TPoint icon{};
    if (F.FTray && F.FTray->TrayIconPosition && F.FTray->TrayIconPosition(icon))
      F.ShowNotice(icon.X + 8, icon.Y, " " + Headline,
                   base::UIText(base::TUIText::WxForm) + " " + base::Trim(F.AdvisoryTab->Caption()), base::ikWarning,
                   296);
  }
  void StartTrayAnimation() override {
    if (F.FTray) F.FTray->StartTrayAnimation();
  }
  void StopTrayAnimation() override {
    if (F.FTray) F.FTray->StopTrayAnimation();
  }
  void NotifyClients() override { F.NotifyClients(); }
  void PlayChosenSound(const std::string& File) override { F.PlayChosenSound(File); }

private:
  TWxForm& F;
};

void TWxForm::CreateAdvisoryPage() {
  FAdvisoryLink = std::make_unique<TAdvisoryLink>(*this);
  FAdvisories = std::make_unique<app::TAdvisoryPage>(*FAdvisoryLink);
  FAdvisories->Create(this, Advisory, FColor1, FColor2);

  // The print preview is not part of this version: its button stays hidden until it has work.
  if (iBtnPrint && !iBtnPrint->OnClick) iBtnPrint->SetVisible(false);
}

// Hidden as the tray icon knows it (minimised or closed to the tray), or not on screen at all.
bool TWxForm::HiddenInTray() { return !ApplicationShown() || (HandleAllocated() && !IsWindowVisible(Handle())); }
