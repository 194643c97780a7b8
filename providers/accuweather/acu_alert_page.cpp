#include "providers/accuweather/acu_alert_page.h"

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "base/strings.h"

namespace acu {
namespace {

constexpr std::array<std::string_view, 8> kAlertKeywords = {"statement", "message", "outlook",  "forecast",
                                                            "danger",    "watch",   "advisory", "warning"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// The body is looked for this many lines from the headline on.
constexpr int kBodySearchLines = 12;
// Bounds on what one page may make: bodies overlap when their "/div" lines are missing, so a page
// of headlines alone would otherwise copy the rest of the page once per headline (a 100 KB page
// took gigabytes). Real pages hold a few alerts of a few dozen lines.
constexpr int kMaxAlerts = 100;
constexpr int kMaxBodyLines = 500;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "h", "h:mm" or "h:mm:ss", then optionally "am"/"pm" (or "a"/"p", any case); without a marker the
// hour counts on the 24-hour clock.
bool ReadClockTime(std::string_view text, base::TDateTime& Value) {
  const std::string t = base::LowerCase(base::Trim(text));
  size_t pos = 0;
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    const size_t start = pos;
    int n = 0;
    while (pos < t.size() && pos - start < 4 && t[pos] >= '0' && t[pos] <= '9') n = n * 10 + (t[pos++] - '0');
    if (pos == start) return false;
    parts[count++] = n;
    if (pos >= t.size() || t[pos] != ':') break;
    ++pos;
  }
  const std::string marker = base::Trim(t.substr(pos));
  int hour = parts[0];
  if (marker == "am" || marker == "a" || marker == "pm" || marker == "p") {
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (marker[0] == 'p' ? 12 : 0);
  } else if (!marker.empty()) {
    return false;
  }
  return base::TryEncodeTime(hour, parts[1], parts[2], 0, Value);
}

}  // namespace

// --- the record ---

bool TAcuAlertItemRec::Init(const std::string& Title, const std::string& Web, const std::string& Kind) {
  if (Title.empty() || Kind.empty()) return false;
  this->Title = Title;
  Caption = CapitalizeWords(Title);
  this->Web = Web;
  if (!Body) Body = std::make_unique<base::TStringList>();
  return true;
}

std::string TAcuAlertItemRec::GetBodyText() const { return Body ? Body->Text() : std::string(); }

// --- the list ---

TAcuAlertList::TAcuAlertList(base::TStringList* Source, bool Blanked) : TCustomParse(Source) {
  if (Source)
    for (int i = 0; i < Source->Count(); ++i) FText.Add(Source->Strings(i));
  if (!Blanked) BlankScriptsAndComments(FText);
  OnLine = [this](int Index, std::string& Line, bool& Accept) { ParseLine(Index, Line, Accept); };
  SetSource(&FText);
}

bool TAcuAlertList::MatchAlertKeyword(std::string_view Line, std::string& Kind) {
  const std::string lower = base::LowerCase(Line);
  for (std::string_view keyword : kAlertKeywords) {
    if (Contains(lower, keyword)) {
      Kind = std::string(keyword);
      return true;
    }
  }
  return false;
}

void TAcuAlertList::ParseLine(int Index, std::string& Line, bool& Accept) {
  std::string kind;
  if (!MatchAlertKeyword(Line, kind)) return;
  if (!FSource || Index + 1 >= FSource->Count()) return;
  const std::string next = FSource->Strings(Index + 1);
  if (!ContainsWeekday(next)) return;

  auto record = std::make_unique<TAcuAlertItemRec>();
  // Kept even when refused (a headline made only of tags): it then has no caption and no body.
  if (record->Init(StripTags(Line), {}, kind)) record->Headline = record->Title;
  // The alert's own text is no headline: "...remains in effect / until 6 PM Tuesday." inside a
  // body would otherwise be another alert, dated anew at every refresh.
  ResumeAt(CollectAlertBody(Index, record->Body.get()));

  const size_t dash = next.find("- ");
  const size_t start = dash == std::string::npos ? 1 : dash + 2;
  const size_t end = next.find("</");
  const std::string dateText =
      end == std::string::npos || end < start ? std::string() : next.substr(start, end - start);
  const std::optional<base::TDateTime> date = TryParseAlertDate(dateText);
  record->DateRead = date.has_value();
  record->Date = date ? *date : base::Now();
  record->Title += " " + base::DateTimeToStr(record->Date, base::FormatSettings());
  FItems.push_back(std::move(record));
  if (Count() >= kMaxAlerts) SetStop(true);
}

int TAcuAlertList::CollectAlertBody(int Start, base::TStringList* Body) {
  if (!FSource || Start < 0) return Start + 1;
  const int count = FSource->Count();
  int i = 0;
  while (i < kBodySearchLines && Start + i < count) {
    const bool found = Contains(FSource->Strings(Start + i), "content awx");
    ++i;
    if (found) break;
  }
  // The body ends at the first "/div" line, or at the page's last line. The walk goes on at that
  // "/div" line: it may close the body and open the next alert at once.
  for (int taken = 0; Start + i < count && taken < kMaxBodyLines; ++i, ++taken) {
    const std::string& line = FSource->Strings(Start + i);
    if (Contains(line, "/div")) break;
    if (Body) Body->Add(base::ReplaceAll(line, "</p>", ""));
  }
  if (Body) {
    const std::string text = Body->Text();
    if (Contains(text, "<p>")) Body->SetText(base::ReplaceAll(text, "<p>", "\n"));
  }
  return Start + i;
}

TAcuAlertItemRec* TAcuAlertList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

// --- text helpers ---

std::string StripTags(std::string_view Text) {
  const std::string s = base::Trim(Text);
  // Each step replaces the tag from the first "<" to the first ">" and starts over; the text
  // before that tag holds neither, so one pass from left to right does the same in linear time.
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t a = s.find('<', pos);
    const size_t b = s.find('>', pos);
    if (a == std::string::npos || b == std::string::npos || b < a) break;
    const std::string tag = base::LowerCase(std::string_view(s).substr(a, b - a + 1));
    out.append(s, pos, a - pos);
    if (Contains(tag, "/p") || tag == "</div>") out += "\n\r";
    pos = b + 1;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

std::string CapitalizeWords(std::string_view Text) {
  std::string s = base::LowerCase(Text);
  if (s.empty()) return s;
  if (s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    if (s[i] == ' ' && s[i + 1] >= 'a' && s[i + 1] <= 'z') s[i + 1] = static_cast<char>(s[i + 1] - 32);
  }
  return s;
}

bool ContainsWeekday(std::string_view Text) {
  for (std::string_view day : kWeekdays)
    if (Contains(Text, day)) return true;
  return false;
}

namespace {

// "<script" opening a script element (followed by ">", a blank or the end of the line), in a
// lower-cased line; npos when none opens at or after From.
size_t FindScriptStart(std::string_view Lower, size_t From) {
  for (size_t at = Lower.find("<script", From); at != std::string_view::npos; at = Lower.find("<script", at + 1)) {
    const size_t after = at + 7;
    if (after >= Lower.size() || Lower[after] == '>' || Lower[after] == '/' ||
        static_cast<unsigned char>(Lower[after]) <= ' ')
      return at;
  }
  return std::string_view::npos;
}

// A page line longer than this, once scripts and comments are gone, is no page an alert can be
// read from: the scraper reads lines.
constexpr size_t kMaxPageLine = 64 * 1024;

}  // namespace

void BlankScriptsAndComments(base::TStringList& Lines) {
  enum class TState { Text, Comment, Script } state = TState::Text;
  for (int n = 0; n < Lines.Count(); ++n) {
    const std::string& line = Lines.Strings(n);
    const std::string lower = base::LowerCase(line);
    std::string out;
    // The next opening of each kind is found once and kept until the walk passes it: searching
    // both again after every element would walk the rest of the line per element, and a page of
    // one long line of "<!---->" took minutes.
    size_t comment = lower.find("<!--"), script = FindScriptStart(lower, 0);
    size_t pos = 0;
    while (pos < line.size()) {
      if (state == TState::Text) {
        if (comment != std::string::npos && comment < pos) comment = lower.find("<!--", pos);
        if (script != std::string::npos && script < pos) script = FindScriptStart(lower, pos);
        const size_t at = std::min(comment, script);
        if (at == std::string::npos) {
          out.append(line, pos, std::string::npos);
          break;
        }
        out.append(line, pos, at - pos);
        state = at == comment ? TState::Comment : TState::Script;
        pos = at + (at == comment ? 4 : 7);
      } else if (state == TState::Comment) {
        const size_t end = lower.find("-->", pos);
        if (end == std::string::npos) break;
        pos = end + 3;
        state = TState::Text;
      } else {
        const size_t end = lower.find("</script", pos);
        if (end == std::string::npos) break;
        const size_t close = lower.find('>', end);
        pos = close == std::string::npos ? line.size() : close + 1;
        state = TState::Text;
      }
    }
    if (out.size() != line.size()) Lines.SetStrings(n, out);
  }
}

bool IsWholeAlertPage(const base::TStringList& Lines, std::string& Reason, base::TStringList* Text) {
  bool closed = false;
  for (const auto& item : Lines) {
    for (char c : item.S) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 32 && c != '\t' && c != '\f' && c != '\r' && c != '\n') {
        Reason = "not a page (binary content)";
        return false;
      }
    }
    if (!closed && base::LowerCase(item.S).find("</html") != std::string::npos) closed = true;
  }
  if (!closed) {
    Reason = "the page is cut short (no </html>)";
    return false;
  }
  base::TStringList own;
  base::TStringList& text = Text ? *Text : own;
  text.Clear();
  for (const auto& item : Lines) text.Add(item.S);
  BlankScriptsAndComments(text);
  for (const auto& item : text) {
    if (item.S.size() > kMaxPageLine) {
      Reason = "not a page (a line of " + std::to_string(item.S.size()) + " bytes)";
      return false;
    }
  }
  return true;
}

