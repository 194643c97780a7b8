// The main window's advisories: the advisory page, the alert level the clients show, the keys of
// the advisories the user was told about, and the notice, page switch and sound of a new one.
#include <exception>
#include <utility>

#include "app/advisories/advisory.h"
#include "app/common/caption_label_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/setup/setup_model.h"
#include "app/program/splash_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/event_sounds.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/n_list_box.h"
#include "service/wx_items.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/font.h"
#include "win/image.h"
#include "win/memo.h"
#include "win/shell.h"
#include "win/timer.h"
#include "win/tray_icon.h"

namespace {

TgLabel* PageLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                   const std::string& Text, int FontHeight, bool Bold = false) {
  return NewCaption(Owner, Parent, Name, X, Y, W, H, Text, FontHeight, clNavy, Bold);
}

}  // namespace

void TWxForm::CreateAdvisoryPage() {
  glAdvisories1 = Place<TgLabel>(this, Advisory, "glAdvisories1", 0, 0, 588, 118);
  glAdvisories2 = Place<TgLabel>(this, Advisory, "glAdvisories2", 0, 118, 588, 290);
  for (TgLabel* strip : {glAdvisories1, glAdvisories2}) {
    strip->SetAutoSize(false);
    strip->SetCaption("");
    strip->SetGradient(true);
    strip->SetColor(FColor1);
    strip->SetColor2(FColor2);
  }
  Image1 = Place<TImage>(this, Advisory, "Image1", 10, 10, 64, 64);
  Image1->SetTransparent(true);
  AlertListLabel = PageLabel(this, Advisory, "AlertListLabel", 84, 6, 300, 18, "For Your AREA", 12, true);
  clbAdvisories = Place<TnListBox>(this, Advisory, "clbAdvisories", 84, 26, 494, 84);
  clbAdvisories->SetItemHeight(16);
  clbAdvisories->SetColor1(14347226);
  clbAdvisories->SetColor2(16312022);
  clbAdvisories->SetTextColor1(clMaroon);
  clbAdvisories->SetTextColor2(clBlack);
  glHeadline = PageLabel(this, Advisory, "glHeadline", 10, 124, 568, 22, "INFORMATION", 14, true);
  glStartTime = PageLabel(this, Advisory, "glStartTime", 10, 150, 70, 16, "Effective: ", 11, true);
  glEffective = PageLabel(this, Advisory, "glEffective", 80, 150, 200, 16, "0", 11);
  glExpireTime = PageLabel(this, Advisory, "glExpireTime", 296, 150, 70, 16, "Expires: ", 11, true);
  glExpires = PageLabel(this, Advisory, "glExpires", 366, 150, 212, 16, "0", 11);
  glAlertLink = PageLabel(this, Advisory, "glAlertLink", 10, 170, 568, 16, std::string(app::NoAdvisoryLink), 11);
  glAlertLink->Font()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
  glAlertLink->SetCursor(crHandPoint);
  mAdvisory = Place<TMemo>(this, Advisory, "mAdvisory", 10, 192, 568, 208);
  mAdvisory->SetReadOnly(true);
  mAdvisory->SetLines("No Current Advisory. . .");

  clbAdvisories->OnClick = [this](TObject* Sender) { clbAdvisoriesClick(Sender); };
  glAlertLink->OnClick = [this](TObject* Sender) { glAlertLinkClick(Sender); };
  for (TControl* c : std::initializer_list<TControl*>{clbAdvisories, mAdvisory})
    c->OnMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) { AlertMouseDown(Sender); };

  DurationTimer = base::MakeOwned<TTimer>(this);
  DurationTimer->SetEnabled(false);
  DurationTimer->SetInterval(30000);
  DurationTimer->SetOnTimer([this](TObject* Sender) { DoDurationTimer(Sender); });

  // The print preview is not part of this version: its button stays hidden until it has work.
  if (iBtnPrint && !iBtnPrint->OnClick) iBtnPrint->SetVisible(false);
}

// Hidden as the tray icon knows it (minimised or closed to the tray), or not on screen at all.
bool TWxForm::HiddenInTray() { return !ApplicationShown() || (HandleAllocated() && !IsWindowVisible(Handle())); }

void TWxForm::ClearAdvisories() {
  FAlertLevel = 0;
  clbAdvisories->Items().Clear();
  mAdvisory->SetLines("");
  glEffective->SetCaption("0");
  glExpires->SetCaption("0");
  glAlertLink->SetCaption(std::string(app::NoAdvisoryLink));
}

