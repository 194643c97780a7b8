// The operations of the effects engine: each prepares its bitmaps and mask, then runs the pixel
// core on them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "controls/effects/effects.h"
#include "controls/effects/scoped_swap.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/gray_bitmap.h"

namespace fx = base::fx;

namespace {

// A selection with only the given channel set, which the single-channel overloads use to forward
// to their selection forms.
TSelection Only(TChannel c) {
  TSelection s{false, false, false, false};
  s[c] = true;
  return s;
}

bool Usable(TBitmap* b) { return b && !b->Empty(); }

// Random(n) of the suite: 0..n-1 from one generator seeded once at start-up.
int Random(int n) {
  // A function-local static, so it is seeded from random_device on the first call and then shared
  // by every later call.
  static std::mt19937 engine{std::random_device{}()};
  // A non-positive bound yields 0 instead of building an invalid distribution range.
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

// Relative tolerance with a floor of 1: comparing with pi allows about 3.1e-12, comparing with 0
// allows 1e-12.
bool SameAngle(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); }

}  // namespace

// ---- hidden data ----------------------------------------------------------------------------

bool TEffects::Import(std::string& Stream, TBitmap* Bitmap, TDistributionType DistributionType, TFactor Factor,
                      int64_t Start) {
  // For this scan the import handler, installed through ScopedSwap, copies bit BitIndex of byte
  // Index of P into the lowest bit of the bitmap byte Data, keeping Data's upper seven bits.
  ScopedSwap<TImportEvent> swap(OnImport, [](uint8_t& Data, void* P, int Index, int BitIndex) {
    const uint8_t bit = (static_cast<const uint8_t*>(P)[Index] >> BitIndex) & 1;
    Data = static_cast<uint8_t>((Data & 0xFE) | bit);
  });
  return ScanBitmap(Stream, Bitmap, stImport, DistributionType, Factor, Start);
}

bool TEffects::Export(std::string& Stream, TBitmap* Bitmap, TDistributionType DistributionType, int64_t Size,
                      TFactor Factor, int64_t Start) {
  if (!Bitmap) return false;
  const int64_t size = Size < 0 ? GetBitmapCapacity(Bitmap) : Size;
  // A size the bitmap cannot hold fails before the stream grows to it: a huge size would only
  // allocate memory (or fail to) and lose the caller's stream.
  if (size > 0) {
    // Formats below 8 bits are raised to 8 so each pixel has at least one whole byte to carry a
    // bit.
    if (Bitmap->BitCount() < 8) Bitmap->SetPixelFormat(TPixelFormat::pf8bit);
    // Example: a 10 x 10 bitmap at 32 bits holds 10 * 4 * 10 = 400 bytes; spread evenly at 8
    // bitmap bytes per stream byte from Start 0 it fits 50 bytes, so a Size of 51 throws.
    const int64_t capacity =
        static_cast<int64_t>(Bitmap->Width()) * std::max(1, Bitmap->BitCount() / 8) * Bitmap->Height();
    // Each byte of the stream takes 8 bitmap bytes, times the factor when it is custom.
    const int64_t bitmapBytesPerByte = 8 * (DistributionType == dtCustom ? std::max<int64_t>(Factor, 1) : 1);
    // Dividing the room left after Start, rather than multiplying size by the bytes per byte,
    // keeps a huge size from overflowing the product.
    if (Start < 0 || Start > capacity || (capacity - Start) / bitmapBytesPerByte < size)
      throw EBitmapError("Out of bitmap space");
  }
  Stream.resize(static_cast<size_t>(size));
  // The export handler takes the lowest bit of bitmap byte Data and stores it as bit BitIndex of
  // byte Index of P, leaving the other bits; Data 0x03 with BitIndex 2 sets bit 2.
  ScopedSwap<TExportEvent> swap(OnExport, [](uint8_t Data, void* P, int Index, int BitIndex) {
    uint8_t& d = static_cast<uint8_t*>(P)[Index];
    d = static_cast<uint8_t>((d & ~(1 << BitIndex)) | ((Data & 1) << BitIndex));
  });
  return ScanBitmap(Stream, Bitmap, stExport, DistributionType, Factor, Start);
}

