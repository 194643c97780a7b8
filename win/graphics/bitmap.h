#pragma once
// A bitmap kept as a top-down device-independent section, so its rows are plain memory (ScanLine)
// and GDI can draw into it at the same time (Canvas). 32 bits per pixel unless asked otherwise.
#include <memory>
#include <vector>

#include "base/graphics/pixel_buffer.h"
#include "win/graphics/canvas.h"
#include "win/graphics/gdi_handles.h"
#include "win/graphics/graphic.h"

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// How Draw treats the fourth byte of a 32-bit bitmap: ignored, straight alpha, or premultiplied.
enum class TAlphaFormat { afIgnored, afDefined, afPremultiplied };
enum class TTransparentMode { tmAuto, tmFixed };

// Bits per pixel of a format (pfDevice and pfCustom are 32).
int BitsPerPixel(TPixelFormat Format);

class TBitmap;

class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  ~TBitmapCanvas() override;
  // Puts the bitmap's current section into the context (after the bitmap replaced it).
  void Reselect();
  // Takes the section out of the context so it can be deleted or used elsewhere.
  void Deselect();

protected:
  void CreateHandle() override;

private:
  TBitmap* FBitmap;
  HGDIOBJ FStock = nullptr;
};

class TBitmap : public TGraphic {
public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  void Assign(const base::TPersistent* Source) override;

  bool Empty() const override { return FWidth <= 0 || FHeight <= 0; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Keeps the pixels that fit; new pixels are 0.
  void SetSize(int AWidth, int AHeight) override;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  int BitCount() const { return BitsPerPixel(FPixelFormat); }
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);

  HBITMAP Handle() const { return FDib.Get(); }
  // Row Row of the picture (0 = top); throws EInvalidGraphicOperation outside 0..Height-1.
  void* ScanLine(int Row);
  size_t RowBytes() const;
  // The pixels of a 32-bit bitmap as a view (empty for other formats).
  base::PixelView View();
  base::PixelBuffer ToPixels();
  // Replaces size, format (pf32bit) and pixels.
  void FromPixels(const base::PixelBuffer& Pixels);

  TCanvas* Canvas();
  bool HandleAllocated() const { return FDib.Get() != nullptr; }

  // Palette of 1, 4 and 8-bit bitmaps (owned); setting one rewrites the colour table.
  HPALETTE Palette() const { return FPalette.Get(); }
  void SetPalette(HPALETTE Value);

  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // Kept for callers that release a bitmap's resources early; sections need no such step.
  void Dormant() {}
  void FreeImage() {}

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity) override;
  void LoadFromStream(std::string_view Bytes) override;
  void SaveToStream(std::string& Bytes) const override;

protected:
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TBitmap>(); }

private:
  friend class TBitmapCanvas;
  void Reallocate(int AWidth, int AHeight, TPixelFormat Format, bool Keep);
  std::vector<RGBQUAD> ColorTable(int Bits) const;

  win::GdiObject<HBITMAP> FDib;
  uint8_t* FBits = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
  TAlphaFormat FAlphaFormat = TAlphaFormat::afIgnored;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
  win::GdiObject<HPALETTE> FPalette;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};
