/*
 * Holds equally sized images that controls draw by index. TCustomImageList cuts each added bitmap
 * into frames of the list's size, as 32-bit pixels whose alpha comes from the source, a mask
 * bitmap or a key colour. TPngImageList keeps whole PNG copies instead, and overrides counting,
 * deleting, drawing and copying to use them. Every change to the contents fires OnChange, and the
 * free-notify entries let holders forget the list when it is destroyed.
 */
#include "win/image_list.h"

#include <algorithm>

#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/icon.h"
#include "win/graphics/png_image.h"

TCustomImageList::TCustomImageList(base::TComponent* AOwner) : base::TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // The entries are moved out before any callback runs, so a callback that calls RemoveFreeNotify
  // does not alter the vector being walked.
  auto notifies = std::move(FFreeNotifies);
  for (auto& [key, onFree] : notifies)
    if (onFree) onFree();
}

void TCustomImageList::AddFreeNotify(const void* Key, std::function<void()> OnFree) {
  // Removing first keeps one entry per key: registering a key again replaces its callback.
  RemoveFreeNotify(Key);
  FFreeNotifies.emplace_back(Key, std::move(OnFree));
}

void TCustomImageList::RemoveFreeNotify(const void* Key) {
  std::erase_if(FFreeNotifies, [Key](const auto& n) { return n.first == Key; });
}

void TCustomImageList::Change() { base::Fire(OnChange, this); }

void TCustomImageList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw base::Exception("Image list index out of bounds");
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  // Sizes below 1 become 1, which also keeps the frame count in AddFrames from dividing by zero.
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // The stored frames have the old size, so a real size change drops them all.
  Clear();
}

namespace {

// The 32-bit pixels of Image, read in place when it already keeps 32 bits, else from a converted
// copy held in Holder.
base::PixelView PixelsOf(const TBitmap* Image, TBitmap& Holder) {
  auto* image = const_cast<TBitmap*>(Image);  // View only flushes GDI; the pixels are not changed
  if (image->BitCount() == 32) return image->View();
  Holder.Assign(Image);
  Holder.SetPixelFormat(TPixelFormat::pf32bit);
  return Holder.View();
}

}  // namespace

template <class AlphaOf>
int TCustomImageList::AddFrames(base::PixelView Source, AlphaOf Alpha) {
  const int first = Count();
  // Example: on a 16-wide list a 48-wide source gives 3 frames and a 40-wide source gives 2,
  // dropping the last 8 columns; a source narrower than one frame still gives one frame, its
  // missing columns left unwritten.
  const int frames = std::max(1, Source.width / FWidth);
  for (int f = 0; f < frames; ++f) {
    auto frame = std::make_unique<TBitmap>(FWidth, FHeight);
    frame->SetPixelFormat(TPixelFormat::pf32bit);
    base::PixelView dst = frame->View();
    // Both loops stop at the smaller of frame and source, so a short or narrow source fills only
    // part of the frame.
    for (int y = 0; y < FHeight && y < Source.height; ++y)
      for (int x = 0; x < FWidth && f * FWidth + x < Source.width; ++x) {
        base::Bgra p = Source.At(f * FWidth + x, y);
        p.a = Alpha(f * FWidth + x, y, p);
        dst.At(x, y) = p;
      }
    // Each frame is marked as having defined alpha, whatever the source's own alpha format was.
    frame->SetAlphaFormat(TAlphaFormat::afDefined);
    FImages.push_back(std::move(frame));
  }
  Change();
  // The index returned is the count before the add, that is the first new frame.
  return first;
}

int TCustomImageList::Add(const TBitmap* Image, const TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  TBitmap sourceHolder, maskHolder;
  const base::PixelView source = PixelsOf(Image, sourceHolder);
  const base::PixelView mask = Mask && !Mask->Empty() ? PixelsOf(Mask, maskHolder) : base::PixelView{};
  // Without a mask the source's alpha is kept only when the image declares an alpha format, else
  // every pixel is opaque. A mask that is given but empty takes the path below with an empty view,
  // so every pixel is opaque.
  if (!Mask) {
    const bool keepAlpha = Image->AlphaFormat() != TAlphaFormat::afIgnored;
    return AddFrames(source, [keepAlpha](int, int, base::Bgra p) -> uint8_t { return keepAlpha ? p.a : 255; });
  }
  return AddFrames(source, [&mask](int x, int y, base::Bgra) -> uint8_t {
    // The mask is read at source coordinates, so one mask as wide as the whole strip serves every
    // frame; only pure white (255, 255, 255) becomes transparent.
    if (mask.Empty() || x >= mask.width || y >= mask.height) return 255;
    const base::Bgra m = mask.At(x, y);
    return m.r == 255 && m.g == 255 && m.b == 255 ? 0 : 255;
  });
}

int TCustomImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  // The mask colour's pixels turn transparent; no mask bitmap is made for it.
  const TColor key = ColorToRGB(MaskColor);
  TBitmap holder;
  return AddFrames(PixelsOf(Image, holder),
                   [key](int, int, base::Bgra p) -> uint8_t { return RGBColor(p.r, p.g, p.b) == key ? 0 : 255; });
}

