// The advisory page: the provider's alert list, the chosen advisory, its link and its sent time,
// and what a new advisory sets off (the notice, the page switch, the tray animation, the sound).
#include "app/advisories/advisory_page_win.h"

#include <exception>
#include <utility>

#include "app/common/caption_label_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/setup/setup_model.h"
#include "app/program/splash_win.h"
#include "app/wx_form/wx_settings.h"
#include "base/event_sounds.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/n_list_box.h"
#include "service/wx_items.h"
#include "service/wx_service.h"
#include "win/graphics/font.h"
#include "win/image.h"
#include "win/memo.h"
#include "win/shell.h"
#include "win/timer.h"

namespace app {

namespace {

// Every page caption is navy. Bold is off unless asked for.
TgLabel* PageLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                   const std::string& Text, int FontHeight, bool Bold = false) {
  return NewCaption(Owner, Parent, Name, X, Y, W, H, Text, FontHeight, clNavy, Bold);
}

// The advisory list's entries with their alerts, as the keys see them.
std::vector<TAdvisoryEntry> AdvisoryEntries(TnListBox& List, const service::TAlerts& Alerts) {
  // Each row's object holds the index into Alerts that ServiceAlertsUpdate stored with AddObject.
  // A row whose index falls outside Alerts is skipped rather than read, so a list out of step with
  // a newer alert set yields fewer entries. Each entry uses the row text (the event), the alert's
  // expiry and its first geocode.
  std::vector<TAdvisoryEntry> entries;
  for (int i = 0; i < List.Items().Count(); ++i) {
    const intptr_t index = List.Items().Objects(i);
    if (index < 0 || index >= Alerts.Count()) continue;
    const service::TCustomAlertItem* alert = Alerts.Items(static_cast<int>(index));
    entries.push_back({List.Items()[i], alert->GetExpires(), alert->GetGeocode(0)});
  }
  return entries;
}

// Used when the language texts have no "NoActiveAdvisories".
constexpr const char* kNoActiveAdvisories = "There are no active watches, warnings or advisories.";

}  // namespace

TAdvisoryPage::~TAdvisoryPage() {
  // The controls belong to the form and may outlive this page by a moment: none of them may
  // call into it any more.
  if (clbAdvisories) clbAdvisories->OnClick = nullptr;
  if (glAlertLink) glAlertLink->OnClick = nullptr;
  if (clbAdvisories) clbAdvisories->OnMouseDown = nullptr;
  if (mAdvisory) mAdvisory->OnMouseDown = nullptr;
  // The timer is stopped and its handler dropped, so a late tick cannot run DoDurationTimer on a
  // destroyed page.
  if (DurationTimer) {
    DurationTimer->SetEnabled(false);
    DurationTimer->SetOnTimer(nullptr);
  }
}

