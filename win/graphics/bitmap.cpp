/*
 * Keeps a bitmap as a top-down DIB section together with a direct pointer to its pixel memory.
 * Reallocate is the one place that builds that section and optionally copies the old picture into
 * it. The lazily made canvas is a memory DC with the section selected; Deselect and Reselect
 * bracket every change of section or colour table so the section is never selected while it is
 * replaced. GdiFlush comes before any direct read or write of the bits, since GDI may still be
 * drawing into them. Pixel buffers, drawing and BMP streams all go through these same bits.
 */
#include "win/graphics/bitmap.h"

#include <algorithm>
#include <cstring>

#include "base/graphics/bmp_codec.h"
#include "win/graphics/color.h"

// pf15bit and pf16bit both store 16 bits per pixel; every format not listed, including pf32bit,
// maps to 32.
int BitsPerPixel(TPixelFormat Format) {
  switch (Format) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    default: return 32;
  }
}

// ---- canvas ---------------------------------------------------------------------------------

TBitmapCanvas::~TBitmapCanvas() {
  // Puts back the DC's original object and detaches the handle before deleting the DC, so the
  // section is not left selected in it.
  if (!HandleAllocated()) return;
  HDC dc = Handle();
  Deselect();
  SetHandle(nullptr);
  DeleteDC(dc);
}

void TBitmapCanvas::CreateHandle() {
  // On failure the canvas simply stays without a handle.
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  SetHandle(dc);
  Reselect();
}

void TBitmapCanvas::Reselect() {
  if (!HandleAllocated()) return;
  HBITMAP dib = FBitmap->Handle();
  if (!dib) {
    Deselect();
    return;
  }
  // Only the first selection records its previous object, because later reselects would return a
  // section rather than the DC's original object.
  HGDIOBJ prev = SelectObject(Handle(), dib);
  if (!FStock) FStock = prev;
}

void TBitmapCanvas::Deselect() {
  if (HandleAllocated() && FStock) {
    SelectObject(Handle(), FStock);
    FStock = nullptr;
  }
}

// ---- bitmap ---------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() { FCanvas.reset(); }

