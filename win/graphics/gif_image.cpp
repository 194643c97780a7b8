/*
 * Holds a decoded GIF with its original bytes, a player that composes frames onto the logical
 * screen, and a 32-bit bitmap of the screen after the current frame. Changing the frame only marks
 * that bitmap stale; Bitmap refills it from the player on the next use, and drawing goes through
 * it. Loading replaces image, player and bytes together, and Assign reloads from the source's
 * bytes.
 */
#include "win/graphics/gif_image.h"

#include <algorithm>

#include "win/graphics/canvas.h"

TGIFImage::TGIFImage() : FBitmap(std::make_unique<TBitmap>()) {}
TGIFImage::~TGIFImage() = default;

TGIFFrame TGIFImage::Frames(int Index) const {
  // Throws when there is no image or the index is outside 0..Count-1.
  if (!FGif || Index < 0 || Index >= Count()) throw EInvalidGraphicOperation("GIF frame index out of range");
  const base::GifFrame& f = FGif->frames[static_cast<size_t>(Index)];
  return {f.left, f.top, f.width, f.height, f.delayMs, f.disposal, f.transparentIndex};
}

void TGIFImage::SetFrameIndex(int Index) {
  // For example, with 5 frames, 9 becomes 4. With no frames the upper bound is 0, so any index
  // becomes 0.
  Index = std::clamp(Index, 0, std::max(Count() - 1, 0));
  if (Index == FFrameIndex) return;
  FFrameIndex = Index;
  FBitmapValid = false;
  Changed();
}

TBitmap* TGIFImage::Bitmap() {
  if (FGif && !FBitmapValid) {
    // FromPixels makes the bitmap 32-bit. Straight alpha tells its Draw to use the fourth byte as
    // opacity.
    FBitmap->FromPixels(FPlayer->Show(FFrameIndex));
    FBitmap->SetAlphaFormat(TAlphaFormat::afDefined);
    FBitmapValid = true;
  }
  return FBitmap.get();
}

void TGIFImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty()) return;
  Bitmap()->Draw(ACanvas, Rect);
}

void TGIFImage::LoadFromStream(std::string_view Bytes) {
  auto gif = std::make_unique<base::GifImage>();
  // Decodes into a local object first, so a failure leaves the current image untouched. The
  // codec's error is rethrown as EInvalidGraphic.
  try {
    *gif = base::DecodeGif(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Limits());
  } catch (const base::ImageError& e) {
    throw EInvalidGraphic(e.what());
  }
  // The old player was built from the old image, so it is released before that image is replaced.
  FPlayer.reset();
  FGif = std::move(gif);
  FPlayer = std::make_unique<base::GifPlayer>(*FGif);
  FData.assign(Bytes);
  FFrameIndex = 0;
  FBitmapValid = false;
  // A transparent colour, or a first frame that leaves part of the screen uncovered, lets the
  // background show through: an image showing the GIF must let its parent paint beneath.
  const base::GifFrame& first = FGif->frames.front();
  // For example, on a 100 x 100 screen, a first frame at (0, 0) of 100 x 90 ends at row 90 < 100,
  // so the image counts as transparent.
  bool transparent = first.left > 0 || first.top > 0 || first.left + first.width < FGif->width ||
                     first.top + first.height < FGif->height;
  for (const base::GifFrame& f : FGif->frames) transparent = transparent || f.transparentIndex >= 0;
  TGraphic::SetTransparent(transparent);
  Changed();
}

void TGIFImage::SaveToStream(std::string& Bytes) const {
  if (FData.empty()) throw EInvalidGraphicOperation("Cannot save an empty GIF image");
  Bytes = FData;
}

void TGIFImage::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  if (auto* gif = dynamic_cast<const TGIFImage*>(Source)) {
    // An empty source empties this image rather than loading no bytes. Otherwise the bytes are
    // reloaded and the source's frame is shown.
    if (gif->FData.empty()) {
      FPlayer.reset();
      FGif.reset();
      FData.clear();
      FFrameIndex = 0;
      FBitmapValid = false;
      Changed();
      return;
    }
    LoadFromStream(gif->FData);
    SetFrameIndex(gif->FFrameIndex);
    return;
  }
  TGraphic::Assign(Source);
}

void TGIFImage::AssignTo(base::TPersistent* Dest) const {
  if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
    // A bitmap receives the screen after the current frame, composed on demand.
    bmp->Assign(const_cast<TGIFImage*>(this)->Bitmap());
    return;
  }
  TGraphic::AssignTo(Dest);
}
