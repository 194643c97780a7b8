#pragma once
// The scraper of the service's HTML alert page. An alert is a headline line that holds an alert
// keyword ("warning", "watch", ...) followed by a line that holds a weekday name; its body is the
// text after the first "content awx" line up to the next "/div" line, and its issue date is read
// from the line after the headline. After an alert the walk goes on past its body, so the words
// of an alert's text never make another alert; scripts and comments are no text of the page. A
// page gives at most 100 alerts of at most 500 body lines.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/string_list.h"
#include "providers/accuweather/line_filter.h"

namespace acu {

// The most lines an alert page may have (real ones have a few thousand): the scraper keeps copies
// of the page's lines, and a page of 16 MB of line breaks made three lists of 16 million lines.
inline constexpr size_t kMaxAlertPageLines = 50000;

// One scraped alert.
class TAcuAlertItemRec {
public:
  // False, and nothing stored, when Title or Kind is empty; otherwise stores Title and Web, makes
  // the caption and the body.
  bool Init(const std::string& Title, const std::string& Web, const std::string& Kind);
  // The body's lines joined with line breaks; empty without a body.
  std::string GetBodyText() const;

  std::string Caption;   // the headline with every word capitalised
  std::string Title;     // the headline, a blank and the issue date
  std::string Headline;  // the tag-stripped headline alone
  std::unique_ptr<base::TStringList> Body;
  std::string Web;
  base::TDateTime Date = 0;
  // False when the page gave no readable issue date and Date is the time of the scrape: the
  // provider then keeps the date this alert had before, so it is not new at every refresh.
  bool DateRead = false;
};

class TAcuAlertList : public TCustomParse {
public:
  // Scrapes the whole page at once, from a copy without its scripts and comments (Blanked: the
  // Source is such a copy already, as IsWholeAlertPage gives it).
  explicit TAcuAlertList(base::TStringList* Source, bool Blanked = false);

  // The line handler: recognises a headline and records its alert. Accepts no line.
  virtual void ParseLine(int Index, std::string& Line, bool& Accept);
  // The first alert keyword the line holds (any case), in the order of testing.
  static bool MatchAlertKeyword(std::string_view Line, std::string& Kind);

  // The record at Index; nullptr outside the list.
  TAcuAlertItemRec* GetItem(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }

protected:
  // Fills Body (when there is one) from the source lines from Start on, never past the last
  // line; the result is the line after the body, where the walk goes on.
  int CollectAlertBody(int Start, base::TStringList* Body);

private:
  base::TStringList FText;  // the page without scripts and comments, line for line
  std::vector<std::unique_ptr<TAcuAlertItemRec>> FItems;
};

// Blanks the content of <script> elements and of <!-- --> comments, the tags included, keeping
// every line (so line numbers still match the page). Linear in the page's length.
void BlankScriptsAndComments(base::TStringList& Lines);

// Whether an answer reads as a whole alert page: text (no control bytes but tab, line feed, form
// feed and carriage return), with its closing </html>, and no line longer than a page's line can
// be once scripts and comments are gone. Reason receives why not; Text, when given, the page
// without its scripts and comments (so the scraper need not blank them again).
bool IsWholeAlertPage(const base::TStringList& Lines, std::string& Reason, base::TStringList* Text = nullptr);

// The text without its tags; a paragraph end or "</div>" becomes a line break (LF CR).
std::string StripTags(std::string_view Text);
// Lower case, then the first letter and every letter after a blank in upper case (the last
// character excepted).
std::string CapitalizeWords(std::string_view Text);
// Whether a full weekday name ("Monday" ... "Sunday", as written) occurs in the text.
bool ContainsWeekday(std::string_view Text);
// The issue date of a text such as "Tue Jan 9, 10:39pm": that day and time of the current year,
// local time; none for a text without "am" or "pm", or one that does not read.
std::optional<base::TDateTime> TryParseAlertDate(std::string_view Text);
// The same, with now for a text that gives none.
base::TDateTime ParseAlertDate(std::string_view Text);

}  // namespace acu