std::vector<RGBQUAD> TBitmap::ColorTable(int bits) const {
  std::vector<RGBQUAD> table;
  // Formats above 8 bits have no colour table, so the result is empty.
  if (bits > 8) return table;
  const int count = 1 << bits;
  if (FPalette) {
    std::vector<PALETTEENTRY> entries(count);
    const UINT got = GetPaletteEntries(FPalette.Get(), 0, count, entries.data());
    for (UINT i = 0; i < got; ++i) table.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    // A palette with fewer entries than count is padded with zero (black) entries.
    table.resize(count, RGBQUAD{});
    return table;
  }
  if (bits == 4) {  // the sixteen standard colours
    static const COLORREF vga[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                     0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (COLORREF c : vga) table.push_back({GetBValue(c), GetGValue(c), GetRValue(c), 0});
    return table;
  }
  for (int i = 0; i < count; ++i) {  // greys (black and white for 1 bit)
    // For 1 bit count is 2, giving 0*255/1 = 0 and 1*255/1 = 255; for 8 bits count is 256 and
    // entry i is simply i.
    const BYTE v = static_cast<BYTE>(i * 255 / (count - 1));
    table.push_back({v, v, v, 0});
  }
  return table;
}

void TBitmap::Reallocate(int AWidth, int AHeight, TPixelFormat Format, bool Keep) {
  // Negative sizes clamp to zero, and a zero width or height creates no section, which leaves the
  // bitmap empty.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  const int bits = BitsPerPixel(Format);
  win::GdiObject<HBITMAP> dib;
  uint8_t* newBits = nullptr;
  if (AWidth > 0 && AHeight > 0) {
    const auto table = ColorTable(bits);
    // Room for the colour table plus three DWORD masks, so the pf16bit masks fit even though its
    // table is empty.
    std::vector<uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD) + 3 * sizeof(DWORD));
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = AWidth;
    // A negative height makes row 0 the top, which lets ScanLine and the row copies address row y
    // at FBits + stride * y.
    info->bmiHeader.biHeight = -AHeight;  // top-down
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bits);
    info->bmiHeader.biCompression = BI_RGB;
    if (Format == TPixelFormat::pf16bit) {  // 5-6-5 needs explicit masks; pf15bit is the default 5-5-5
      info->bmiHeader.biCompression = BI_BITFIELDS;
      auto* masks = reinterpret_cast<DWORD*>(info->bmiColors);
      masks[0] = 0xF800;
      masks[1] = 0x07E0;
      masks[2] = 0x001F;
    } else if (!table.empty()) {
      std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
      info->bmiHeader.biClrUsed = static_cast<DWORD>(table.size());
    }
    void* p = nullptr;
    dib.Reset(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &p, nullptr, 0));
    // Throwing here happens before any member changes, so the old section and canvas stay as they
    // were.
    if (!dib || !p) throw EInvalidGraphicOperation("Out of system resources for a bitmap");
    // A new section's memory comes zeroed from the system: writing zeros again would only make
    // every page of it resident.
    newBits = static_cast<uint8_t*>(p);
  }

  // The old section must leave the canvas before FDib is replaced.
  if (FCanvas) FCanvas->Deselect();
  // Keep copies the overlapping area. At the same depth raw rows are copied, each as long as the
  // shorter of the two strides; otherwise GDI's BitBlt converts between the depths.
  if (Keep && dib && FDib) {
    GdiFlush();
    if (bits == BitCount()) {
      const size_t oldStride = RowBytes(), newStride = base::DibStride(AWidth, bits);
      const size_t n = std::min(oldStride, newStride);
      for (int y = 0; y < std::min(FHeight, AHeight); ++y)
        std::memcpy(newBits + newStride * y, FBits + oldStride * y, n);
    } else {
      win::MemoryDC from, to;
      win::ScopedSelect a(from.Get(), FDib.Get()), b(to.Get(), dib.Get());
      BitBlt(to.Get(), 0, 0, std::min(FWidth, AWidth), std::min(FHeight, AHeight), from.Get(), 0, 0, SRCCOPY);
      GdiFlush();
    }
  }
  FDib = std::move(dib);
  FBits = newBits;
  // Width and height drop to zero whenever no section exists, keeping them consistent with a null
  // FBits.
  FWidth = FDib ? AWidth : 0;
  FHeight = FDib ? AHeight : 0;
  FPixelFormat = Format;
  if (FCanvas) FCanvas->Reselect();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // An unchanged size returns without calling Changed.
  if (AWidth == FWidth && AHeight == FHeight) return;
  Reallocate(AWidth, AHeight, FPixelFormat, true);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  // Formats of the same bit count share storage, so only the tag changes. pf16bit is excluded on
  // either side because its 5-6-5 masks differ from the plain 16-bit layout.
  if (BitsPerPixel(Value) == BitCount() && Value != TPixelFormat::pf16bit && FPixelFormat != TPixelFormat::pf16bit) {
    FPixelFormat = Value;  // same storage (pfDevice and pf32bit, pf15bit and 15-bit storage)
  } else {
    Reallocate(FWidth, FHeight, Value, true);
  }
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  FAlphaFormat = Value;
  Changed();
}

size_t TBitmap::RowBytes() const { return base::DibStride(FWidth, BitCount()); }

void* TBitmap::ScanLine(int Row) {
  // Rows outside 0..FHeight-1, or an empty bitmap, throw.
  if (Row < 0 || Row >= FHeight || !FBits) throw EInvalidGraphicOperation("Scan line index out of range");
  GdiFlush();  // GDI may still be drawing into the section
  return FBits + RowBytes() * Row;
}

base::PixelView TBitmap::View() {
  base::PixelView v;
  // Only 32-bit storage gives a view; any other depth returns an empty one.
  if (Empty() || BitCount() != 32) return v;
  GdiFlush();
  v.bits = FBits;
  v.width = FWidth;
  v.height = FHeight;
  v.stride = static_cast<std::ptrdiff_t>(RowBytes());
  return v;
}