void TWxForm::ShowAdvisory(const std::string& Headline, const std::string& Description, base::TDateTime Expires,
                           base::TDateTime Effective, base::TDateTime Sent, const std::string& Web) {
  if (!FService) return;
  FPages->ShowStatus(app::TPage::Advisory, app::AdvisorySentCaption(glTitle->Caption(), Sent));
  // The dates stand as the provider gave them (local time of the instant); nothing converts them.
  // An advisory whose document gives no time says so: no other time stands in for it.
  const std::string notGiven = app::TextOr(FTexts, "DateNotGiven", "not given");
  const bool advisory = !Headline.empty();
  glEffective->SetCaption(Effective == 0 && advisory ? notGiven : app::AdvisoryDateText(Effective));
  glExpires->SetCaption(Expires == 0 && advisory ? notGiven : app::AdvisoryDateText(Expires));
  FAlertHeadline = base::UpperCase(Headline);
  glHeadline->SetCaption(app::HeadlineCaption(FAlertHeadline));
  mAdvisory->SetLines(Description);
  glAlertLink->SetCaption(app::AlertLinkCaption(Web));
}

void TWxForm::ShowAdvisoryStatus() {
  if (!FService || FPages->ShownPage() != app::TPage::Advisory) return;
  const service::TAlerts* alerts = FService->Alerts();
  // The page's own time: when the alert list was sent, not when the weather was observed.
  if (glCurrentTime)
    glCurrentTime->SetCaption(app::AdvisorySentCaption(glTitle->Caption(), alerts ? alerts->GetSent() : 0));
  if (!alerts) {
    const int oldLevel = FAlertLevel;
    ClearAdvisories();
    if (app::PushesLevelChange(oldLevel, FAlertLevel)) NotifyClients();
    glHeadline->SetCaption(app::HeadlineCaption(""));
    mAdvisory->SetLines(std::string(app::NoAdvisoryList));
  }
}

void TWxForm::ServiceAlertsUpdate(TObject*) {
  const int oldLevel = FAlertLevel;
  ClearAdvisories();
  if (FService && FService->Alerts()) {
    const service::TAlerts& alerts = *FService->Alerts();
    if (alerts.Count() == 0) {
      ShowAdvisory("", "There are no active watches, warnings or advisories.", 0, 0, alerts.GetSent(),
                   alerts.GetReferences());
    } else {
      for (int i = 0; i < alerts.Count(); ++i) {
        const service::TCustomAlertItem* alert = alerts.Items(i);
        clbAdvisories->Items().AddObject(alert->GetEvent(), i);
        if (i != 0) continue;
        ShowAdvisory(alert->GetHeadline(), alert->GetDescription(), alert->GetExpires(), alert->GetEffective(),
                     alerts.GetSent(), alert->GetWeb());
        const int level = app::ClassifyAlert(alert->GetEvent() + " " + alert->GetHeadline());
        if (level > FAlertLevel) FAlertLevel = level;
        clbAdvisories->SetItemIndex(0);
      }
    }
  }
  if (app::PushesLevelChange(oldLevel, FAlertLevel)) NotifyClients();
  NotifyAlerts();
}

namespace {

// The advisory list's entries with their alerts, as the keys see them.
std::vector<app::TAdvisoryEntry> AdvisoryEntries(TnListBox& List, const service::TAlerts& Alerts) {
  std::vector<app::TAdvisoryEntry> entries;
  for (int i = 0; i < List.Items().Count(); ++i) {
    const intptr_t index = List.Items().Objects(i);
    if (index < 0 || index >= Alerts.Count()) continue;
    const service::TCustomAlertItem* alert = Alerts.Items(static_cast<int>(index));
    entries.push_back({List.Items()[i], alert->GetExpires(), alert->GetGeocode(0)});
  }
  return entries;
}

}  // namespace

void TWxForm::RecordNotifiedAlerts() {
  const base::TDateTime now = base::Now();
  FNotifiedAlerts.Prune(now);
  if (clbAdvisories->Items().Count() == 0 || !FService || !FService->Alerts() || FService->Alerts()->Count() == 0)
    return;
  FNotifiedAlerts.Record(AdvisoryEntries(*clbAdvisories, *FService->Alerts()), FService->GetCityName(), now);
}