// ---- geometry -------------------------------------------------------------------------------

bool TEffects::Turn(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background, fx::Turn Kind) {
  if (!Usable(SourceBitmap) || !TargetBitmap) return false;
  // The source is converted to 32 bits in place, so the caller's source bitmap changes format.
  SourceBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TBitmap copy;
  TBitmap* src = SourceBitmap;
  if (SourceBitmap == TargetBitmap) {  // turning a bitmap onto itself reads a copy
    copy.Assign(SourceBitmap);
    src = &copy;
  }
  // Quarter turns swap the sides: a 30 x 20 source gives a 20 x 30 target; flips, mirrors and half
  // turns keep the size.
  const bool quarter = Kind == fx::Turn::Left || Kind == fx::Turn::Right;
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TargetBitmap->SetSize(quarter ? src->Height() : src->Width(), quarter ? src->Width() : src->Height());
  fx::Mask mask = CoreMask(src, nullptr);
  // The whole target gets the background only when a mask is in effect and a background was given,
  // so pixels the masked turn does not copy show the background.
  if (!mask.view.Empty() && Background) FillUnmasked(TargetBitmap, *Background);
  fx::TurnInto(src->View(), TargetBitmap->View(), mask, Kind);
  TargetBitmap->SetModified(true);
  return true;
}

bool TEffects::RotateLeft(TBitmap* S, TBitmap* T, PPixel B) { return Turn(S, T, B, fx::Turn::Left); }
bool TEffects::Rotate(TBitmap* S, TBitmap* T, PPixel B) { return Turn(S, T, B, fx::Turn::Flip); }
bool TEffects::RotateRight(TBitmap* S, TBitmap* T, PPixel B) { return Turn(S, T, B, fx::Turn::Right); }
bool TEffects::Mirror(TBitmap* S, TBitmap* T, PPixel B) { return Turn(S, T, B, fx::Turn::Mirror); }
bool TEffects::RotateAndMirror(TBitmap* S, TBitmap* T, PPixel B) { return Turn(S, T, B, fx::Turn::HalfTurn); }

bool TEffects::RotateCustom(TBitmap* SourceBitmap, TBitmap* TargetBitmap, long double ARadians, PPixel Background) {
  double a = static_cast<double>(ARadians);
  if (!fx::NormalizeAngle(a)) return false;  // a non-finite angle has no rotation
  if (!Usable(SourceBitmap) || !TargetBitmap) return false;
  constexpr double pi = std::numbers::pi;
  // Angles within SameAngle tolerance of pi/2, pi and 3 pi/2 go to the fixed turns: left, half
  // turn and right.
  if (SameAngle(a, pi / 2)) return RotateLeft(SourceBitmap, TargetBitmap, Background);
  if (SameAngle(a, pi)) return RotateAndMirror(SourceBitmap, TargetBitmap, Background);
  if (SameAngle(a, 3 * pi / 2)) return RotateRight(SourceBitmap, TargetBitmap, Background);
  SourceBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TBitmap copy;
  TBitmap* src = SourceBitmap;
  // As in Turn, rotating a bitmap onto itself reads from a copy taken before the target is
  // resized.
  if (SourceBitmap == TargetBitmap) {
    copy.Assign(SourceBitmap);
    src = &copy;
  }
  // A zero angle copies the picture unchanged into a target of the same size, through Insert so
  // Masked and the mask bitmap still apply.
  if (SameAngle(a, 0) || a == 0) {
    TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
    TargetBitmap->SetSize(src->Width(), src->Height());
    if (Background) FillUnmasked(TargetBitmap, *Background);
    return Insert(src, TargetBitmap, 0, 0, false);
  }
  int w = 0, h = 0;
  // RotatedSize gives the size of the turned picture; it is kept at least 1 x 1 so the target
  // never ends up empty.
  fx::RotatedSize(src->Width(), src->Height(), a, w, h);
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TargetBitmap->SetSize(std::max(w, 1), std::max(h, 1));
  if (Background) FillUnmasked(TargetBitmap, *Background);
  fx::Mask mask;
  mask.positive = PositivePixel;
  TBitmap rotatedMask;
  if (TBitmap* m = ChooseMask(src, nullptr)) {
    // The mask turns with the picture, with the negative pixel where it had nothing.
    TPixel negative = NegativePixel;
    // Masked is cleared for the nested call so the mask is rotated as a plain picture, not through
    // itself; the swap lasts only for this block.
    ScopedSwap<bool> unmasked(Masked, false);
    RotateCustom(m, &rotatedMask, a, &negative);
    mask.view = rotatedMask.View();
  }
  fx::RotateInto(src->View(), TargetBitmap->View(), mask, a);
  TargetBitmap->SetModified(true);
  return true;
}

