// The scanning machinery of the effects engine: the pixel walk with its handler, pairs and range
// maps, masks, the geometry helpers and the walk over hidden bits.
#include <algorithm>
#include <cstring>
#include <utility>

#include "controls/effects/effects.h"
#include "controls/effects/scoped_swap.h"
#include "win/graphics/bitmap.h"

namespace {

// Bytes one pixel takes in a ScanLine row, at least 1. For example, 32-bit gives 4, 24-bit gives
// 3, and 1- or 4-bit formats give 1 rather than 0.
int BytesPerPixel(TBitmap* b) { return std::max(1, b->BitCount() / 8); }

// Copies a w x h block; 32-bit to 32-bit as memory (GDI may not keep the fourth byte).
void CopyBlock(TBitmap* src, int sx, int sy, TBitmap* dst, int dx, int dy, int w, int h) {
  // Does nothing for a non-positive size or for an empty bitmap on either side.
  if (w <= 0 || h <= 0 || src->Empty() || dst->Empty()) return;
  if (src->BitCount() == 32 && dst->BitCount() == 32) {
    base::PixelView s = src->View(), d = dst->View();
    for (int y = 0; y < h; ++y) {
      const int ys = sy + y, yd = dy + y;
      // Each row and column is checked against both bitmaps. A block that hangs off either one
      // copies only its overlap and never touches memory outside it.
      if (ys < 0 || ys >= s.height || yd < 0 || yd >= d.height) continue;
      for (int x = 0; x < w; ++x) {
        const int xs = sx + x, xd = dx + x;
        if (xs >= 0 && xs < s.width && xd >= 0 && xd < d.width) d.At(xd, yd) = s.At(xs, ys);
      }
    }
    return;
  }
  BitBlt(dst->Canvas()->Handle(), dx, dy, w, h, src->Canvas()->Handle(), sx, sy, SRCCOPY);
  // Flushes the GDI batch so the blit has reached the bitmap before its pixels are read directly.
  GdiFlush();
}

// Resizes src into the whole of dst without smoothing: nearest-neighbour for 32-bit pairs,
// COLORONCOLOR on the GDI path, with the previous mode put back afterwards.
void Stretch(TBitmap* src, TBitmap* dst) {
  if (src->Empty() || dst->Empty()) return;
  if (src->BitCount() == 32 && dst->BitCount() == 32) {
    base::fx::StretchNearest(src->View(), dst->View());
    return;
  }
  HDC d = dst->Canvas()->Handle();
  const int old = SetStretchBltMode(d, COLORONCOLOR);
  StretchBlt(d, 0, 0, dst->Width(), dst->Height(), src->Canvas()->Handle(), 0, 0, src->Width(), src->Height(), SRCCOPY);
  SetStretchBltMode(d, old);
  GdiFlush();
}

}  // namespace

TCustomEffects::TCustomEffects(base::TComponent* AOwner)
    : base::TComponent(AOwner),
      FMaskBitmap(std::make_unique<TBitmap>()),
      FShapePoints(std::make_unique<TShapePoints>()),
      FRangeBitmap(std::make_unique<TBitmap>()) {}

TCustomEffects::~TCustomEffects() = default;

// Divides the pixel data's byte count by 8. A 100 x 50 bitmap at 24 bits has 15000 bytes, giving
// 1875; a null bitmap gives 0.
int64_t TCustomEffects::GetBitmapCapacity(TBitmap* Bitmap) const {
  if (!Bitmap) return 0;
  return static_cast<int64_t>(Bitmap->Width()) * Bitmap->Height() * BytesPerPixel(Bitmap) / 8;
}