bool TWxForm::HasNewAlerts() {
  if (!FService || !FService->Alerts()) return false;
  return FNotifiedAlerts.HasNew(AdvisoryEntries(*clbAdvisories, *FService->Alerts()), FService->GetCityName());
}

bool TWxForm::NotifyAlerts() {
  if (clbAdvisories->Items().Count() == 0 || DurationTimer->Enabled()) return false;
  const bool isNew = HasNewAlerts();
  if (isNew) {
    if (HiddenInTray() && FWxOptions.AlRestore) {
      // Through the tray icon, as a click on it does: it then knows the window is shown (its menu,
      // its auto-hide and its hover notices follow).
      if (TrayIcon)
        TrayIcon->ShowApplication();
      else
        Show();
      SetForegroundWindow(Handle());
    } else if (HiddenInTray() && FSettings->ReadBool("Options", "Notify", true)) {
      TPoint icon{};
      if (TrayIconPosition && TrayIconPosition(icon))
        ShowNotice(icon.X + 8, icon.Y, " " + FAlertHeadline,
                   base::UIText(base::TUIText::WxForm) + " " + base::Trim(AdvisoryTab->Caption()), base::ikWarning,
                   296);
    }
    if (FWxOptions.AlSwitch) {
      DurationTimer->SetEnabled(true);
      FPageBeforeAlert = FPages->ShownPage();
      FAlertSwitched = FPageBeforeAlert != app::TPage::Advisory;
      FAnimatedBeforeAlert = FPageBeforeAlert == app::TPage::Imagery && FImageryPage->Animating();
      FPages->RequestPage(app::TPage::Advisory);
    }
  }
  if (app::PlaysAlertSound(FWxOptions.AlSound, FWxOptions.AlSoundAny, isNew)) PlayAlertSound();
  if (FWxOptions.AlAnimate) {
    DurationTimer->SetEnabled(true);
    StartTrayAnimation();
  }
  return true;
}

void TWxForm::PlayAlertSound() {
  try {
    const std::string name = FSettings->ReadString("Wx", "AlSoundFile", "Warning");
    if (auto target = app::SoundTargetOf(name, FProgramPath + "Sound\\")) {
      if (target->Alias)
        base::PlaySoundFile(target->Name);
      else
        PlayChosenSound(target->Name);
    }
    app::WaitMs(200);
  } catch (const std::exception&) {
    // A sound that cannot play is no reason to stop the advisories.
  }
}

void TWxForm::DoDurationTimer(TObject* Sender) {
  DurationTimer->SetEnabled(false);
  // Back only from a switch this display made, and only while its page is still the one shown:
  // a display that only animated the icon, or a page the user chose since, stays as it is.
  const bool switched = std::exchange(FAlertSwitched, false);
  const bool animated = std::exchange(FAnimatedBeforeAlert, false);
  if (FWxOptions.AlSwitch && Sender == DurationTimer && switched && FPages->ShownPage() == app::TPage::Advisory) {
    FPages->RequestPage(FPageBeforeAlert);
    // Leaving the imagery page stopped its radar: what the user had runs again.
    if (animated && FPages->ShownPage() == app::TPage::Imagery) FImageryPage->ResumeAnimation();
  }
  if (FWxOptions.AlAnimate) StopTrayAnimation();
}

void TWxForm::AlertMouseDown(TObject* Sender) {
  if (DurationTimer->Enabled()) DoDurationTimer(Sender);
}

void TWxForm::clbAdvisoriesClick(TObject*) {
  if (!FService || !FService->Alerts() || clbAdvisories->Items().Count() == 0) return;
  const int row = clbAdvisories->ItemIndex();
  if (row < 0 || row >= clbAdvisories->Items().Count()) return;
  const service::TAlerts& alerts = *FService->Alerts();
  const intptr_t index = clbAdvisories->Items().Objects(row);
  if (index < 0 || index >= alerts.Count()) return;
  const service::TCustomAlertItem* alert = alerts.Items(static_cast<int>(index));
  ShowAdvisory(alert->GetHeadline(), alert->GetDescription(), alert->GetExpires(), alert->GetEffective(),
               alerts.GetSent(), alert->GetWeb());
}

void TWxForm::glAlertLinkClick(TObject*) {
  const std::string link = glAlertLink->Caption();
  if (link == app::NoAdvisoryLink || FClosing) return;
  // Links come from documents: only web addresses reach the shell.
  if (app::IsWebAddress(link)) win::ShellOpen(base::Trim(link), SW_SHOWNORMAL);
}