bool TEffects::Insert(TBitmap* SourceBitmap, TBitmap* TargetBitmap, int AX, int AY, bool ATransparent) {
  if (!Usable(SourceBitmap) || !Usable(TargetBitmap)) return false;
  SourceBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TBitmap part;
  int x = AX, y = AY;
  const TSize bounds{TargetBitmap->Width(), TargetBitmap->Height()};
  // ComputeBitmap clips the source to the target's bounds into part and may update x and y; if it
  // fails, nothing is inserted and False is returned.
  if (!ComputeBitmap(SourceBitmap, &part, bounds, x, y)) return false;
  fx::Mask mask;
  mask.positive = PositivePixel;
  TBitmap maskPart;
  if (Masked && !MaskBitmap()->Empty()) {
    // The mask part gets the caller's AX and AY and the source's full size, not the x and y that
    // ComputeBitmap wrote back.
    ComputeMask(&maskPart, {SourceBitmap->Width(), SourceBitmap->Height()}, bounds, AX, AY);
    mask.view = maskPart.View();
  }
  fx::Insert(part.View(), TargetBitmap->View(), x, y, mask, ATransparent);
  TargetBitmap->SetModified(true);
  return true;
}

// ---- channels -------------------------------------------------------------------------------

bool TEffects::Fill(TBitmap* Bitmap, TChannel Channel, uint8_t Value) {
  // A pixel with only the chosen channel set to Value; the other bytes stay 0 but are not
  // selected.
  TPixel p{};
  fx::ByteOf(p, Channel) = Value;
  return Fill(Bitmap, Only(Channel), p);
}

bool TEffects::Fill(TBitmap* Bitmap, const TSelection& ASelection, TPixel APixel) {
  if (!fx::AnySelected(ASelection) || !Usable(Bitmap)) return false;
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  fx::Fill(Bitmap->View(), CoreMask(Bitmap, nullptr), ASelection, APixel);
  Bitmap->SetModified(true);
  return true;
}

// Shared body of the selection-based channel operations: refuse an empty selection or an unusable
// bitmap, convert to 32 bits, build the core mask once as mask, run the call and mark the bitmap
// modified; True follows whatever the call does.
#define BRISA_CHANNEL_OP(call)                                       \
  if (!fx::AnySelected(ASelection) || !Usable(Bitmap)) return false; \
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);                     \
  const fx::Mask mask = CoreMask(Bitmap, nullptr);                   \
  call;                                                              \
  Bitmap->SetModified(true);                                         \
  return true

bool TEffects::Invert(TBitmap* Bitmap, TChannel Channel) { return Invert(Bitmap, Only(Channel)); }
bool TEffects::Invert(TBitmap* Bitmap, const TSelection& ASelection) {
  BRISA_CHANNEL_OP(fx::Invert(Bitmap->View(), mask, ASelection));
}