// Picks the mask a scan uses: none when Masked is off, else the caller's Mask, else the stored
// FMaskBitmap if it is not empty. A stored mask smaller than Bitmap turns masking off. A smaller
// caller's mask is rebuilt in place at Bitmap's size by stretching the stored mask into it.
TBitmap* TCustomEffects::ChooseMask(TBitmap* Bitmap, TBitmap* Mask) {
  if (!Masked) return nullptr;
  TBitmap* chosen = Mask ? Mask : (FMaskBitmap->Empty() ? nullptr : FMaskBitmap.get());
  if (!chosen) return nullptr;
  if (chosen->Width() < Bitmap->Width() || chosen->Height() < Bitmap->Height()) {
    if (chosen == FMaskBitmap.get()) return nullptr;
    ComputeMask(chosen, {Bitmap->Width(), Bitmap->Height()}, true);
  }
  // Made 32-bit so each mask pixel is the four bytes that ScanBitmap compares against
  // PositivePixel.
  chosen->SetPixelFormat(TPixelFormat::pf32bit);
  return chosen;
}

base::fx::Mask TCustomEffects::CoreMask(TBitmap* Bitmap, TBitmap* Mask) {
  base::fx::Mask m;
  m.positive = PositivePixel;
  if (TBitmap* chosen = ChooseMask(Bitmap, Mask)) m.view = chosen->View();
  return m;
}

void TCustomEffects::FillUnmasked(TBitmap* Bitmap, TPixel Pixel) {
  // Masked is off only for this Fill, so every pixel gets Pixel; ScopedSwap restores it even if
  // Fill throws.
  ScopedSwap<bool> unmasked(Masked, false);
  Fill(Bitmap, TSelection{true, true, true, true}, Pixel);
}

// Walks the 32-bit pixels row by row and hands each unmasked one to OnScan, with its byte offset x
// and row y passed by reference. Returns false only for a missing or empty bitmap; a handler that
// stops the walk early still yields true.
bool TCustomEffects::ScanBitmap(TBitmap* Bitmap, void* Data, TBitmap* Mask) {
  if (!Bitmap || Bitmap->Empty()) return false;
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TBitmap* mask = ChooseMask(Bitmap, Mask);
  // rowLength counts bytes, so x steps by 4: a 3-pixel row has rowLength 12 and visits x = 0, 4
  // and 8.
  const int rowLength = Bitmap->Width() * 4, height = Bitmap->Height();
  // Rows past the mask's height give null, and while a mask is in use those rows are skipped
  // entirely.
  auto maskRow = [&](int y) -> const uint8_t* {
    return mask && y < mask->Height() ? static_cast<const uint8_t*>(mask->ScanLine(y)) : nullptr;
  };
  int y = 0;
  while (y < height) {
    uint8_t* row = static_cast<uint8_t*>(Bitmap->ScanLine(y));
    const uint8_t* mrow = maskRow(y);
    int x = 0;
    bool changed = false;
    while (x <= rowLength - 4) {
      changed = false;
      // A pixel is visited only when all four bytes of the mask pixel at the same byte offset
      // equal PositivePixel.
      if (mask && (!mrow || std::memcmp(mrow + x, &PositivePixel, 4) != 0)) {
        x += 4;
        continue;
      }
      TPixelRef ref{row + x, row + x + 1, row + x + 2, row + x + 3};
      bool cont = true;
      const int ox = x, oy = y;
      if (OnScan)
        OnScan(ref, x, y, Data, cont);
      else
        cont = false;  // no handler: the scan ends after the first pixel
      if (!cont) return true;
      // When the handler changes x or y, the walk resumes at the new place without advancing, so
      // the pixel there is offered next even if it was visited before.
      if (x != ox || y != oy) {
        changed = true;
        // A handler may move anywhere; positions outside the bitmap end the walk.
        if (y < 0 || y >= height || x < 0 || x > rowLength - 4) return true;
        row = static_cast<uint8_t*>(Bitmap->ScanLine(y));
        mrow = maskRow(y);
        continue;
      }
      x += 4;
    }
    if (!changed) ++y;
  }
  return true;
}