// Lays out the page and then wires its handlers. Two gradient strips, 118 and 290 pixels high and
// stacked at y 0 and 118, fill the 588 by 408 area, and the other controls sit on top of them. The
// duration timer is created with Owner and starts disabled with a 30000 ms interval, so each alert
// display lasts 30 seconds unless a mouse-down ends it sooner.
void TAdvisoryPage::Create(TComponent* Owner, TWinControl* Page, TColor Color1, TColor Color2) {
  glAdvisories1 = Place<TgLabel>(Owner, Page, "glAdvisories1", 0, 0, 588, 118);
  glAdvisories2 = Place<TgLabel>(Owner, Page, "glAdvisories2", 0, 118, 588, 290);
  for (TgLabel* strip : {glAdvisories1, glAdvisories2}) {
    strip->SetAutoSize(false);
    strip->SetCaption("");
    strip->SetGradient(true);
    strip->SetColor(Color1);
    strip->SetColor2(Color2);
  }
  Image1 = Place<TImage>(Owner, Page, "Image1", 10, 10, 64, 64);
  Image1->SetTransparent(true);
  AlertListLabel = PageLabel(Owner, Page, "AlertListLabel", 84, 6, 300, 18, "For Your AREA", 12, true);
  clbAdvisories = Place<TnListBox>(Owner, Page, "clbAdvisories", 84, 26, 494, 84);
  clbAdvisories->SetItemHeight(16);
  clbAdvisories->SetColor1(14347226);
  clbAdvisories->SetColor2(16312022);
  clbAdvisories->SetTextColor1(clMaroon);
  clbAdvisories->SetTextColor2(clBlack);
  glHeadline = PageLabel(Owner, Page, "glHeadline", 10, 124, 568, 22, std::string(NoAdvisoryHeadline), 14, true);
  glStartTime = PageLabel(Owner, Page, "glStartTime", 10, 150, 70, 16, "Effective: ", 11, true);
  glEffective = PageLabel(Owner, Page, "glEffective", 80, 150, 200, 16, "0", 11);
  glExpireTime = PageLabel(Owner, Page, "glExpireTime", 296, 150, 70, 16, "Expires: ", 11, true);
  glExpires = PageLabel(Owner, Page, "glExpires", 366, 150, 212, 16, "0", 11);
  glAlertLink = PageLabel(Owner, Page, "glAlertLink", 10, 170, 568, 16, std::string(NoAdvisoryLink), 11);
  // The underline and the hand cursor mark the caption as the link that glAlertLinkClick opens.
  glAlertLink->Font()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
  glAlertLink->SetCursor(crHandPoint);
  mAdvisory = Place<TMemo>(Owner, Page, "mAdvisory", 10, 192, 568, 208);
  mAdvisory->SetReadOnly(true);
  mAdvisory->SetLines("No Current Advisory. . .");

  clbAdvisories->OnClick = [this](TObject* Sender) { clbAdvisoriesClick(Sender); };
  glAlertLink->OnClick = [this](TObject* Sender) { glAlertLinkClick(Sender); };
  // Both the list and the memo end a running display on mouse-down, through AlertMouseDown.
  for (TControl* c : std::initializer_list<TControl*>{clbAdvisories, mAdvisory})
    c->OnMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) { AlertMouseDown(Sender); };

  DurationTimer = base::MakeOwned<TTimer>(Owner);
  DurationTimer->SetEnabled(false);
  DurationTimer->SetInterval(30000);
  DurationTimer->SetOnTimer([this](TObject* Sender) { DoDurationTimer(Sender); });
}

// Returns the language text when one is given, else the built-in word. The same word is used for
// an empty headline and for the no-list state.
std::string TAdvisoryPage::NoHeadlineWord() const {
  return TextOr(FHost.Texts(), "NoAdvisoryHeadline", NoAdvisoryHeadline);
}

std::string TAdvisoryPage::NoLinkWord() const { return TextOr(FHost.Texts(), "NoAdvisoryLink", NoAdvisoryLink); }

// Sets the level to 0 without telling anyone. Each caller keeps the old level and compares it
// afterwards to decide on NotifyClients. The headline is left as it was, for the caller to set.
void TAdvisoryPage::ClearAdvisories() {
  FAlertLevel = 0;
  clbAdvisories->Items().Clear();
  mAdvisory->SetLines("");
  glEffective->SetCaption("0");
  glExpires->SetCaption("0");
  glAlertLink->SetCaption(NoLinkWord());
}

// Does nothing without a service. An empty headline marks the "no active advisories" text, whose
// zero dates read "0". A real advisory with a zero date reads the not-given word instead. Example:
// Effective 0 with headline "Flood Watch" gives "not given", while with headline "" it gives "0".
void TAdvisoryPage::ShowAdvisory(const std::string& Headline, const std::string& Description, base::TDateTime Expires,
                                 base::TDateTime Effective, base::TDateTime Sent, const std::string& Web) {
  if (!FHost.Service()) return;
  FHost.ShowSentTime(Sent);
  // The dates stand as the provider gave them (local time of the instant); nothing converts them.
  // An advisory whose document gives no time says so: no other time stands in for it.
  const std::string notGiven = TextOr(FHost.Texts(), "DateNotGiven", "not given");
  const bool advisory = !Headline.empty();
  glEffective->SetCaption(Effective == 0 && advisory ? notGiven : AdvisoryDateText(Effective));
  glExpires->SetCaption(Expires == 0 && advisory ? notGiven : AdvisoryDateText(Expires));
  // The headline is kept upper-cased because NotifyAlerts hands FAlertHeadline to the tray notice.
  FAlertHeadline = base::UpperCase(Headline);
  glHeadline->SetCaption(HeadlineCaption(FAlertHeadline, NoHeadlineWord()));
  mAdvisory->SetLines(Description);
  glAlertLink->SetCaption(AlertLinkCaption(Web, NoLinkWord()));
}

