/*
 * Builds the 256-grey palette for an 8-bit bitmap.
 */
#include "win/graphics/gray_bitmap.h"

#include <vector>

TGrayBitmap::TGrayBitmap() { UpdatePalette(); }

void TGrayBitmap::UpdatePalette() {
  SetPixelFormat(TPixelFormat::pf8bit);
  // The old palette is dropped before the new one is made.
  DeletePalette();
  // LOGPALETTE already holds one PALETTEENTRY, so 255 more make room for 256.
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    const BYTE v = static_cast<BYTE>(i);
    lp->palPalEntry[i] = {v, v, v, 0};
  }
  SetPalette(CreatePalette(lp));
}

void TGrayBitmap::DeletePalette() { SetPalette(nullptr); }