// Runs ScanBitmap over SourceBitmap with OnScan replaced by an adapter that calls OnScanPair with
// the target's row pointers. OnScan is put back when this returns or throws.
bool TCustomEffects::ScanPair(TBitmap* SourceBitmap, TBitmap* TargetBitmap, void* Data, TBitmap* Mask) {
  if (!SourceBitmap || !TargetBitmap || SourceBitmap->Empty() || TargetBitmap->Empty()) return false;
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TPairData pair;
  // Rows are fetched after the 32-bit conversion, so lines[y] + x addresses the target pixel at
  // the source's own x and y.
  for (int y = 0; y < TargetBitmap->Height(); ++y)
    pair.Lines.push_back(static_cast<uint8_t*>(TargetBitmap->ScanLine(y)));
  pair.Data = Data;
  ScopedSwap<TScanEvent> swap(OnScan, [this](TPixelRef& ref, int& x, int& y, void* d, bool& cont) {
    auto* p = static_cast<TPairData*>(d);
    if (OnScanPair) OnScanPair(ref, x, y, p->Lines, p->Data, cont);
  });
  return ScanBitmap(SourceBitmap, &pair, Mask);
}

// Returns the caller's Range when it already matches Bitmap's size. Otherwise it draws a cell map
// into FRangeBitmap: one shape per ASize cell, filled with the cell's number as a colour. Returns
// null for a size below 1 or for too many cells.
TBitmap* TCustomEffects::PrepareRange(TBitmap* Bitmap, TSize ASize, TBitmap* Range) {
  if (Range && Range->Width() == Bitmap->Width() && Range->Height() == Bitmap->Height()) return Range;
  if (ASize.cx < 1 || ASize.cy < 1) return nullptr;
  // Rounded up so partial edge cells count: 100 x 50 with 30 x 20 cells gives 4 across, 3 down, 12
  // cells.
  const int64_t across = (Bitmap->Width() + ASize.cx - 1) / ASize.cx,
                down = (Bitmap->Height() + ASize.cy - 1) / ASize.cy;
  if (across * down + 1 >= 0xFFFFFF) return nullptr;  // cell numbers must stay plain colours
  TBitmap* r = FRangeBitmap.get();
  r->SetPixelFormat(TPixelFormat::pf24bit);
  r->SetSize(Bitmap->Width(), Bitmap->Height());
  TCanvas* c = r->Canvas();
  // With TransparentRange the background is white, which reads as no cell, and numbering starts at
  // 0. Otherwise the background is black, which reads as 0, so cells start at 1 and uncovered
  // pixels report cell 0.
  c->Brush()->SetColor(TransparentRange ? clWhite : clBlack);
  c->FillRect({0, 0, r->Width(), r->Height()});
  int k = TransparentRange ? 0 : 1;
  for (int Y = 0; Y < r->Height(); Y += ASize.cy) {
    for (int X = 0; X < r->Width(); X += ASize.cx, ++k) {
      const int W = ASize.cx, H = ASize.cy;
      // Pen and brush both take k, so a shape's outline and its fill carry the same number.
      c->Pen()->SetColor(k);
      c->Brush()->SetColor(k);
      switch (RangeType) {
        case rtRect: c->Rectangle(X, Y, X + W, Y + H); break;
        case rtEllipse: c->Ellipse(X, Y, X + W, Y + H); break;
        case rtFrame: c->FrameRect({X, Y, X + W, Y + H}); break;
        case rtStar5: {
          const TPoint body[] = {
              {X + W / 2, Y}, {X + W - W / 8, Y + H}, {X + W / 2, Y + H - H / 4}, {X + W / 8, Y + H}};
          const TPoint arms[] = {{X, Y + H / 3}, {X + W, Y + H / 3}, {X + W / 2, Y + H - H / 4}};
          c->Polygon(body);
          c->Polygon(arms);
          break;
        }
        case rtStar6: {
          const TPoint up[] = {{X + W / 2, Y}, {X + W, Y + H - H / 4}, {X, Y + H - H / 4}};
          const TPoint down[] = {{X, Y + H / 4}, {X + W, Y + H / 4}, {X + W / 2, Y + H}};
          c->Polygon(up);
          c->Polygon(down);
          break;
        }
        default:
          FShapePoints->Range = {X, Y, W, H};
          // Every other range type is a shape type counted from rtTriangle0, whose points
          // FShapePoints computes for this cell.
          FShapePoints->SetShapeType(static_cast<TShapeType>(RangeType - rtTriangle0));
          c->Polygon(FShapePoints->Points);
      }
    }
  }
  GdiFlush();
  return r;
}