// Acts only while the advisory page is the one shown. Without an alert set, the sent time passed
// on is 0 and the page falls back to the no-list text.
void TAdvisoryPage::ShowAdvisoryStatus() {
  service::TCustomWxService* service = FHost.Service();
  if (!service || FHost.ShownPage() != TPage::Advisory) return;
  const service::TAlerts* alerts = service->Alerts();
  // The page's own time: when the alert list was sent, not when the weather was observed.
  FHost.ShowSentTime(alerts ? alerts->GetSent() : 0);
  if (!alerts) ShowNoList();
}

// Clearing drops the level to 0. Example: an old level of 5 pushes a change to the clients, but an
// old level of 0 does not.
void TAdvisoryPage::ShowNoList() {
  const int oldLevel = FAlertLevel;
  ClearAdvisories();
  if (PushesLevelChange(oldLevel, FAlertLevel)) FHost.NotifyClients();
  glHeadline->SetCaption(NoHeadlineWord());
  mAdvisory->SetLines(TextOr(FHost.Texts(), "NoAdvisoryList", NoAdvisoryList));
}

// FPlace is set only by ServiceAlertsUpdate. An empty FPlace means no list was loaded, so there is
// nothing to clear. A different place key means the shown list belongs to the previous place.
void TAdvisoryPage::ClearAdvisoriesOfOtherPlace() {
  if (FPlace.empty() || FHost.PlaceKey() == FPlace) return;
  FPlace.clear();
  ShowNoList();
}

// Rebuilds the list from the service. Each alert's index is stored as the row's object so clicks
// and AdvisoryEntries can find it again. Only alert 0 is shown and classified, because the
// continue comes before the classification. Example: an event "Winter Storm Warning" sets level 5.
// NotifyAlerts runs whether or not any list came.
void TAdvisoryPage::ServiceAlertsUpdate() {
  FPlace = FHost.PlaceKey();
  const int oldLevel = FAlertLevel;
  ClearAdvisories();
  service::TCustomWxService* service = FHost.Service();
  if (service && service->Alerts()) {
    const service::TAlerts& alerts = *service->Alerts();
    if (alerts.Count() == 0) {
      ShowAdvisory("", TextOr(FHost.Texts(), "NoActiveAdvisories", kNoActiveAdvisories), 0, 0, alerts.GetSent(),
                   alerts.GetReferences());
    } else {
      for (int i = 0; i < alerts.Count(); ++i) {
        const service::TCustomAlertItem* alert = alerts.Items(i);
        clbAdvisories->Items().AddObject(alert->GetEvent(), i);
        if (i != 0) continue;
        ShowAdvisory(alert->GetHeadline(), alert->GetDescription(), alert->GetExpires(), alert->GetEffective(),
                     alerts.GetSent(), alert->GetWeb());
        const int level = ClassifyAlert(alert->GetEvent() + " " + alert->GetHeadline());
        if (level > FAlertLevel) FAlertLevel = level;
        clbAdvisories->SetItemIndex(0);
      }
    }
  }
  if (PushesLevelChange(oldLevel, FAlertLevel)) FHost.NotifyClients();
  NotifyAlerts();
}