base::PixelBuffer TBitmap::ToPixels() {
  base::PixelBuffer out;
  if (Empty()) return out;
  // Other depths convert through a 32-bit copy, so this bitmap keeps its format.
  if (BitCount() != 32) {
    TBitmap copy;
    copy.Assign(this);
    copy.SetPixelFormat(TPixelFormat::pf32bit);
    return copy.ToPixels();
  }
  out.SetSize(FWidth, FHeight);
  base::PixelView v = View();
  for (int y = 0; y < FHeight; ++y) std::memcpy(out.Row(y), v.Row(y), static_cast<size_t>(FWidth) * 4);
  // Only afPremultiplied reports premultiplied alpha; every other alpha format, including
  // afIgnored, is reported as straight.
  out.SetAlpha(FAlphaFormat == TAlphaFormat::afPremultiplied ? base::AlphaMode::Premultiplied
                                                             : base::AlphaMode::Straight);
  return out;
}

void TBitmap::FromPixels(const base::PixelBuffer& Pixels) {
  // A bitmap of the same size and format keeps its section: the pixels are written over it (a
  // picture shown again at every animation step costs no new pages).
  if (FDib && FBits && FWidth == Pixels.Width() && FHeight == Pixels.Height() && FPixelFormat == TPixelFormat::pf32bit)
    GdiFlush();
  else
    Reallocate(Pixels.Width(), Pixels.Height(), TPixelFormat::pf32bit, false);
  base::PixelView v = View();
  for (int y = 0; y < FHeight; ++y) std::memcpy(v.Row(y), Pixels.Row(y), static_cast<size_t>(FWidth) * 4);
  Changed();
}

TCanvas* TBitmap::Canvas() {
  // The canvas is created on first use and lives until the bitmap is destroyed.
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

void TBitmap::SetPalette(HPALETTE Value) {
  FPalette.Reset(Value);
  // Only palette-based sections (8 bits or fewer) get the new colour table. The canvas deselects
  // first because a bitmap can be selected into only one DC at a time.
  if (FDib && BitCount() <= 8) {
    const auto table = ColorTable(BitCount());
    win::MemoryDC dc;
    if (FCanvas) FCanvas->Deselect();
    {
      win::ScopedSelect sel(dc.Get(), FDib.Get());
      SetDIBColorTable(dc.Get(), 0, static_cast<UINT>(table.size()), table.data());
    }
    if (FCanvas) FCanvas->Reselect();
  }
  Changed();
}

TColor TBitmap::TransparentColor() {
  // A fixed mode with a set colour returns that colour; otherwise the bottom-left pixel is used,
  // ORed with 0x02000000.
  if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return Canvas()->Pixels(0, FHeight - 1) | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // Setting clDefault returns to auto mode, while any other colour fixes it.
  FTransparentMode = Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == TTransparentMode::tmAuto)
    FTransparentColor = clDefault;
  else if (FTransparentColor == clDefault)
    FTransparentColor = TransparentColor();
  FTransparentMode = Value;
  Changed();
}

void TBitmap::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  // A null source empties the bitmap but keeps its pixel format.
  if (!Source) {
    Reallocate(0, 0, FPixelFormat, false);
    Changed();
    return;
  }
  if (auto* src = dynamic_cast<const TBitmap*>(Source)) {
    FPalette.Reset();
    if (src->FPalette) {
      std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
      auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
      lp->palVersion = 0x300;
      lp->palNumEntries = static_cast<WORD>(GetPaletteEntries(src->FPalette.Get(), 0, 256, lp->palPalEntry));
      FPalette.Reset(CreatePalette(lp));
    }
    // Source and copy now have the same width, height and format, so one memcpy of RowBytes() *
    // FHeight copies all the rows.
    Reallocate(src->FWidth, src->FHeight, src->FPixelFormat, false);
    if (FBits && src->FBits) {
      GdiFlush();
      std::memcpy(FBits, src->FBits, RowBytes() * FHeight);
    }
    FAlphaFormat = src->FAlphaFormat;
    FTransparentColor = src->FTransparentColor;
    FTransparentMode = src->FTransparentMode;
    TGraphic::SetTransparent(src->Transparent());
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty()) return;
  HDC dest = ACanvas->RequiredState(TCanvas::csHandleValid);
  HDC src = Canvas()->Handle();
  if (!dest || !src) return;
  const int w = Rect.Width(), h = Rect.Height();
  // Straight alpha is premultiplied on a temporary copy, because AlphaBlend with AC_SRC_ALPHA
  // expects premultiplied pixels. The whole bitmap is stretched into Rect.
  if (BitCount() == 32 && FAlphaFormat != TAlphaFormat::afIgnored) {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (FAlphaFormat == TAlphaFormat::afPremultiplied) {
      GdiAlphaBlend(dest, Rect.Left, Rect.Top, w, h, src, 0, 0, FWidth, FHeight, bf);
    } else {
      TBitmap pre;
      pre.Assign(this);
      base::Premultiply(pre.View());
      GdiAlphaBlend(dest, Rect.Left, Rect.Top, w, h, pre.Canvas()->Handle(), 0, 0, FWidth, FHeight, bf);
    }
    return;
  }
  // COLORONCOLOR is used for the stretch, and the previous mode is restored afterwards.
  const int oldMode = SetStretchBltMode(dest, COLORONCOLOR);
  if (Transparent()) {
    GdiTransparentBlt(dest, Rect.Left, Rect.Top, w, h, src, 0, 0, FWidth, FHeight,
                      static_cast<UINT>(GdiColor(TransparentColor())));
  } else {
    StretchBlt(dest, Rect.Left, Rect.Top, w, h, src, 0, 0, FWidth, FHeight, ACanvas->CopyMode());
  }
  SetStretchBltMode(dest, oldMode);
}

