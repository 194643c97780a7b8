/*
 * Adapts framework bitmaps to the base pixel-view routines. Each bitmap is forced to 24 bits per
 * pixel, wrapped as a view over its rows, and handed to block reduction or bilinear scaling.
 */
#include "controls/resample.h"

#include "base/graphics/resample.h"
#include "win/graphics/bitmap.h"

namespace {
base::PixelView View24(TBitmap& b) {
  base::PixelView v;
  // An empty bitmap gives a default view with no pixels.
  if (b.Empty()) return v;
  v.bits = static_cast<uint8_t*>(b.ScanLine(0));
  v.width = b.Width();
  v.height = b.Height();
  v.stride = static_cast<std::ptrdiff_t>(b.RowBytes());
  v.bytesPerPixel = 3;
  return v;
}
}  // namespace

void ResizeBitmap(TBitmap* Source, TBitmap* Target) {
  if (!Source || !Target) return;
  // The pixel format is set before the empty check, so both bitmaps end at 24 bits even when
  // nothing is copied.
  Source->SetPixelFormat(TPixelFormat::pf24bit);
  Target->SetPixelFormat(TPixelFormat::pf24bit);
  if (Source->Empty() || Target->Empty()) return;
  base::ReduceBlocks(View24(*Source), View24(*Target));
  Target->SetModified(true);
}

void ResizeBilinear(TBitmap* Bitmap, int NewWidth, int NewHeight) {
  if (!Bitmap) return;
  Bitmap->SetPixelFormat(TPixelFormat::pf24bit);
  if (Bitmap->Empty() || NewWidth < 1 || NewHeight < 1) return;
  // The scaled pixels go into a separate bitmap, because the source is still being read during
  // scaling.
  TBitmap work;
  work.SetPixelFormat(TPixelFormat::pf24bit);
  work.SetSize(NewWidth, NewHeight);
  base::ScaleBilinear(View24(*Bitmap), View24(work));
  Bitmap->Assign(&work);
}