// Redisplays the selected row through the click handler. When the list is empty but an alert set
// exists, it shows the no-active text instead.
void TAdvisoryPage::ShowHeldAdvisory() {
  service::TCustomWxService* service = FHost.Service();
  if (!service || !service->Alerts()) return;
  if (clbAdvisories->Items().Count() > 0)
    clbAdvisoriesClick(clbAdvisories);
  else
    ShowAdvisory("", TextOr(FHost.Texts(), "NoActiveAdvisories", kNoActiveAdvisories), 0, 0,
                 service->Alerts()->GetSent(), service->Alerts()->GetReferences());
}

// Pruning runs on every call, so old keys age out even when nothing is recorded. The city name is
// part of each key, so the same advisory for another city counts as new.
void TAdvisoryPage::RecordNotifiedAlerts() {
  const base::TDateTime now = base::Now();
  FNotifiedAlerts.Prune(now);
  service::TCustomWxService* service = FHost.Service();
  if (clbAdvisories->Items().Count() == 0 || !service || !service->Alerts() || service->Alerts()->Count() == 0) return;
  FNotifiedAlerts.Record(AdvisoryEntries(*clbAdvisories, *service->Alerts()), service->GetCityName(), now);
}

// Returns false without a service or an alert set. Otherwise it follows TNotifiedAlerts::HasNew,
// which is true while no key has been recorded yet.
bool TAdvisoryPage::HasNewAlerts() {
  service::TCustomWxService* service = FHost.Service();
  if (!service || !service->Alerts()) return false;
  return FNotifiedAlerts.HasNew(AdvisoryEntries(*clbAdvisories, *service->Alerts()), service->GetCityName());
}

// Does nothing and returns false while the list is empty or a display is running, so a refresh
// within the 30 seconds cannot start another one. Restoring from the tray takes precedence over
// the notice, and the notice needs Options/Notify (default true). Otherwise it returns true.
bool TAdvisoryPage::NotifyAlerts() {
  if (clbAdvisories->Items().Count() == 0 || DurationTimer->Enabled()) return false;
  const TWxOptions& options = FHost.AlertOptions();
  const bool isNew = HasNewAlerts();
  if (isNew) {
    base::TMemIniFile* settings = FHost.Settings();
    if (FHost.HiddenInTray() && options.AlRestore)
      FHost.RestoreFromTray();
    else if (FHost.HiddenInTray() && settings && settings->ReadBool("Options", "Notify", true))
      FHost.ShowAdvisoryNotice(FAlertHeadline);
    if (options.AlSwitch) {
      DurationTimer->SetEnabled(true);
      // The shown page is read before ShowPage switches away, so DoDurationTimer can return to it.
      // The imagery animation state is saved for the same reason.
      FPageBeforeAlert = FHost.ShownPage();
      FAlertSwitched = FPageBeforeAlert != TPage::Advisory;
      FAnimatedBeforeAlert = FPageBeforeAlert == TPage::Imagery && FHost.ImageryAnimating();
      FHost.ShowPage(TPage::Advisory);
    }
  }
  if (PlaysAlertSound(options.AlSound, options.AlSoundAny, isNew)) PlayAlertSound();
  if (options.AlAnimate) {
    DurationTimer->SetEnabled(true);
    FHost.StartTrayAnimation();
  }
  return true;
}

// The sound name comes from Wx/AlSoundFile, defaulting to "Warning", and is resolved against the
// program's Sound folder. A target marked Alias plays through base::PlaySoundFile. Any other
// target plays through the host.
void TAdvisoryPage::PlayAlertSound() {
  try {
    base::TMemIniFile* settings = FHost.Settings();
    const std::string name = settings ? settings->ReadString("Wx", "AlSoundFile", "Warning") : "Warning";
    if (auto target = SoundTargetOf(name, FHost.ProgramPath() + "Sound\\")) {
      if (target->Alias)
        base::PlaySoundFile(target->Name);
      else
        FHost.PlayChosenSound(target->Name);
    }
    WaitMs(200);
  } catch (const std::exception&) {
    // A sound that cannot play is no reason to stop the advisories.
  }
}

// True only while the timer runs, and false before Create has made it.
bool TAdvisoryPage::Displaying() const { return DurationTimer && DurationTimer->Enabled(); }

