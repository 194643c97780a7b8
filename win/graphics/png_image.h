#pragma once
// A PNG picture that keeps what the file said: colour type, bit depth, palette, transparency
// chunk and alpha channel. It draws with per-pixel alpha and converts to and from bitmaps.
#include "base/graphics/png_codec.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/graphic.h"

class TPngImage : public TGraphic {
public:
  TPngImage();
  ~TPngImage() override;
  void Assign(const base::TPersistent* Source) override;

  bool Empty() const override { return FImage.pixels.Empty(); }
  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }
  // A blank picture of that kind and size (palette pictures get an empty palette).
  void CreateBlank(base::PngColorType ColorType, int BitDepth, int AWidth, int AHeight);

  // The decoded picture. After changing it, call DataChanged.
  const base::PngImage& Data() const { return FImage; }
  base::PngImage& Data() { return FImage; }
  void DataChanged();

  base::PngColorType ColorType() const { return FImage.colorType; }
  int BitDepth() const { return FImage.bitDepth; }
  bool HasAlphaChannel() const { return FImage.HasAlphaChannel(); }
  bool HasTransparencyChunk() const { return FImage.hasTransparency; }

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity) override;
  void LoadFromStream(std::string_view Bytes) override;
  void SaveToStream(std::string& Bytes) const override;

protected:
  void AssignTo(base::TPersistent* Dest) const override;
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TPngImage>(); }

private:
  // Transparent follows the alpha channel and the transparency chunk of the picture.
  void TakeTransparency();
  // The premultiplied 32-bit copy that GDI blends; rebuilt after changes.
  TBitmap& Prepared();

  base::PngImage FImage;
  std::unique_ptr<TBitmap> FPrepared;
};
