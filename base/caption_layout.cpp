#include "base/caption_layout.h"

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
  std::string text(Text);
  std::string shown = text;
  while (true) {
    int h = MeasureHeight(shown);
    if (h <= ClientHeight || h <= FontHeight) break;
    size_t cut = text.find_last_of(" \t");
    if (cut == std::string::npos) {
      // No word left to drop: lose the last character, never half of one.
      cut = text.size();
      if (cut > 0) --cut;
      while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
    }
    text.resize(cut);
    if (text.empty()) return {};
    shown = text + "...";
  }
  return shown;
}

}  // namespace base
