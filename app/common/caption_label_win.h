#pragma once
// A caption of the main window's pages: a transparent Tahoma label with a fixed size.
#include <string>

#include "app/common/place_control.h"
#include "controls/g_label.h"
#include "win/graphics/font.h"

inline TgLabel* NewCaption(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                           const std::string& Text, int FontHeight, TColor FontColor, bool Bold = false) {
  auto* l = Place<TgLabel>(Owner, Parent, Name, X, Y, W, H);
  l->SetAutoSize(false);
  l->SetGradient(false);
  l->SetTransparent(true);
  l->SetCaption(Text);
  l->Font()->SetName("Tahoma");
  l->Font()->SetHeight(-FontHeight);
  l->Font()->SetColor(FontColor);
  if (Bold) l->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  return l;
}
