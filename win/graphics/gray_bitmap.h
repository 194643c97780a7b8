#pragma once
// An 8-bit bitmap whose palette is the 256 greys, one channel of a picture per bitmap.
#include "win/graphics/bitmap.h"

class TGrayBitmap : public TBitmap {
public:
  TGrayBitmap();
  // 8 bits per pixel and a fresh palette where entry i is red = green = blue = i.
  virtual void UpdatePalette();
  virtual void DeletePalette();

protected:
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TGrayBitmap>(); }
};
