/*
 * Holds a decoded PNG (its pixels, colour type, bit depth and palette data) and draws it through a
 * premultiplied bitmap made on the first draw. Every change to the image drops that bitmap so the
 * next draw rebuilds it. Each change also recomputes the Transparent flag from the alpha channel
 * or the transparency chunk. Conversions to and from TBitmap go through straight-alpha pixel
 * buffers.
 */
#include "win/graphics/png_image.h"

#include "win/graphics/canvas.h"

TPngImage::TPngImage() = default;
TPngImage::~TPngImage() = default;

void TPngImage::CreateBlank(base::PngColorType ColorType, int BitDepth, int AWidth, int AHeight) {
  FImage = base::PngImage{};
  FImage.colorType = ColorType;
  FImage.bitDepth = BitDepth;
  FImage.pixels.SetSize(AWidth, AHeight);
  if (ColorType == base::PngColorType::Palette) {
    // Every pixel starts at palette index 0, and the palette gets that one entry.
    FImage.indices.assign(static_cast<size_t>(FImage.Width()) * FImage.Height(), 0);
    FImage.palette.resize(1);
  }
  FPrepared.reset();
  TakeTransparency();
  DataChanged();
}

void TPngImage::TakeTransparency() {
  // A picture with an alpha channel or a transparency chunk is transparent: an image showing it
  // must let its parent paint the background under it.
  TGraphic::SetTransparent(FImage.HasAlphaChannel() || FImage.hasTransparency);
}

void TPngImage::DataChanged() {
  if (FImage.colorType == base::PngColorType::Palette) FImage.RenderPalette();
  FPrepared.reset();
  Changed();
}

TBitmap& TPngImage::Prepared() {
  if (!FPrepared) {
    FPrepared = std::make_unique<TBitmap>();
    FPrepared->FromPixels(FImage.pixels);
    // Only the bitmap copy is premultiplied and marked as such; FImage keeps straight alpha.
    base::Premultiply(FPrepared->View());
    FPrepared->SetAlphaFormat(TAlphaFormat::afPremultiplied);
  }
  return *FPrepared;
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty()) return;
  Prepared().Draw(ACanvas, Rect);
}

void TPngImage::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity) {
  if (!ACanvas || Empty()) return;
  Prepared().DrawTransparent(ACanvas, Rect, Opacity);
}

void TPngImage::LoadFromStream(std::string_view Bytes) {
  try {
    // FImage is assigned only after decoding returns, so a bad stream leaves the picture as it
    // was.
    FImage = base::DecodePng(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Limits());
  } catch (const base::ImageError& e) {
    throw EInvalidGraphic(e.what());
  }
  FPrepared.reset();
  TakeTransparency();
  Changed();
}

void TPngImage::SaveToStream(std::string& Bytes) const {
  std::vector<uint8_t> out;
  try {
    out = base::EncodePng(FImage);
  } catch (const base::ImageError& e) {
    // Encoding errors come out as EInvalidGraphicOperation, while decoding errors come out as
    // EInvalidGraphic.
    throw EInvalidGraphicOperation(e.what());
  }
  Bytes.assign(reinterpret_cast<const char*>(out.data()), out.size());
}

void TPngImage::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    FImage = base::PngImage{};
    FPrepared.reset();
    TakeTransparency();
    DataChanged();
    return;
  }
  if (auto* png = dynamic_cast<const TPngImage*>(Source)) {
    FImage = png->FImage;
    // The flag is copied rather than recomputed, so it keeps whatever value the source had.
    TGraphic::SetTransparent(png->Transparent());
    DataChanged();
    return;
  }
  if (auto* bmp = dynamic_cast<const TBitmap*>(Source)) {
    // A bitmap with alpha becomes an RGBA picture, any other an RGB one.
    TBitmap& b = const_cast<TBitmap&>(*bmp);
    // Alpha is used only for 32-bit bitmaps whose alpha is not ignored. A 24-bit bitmap becomes
    // RGB, with every alpha forced to 255.
    const bool alpha = b.BitCount() == 32 && b.AlphaFormat() != TAlphaFormat::afIgnored;
    FImage = base::PngImage{};
    FImage.pixels = b.ToPixels();
    // PNG stores straight alpha, so the premultiplied colour is divided back.
    if (alpha && b.AlphaFormat() == TAlphaFormat::afPremultiplied) base::Unpremultiply(FImage.pixels.View());
    if (!alpha)
      for (int y = 0; y < FImage.Height(); ++y)
        for (int x = 0; x < FImage.Width(); ++x) FImage.pixels.At(x, y).a = 255;
    FImage.pixels.SetAlpha(base::AlphaMode::Straight);
    FImage.colorType = alpha ? base::PngColorType::RgbAlpha : base::PngColorType::Rgb;
    FPrepared.reset();
    TakeTransparency();
    DataChanged();
    return;
  }
  TGraphic::Assign(Source);
}

void TPngImage::AssignTo(base::TPersistent* Dest) const {
  if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
    bmp->FromPixels(FImage.pixels);
    // The same test as in TakeTransparency decides whether the bitmap's alpha is kept or ignored.
    const bool alpha = FImage.HasAlphaChannel() || FImage.hasTransparency;
    bmp->SetAlphaFormat(alpha ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
    return;
  }
  TGraphic::AssignTo(Dest);
}
