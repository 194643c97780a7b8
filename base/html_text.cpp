#include "base/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/codepage.h"

namespace base {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// The first place at or after From where Lower (lower case) starts, in any case; npos when none.
// Costs the length of the text searched times that of the (short) name, never a copy: a page of
// many unclosed titles must not copy the rest of the page for each.
size_t FindNoCase(std::string_view s, std::string_view Lower, size_t From) {
  if (Lower.empty() || s.size() < Lower.size()) return std::string_view::npos;
  for (size_t i = From; i + Lower.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < Lower.size() && LowerAscii(s[i + k]) == Lower[k]) ++k;
    if (k == Lower.size()) return i;
  }
  return std::string_view::npos;
}

// How far past its "&" the ";" of a reference may stand ("&#0000000065;" is the longest form read),
// so a page of "&" without ";" looks only that far ahead from each.
constexpr size_t kMaxReference = 12;

bool IsBlockElement(std::string_view name) {
  static constexpr std::string_view blocks[] = {
      "p",       "div",    "h1",     "h2",      "h3",     "h4",   "h5",   "h6",   "li",        "ul",
      "ol",      "tr",     "table",  "title",   "hr",     "pre",  "dd",   "dt",   "dl",        "section",
      "article", "header", "footer", "address", "center", "body", "html", "head", "blockquote"};
  for (std::string_view b : blocks)
    if (b == name) return true;
  return false;
}

// Decodes the reference that starts at s[i] ('&'); returns false when it is not one.
bool DecodeReference(std::string_view s, size_t& i, std::string& out) {
  const size_t semi = s.substr(0, std::min(s.size(), i + kMaxReference + 1)).find(';', i + 1);
  if (semi == std::string_view::npos) return false;
  std::string_view name = s.substr(i + 1, semi - i - 1);
  if (name.empty()) return false;
  char32_t cp = 0;
  if (name[0] == '#') {
    unsigned value = 0;
    std::string_view digits = name.substr(1);
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
      digits = digits.substr(1);
      base = 16;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return false;
    // Surrogates, zero and values past Unicode become the replacement character.
    cp = (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) ? 0xFFFD : value;
  } else {
    static constexpr std::array<std::pair<std::string_view, char32_t>, 12> named{{{"amp", '&'},
                                                                                  {"lt", '<'},
                                                                                  {"gt", '>'},
                                                                                  {"quot", '"'},
                                                                                  {"apos", '\''},
                                                                                  {"nbsp", 0xA0},
                                                                                  {"copy", 0xA9},
                                                                                  {"reg", 0xAE},
                                                                                  {"trade", 0x2122},
                                                                                  {"mdash", 0x2014},
                                                                                  {"ndash", 0x2013},
                                                                                  {"hellip", 0x2026}}};
    bool found = false;
    for (auto [n, c] : named)
      if (n == name) {
        cp = c;
        found = true;
      }
    if (!found) return false;
  }
  AppendUtf8(out, cp);
  i = semi + 1;
  return true;
}

// Appends a character of text with runs of white space folded; a line break already there
// swallows blanks.
void AppendChar(std::string& out, char c) {
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
    if (out.empty() || out.back() == ' ' || out.back() == '\n' || out.back() == '\t') return;
    out += ' ';
  } else {
    out += c;
  }
}

void LineBreak(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

}  // namespace

std::string HtmlToText(std::string_view Html) {
  // Text goes straight into the result, which never grows past the page (a decoded reference is
  // shorter than its source), and is cleaned up in place: a page of many megabytes is copied as
  // few times as possible.
  std::string out;
  out.reserve(Html.size());
  std::string reference;
  size_t i = 0;
  while (i < Html.size()) {
    const char c = Html[i];
    if (c == '&') {
      reference.clear();
      if (DecodeReference(Html, i, reference)) {
        for (char r : reference) AppendChar(out, r);
      } else {
        AppendChar(out, '&');
        ++i;
      }
      continue;
    }
    if (c != '<') {
      AppendChar(out, c);
      ++i;
      continue;
    }
    // A comment runs to "-->" (or the end).
    if (Html.substr(i, 4) == "<!--") {
      const size_t end = Html.find("-->", i + 4);
      i = end == std::string_view::npos ? Html.size() : end + 3;
      continue;
    }
    // A tag: "<" followed by a name, "/" or "!"; anything else is a plain "<".
    const char next = i + 1 < Html.size() ? Html[i + 1] : '\0';
    if (!(std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?')) {
      AppendChar(out, '<');
      ++i;
      continue;
    }
    size_t end = i + 1;
    char quote = 0;
    for (; end < Html.size(); ++end) {
      const char ch = Html[end];
      if (quote) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '>') {
        break;
      }
    }
    std::string_view tag = Html.substr(i + 1, (end < Html.size() ? end : Html.size()) - i - 1);
    i = end < Html.size() ? end + 1 : Html.size();
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[nameEnd])))) ++nameEnd;
    const std::string name = Lower(tag.substr(0, nameEnd));
    if (!closing && (name == "script" || name == "style" || name == "title")) {
      // Their content is not page text (a browser shows the title in its frame, not the page); skip to the matching end
      // tag (any case).
      const size_t close = FindNoCase(Html, "</" + name, i);
      if (close == std::string_view::npos) {
        i = Html.size();
      } else {
        const size_t gt = Html.find('>', close);
        i = gt == std::string_view::npos ? Html.size() : gt + 1;
      }
      continue;
    }
    if (name == "br") {
      LineBreak(out);
    } else if ((name == "p" || name == "h1" || name == "h2" || name == "h3") && !out.empty()) {
      // Paragraphs and headings stand apart by one blank line.
      if (out.back() != '\n') LineBreak(out);
      if (out.size() < 2 || out[out.size() - 2] != '\n') LineBreak(out);
    } else if (IsBlockElement(name) && !out.empty() && out.back() != '\n') {
      LineBreak(out);
    } else if (!closing && (name == "td" || name == "th") && !out.empty() && out.back() != '\n') {
      // Cells of a row stay apart, as a table's columns do.
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += '\t';
    }
  }
  // No blanks at line ends and no blank lines at either end.
  size_t kept = 0;
  for (char c : out) {
    if (c == '\n')
      while (kept > 0 && (out[kept - 1] == ' ' || out[kept - 1] == '\t')) --kept;
    out[kept++] = c;
  }
  out.resize(kept);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  size_t start = 0;
  while (start < out.size() && out[start] == '\n') ++start;
  out.erase(0, start);
  return out;
}

}  // namespace base
