#pragma once
// The main window's advisory page: its controls, the alert level the clients show, the keys of
// the advisories the user was told about, and the notice, page switch, tray animation and sound
// of a new one. It talks to the window only through TAdvisoryHost.
#include <string>
#include <vector>

#include "app/advisories/advisory.h"
#include "app/common/page.h"
#include "base/datetime.h"
#include "base/graphics/types.h"
#include "win/control.h"

namespace base {
class TMemIniFile;
class TStringList;
}  // namespace base
namespace service {
class TCustomWxService;
}
class TWinControl;
class TgLabel;
class TImage;
class TnListBox;
class TMemo;
class TTimer;

namespace app {

struct TWxOptions;

// What the advisory page asks of the window that hosts it.
class TAdvisoryHost {
public:
  virtual ~TAdvisoryHost() = default;
  // The provider whose alert list the page shows (null: none).
  virtual service::TCustomWxService* Service() = 0;
  virtual const base::TStringList& Texts() = 0;
  virtual base::TMemIniFile* Settings() = 0;
  // The [Wx] advisory choices (AlRestore, AlSwitch, AlSound, AlSoundAny, AlAnimate).
  virtual const TWxOptions& AlertOptions() = 0;
  virtual const std::string& ProgramPath() = 0;
  virtual bool Closing() = 0;
  // The provider's place, as the current page keys its readings.
  virtual std::string PlaceKey() = 0;

  // The page shown, and a page shown as its tab does.
  virtual TPage ShownPage() = 0;
  virtual void ShowPage(TPage Page) = 0;
  // The imagery's radar runs; it runs again (the imagery page came back from an advisory).
  virtual bool ImageryAnimating() = 0;
  virtual void ResumeImageryAnimation() = 0;
  // The status line's time while the advisory page is shown: when the list was sent (0: not
  // received).
  virtual void ShowSentTime(base::TDateTime Sent) = 0;

  // The window hidden in the tray, brought back as a click on the tray icon does, and the notice
  // beside the tray icon for a new advisory.
  virtual bool HiddenInTray() = 0;
  virtual void RestoreFromTray() = 0;
  virtual void ShowAdvisoryNotice(const std::string& Headline) = 0;
  virtual void StartTrayAnimation() = 0;
  virtual void StopTrayAnimation() = 0;
  // The clients learn of a changed alert level.
  virtual void NotifyClients() = 0;
  // A sound file the user chose (the window tells once a run when it cannot play).
  virtual void PlayChosenSound(const std::string& File) = 0;
};

class TAdvisoryPage {
public:
  explicit TAdvisoryPage(TAdvisoryHost& Host) : FHost(Host) {}
  TAdvisoryPage(const TAdvisoryPage&) = delete;
  TAdvisoryPage& operator=(const TAdvisoryPage&) = delete;
  // Clears the events it set on the controls the form still owns.
  ~TAdvisoryPage();

  // Makes the page's controls on Page, owned by Owner (the language files translate them by
  // name through it), in their tab order; Color1 and Color2 are the strips' gradient.
  void Create(TComponent* Owner, TWinControl* Page, TColor Color1, TColor Color2);

  // The provider's alert list came: the list, the first advisory, the level and the notification.
  void ServiceAlertsUpdate();
  void ClearAdvisories();
  // The status line's sent time and, without a list, the line saying so (when the page is shown).
  void ShowAdvisoryStatus();
  // The list shown came for another place than the provider's now: it goes, with its level,
  // before the new place's list comes (which may never come).
  void ClearAdvisoriesOfOtherPlace();
  void ShowAdvisory(const std::string& Headline, const std::string& Description, base::TDateTime Expires,
                    base::TDateTime Effective, base::TDateTime Sent, const std::string& Web);
  // Shows the held list's chosen advisory again, in the language now applied.
  void ShowHeldAdvisory();
  void RecordNotifiedAlerts();
  bool HasNewAlerts();
  bool NotifyAlerts();
  void DoDurationTimer(TObject* Sender);
  // A new advisory's display is running (its page switch or tray animation).
  bool Displaying() const;
  int AlertLevel() const { return FAlertLevel; }
  const TNotifiedAlerts& NotifiedAlerts() const { return FNotifiedAlerts; }

  // What the print button prints: the chosen advisory's lines; its title. Empty without a list.
  bool HasList() const;
  std::string PrintTitle() const;
  std::vector<std::string> PrintLines(const std::string& Title) const;

  TgLabel* glAdvisories1 = nullptr;
  TgLabel* glAdvisories2 = nullptr;
  TImage* Image1 = nullptr;
  TgLabel* AlertListLabel = nullptr;
  TnListBox* clbAdvisories = nullptr;
  TgLabel* glHeadline = nullptr;
  TgLabel* glStartTime = nullptr;
  TgLabel* glEffective = nullptr;
  TgLabel* glExpireTime = nullptr;
  TgLabel* glExpires = nullptr;
  TgLabel* glAlertLink = nullptr;
  TMemo* mAdvisory = nullptr;
  TTimer* DurationTimer = nullptr;

private:
  void AlertMouseDown(TObject* Sender);
  void clbAdvisoriesClick(TObject* Sender);
  void glAlertLinkClick(TObject* Sender);
  // What the headline and the link say when the advisory has none, in the language in force.
  std::string NoHeadlineWord() const;
  std::string NoLinkWord() const;
  void PlayAlertSound();
  // No list stands: the page, the level and the clients say so.
  void ShowNoList();

  TAdvisoryHost& FHost;
  TNotifiedAlerts FNotifiedAlerts;
  int FAlertLevel = 0;
  // The place (PlaceKey) whose list is shown; empty before any list.
  std::string FPlace;
  std::string FAlertHeadline;
  TPage FPageBeforeAlert = TPage::Current;
  // Whether the running display switched to the advisory page itself: only then does its end
  // bring the page before it back.
  bool FAlertSwitched = false;
  // Whether the radar ran on the imagery page the display switched away from: it runs again
  // when that page comes back.
  bool FAnimatedBeforeAlert = false;
};

}  // namespace app