bool TEffects::Increase(TBitmap* Bitmap, TChannel Channel, TIncrement Increment, bool IgnoreBorder) {
  // Only the chosen channel gets the border flag and the increment; the zeros elsewhere sit in
  // unselected channels.
  TSelection ignore{false, false, false, false};
  ignore[Channel] = IgnoreBorder;
  TIncrements inc{0, 0, 0, 0};
  inc[Channel] = Increment;
  return Increase(Bitmap, Only(Channel), ignore, inc);
}
bool TEffects::Increase(TBitmap* Bitmap, const TSelection& ASelection, const TSelection& AIgnoreBorders,
                        const TIncrements& AIncrements) {
  // The increments are copied member by member into the core's Increments type, in channel order
  // blue, green, red, alpha.
  const fx::Increments inc{AIncrements[0], AIncrements[1], AIncrements[2], AIncrements[3]};
  BRISA_CHANNEL_OP(fx::Increase(Bitmap->View(), mask, ASelection, AIgnoreBorders, inc));
}

bool TEffects::Contrast(TBitmap* Bitmap, TChannel Channel, TIncrement Increment) {
  TIncrements inc{0, 0, 0, 0};
  inc[Channel] = Increment;
  return Contrast(Bitmap, Only(Channel), inc);
}
bool TEffects::Contrast(TBitmap* Bitmap, const TSelection& ASelection, const TIncrements& AIncrements) {
  const fx::Increments inc{AIncrements[0], AIncrements[1], AIncrements[2], AIncrements[3]};
  BRISA_CHANNEL_OP(fx::Contrast(Bitmap->View(), mask, ASelection, inc));
}

bool TEffects::Saturation(TBitmap* Bitmap, TChannel Channel, uint8_t Factor) {
  return Saturation(Bitmap, Only(Channel), Factor);
}
bool TEffects::Saturation(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor) {
  BRISA_CHANNEL_OP(fx::Saturation(Bitmap->View(), mask, ASelection, AFactor));
}

bool TEffects::Solorize(TBitmap* Bitmap, TChannel Channel, uint8_t Factor) {
  return Solorize(Bitmap, Only(Channel), Factor);
}
bool TEffects::Solorize(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor) {
  BRISA_CHANNEL_OP(fx::Solorize(Bitmap->View(), mask, ASelection, AFactor));
}

bool TEffects::Posterize(TBitmap* Bitmap, TChannel Channel, uint8_t Factor) {
  return Posterize(Bitmap, Only(Channel), Factor);
}
bool TEffects::Posterize(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor) {
  BRISA_CHANNEL_OP(fx::Posterize(Bitmap->View(), mask, AFactor));
}

bool TEffects::Noise(TBitmap* Bitmap, uint8_t Factor, TChannel Channel) { return Noise(Bitmap, Only(Channel), Factor); }
bool TEffects::Noise(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor) {
  // Random is handed to the core as its number source, so every Noise call draws from the one
  // shared generator.
  BRISA_CHANNEL_OP(fx::Noise(Bitmap->View(), mask, ASelection, AFactor, Random));
}

bool TEffects::Change(TBitmap* Bitmap, TChannel AChannel, uint8_t AMin, uint8_t AMax, TPixel APixel,
                      TChangeType AChangeType) {
  // All channels are selected only to pass the guard in the shared body; the channel tested is
  // AChannel.
  const TSelection ASelection{true, true, true, true};
  BRISA_CHANNEL_OP(fx::Change(Bitmap->View(), mask, AChannel, AMin, AMax, APixel,
                              AChangeType == ctEqual ? fx::ChangeType::Equal : fx::ChangeType::NotEqual));
}

bool TEffects::ChangeRange(TBitmap* Bitmap, TPixel AMin, TPixel AMax, TPixel APixel, const TChangeTypes& AChangeTypes,
                           TChangeType AChangeType, bool AAlpha) {
  const TSelection ASelection{true, true, true, true};
  // Both the per-channel types and the overall type map ctEqual to Equal and any other value to
  // NotEqual.
  auto conv = [](TChangeType t) { return t == ctEqual ? fx::ChangeType::Equal : fx::ChangeType::NotEqual; };
  const std::array<fx::ChangeType, 4> types{conv(AChangeTypes[0]), conv(AChangeTypes[1]), conv(AChangeTypes[2]),
                                            conv(AChangeTypes[3])};
  BRISA_CHANNEL_OP(fx::ChangeRange(Bitmap->View(), mask, AMin, AMax, APixel, types, conv(AChangeType), AAlpha));
}