// One entry per pixel in row-major order, holding the cell number PrepareRange drew, or -1 where
// the pixel is white.
std::vector<int32_t> TCustomEffects::CellIndices(TBitmap* Range) {
  std::vector<int32_t> cells(static_cast<size_t>(Range->Width()) * Range->Height(), -1);
  const int bpp = BytesPerPixel(Range);
  for (int y = 0; y < Range->Height(); ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(Range->ScanLine(y));
    for (int x = 0; x < Range->Width(); ++x) {
      const uint8_t* p = row + x * bpp;
      const int32_t v = p[2] | (p[1] << 8) | (p[0] << 16);  // red, green, blue: the low bytes of k
      if (v != 0xFFFFFF) cells[static_cast<size_t>(y) * Range->Width() + x] = v;
    }
  }
  return cells;
}

// Chains three workers, each restored on return. This method swaps OnScanPair for a reader of the
// range map, ScanPair swaps OnScan, and ScanBitmap walks Bitmap. OnScanRange then sees each
// unmasked pixel with its cell number and cell rectangle.
bool TCustomEffects::ScanRange(TBitmap* Bitmap, TSize ASize, void* AData, TBitmap* Range, TBitmap* Mask) {
  if (!Bitmap || Bitmap->Empty()) return false;
  TBitmap* range = PrepareRange(Bitmap, ASize, Range);
  if (!range) return false;
  // Clamped because a matching caller's Range is accepted whatever ASize is, and the cell
  // arithmetic divides by these.
  const int cw = std::max(ASize.cx, 1), ch = std::max(ASize.cy, 1);
  ScopedSwap<TScanPairEvent> swap(
      OnScanPair, [this, cw, ch, AData](TPixelRef& ref, int& x, int& y, const TLines& lines, void*, bool& cont) {
        // ScanPair has made the range map 32-bit, so it shares x's byte offsets; bytes 0 to 2 are
        // read back as blue, green and red.
        const uint8_t* p = lines[y] + x;
        const int index = p[2] | (p[1] << 8) | (p[0] << 16);
        if (index == 0xFFFFFF) return;
        const int px = x / 4;
        // With cw 30 and x = 148, px is 37, giving Left 30 and Right 60. With ch 20 and y = 45,
        // Top is 40 and Bottom is 60.
        TRect cell{px - px % cw, y - y % ch, 0, 0};
        cell.Right = cell.Left + cw;
        cell.Bottom = cell.Top + ch;
        if (OnScanRange) OnScanRange(ref, x, y, index, cell, AData, cont);
      });
  return ScanPair(Bitmap, range, AData, Mask);
}

