#pragma once
// Filter texts of client datasets: conditions joined with "and", each Field=number or
// Field='text' (a quote inside the text is doubled). This is the whole grammar the suite's filter
// rows and dialogs use; anything else is rejected so that a mistyped filter fails loudly instead of
// showing every row.
#include <string>
#include <string_view>
#include <vector>

#include "base/client_dataset.h"

namespace base {

class TFilterExpression {
public:
  struct Condition {
    std::string field;
    bool isText = false;
    std::string text;  // the literal as written (quotes removed) for text and number alike
    double number = 0;
  };

  // Throws EDatabaseError when the text does not parse.
  explicit TFilterExpression(std::string_view text);

  const std::vector<Condition>& Conditions() const { return conditions_; }

  // Field values are read through the callback (field name -> value, nullptr when unknown).
  bool Matches(const std::function<const TFieldValue*(const std::string&)>& value, bool caseInsensitive) const;

private:
  std::vector<Condition> conditions_;
};

// The text as a quoted filter literal: 'O''Hare'. Use it for every value that comes from the user.
std::string QuotedFilterText(std::string_view text);

}  // namespace base