#undef BRISA_CHANNEL_OP

// ---- neighbourhoods -------------------------------------------------------------------------

bool TEffects::Blur(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TRadius Radius, TChannel Channel) {
  return Blur(SourceBitmap, TargetBitmap, Only(Channel), Radius);
}

bool TEffects::Blur(TBitmap* SourceBitmap, TBitmap* TargetBitmap, const TSelection& ASelection, TRadius ARadius) {
  // TargetBitmap needs no pixels of its own, since it is replaced by a copy of the source unless
  // both are the same bitmap.
  if (!fx::AnySelected(ASelection) || !Usable(SourceBitmap) || !TargetBitmap || ARadius < 1) return false;
  SourceBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  if (TargetBitmap != SourceBitmap) TargetBitmap->Assign(SourceBitmap);
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  // The core gets the target view to write and the source view to read, with the mask built for
  // the target.
  fx::Blur(TargetBitmap->View(), SourceBitmap->View(), CoreMask(TargetBitmap, nullptr), ASelection, ARadius);
  TargetBitmap->SetModified(true);
  return true;
}

bool TEffects::Sharpen(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TRadius Radius, uint8_t Difference,
                       long double Percent, TSharpenType SharpenType, TChannel Channel) {
  return Sharpen(SourceBitmap, TargetBitmap, Only(Channel), Radius, Difference, Percent, SharpenType);
}

bool TEffects::Sharpen(TBitmap* SourceBitmap, TBitmap* TargetBitmap, const TSelection& ASelection, TRadius ARadius,
                       uint8_t ADifference, long double APercent, TSharpenType ASharpenType) {
  if (!fx::AnySelected(ASelection) || !Usable(SourceBitmap) || !TargetBitmap || ARadius < 1) return false;
  SourceBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  if (TargetBitmap != SourceBitmap) TargetBitmap->Assign(SourceBitmap);
  TargetBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  // Percent is narrowed to double and the sharpen type mapped to the core's enum; otherwise this
  // follows Blur step for step.
  fx::Sharpen(TargetBitmap->View(), SourceBitmap->View(), CoreMask(TargetBitmap, nullptr), ASelection, ARadius,
              ADifference, static_cast<double>(APercent),
              ASharpenType == stBrightness ? fx::SharpenType::Brightness : fx::SharpenType::Contrast);
  TargetBitmap->SetModified(true);
  return true;
}

bool TEffects::CellPasses(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize, int Radius, bool Fast,
                          bool Rough) {
  if (!fx::AnySelected(ASelection) || !Usable(Bitmap) || ASize.cx < 1 || ASize.cy < 1) return false;
  // Cells per row and column, rounding up so a partial cell at the edge counts: a 100 x 50 bitmap
  // with 30 x 20 cells gives 4 across and 3 down.
  const int64_t across = (Bitmap->Width() + ASize.cx - 1) / ASize.cx;
  const int64_t down = (Bitmap->Height() + ASize.cy - 1) / ASize.cy;
  // An opaque range adds one extra slot to the cell count beyond the grid cells.
  const int extra = TransparentRange ? 0 : 1;
  const int64_t count = across * down + extra;
  if (count <= extra) return false;
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  TBitmap* range = PrepareRange(Bitmap, ASize, nullptr);  // pass 1 builds the map anew
  if (!range) return false;
  // The per-pixel cell indices drive both the summing and the second pass.
  const std::vector<int32_t> cells = CellIndices(range);
  const fx::Mask mask = CoreMask(Bitmap, nullptr);
  // The sums over count cells are taken once, on the masked and selected channels, and fed to
  // either pass.
  const fx::CellSums sums = fx::SumCells(Bitmap->View(), mask, ASelection, cells, static_cast<int>(count));
  if (Rough)
    fx::RoughBlur(Bitmap->View(), mask, ASelection, cells, sums, static_cast<int>(across), Radius, Fast);
  else
    fx::Pixelate(Bitmap->View(), mask, ASelection, cells, sums);
  Bitmap->SetModified(true);
  return true;
}

