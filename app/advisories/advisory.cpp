#include "app/advisories/advisory.h"

#include <algorithm>

#include "app/current/current_page.h"
#include "base/http_util.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace app {

namespace {

constexpr std::string_view KeyDateEnd = "-:-";

// Bytes of the first Count characters of Text.
size_t CharsToBytes(std::string_view Text, size_t Count) {
  size_t at = 0;
  for (size_t n = 0; n < Count && at < Text.size(); ++n) at += base::FirstCharLength(Text.substr(at));
  return at;
}

size_t CharCount(std::string_view Text) {
  size_t n = 0;
  for (char c : Text) n += !base::IsUtf8Continuation(c);
  return n;
}

std::string ExpiryText(base::TDateTime Value) { return base::DateTimeToStr(Value, base::FormatSettings()); }

// The date of a key, read between its first "," and its first "-:-"; when the list text holds a
// "," itself, between the last "," before "-:-" and "-:-".
bool KeyDate(std::string_view Key, base::TDateTime& Value) {
  const size_t end = Key.find(KeyDateEnd);
  if (end == std::string_view::npos) return false;
  const size_t first = Key.find(',');
  if (first != std::string_view::npos && first < end &&
      base::TryStrToDateTime(Key.substr(first + 1, end - first - 1), Value, base::FormatSettings()))
    return true;
  const size_t last = Key.rfind(',', end);
  return last != std::string_view::npos && last != first &&
         base::TryStrToDateTime(Key.substr(last + 1, end - last - 1), Value, base::FormatSettings());
}

bool NoExpiry(const std::string& ExpiryText) { return ExpiryText.find("1899") != std::string::npos; }

// Whether Key stands for the entry whatever its date: an advisory without expiry is recorded
// under the time it was first seen.
bool SameAdvisory(std::string_view Key, const TAdvisoryEntry& Entry, std::string_view City) {
  const std::string head = Entry.Text + ",";
  const std::string tail = std::string(KeyDateEnd) + Entry.Geocode + " " + std::string(City);
  return Key.size() >= head.size() + tail.size() && Key.starts_with(head) && Key.ends_with(tail);
}

}  // namespace

int ClassifyAlert(std::string_view Text) {
  const std::string upper = base::UpperCase(Text);
  const struct {
    std::string_view word;
    int level;
  } rules[] = {{"STATEMENT", 2}, {"WATCH", 3}, {"ADVIS", 4}, {"MESSAGE", 4}, {"WARN", 5}};
  for (const auto& r : rules)
    if (upper.find(r.word) != std::string::npos) return r.level;
  return 0;
}

std::string HeadlineCaption(std::string_view UpperHeadline, std::string_view NoHeadline) {
  if (UpperHeadline.empty()) return std::string(NoHeadline);
  if (CharCount(UpperHeadline) > 52)
    return std::string(UpperHeadline.substr(0, CharsToBytes(UpperHeadline, 56))) + "...";
  return std::string(UpperHeadline);
}

std::string AlertLinkCaption(std::string_view Web, std::string_view NoLink) {
  if (Web.empty()) return std::string(NoLink);
  const size_t h = Web.find('h');
  return std::string(h == std::string_view::npos ? Web : Web.substr(h));
}

bool IsWebAddress(std::string_view Link) {
  base::UrlParts parts;
  return base::SplitUrl(base::Trim(Link), parts) && (parts.scheme == "http" || parts.scheme == "https");
}

std::string AdvisoryDateText(base::TDateTime Value) { return Value == 0 ? "0" : ExpiryText(Value); }

std::string AdvisorySentCaption(std::string_view Title, base::TDateTime Sent) {
  if (Sent == 0) return std::string(Title) + ": " + std::string(kNotAvailable);
  return std::string(Title) + ": " + base::FormatDateTime("mmmm dd, h:nn AM/PM ", Sent, base::FormatSettings());
}

bool AlertsDue(bool HasList, base::TDateTime LoadTime, base::TDateTime Now) {
  return !HasList || base::SpanPassed(LoadTime, Now, 2 / base::kMinutesPerDay);
}

std::string AdvisoryKey(const TAdvisoryEntry& Entry, std::string_view ExpiryText, std::string_view City) {
  return Entry.Text + "," + std::string(ExpiryText) + std::string(KeyDateEnd) + Entry.Geocode + " " + std::string(City);
}

void TNotifiedAlerts::Prune(base::TDateTime Now) {
  for (size_t i = FKeys.size(); i-- > 0;) {
    base::TDateTime date = 0;
    if (!KeyDate(FKeys[i], date) || Now - date > 1.0) FKeys.erase(FKeys.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TNotifiedAlerts::Record(const std::vector<TAdvisoryEntry>& Entries, std::string_view City, base::TDateTime Now) {
  for (const TAdvisoryEntry& e : Entries) {
    std::string expiry = ExpiryText(e.Expires);
    // No expiry: kept for a day from when it was first seen, so the list cannot grow without end;
    // one key is enough while it stays.
    if (NoExpiry(expiry)) {
      if (std::any_of(FKeys.begin(), FKeys.end(), [&](const std::string& k) { return SameAdvisory(k, e, City); }))
        continue;
      expiry = ExpiryText(Now);
    }
    std::string key = AdvisoryKey(e, expiry, City);
    if (std::find(FKeys.begin(), FKeys.end(), key) == FKeys.end()) FKeys.push_back(std::move(key));
  }
}

bool TNotifiedAlerts::HasNew(const std::vector<TAdvisoryEntry>& Entries, std::string_view City) const {
  if (Entries.empty()) return false;
  if (FKeys.empty()) return true;
  for (const TAdvisoryEntry& e : Entries) {
    const std::string expiry = ExpiryText(e.Expires);
    // One without expiry was recorded under the time it was first seen: it is known by the rest
    // of its key, or it would be new at every refresh.
    const bool known =
        NoExpiry(expiry)
            ? std::any_of(FKeys.begin(), FKeys.end(), [&](const std::string& k) { return SameAdvisory(k, e, City); })
            : std::find(FKeys.begin(), FKeys.end(), AdvisoryKey(e, expiry, City)) != FKeys.end();
    if (!known) return true;
  }
  return false;
}

}  // namespace app
