/*
 * Keeps a JPEG as a decoded 24-bit bitmap, used for drawing and sizing, together with the encoded
 * file bytes. FData is cleared whenever the bytes no longer match the pixels or the grayscale
 * setting. SaveToStream then re-encodes the pixels through Compress at the current quality.
 */
#include "win/graphics/jpeg_image.h"

#include "base/graphics/jpeg_codec.h"
#include "win/graphics/canvas.h"

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {}
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetGrayscale(bool Value) {
  if (Value == FGrayscale) return;
  FGrayscale = Value;
  // Switching between grey and colour output makes the stored file out of date.
  FData.clear();
  Changed();
}

void TJPEGImage::Compress() {
  if (Empty()) return;
  base::PixelBuffer px = FBitmap->ToPixels();
  auto bytes = FGrayscale ? base::EncodeGrayJpeg(px, FQuality) : base::EncodeJpeg(px, FQuality);
  FData.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) { FBitmap->Draw(ACanvas, Rect); }

void TJPEGImage::LoadFromStream(std::string_view Bytes) {
  base::PixelBuffer px;
  try {
    px = base::DecodeJpeg(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Limits());
  } catch (const base::ImageError& e) {
    throw EInvalidGraphic(e.what());
  }
  FBitmap->FromPixels(px);
  FBitmap->SetPixelFormat(TPixelFormat::pf24bit);
  FData.assign(Bytes);
  Changed();
}

void TJPEGImage::SaveToStream(std::string& Bytes) const {
  if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty JPEG image");
  // Encoding only fills a cache, so a const save is allowed to do it.
  if (FData.empty()) const_cast<TJPEGImage*>(this)->Compress();
  Bytes = FData;
}

void TJPEGImage::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  if (auto* jpg = dynamic_cast<const TJPEGImage*>(Source)) {
    FBitmap->Assign(jpg->FBitmap.get());
    // The source's bytes still match the copied pixels, so they are kept.
    FData = jpg->FData;
    FQuality = jpg->FQuality;
    FGrayscale = jpg->FGrayscale;
    Changed();
    return;
  }
  if (auto* bmp = dynamic_cast<const TBitmap*>(Source)) {
    FBitmap->Assign(bmp);
    FBitmap->SetPixelFormat(TPixelFormat::pf24bit);
    // The new pixels have no JPEG data yet, so the first save encodes them.
    FData.clear();
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(base::TPersistent* Dest) const {
  if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
    bmp->Assign(FBitmap.get());
    return;
  }
  TGraphic::AssignTo(Dest);
}
