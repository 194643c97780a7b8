#pragma once
// The scraper of the service's HTML alert page. An alert is a headline line that holds an alert
// keyword ("warning", "watch", ...) followed by a line that holds a weekday name; its body is the
// text after the first "content awx" line up to the next "/div" line, and its issue date is read
// from the line after the headline. A page gives at most 100 alerts of at most 500 body lines.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/string_list.h"
#include "providers/accuweather/line_filter.h"

namespace acu {

// One scraped alert.
class TAcuAlertItemRec {
public:
  // False, and nothing stored, when Title or Kind is empty; otherwise stores Title and Web, makes
  // the caption and the body.
  bool Init(const std::string& Title, const std::string& Web, const std::string& Kind);
  // The body's lines joined with line breaks; empty without a body.
  std::string GetBodyText() const;

  std::string Caption;  // the headline with every word capitalised
  std::string Title;    // the headline, a blank and the issue date
  std::unique_ptr<base::TStringList> Body;
  std::string Web;
  base::TDateTime Date = 0;
};

class TAcuAlertList : public TCustomParse {
public:
  // Scrapes the whole page at once; the page stays borrowed.
  explicit TAcuAlertList(base::TStringList* Source);

  // The line handler: recognises a headline and records its alert. Accepts no line.
  virtual void ParseLine(int Index, std::string& Line, bool& Accept);
  // The first alert keyword the line holds (any case), in the order of testing.
  static bool MatchAlertKeyword(std::string_view Line, std::string& Kind);

  // The record at Index; nullptr outside the list.
  TAcuAlertItemRec* GetItem(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }

protected:
  // Fills Body from the source lines from Start on (never past the last line).
  void CollectAlertBody(int Start, base::TStringList* Body);

private:
  std::vector<std::unique_ptr<TAcuAlertItemRec>> FItems;
};

// The text without its tags; a paragraph end or "</div>" becomes a line break (LF CR).
std::string StripTags(std::string_view Text);
// Lower case, then the first letter and every letter after a blank in upper case (the last
// character excepted).
std::string CapitalizeWords(std::string_view Text);
// Whether a full weekday name ("Monday" ... "Sunday", as written) occurs in the text.
bool ContainsWeekday(std::string_view Text);
// The issue date of a text such as "Tue Jan 9, 10:39pm": that day and time of the current year,
// local time. A text without "am" or "pm", or one that does not read, gives now.
base::TDateTime ParseAlertDate(std::string_view Text);

}  // namespace acu
