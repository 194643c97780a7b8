#include "gadget/panel_text.h"

#include <cmath>

#include "base/codepage.h"
#include "base/strings.h"

namespace gadget {

namespace {

constexpr const char* kNotAvailable = "Not Available";

// The text as characters, so positions count characters and not UTF-8 bytes.
std::u32string Chars(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + n > utf8.size()) n = 1;
    char32_t cp = n == 1 ? b : (b & (0x7F >> n));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

std::string Utf8(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) base::AppendUtf8(out, c);
  return out;
}

// 1-based position of the first C at or after From (1-based), 0 when there is none.
int PosFrom(const std::u32string& s, char32_t c, int From) {
  if (From < 1) From = 1;
  const size_t p = s.find(c, static_cast<size_t>(From - 1));
  return p == std::u32string::npos ? 0 : static_cast<int>(p) + 1;
}

// The first N characters (N clamped to the text).
std::u32string Head(const std::u32string& s, int N) {
  return s.substr(0, static_cast<size_t>(std::max(0, std::min<int>(N, static_cast<int>(s.size())))));
}

void ReplaceFirst(std::u32string& s, char32_t from, std::u32string_view to) {
  const size_t p = s.find(from);
  if (p != std::u32string::npos) s.replace(p, 1, to);
}

}  // namespace

TPanelTextRules GadgetTextRules() { return {{"For", "Por", "F\xC3\xBCr", "Pour", "Para"}, true, 7}; }
TPanelTextRules PanelTextRules() { return {{"For", "Por", "F\xC3\xBCr", "Pour"}, false, 9}; }

std::string StripLocationPrefix(std::string_view Text, const TPanelTextRules& Rules) {
  for (const std::string& word : Rules.PrefixWords) {
    if (word.empty() || Text.find(word) == std::string_view::npos) continue;
    const size_t blank = Text.find(' ');
    return std::string(blank == std::string_view::npos ? Text : Text.substr(blank + 1));
  }
  return std::string(Text);
}

TCutText CutLocation(std::string_view Text, const TPanelTextRules& Rules) {
  const int received = static_cast<int>(Chars(Text).size());
  std::u32string t = Chars(StripLocationPrefix(Text, Rules));
  ReplaceFirst(t, U'-', U" ");
  ReplaceFirst(t, U',', Rules.CommaToBlank ? U" " : U"");
  const int length = static_cast<int>(t.size());
  const int a = PosFrom(t, U' ', 1);
  const int b = a == 0 ? 0 : PosFrom(t, U' ', a + 1);
  int n;
  if (b > 16) {
    n = a;
  } else {
    // The first blank after the second one, or the 15th character; the whole text when the scan
    // finds neither, and also when there is nothing left to scan (the second blank is at the end).
    n = length;
    for (int i = b + 1; i <= length - 1; ++i) {
      if (t[static_cast<size_t>(i - 1)] == U' ' || i > 14) {
        n = i;
        break;
      }
    }
  }
  if (n > 14) n = b;
  TCutText out;
  std::u32string caption = Head(t, n);
  if (n < received) {
    caption += U"...";
    out.Hint = std::string(Text);
  }
  out.Caption = caption.empty() ? kNotAvailable : Utf8(caption);
  return out;
}

TCutText CutCondition(std::string_view Text, const TPanelTextRules& Rules) {
  const std::u32string c = Chars(Text);
  const int length = static_cast<int>(c.size());
  const int p = PosFrom(c, U' ', 1);
  int cut;
  if (p + 1 > length - 1) {
    cut = p + 1;  // nothing to scan
  } else {
    cut = length;
    for (int i = p + 1; i <= length - 1; ++i) {
      if (i > Rules.ConditionCutAfter && c[static_cast<size_t>(i - 1)] == U' ') {
        cut = i;
        break;
      }
    }
  }
  TCutText out;
  std::u32string caption = Head(c, cut);
  if (cut < length) {
    caption += U"...";
    out.Hint = std::string(Text);
  }
  out.Caption = Utf8(caption);
  return out;
}

std::string LabelText(std::string_view Text) { return Text.empty() ? kNotAvailable : std::string(Text); }

TCutText TemperatureCaption(std::string_view Text) {
  if (Text.empty()) return {"N/A", kNotAvailable};
  return {std::string(Text), ""};
}

std::string WindSpeedCaption(std::string_view WindSpeedText) {
  const std::u32string caption = Chars(LabelText(WindSpeedText));
  if (caption.size() <= 3) return Utf8(caption);
  // A speed with decimals keeps its whole number: its first two characters would make 105.6 a
  // wind of 10 (a word keeps its first two letters: "Calm" is "Ca").
  const size_t digits = WindSpeedText.find_first_not_of("0123456789");
  if (digits > 0 && digits <= 3 && (WindSpeedText[digits] == '.' || WindSpeedText[digits] == ',') &&
      WindSpeedText.find_first_not_of("0123456789", digits + 1) == std::string_view::npos)
    return std::string(WindSpeedText.substr(0, digits));
  return Utf8(Head(Chars(WindSpeedText), 2));
}

bool UsableResourcePath(std::string_view Path) { return Chars(base::Trim(Path)).size() > 7; }

int CompassIndex(int Degrees) {
  // 0 is a calm (a wind from the north is 360): no direction to mark.
  if (Degrees == 0) return 0;
  int k = static_cast<int>(std::nearbyint(Degrees / 22.5)) + 1;
  if (k > 16) k = 1;
  return k >= 1 ? k : 0;
}

TForecastTile SplitForecastText(std::string_view Item) {
  std::string text(Item);
  for (auto [from, to] : {std::pair{"High", "Hi"}, std::pair{"Low", "Lo"}}) {
    const size_t p = base::FindText(text, from);
    if (p != std::string::npos) text.replace(p, std::string_view(from).size(), to);
  }
  TForecastTile tile;
  const size_t dash = text.find('-');
  const std::string after = dash == std::string::npos ? text : text.substr(dash + 1);
  tile.Day = dash == std::string::npos ? std::string() : text.substr(0, dash);
  tile.Temperature = Utf8(Head(Chars(after), 12));
  tile.Night = text.find("night") != std::string::npos;
  return tile;
}

std::vector<std::string> SplitForecastList(std::string_view Text) { return base::Split(Text, ','); }

}  // namespace gadget