std::optional<base::TDateTime> TryParseAlertDate(std::string_view Text) {
  const base::TDateTime now = base::Now();
  const std::string lower = base::LowerCase(Text);
  if (!Contains(lower, "am") && !Contains(lower, "pm")) return std::nullopt;

  size_t p = lower.find_last_of(", ");
  std::string timeText = base::Trim(p == std::string::npos ? std::string_view(Text) : Text.substr(p + 1));
  // "4:40 AM": the marker alone is no time; the time is the word before it and the marker.
  if ((base::SameText(timeText, "am") || base::SameText(timeText, "pm")) && p != std::string::npos && p > 0) {
    const size_t before = std::string_view(lower).substr(0, p).find_last_not_of(' ');
    const size_t p2 = before == std::string::npos ? std::string::npos : lower.find_last_of(", ", before);
    if (p2 != std::string::npos) {
      p = p2;
      timeText = base::Trim(Text.substr(p + 1));
    }
  }
  const std::string_view d = p == std::string::npos ? std::string_view() : std::string_view(lower).substr(0, p);
  const size_t q = d.rfind(',');
  // The two characters before the last comma (the first two without one).
  const std::string dayText =
      base::Trim(q == std::string_view::npos ? d.substr(0, 2) : d.substr(q < 2 ? 0 : q - 2, q < 2 ? q : 2));

  int month = 0;
  for (int i = 11; i >= 0; --i) {
    if (Contains(lower, kMonths[static_cast<size_t>(i)])) {
      month = i + 1;
      break;
    }
  }
  const std::optional<int32_t> day = base::TryStrToInt(dayText);
  base::TDateTime date, time;
  // Built from numbers, so the user's regional date format plays no part.
  if (!day || !base::TryEncodeDate(base::YearOf(now), month, *day, date) || !ReadClockTime(timeText, time))
    return std::nullopt;
  return date + time;
}

base::TDateTime ParseAlertDate(std::string_view Text) { return TryParseAlertDate(Text).value_or(base::Now()); }

}  // namespace acu