// Hands every byte WalkHiddenBits selects to OnImport or OnExport, with the stream byte j / 8 and
// bit j % 8; j = 19 gives byte 2, bit 3.
bool TCustomEffects::ScanBitmap(std::string& Stream, TBitmap* Bitmap, TScanType ScanType,
                                TDistributionType DistributionType, TFactor Factor, int64_t Start) {
  if (Stream.empty()) throw EStreamError("No data");
  if (!Bitmap) return false;
  // Formats below 8 bits become 8-bit so every pixel owns at least one whole byte.
  if (Bitmap->BitCount() < 8) Bitmap->SetPixelFormat(TPixelFormat::pf8bit);
  if (Bitmap->Empty()) throw EBitmapError("Out of bitmap space");
  // Counts only a row's pixel bytes, not any padding past them.
  const int64_t rowBytes = static_cast<int64_t>(Bitmap->Width()) * BytesPerPixel(Bitmap);
  try {
    base::fx::WalkHiddenBits([Bitmap](int y) { return static_cast<uint8_t*>(Bitmap->ScanLine(y)); }, rowBytes,
                             Bitmap->Height(), static_cast<int64_t>(Stream.size()),
                             DistributionType == dtEven ? base::fx::Distribution::Even : base::fx::Distribution::Custom,
                             Factor, Start,
                             [&](uint8_t& b, int64_t j) {
                               const int index = static_cast<int>(j / 8), bit = static_cast<int>(j % 8);
                               if (ScanType == stImport) {
                                 if (OnImport) OnImport(b, Stream.data(), index, bit);
                               } else if (OnExport) {
                                 OnExport(b, Stream.data(), index, bit);
                               }
                             });
  } catch (const base::fx::HideError& e) {
    if (e.kind == base::fx::HideError::NoData) throw EStreamError(e.what());
    throw EBitmapError(e.what());
  }
  Bitmap->SetModified(true);
  return true;
}

// Shrinks one side of TargetSize so it keeps SourceSize's aspect. A 400 x 200 source in 100 x 100
// gives 100 x 50. Returns false when a size is below 1 or a side rounds to 0, as 1000 x 1 into 10
// x 10 does.
bool TCustomEffects::AdjustSize(TSize SourceSize, TSize& TargetSize) {
  if (TargetSize.cx < 1 || TargetSize.cy < 1) return false;
  if (SourceSize.cx < 1 || SourceSize.cy < 1) return false;  // no aspect to fit
  if (static_cast<double>(SourceSize.cy) / TargetSize.cy > static_cast<double>(SourceSize.cx) / TargetSize.cx)
    TargetSize.cx = static_cast<int>(static_cast<int64_t>(SourceSize.cx) * TargetSize.cy / SourceSize.cy);
  else
    TargetSize.cy = static_cast<int>(static_cast<int64_t>(SourceSize.cy) * TargetSize.cx / SourceSize.cx);
  return TargetSize.cx >= 1 && TargetSize.cy >= 1;
}

// Clips a TargetSize rectangle placed at X, Y to the area 0,0 to SourceSize. SourceSize 100 x 80,
// TargetSize 50 x 50, X = -10 and Y = 60 give 40 x 20 at 0, 60. Negative offsets are folded in
// even before the false return.
bool TCustomEffects::ComputeSize(TSize SourceSize, TSize& TargetSize, int& X, int& Y) {
  if (X < 0) {
    TargetSize.cx = std::max(TargetSize.cx + X, 0);
    X = 0;
  }
  if (Y < 0) {
    TargetSize.cy = std::max(TargetSize.cy + Y, 0);
    Y = 0;
  }
  if (SourceSize.cx < 1 || SourceSize.cy < 1) return false;
  if (static_cast<int64_t>(X) + TargetSize.cx > SourceSize.cx) TargetSize.cx = std::max(SourceSize.cx - X, 0);
  if (static_cast<int64_t>(Y) + TargetSize.cy > SourceSize.cy) TargetSize.cy = std::max(SourceSize.cy - Y, 0);
  return true;
}

// Copies the part of SourceBitmap that lies inside a TargetSize area when placed at X, Y, and
// returns X and Y clamped to 0 or more. With X = -10, copying starts at source column 10.
bool TCustomEffects::ComputeBitmap(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TSize TargetSize, int& X, int& Y) {
  if (!SourceBitmap || !TargetBitmap) return false;
  const int ox = X, oy = Y;
  TSize size{SourceBitmap->Width(), SourceBitmap->Height()};
  if (!ComputeSize(TargetSize, size, X, Y)) return false;
  TargetBitmap->SetPixelFormat(SourceBitmap->PixelFormat());
  TargetBitmap->SetSize(size.cx, size.cy);
  CopyBlock(SourceBitmap, ox < 0 ? -ox : 0, oy < 0 ? -oy : 0, TargetBitmap, 0, 0, size.cx, size.cy);
  return size.cx > 0 && size.cy > 0;
}