void TCustomImageList::Delete(int Index) {
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  // Clearing an empty list returns early and fires no OnChange.
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

namespace {

void PrepareBitmap(TBitmap* Image, int w, int h, TColor BkColor) {
  Image->SetPixelFormat(TPixelFormat::pf32bit);
  Image->SetSize(w, h);
  TCanvas* c = Image->Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  // clNone names no colour to paint, so the background is filled black.
  c->Brush()->SetColor(BkColor == clNone ? clBlack : BkColor);
  c->FillRect({0, 0, w, h});
}

}  // namespace

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) const {
  CheckIndex(Index);
  if (!Image) return;
  // The target is resized to one frame and filled with BkColor before the image is blended over
  // it.
  PrepareBitmap(Image, FWidth, FHeight, BkColor);
  Draw(Image->Canvas(), 0, 0, Index, true);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  // Unlike GetBitmap, a bad index or null canvas draws nothing instead of throwing.
  if (!Canvas || Index < 0 || Index >= Count()) return;
  TBitmap* image = FImages[static_cast<size_t>(Index)].get();
  // A disabled image is drawn at opacity 128 of 255, about half.
  image->DrawTransparent(Canvas, {X, Y, X + FWidth, Y + FHeight}, Enabled ? 255 : 128);
}

HICON TCustomImageList::GetIcon(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  base::PixelBuffer pixels = ImagePixels(Index);
  // The pixels reach CreateIconFromPixels with straight alpha, so premultiplied colours are
  // divided back out first.
  if (pixels.Alpha() == base::AlphaMode::Premultiplied) {
    base::Unpremultiply(pixels.View());
    pixels.SetAlpha(base::AlphaMode::Straight);
  }
  return win::CreateIconFromPixels(pixels);
}

base::PixelBuffer TCustomImageList::ImagePixels(int Index) const {
  CheckIndex(Index);
  return FImages[static_cast<size_t>(Index)]->ToPixels();
}

std::unique_ptr<TGraphic> TCustomImageList::CopyImage(int Index) const {
  CheckIndex(Index);
  auto copy = std::make_unique<TBitmap>();
  // Without a background colour the copy keeps the image's own transparency: drawn on black, its
  // clear parts would show as a black square wherever the picture is put.
  if (BkColor == clNone)
    copy->Assign(FImages[static_cast<size_t>(Index)].get());
  else
    GetBitmap(Index, copy.get());
  return copy;
}

// ---- TPngImageList

TPngImageList::TPngImageList(base::TComponent* AOwner) : TCustomImageList(AOwner) {}
TPngImageList::~TPngImageList() = default;

int TPngImageList::AddPng(const TPngImage* Png) {
  if (!Png || Png->Empty()) return -1;
  // Only the first PNG resizes the list; later PNGs of other sizes are kept as they are, and Draw
  // and GetBitmap use each PNG's own width and height.
  if (FPngs.empty() && (Png->Width() != Width() || Png->Height() != Height())) SetSize(Png->Width(), Png->Height());
  auto copy = std::make_unique<TPngImage>();
  copy->Assign(Png);
  FPngs.push_back(std::move(copy));
  Change();
  // Count is FPngs.size() here, so the new PNG's index is the last one.
  return Count() - 1;
}

TPngImage* TPngImageList::Png(int Index) const {
  CheckIndex(Index);
  return FPngs[static_cast<size_t>(Index)].get();
}

void TPngImageList::Delete(int Index) {
  CheckIndex(Index);
  FPngs.erase(FPngs.begin() + Index);
  Change();
}

void TPngImageList::Clear() {
  if (FPngs.empty()) return;
  FPngs.clear();
  Change();
}

void TPngImageList::GetBitmap(int Index, TBitmap* Image) const {
  CheckIndex(Index);
  if (!Image) return;
  TPngImage* png = Png(Index);
  // The target takes the PNG's own size, not the list's Width and Height.
  PrepareBitmap(Image, png->Width(), png->Height(), BkColor);
  Draw(Image->Canvas(), 0, 0, Index, true);
}

void TPngImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  TPngImage* png = FPngs[static_cast<size_t>(Index)].get();
  const TRect r{X, Y, X + png->Width(), Y + png->Height()};
  // An enabled PNG is drawn as it is; a disabled one is drawn at opacity 128.
  if (Enabled)
    png->Draw(Canvas, r);
  else
    png->DrawTransparent(Canvas, r, 128);
}

// Png checks the index, so an index out of range throws as in the base class.
base::PixelBuffer TPngImageList::ImagePixels(int Index) const { return Png(Index)->Data().pixels; }

std::unique_ptr<TGraphic> TPngImageList::CopyImage(int Index) const {
  auto copy = std::make_unique<TPngImage>();
  copy->Assign(Png(Index));
  return copy;
}