bool TEffects::Pixelate(TBitmap* Bitmap, TSize Size, TChannel Channel) { return Pixelate(Bitmap, Only(Channel), Size); }
bool TEffects::Pixelate(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize) {
  // Pixelate is the cell pass without the rough blur; the radius 0 and Fast false given here reach
  // only the rough branch, which is not taken.
  return CellPasses(Bitmap, ASelection, ASize, 0, false, false);
}

bool TEffects::RoughBlur(TBitmap* Bitmap, TSize Size, TRadius Radius, bool Fast, TChannel Channel) {
  return RoughBlur(Bitmap, Only(Channel), Size, Radius, Fast);
}
bool TEffects::RoughBlur(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize, TRadius ARadius, bool AFast) {
  if (ARadius < 1) return false;
  return CellPasses(Bitmap, ASelection, ASize, ARadius, AFast, true);
}

// ---- grey channel bitmaps -------------------------------------------------------------------

bool TEffects::Separate(TBitmap* SourceBitmap, TGrayBitmap* TargetBitmap, TChannel Channel) {
  // Only the chosen channel gets a grey bitmap; the rest stay null and are skipped.
  TGrayBitmaps greys{};
  greys[Channel] = TargetBitmap;
  return Separate(SourceBitmap, greys);
}

bool TEffects::Separate(TBitmap* Bitmap, const TGrayBitmaps& AGrayBitmaps) {
  if (!Usable(Bitmap)) return false;
  // Without a single grey bitmap there is nothing to write, so False.
  if (std::none_of(AGrayBitmaps.begin(), AGrayBitmaps.end(), [](TGrayBitmap* g) { return g != nullptr; })) return false;
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  const base::PixelView src = Bitmap->View();
  for (int c = 0; c < 4; ++c) {
    TGrayBitmap* g = AGrayBitmaps[c];
    if (!g) continue;
    // Each grey bitmap takes the source's size and has its palette refreshed before its rows are
    // written.
    g->SetSize(src.width, src.height);
    g->UpdatePalette();
    for (int y = 0; y < src.height; ++y) {
      auto* out = static_cast<uint8_t*>(g->ScanLine(y));
      const base::Bgra* in = src.Pixels(y);
      // The byte at index c of each pixel, c being the TChannel value, goes to the grey row.
      for (int x = 0; x < src.width; ++x) out[x] = fx::ByteOf(in[x], c);
    }
    g->SetModified(true);
  }
  return true;
}

bool TEffects::Assemble(TGrayBitmap* SourceBitmap, TBitmap* TargetBitmap, TChannel Channel) {
  TGrayBitmaps greys{};
  greys[Channel] = SourceBitmap;
  return Assemble(greys, TargetBitmap);
}

bool TEffects::Assemble(const TGrayBitmaps& AGrayBitmaps, TBitmap* Bitmap) {
  if (!Bitmap) return false;
  int w = -1, h = -1;
  for (TGrayBitmap* g : AGrayBitmaps) {
    if (!g) continue;
    // The assembled size is the smallest width and height among the given greys: 100 x 80 and 90 x
    // 120 give 90 x 80, so every row and column read exists in each.
    w = w < 0 ? g->Width() : std::min(w, g->Width());
    h = h < 0 ? g->Height() : std::min(h, g->Height());
  }
  // No grey bitmap, or one with no pixels, leaves w or h below 1 and returns False.
  if (w < 1 || h < 1) return false;
  Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  Bitmap->SetSize(w, h);
  const base::PixelView dst = Bitmap->View();
  for (int c = 0; c < 4; ++c) {
    TGrayBitmap* g = AGrayBitmaps[c];
    if (!g) continue;
    g->UpdatePalette();
    for (int y = 0; y < h; ++y) {
      const auto* in = static_cast<const uint8_t*>(g->ScanLine(y));
      base::Bgra* out = dst.Pixels(y);
      for (int x = 0; x < w; ++x) fx::ByteOf(out[x], c) = in[x];
    }
  }
  Bitmap->SetModified(true);
  return true;
}
