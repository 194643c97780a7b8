#pragma once
// The window-free half of the main window's advisories: the alert level of an advisory, the
// captions of the advisory page, the keys of the advisories the user has been told about, and
// the choices the notification makes (sound, client push, when to ask the provider again).
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"

namespace app {

// The level the clients show for an advisory text (event and headline, upper-cased here): the
// first rule that matches wins: "STATEMENT" 2, "WATCH" 3, "ADVIS" 4, "MESSAGE" 4, "WARN" 5, else
// 0. Level 1 is never produced.
int ClassifyAlert(std::string_view Text);

// The clients learn of every change of level, an advisory that ends (down to 0) as much as one
// that begins: they would keep a warning sign the window no longer shows.
inline bool PushesLevelChange(int OldLevel, int NewLevel) { return NewLevel != OldLevel; }

// The headline caption of the page: NoHeadline for none; a headline longer than 52 characters is
// cut to its first 56 and followed by "..." (characters, not bytes).
inline constexpr std::string_view NoAdvisoryHeadline = "INFORMATION";
std::string HeadlineCaption(std::string_view UpperHeadline, std::string_view NoHeadline = NoAdvisoryHeadline);

// The link caption: the address from its first "h" on (all of it without one); NoLink for none.
inline constexpr std::string_view NoAdvisoryLink = "No Advisory Link";
std::string AlertLinkCaption(std::string_view Web, std::string_view NoLink = NoAdvisoryLink);

// Whether the link may be opened: only an http or https address (a link comes from a document,
// and the shell would run a program named by anything else).
bool IsWebAddress(std::string_view Link);

// A date of the page: "0" for none, else the date-time text of the user's formats.
std::string AdvisoryDateText(base::TDateTime Value);

// The status-bar caption of the advisory page: Title + ": " + Sent as "mmmm dd, h:nn AM/PM ", or
// Title + ": N/A" when no time was received (no alert list, or one without its sent time).
std::string AdvisorySentCaption(std::string_view Title, base::TDateTime Sent);

// What the advisory page says when the provider has no alert list to show: the fetch failed or
// gave nothing for this place.
inline constexpr std::string_view NoAdvisoryList = "No advisories were received for this place.";

// The provider is asked again when it has no list yet or its list is more than two minutes old,
// instants in UTC; a load time after Now (the clock was set back) counts as old.
bool AlertsDue(bool HasList, base::TDateTime LoadTime, base::TDateTime Now);

// Whether the advisory sound plays: AlSound on and "something new" differing from AlSoundAny
// (AlSoundAny off: for new advisories; on: when nothing new came in).
inline bool PlaysAlertSound(bool AlSound, bool AlSoundAny, bool New) { return AlSound && New != AlSoundAny; }

// One entry of the advisory list as the keys see it.
struct TAdvisoryEntry {
  std::string Text;             // the list text (the event)
  base::TDateTime Expires = 0;  // 0: the advisory names no expiry
  std::string Geocode;          // the first geocode of its first area
};

// The key of one advisory: Text + "," + expiry text + "-:-" + geocode + " " + city.
std::string AdvisoryKey(const TAdvisoryEntry& Entry, std::string_view ExpiryText, std::string_view City);

// The advisories the user has been told about, in memory only (every start begins empty, so the
// first advisories after a start are new).
class TNotifiedAlerts {
public:
  // Forgets keys whose expiry lies more than a day before Now. A key whose date cannot be read
  // (its own texts hold the separators) is forgotten too: it could never expire otherwise.
  void Prune(base::TDateTime Now);
  // Adds the key of every entry not yet known; an entry without expiry is recorded under Now,
  // once while its key stays.
  void Record(const std::vector<TAdvisoryEntry>& Entries, std::string_view City, base::TDateTime Now);
  // True when no key is known yet or an entry's key is not known; an entry without expiry is
  // known by its key whatever date it was recorded under. False for an empty list.
  bool HasNew(const std::vector<TAdvisoryEntry>& Entries, std::string_view City) const;

  const std::vector<std::string>& Keys() const { return FKeys; }

private:
  std::vector<std::string> FKeys;
};

}  // namespace app