void TBitmap::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity) {
  if (!ACanvas || Empty()) return;
  const bool perPixel = BitCount() == 32 && FAlphaFormat != TAlphaFormat::afIgnored;
  // Colour-key transparency and afDefined alpha go to TGraphic's path. The rest blend with the
  // constant Opacity, adding per-pixel alpha when the bitmap is 32 bits and its alpha is not
  // ignored.
  if (Transparent() || (perPixel && FAlphaFormat == TAlphaFormat::afDefined)) {
    TGraphic::DrawTransparent(ACanvas, Rect, Opacity);
    return;
  }
  HDC dest = ACanvas->RequiredState(TCanvas::csHandleValid);
  HDC src = Canvas()->Handle();
  if (!dest || !src) return;
  BLENDFUNCTION bf{AC_SRC_OVER, 0, Opacity, static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
  GdiAlphaBlend(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight, bf);
}

void TBitmap::LoadFromStream(std::string_view Bytes) {
  base::BmpImage img;
  try {
    img = base::DecodeBmp(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Limits());
  } catch (const base::ImageError& e) {
    throw EInvalidGraphic(e.what());
  }
  Reallocate(img.pixels.Width(), img.pixels.Height(),
             img.bitCount == 32 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit, false);
  for (int y = 0; y < FHeight; ++y) {
    uint8_t* row = FBits + RowBytes() * y;
    const base::Bgra* in = img.pixels.Row(y);
    if (BitCount() == 32) {
      std::memcpy(row, in, static_cast<size_t>(FWidth) * 4);
    } else {
      for (int x = 0; x < FWidth; ++x) {
        row[x * 3] = in[x].b;
        row[x * 3 + 1] = in[x].g;
        row[x * 3 + 2] = in[x].r;
      }
    }
  }
  Changed();
}

void TBitmap::SaveToStream(std::string& Bytes) const {
  if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
  // A pf16bit bitmap is saved from a 24-bit copy, leaving this one untouched.
  if (FPixelFormat == TPixelFormat::pf16bit) {  // a plain 16-bit file means 5-5-5; 5-6-5 goes as 24 bits
    TBitmap copy;
    copy.Assign(this);
    copy.SetPixelFormat(TPixelFormat::pf24bit);
    copy.SaveToStream(Bytes);
    return;
  }
  GdiFlush();
  std::vector<base::Bgra> palette;
  // Above 8 bits ColorTable is empty, so no palette is written; table entries get alpha 255.
  for (const RGBQUAD& q : ColorTable(BitCount())) palette.push_back({q.rgbBlue, q.rgbGreen, q.rgbRed, 255});
  const size_t stride = RowBytes();
  auto bytes = base::EncodeBmp(FWidth, FHeight, BitCount(), palette,
                               [&](int y) -> const uint8_t* { return FBits + stride * y; });
  Bytes.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
