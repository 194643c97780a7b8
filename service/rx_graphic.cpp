#include "service/rx_graphic.h"

#include <algorithm>
#include <vector>

#include "base/component.h"
#include "base/files.h"
#include "base/graphics/bmp_codec.h"
#include "base/graphics/jpeg_codec.h"
#include "base/graphics/pixel_blend.h"

namespace service {

namespace {

base::Bgra Opaque(base::Bgra c) { return {c.b, c.g, c.r, 255}; }

int64_t BigEndian32(const uint8_t* p) {
  return (int64_t{p[0]} << 24) | (int64_t{p[1]} << 16) | (int64_t{p[2]} << 8) | int64_t{p[3]};
}

}  // namespace

void TRxGraphic::Clear() {
  FKind = TRxGraphicKind::None;
  FPng = {};
  FPlayer.reset();
  FGif.reset();
  FPixels = {};
  FFrame = 0;
}

void TRxGraphic::LoadFromFile(const std::string& Path, int64_t MaxPixels) {
  if (base::FileSize(Path) > kRxMaxFileBytes) throw base::ImageTooLarge("Picture file is too large: " + Path);
  std::string bytes;
  if (!base::ReadFileBytes(Path, bytes)) throw base::Exception("Cannot open file \"" + Path + "\"");
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  base::DecodeLimits limits;
  limits.maxSide = kRxMaxSide;
  limits.maxPixels = std::max<int64_t>(0, std::min(MaxPixels, kRxMaxPicturePixels));
  TRxGraphic loaded;
  if (base::LooksLikePng(data, bytes.size())) {
    // The size in the header chunk leads the file, as a GIF's screen does: refused before decoding.
    if (bytes.size() >= 24) base::CheckImageSize(BigEndian32(data + 16), BigEndian32(data + 20), limits, "PNG");
    loaded.FPng = base::DecodePng(data, bytes.size(), limits);
    loaded.FPixels = std::move(loaded.FPng.pixels);
    loaded.FKind = TRxGraphicKind::Png;
  } else if (base::LooksLikeGif(data, bytes.size())) {
    // The frames together may hold more than one picture; the screen they are shown on may not.
    // The screen's size leads the file: a screen too large is refused before any frame is read.
    if (bytes.size() >= 10) base::CheckImageSize(data[6] | (data[7] << 8), data[8] | (data[9] << 8), limits, "GIF");
    base::DecodeLimits frames = limits;
    frames.maxPixels = kRxMaxGifFramePixels;
    loaded.FGif = std::make_unique<base::GifImage>(base::DecodeGif(data, bytes.size(), frames));
    loaded.FPlayer = std::make_unique<base::GifPlayer>(*loaded.FGif);
    loaded.FPixels = loaded.FPlayer->Show(0);
    loaded.FKind = TRxGraphicKind::Gif;
  } else if (base::LooksLikeJpeg(data, bytes.size())) {
    loaded.FPixels = base::DecodeJpeg(data, bytes.size(), limits);
    loaded.FKind = TRxGraphicKind::Jpeg;
  } else if (base::LooksLikeBmp(data, bytes.size())) {
    loaded.FPixels = base::DecodeBmp(data, bytes.size(), limits).pixels;
    loaded.FKind = TRxGraphicKind::Bmp;
  } else {
    throw base::ImageError("Unknown picture format: " + Path);
  }
  *this = std::move(loaded);
}

int TRxGraphic::FrameCount() const {
  if (FKind == TRxGraphicKind::Gif && FGif) return static_cast<int>(FGif->frames.size());
  return FKind == TRxGraphicKind::None ? 0 : 1;
}

void TRxGraphic::SetCurrentFrame(int Index) {
  if (FKind != TRxGraphicKind::Gif || !FPlayer) return;
  Index = std::clamp(Index, 0, FrameCount() - 1);
  FPixels = FPlayer->Show(Index);
  FFrame = Index;
}

int TRxGraphic::FrameDelayMs() const {
  if (FKind != TRxGraphicKind::Gif || !FGif || FGif->frames.empty()) return 0;
  return FGif->frames[static_cast<size_t>(FFrame)].delayMs;
}

base::PixelBuffer TRxGraphic::TakePixels() {
  base::PixelBuffer pixels = std::move(FPixels);
  Clear();
  return pixels;
}

void DrawOver(base::PixelBuffer& Dest, const base::PixelBuffer& Source, int X, int Y) {
  int x0 = std::max(0, X), y0 = std::max(0, Y);
  int x1 = std::min(Dest.Width(), X + Source.Width()), y1 = std::min(Dest.Height(), Y + Source.Height());
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) base::BlendRow(Dest.Row(y) + x0, Source.Row(y - Y) + (x0 - X), nullptr, x1 - x0);
}

