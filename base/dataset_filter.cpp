/*
 * Parses a filter text into a list of field-equals-literal conditions and tests rows against them.
 * Parser walks the text once with a single position: a bare or bracketed field name, "=", then a
 * quoted text or a number, with "and" between conditions. Any deviation throws EDatabaseError that
 * gives the 1-based position reached. Matches reads each field through the caller's callback and
 * requires every condition to hold. QuotedFilterText writes literals in the form ReadCondition
 * reads back.
 */
#include "base/dataset_filter.h"

#include <charconv>
#include <cmath>

#include "base/strings.h"

namespace base {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

class Parser {
public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<TFilterExpression::Condition> Run() {
    std::vector<TFilterExpression::Condition> out;
    SkipSpace();
    if (pos_ == s_.size()) return out;  // an empty filter lets every row through
    for (;;) {
      out.push_back(ReadCondition());
      SkipSpace();
      if (pos_ == s_.size()) break;
      if (!ReadKeyword("and")) Fail("\"and\" expected");
    }
    return out;
  }

private:
  [[noreturn]] void Fail(const char* what) const {
    throw EDatabaseError("Filter expression: " + std::string(what) + " at " + std::to_string(pos_ + 1));
  }
  void SkipSpace() {
    while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
  }
  bool ReadKeyword(std::string_view kw) {
    // The keyword needs at least one character after it, and that character must be whitespace, so
    // "a=1 and" ends in the "and" error and "andb=2" is not read as a keyword.
    if (s_.size() - pos_ < kw.size() + 1) return false;
    if (!SameText(s_.substr(pos_, kw.size()), kw) || !IsSpace(s_[pos_ + kw.size()])) return false;
    pos_ += kw.size();
    return true;
  }
  TFilterExpression::Condition ReadCondition() {
    TFilterExpression::Condition c;
    SkipSpace();
    size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '[') {  // [Field Name]
      // Everything up to the first "]" is the name, so names may hold blanks, but a name can never
      // contain "]".
      size_t close = s_.find(']', pos_);
      if (close == std::string_view::npos) Fail("\"]\" expected");
      c.field = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
    } else {
      while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
      c.field = std::string(s_.substr(start, pos_ - start));
    }
    if (c.field.empty()) Fail("field name expected");
    SkipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '=') Fail("\"=\" expected");
    ++pos_;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '\'') {
      c.isText = true;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) Fail("unterminated text");
        char ch = s_[pos_++];
        if (ch == '\'') {
          // A doubled quote inside the text stands for one quote: 'O''Hare' reads as O'Hare.
          if (pos_ < s_.size() && s_[pos_] == '\'') {
            c.text += '\'';
            ++pos_;
            continue;
          }
          break;
        }
        c.text += ch;
      }
      return c;
    }
    start = pos_;
    // A sign followed by digits and dots is read. from_chars rejects a leading "+", so it is
    // stripped before conversion. A second dot, as in "1.2.3", stops from_chars early and fails
    // the end check.
    if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
    while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.')) ++pos_;
    std::string_view lit = s_.substr(start, pos_ - start);
    std::string_view digits = lit;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), c.number);
    if (lit.empty() || ec != std::errc() || p != digits.data() + digits.size()) Fail("number or quoted text expected");
    // The number keeps its written text, so against a string field "Field=+5" matches only the
    // text "+5", not "5".
    c.text = std::string(lit);
    return c;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

bool ConditionHolds(const TFilterExpression::Condition& c, const TFieldValue& v, bool caseInsensitive) {
  // An empty value never matches, whatever the literal.
  if (std::holds_alternative<std::monostate>(v)) return false;
  if (const auto* s = std::get_if<std::string>(&v)) {
    return caseInsensitive ? SameText(*s, c.text) : *s == c.text;
  }
  // Any other value is read as int32_t when it holds one, and otherwise as double.
  double num = std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : std::get<double>(v);
  if (!c.isText) return num == c.number;
  // A quoted number against a numeric field compares by value, as the text would convert.
  double lit = 0;
  auto [p, ec] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), lit);
  // A quoted '5' matches the numeric values 5 and 5.0. Text that is not wholly a number, such as
  // '5x', never matches.
  return ec == std::errc() && p == c.text.data() + c.text.size() && lit == num;
}

}  // namespace

TFilterExpression::TFilterExpression(std::string_view text) : conditions_(Parser(text).Run()) {}

bool TFilterExpression::Matches(const std::function<const TFieldValue*(const std::string&)>& value,
                                bool caseInsensitive) const {
  for (const auto& c : conditions_) {
    const TFieldValue* v = value(c.field);
    // An unknown field throws instead of filtering rows out.
    if (!v) throw EDatabaseError("Field '" + c.field + "' not found");
    if (!ConditionHolds(c, *v, caseInsensitive)) return false;
  }
  return true;
}

std::string QuotedFilterText(std::string_view text) {
  std::string r = "'";
  for (char c : text) {
    // Doubles each quote so that ReadCondition reads back the original text.
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

}  // namespace base
