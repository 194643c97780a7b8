#include "base/caption_layout.h"

#include <vector>

#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "base/strings.h"

namespace base {

TCaptionBox RotatedCaptionBox(int Angle, int TextWidth, int TextHeight) {
  int angle = ((Angle % 360) + 360) % 360;
  int beta = angle < 90 ? 90 - angle : angle < 180 ? angle - 90 : angle < 270 ? 270 - angle : angle - 270;
  double rad = beta * std::numbers::pi / 180.0;
  double s = std::sin(rad), c = std::cos(rad);
  TCaptionBox box;
  box.A = static_cast<int>(DelphiRound(s * TextWidth));
  box.B = static_cast<int>(DelphiRound(c * TextHeight));
  box.C = static_cast<int>(DelphiRound(TextWidth * c));
  box.D = static_cast<int>(DelphiRound(TextHeight * s));
  if (angle < 90) {
    box.OriginX = 0, box.OriginY = box.C;
  } else if (angle < 180) {
    box.OriginX = box.A, box.OriginY = box.C + box.D;
  } else if (angle < 270) {
    box.OriginX = box.A + box.B, box.OriginY = box.D;
  } else {
    box.OriginX = box.B, box.OriginY = 0;
  }
  return box;
}

std::string ShortenWordsToFit(std::string_view Text, const std::function<int(const std::string&)>& MeasureHeight,
                              int ClientHeight, int FontHeight) {
  const auto fits = [&](const std::string& s) {
    const int h = MeasureHeight(s);
    return h <= ClientHeight || h <= FontHeight;
  };
  const std::string text(Text);
  if (fits(text)) return text;
  // The cuts a walk word by word would try, longest first: before each blank or tab from the last
  // (a blank that starts the text leaves nothing), then inside the first word before each of its
  // characters from the last. A shorter text is never higher, so the longest cut that fits is
  // found by halving: a few measures of the text instead of one per word or character (a caption
  // of a megabyte was measured whole a hundred thousand times).
  std::vector<size_t> cuts;
  size_t firstWord = text.size();
  bool nothingLeft = false;
  for (size_t p = text.find_last_of(" \t"); p != std::string::npos;
       p = p > 0 ? text.find_last_of(" \t", p - 1) : std::string::npos) {
    if (p == 0) {
      nothingLeft = true;
      break;
    }
    cuts.push_back(p);
    firstWord = p;
  }
  for (size_t q = firstWord; !nothingLeft && q > 0;) {
    --q;
    while (q > 0 && IsUtf8Continuation(text[q])) --q;
    if (q == 0) break;
    cuts.push_back(q);
  }
  size_t lo = 0, hi = cuts.size();  // the first cut that fits lies in [lo, hi]; hi: none does
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (fits(text.substr(0, cuts[mid]) + "..."))
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo == cuts.size()) return {};
  return text.substr(0, cuts[lo]) + "...";
}

std::string ShortenToWidth(std::string_view Text, const std::function<int(const std::string&)>& MeasureWidth,
                           int Room) {
  const std::string text(Text);
  if (MeasureWidth(text) <= Room) return text;
  // Every character start is a cut, shortest first; the longest that fits is found by halving.
  std::vector<size_t> cuts{0};
  for (size_t p = 1; p < text.size(); ++p)
    if (!IsUtf8Continuation(text[p])) cuts.push_back(p);
  const auto candidate = [&](size_t cut) {
    size_t end = cut;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(0, end) + "...";
  };
  if (MeasureWidth(candidate(0)) > Room) return {};
  size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits; the longest that fits lies in [lo, hi]
  while (lo < hi) {
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (MeasureWidth(candidate(cuts[mid])) <= Room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return candidate(cuts[lo]);
}

}  // namespace base
