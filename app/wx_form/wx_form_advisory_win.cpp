// The main window's side of the advisory page (app/advisories/advisory_page_win.h): the page's
// host, which answers it from the window's provider, settings, pages, status line and tray.
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/event_sounds.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/tray_icon.h"

namespace {

constexpr int PageCurrent = 0;
constexpr int PageImagery = 1;
constexpr int PageAdvisory = 2;

}  // namespace

class TWxForm::TAdvisoryLink : public app::TAdvisoryHost {
public:
  explicit TAdvisoryLink(TWxForm& Form) : F(Form) {}

  service::TCustomWxService* Service() override { return F.FService; }
  const base::TStringList& Texts() override { return F.FTexts; }
  base::TMemIniFile* Settings() override { return F.FSettings.get(); }
  const app::TWxOptions& AlertOptions() override { return F.FWxOptions; }
  const std::string& ProgramPath() override { return F.FProgramPath; }
  bool Closing() override { return F.FClosing; }

  // The page on screen, as the panels show it.
  int ShownPage() override {
    if (F.Advisory && F.Advisory->Visible()) return PageAdvisory;
    if (F.Imagery && F.Imagery->Visible()) return PageImagery;
    return PageCurrent;
  }
  // Shows one of the three pages as the tab strip does.
  void ShowPage(int Page) override { F.RequestPage(Page); }
  void ShowAdvisoryPage() override { F.RequestPage(PageAdvisory); }
  bool AdvisoryOnScreen() override { return ShownPage() == PageAdvisory; }
  bool AdvisoryPageChosen() override { return F.FShownPage == PageAdvisory; }
  bool ImageryAnimating() override { return ShownPage() == PageImagery && F.Animate && F.Animate->Checked(); }
  void ResumeImageryAnimation() override {
    if (ShownPage() != PageImagery || !F.Animate || !F.Animate->Enabled()) return;
    F.Animate->SetChecked(true);
    F.AnimateCheck();
  }
  void ShowSentTime(base::TDateTime Sent) override {
    if (F.glCurrentTime) F.glCurrentTime->SetCaption(app::AdvisorySentCaption(F.glTitle->Caption(), Sent));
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