// TargetSize acts as a bounding box and comes back as the fitted size actually used.
bool TCustomEffects::CopyBitmap(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TSize& TargetSize) {
  if (!SourceBitmap || !TargetBitmap || SourceBitmap->Empty()) return false;
  if (!AdjustSize({SourceBitmap->Width(), SourceBitmap->Height()}, TargetSize)) return false;
  TargetBitmap->SetPixelFormat(SourceBitmap->PixelFormat());
  TargetBitmap->SetSize(TargetSize.cx, TargetSize.cy);
  Stretch(SourceBitmap, TargetBitmap);
  return true;
}

// Keeps Bitmap's aspect, so one side may end up smaller than Size; an exact size match returns at
// once.
bool TCustomEffects::ScaleBitmap(TBitmap* Bitmap, TSize Size) {
  if (!Bitmap || Bitmap->Empty() || Size.cx < 1 || Size.cy < 1) return false;
  if (Bitmap->Width() == Size.cx && Bitmap->Height() == Size.cy) return true;
  TBitmap copy;
  if (!CopyBitmap(Bitmap, &copy, Size)) return false;
  Bitmap->Assign(&copy);
  return true;
}

// Sizes Mask to the clipped area and fills it with NegativePixel, then copies the stored mask's
// block from X, Y. Parts the stored mask does not cover stay negative.
bool TCustomEffects::ComputeMask(TBitmap* Mask, TSize SourceSize, TSize TargetSize, int X, int Y) {
  if (!Mask) return false;
  TSize size = SourceSize;
  if (!ComputeSize(TargetSize, size, X, Y)) return false;
  Mask->SetPixelFormat(TPixelFormat::pf32bit);
  Mask->SetSize(size.cx, size.cy);
  if (Mask->Empty()) return false;
  FillUnmasked(Mask, NegativePixel);
  FMaskBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  CopyBlock(FMaskBitmap.get(), X, Y, Mask, 0, 0, size.cx, size.cy);
  return true;
}

// Fits the stored mask to TargetSize, stretched when Scale is set, else centred at its own size.
// The NegativePixel fill happens only when the stored mask is smaller in some side; an empty
// stored mask leaves just that fill.
bool TCustomEffects::ComputeMask(TBitmap* TargetBitmap, TSize TargetSize, bool Scale) {
  if (!TargetBitmap || TargetSize.cx < 1 || TargetSize.cy < 1) return false;
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TargetBitmap->SetSize(TargetSize.cx, TargetSize.cy);
  TBitmap* mask = FMaskBitmap.get();
  if (mask->Width() < TargetSize.cx || mask->Height() < TargetSize.cy) FillUnmasked(TargetBitmap, NegativePixel);
  if (mask->Empty()) return true;
  mask->SetPixelFormat(TPixelFormat::pf32bit);
  if (Scale) {
    Stretch(mask, TargetBitmap);
  } else {
    // Target 100 x 80 and mask 60 x 100 give dx 20 and dy -10. That copies 60 x 80 pixels from
    // mask row 10 to target column 20.
    const int dx = (TargetSize.cx - mask->Width()) / 2, dy = (TargetSize.cy - mask->Height()) / 2;
    CopyBlock(mask, std::max(-dx, 0), std::max(-dy, 0), TargetBitmap, std::max(dx, 0), std::max(dy, 0),
              std::min(mask->Width(), TargetSize.cx), std::min(mask->Height(), TargetSize.cy));
  }
  return true;
}

bool TCustomEffects::CorrectMask(TSize Size, bool Scale) {
  TBitmap fitted;
  if (!ComputeMask(&fitted, Size, Scale)) return false;
  FMaskBitmap->Assign(&fitted);
  return true;
}