// Runs on the timer tick after 30 seconds, or from a mouse-down. The exchanges clear the flags, so
// a second call does no switch back. Only a tick, where Sender is the timer, returns to the
// earlier page. A mouse-down passes the clicked control, which ends the display but leaves the
// advisory page in place.
void TAdvisoryPage::DoDurationTimer(TObject* Sender) {
  DurationTimer->SetEnabled(false);
  const TWxOptions& options = FHost.AlertOptions();
  // Back only from a switch this display made, and only while its page is still the one shown:
  // a display that only animated the icon, or a page the user chose since, stays as it is.
  const bool switched = std::exchange(FAlertSwitched, false);
  const bool animated = std::exchange(FAnimatedBeforeAlert, false);
  if (options.AlSwitch && Sender == DurationTimer && switched && FHost.ShownPage() == TPage::Advisory) {
    FHost.ShowPage(FPageBeforeAlert);
    // Leaving the imagery page stopped its radar: what the user had runs again.
    if (animated && FHost.ShownPage() == TPage::Imagery) FHost.ResumeImageryAnimation();
  }
  if (options.AlAnimate) FHost.StopTrayAnimation();
}

void TAdvisoryPage::AlertMouseDown(TObject* Sender) {
  if (DurationTimer->Enabled()) DoDurationTimer(Sender);
}

// Checks the row, and then the index stored with it. An index outside a replaced alert set shows
// nothing.
void TAdvisoryPage::clbAdvisoriesClick(TObject*) {
  service::TCustomWxService* service = FHost.Service();
  if (!service || !service->Alerts() || clbAdvisories->Items().Count() == 0) return;
  const int row = clbAdvisories->ItemIndex();
  if (row < 0 || row >= clbAdvisories->Items().Count()) return;
  const service::TAlerts& alerts = *service->Alerts();
  const intptr_t index = clbAdvisories->Items().Objects(row);
  if (index < 0 || index >= alerts.Count()) return;
  const service::TCustomAlertItem* alert = alerts.Items(static_cast<int>(index));
  ShowAdvisory(alert->GetHeadline(), alert->GetDescription(), alert->GetExpires(), alert->GetEffective(),
               alerts.GetSent(), alert->GetWeb());
}

// The caption holds the address from its first "h" as AlertLinkCaption kept it. Nothing is opened
// while the host is closing.
void TAdvisoryPage::glAlertLinkClick(TObject*) {
  const std::string link = glAlertLink->Caption();
  if (FHost.Closing()) return;
  // Links come from documents: only web addresses reach the shell (nor the words for none).
  if (IsWebAddress(link)) win::ShellOpen(base::Trim(link), SW_SHOWNORMAL);
}

// False before Create, when the list does not exist yet.
bool TAdvisoryPage::HasList() const { return clbAdvisories && clbAdvisories->Items().Count() > 0; }

// Returns the selected row's text, or an empty string with no list or no selection.
std::string TAdvisoryPage::PrintTitle() const {
  if (!HasList()) return {};
  const int entry = clbAdvisories->ItemIndex();
  return entry >= 0 && entry < clbAdvisories->Items().Count() ? clbAdvisories->Items()[entry] : "";
}

// Builds a blank line, the title, a blank line, the two date lines with their captions as shown,
// and another blank line. The memo's text then follows, split into lines. Without a memo only this
// header remains.
std::vector<std::string> TAdvisoryPage::PrintLines(const std::string& Title) const {
  std::vector<std::string> lines = {
      "",
      Title,
      "",
      TextOr(FHost.Texts(), "PrintEffective", "Effective Date: ") + glEffective->Caption(),
      TextOr(FHost.Texts(), "PrintExpires", "  Expires Date: ") + glExpires->Caption(),
      ""};
  base::TStringList text;
  text.SetText(mAdvisory ? mAdvisory->Text() : std::string());
  for (int i = 0; i < text.Count(); ++i) lines.push_back(text[i]);
  return lines;
}

}  // namespace app