void DrawKeyed(base::PixelBuffer& Dest, const base::PixelBuffer& Source, base::Bgra Key) {
  int w = std::min(Dest.Width(), Source.Width()), h = std::min(Dest.Height(), Source.Height());
  if (w <= 0) return;
  for (int y = 0; y < h; ++y) base::DrawKeyedRow(Dest.Row(y), Source.Row(y), Key, w);
}

base::Bgra TransparentColorOf(const base::PixelBuffer& Pixels) {
  constexpr base::Bgra kWhite{255, 255, 255, 255};
  if (Pixels.Empty()) return kWhite;
  base::Bgra c = Opaque(Pixels.At(0, Pixels.Height() - 1));
  bool black = c.r == 0 && c.g == 0 && c.b == 0;
  bool white = c.r == 255 && c.g == 255 && c.b == 255;
  return black || white ? c : kWhite;
}

void ApplyTransparency(base::PixelBuffer& Dest, const TRxGraphic& Graphic, int Alpha, int KeyAlpha) {
  if (Dest.Empty() || Graphic.Empty()) return;
  if (Alpha >= 255 && (KeyAlpha == 0 || KeyAlpha == 255)) {
    DrawOver(Dest, Graphic.Pixels());
    return;
  }
  Alpha = std::clamp(Alpha, 0, 255);
  KeyAlpha = std::clamp(KeyAlpha, 0, 255);
  const uint8_t keyOpacity = static_cast<uint8_t>(KeyAlpha);
  const uint8_t otherOpacity = static_cast<uint8_t>(KeyAlpha | Alpha);
  const base::PngImage* png = Graphic.Png();
  const base::PixelBuffer& pixels = Graphic.Pixels();
  const bool palette = png && png->colorType == base::PngColorType::Palette;
  if (png && ((palette && png->hasTransparency) || png->HasAlphaChannel() ||
              (palette && png->indices.size() != static_cast<size_t>(pixels.Width()) * pixels.Height()))) {
    // A picture with transparency of its own keeps it (as does a palette picture without indices).
    DrawOver(Dest, pixels);
    return;
  }
  // The opacities go with the pixels as they are blended, row by row: the picture itself is not
  // copied. A palette picture's entries all get the other opacity (an index beyond its palette
  // stays opaque black); in grey or true colour (other kinds are taken as true-colour pictures)
  // the top-left colour is the key.
  const base::Bgra key = pixels.At(0, 0);
  const int w = std::min(Dest.Width(), pixels.Width()), h = std::min(Dest.Height(), pixels.Height());
  std::vector<uint8_t> alpha(static_cast<size_t>(std::max(w, 0)));
  for (int y = 0; y < h; ++y) {
    if (palette) {
      const uint8_t* index = png->indices.data() + static_cast<size_t>(y) * pixels.Width();
      const size_t entries = png->palette.size();
      for (int x = 0; x < w; ++x) alpha[x] = index[x] < entries ? otherOpacity : 255;
    } else {
      base::KeyAlphaRow(alpha.data(), pixels.Row(y), key, keyOpacity, otherOpacity, w);
    }
    base::BlendRow(Dest.Row(y), pixels.Row(y), alpha.data(), w);
  }
}

}  // namespace service

namespace service {
void ResizeKeeping(base::PixelBuffer& Picture, int Width, int Height) {
  if (Picture.Width() == Width && Picture.Height() == Height) return;
  base::PixelBuffer resized;
  resized.SetSizeForOverwrite(Width, Height);
  // What was kept is copied and only the rest cleared: each byte is written once.
  const int w = std::max(0, std::min(resized.Width(), Picture.Width()));
  const int h = std::max(0, std::min(resized.Height(), Picture.Height()));
  for (int y = 0; y < resized.Height(); ++y) {
    base::Bgra* row = resized.Row(y);
    const int kept = y < h ? w : 0;
    if (kept > 0) std::copy(Picture.Row(y), Picture.Row(y) + kept, row);
    std::fill(row + kept, row + resized.Width(), base::Bgra{});
  }
  Picture = std::move(resized);
}

bool AllOpaque(const base::PixelBuffer& Pixels) {
  unsigned all = 255;
  for (int y = 0; y < Pixels.Height() && all == 255; ++y)
    for (const base::Bgra* p = Pixels.Row(y); p != Pixels.Row(y) + Pixels.Width(); ++p) all &= p->a;
  return all == 255;
}
}  // namespace service
