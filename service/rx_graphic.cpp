#include "service/rx_graphic.h"

#include <algorithm>
#include <vector>

#include "base/component.h"
#include "base/files.h"
#include "base/graphics/bmp_codec.h"
#include "base/graphics/jpeg_codec.h"

namespace service {

namespace {

base::Bgra Opaque(base::Bgra c) { return {c.b, c.g, c.r, 255}; }
bool SameColor(base::Bgra a, base::Bgra b) { return a.b == b.b && a.g == b.g && a.r == b.r; }

int64_t BigEndian32(const uint8_t* p) {
  return (int64_t{p[0]} << 24) | (int64_t{p[1]} << 16) | (int64_t{p[2]} << 8) | int64_t{p[3]};
}

uint8_t Mix(int d, int s, int a) { return static_cast<uint8_t>((s * a + d * (255 - a) + 127) / 255); }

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
    loaded.FPixels = loaded.FPng.pixels;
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

void DrawOver(base::PixelBuffer& Dest, const base::PixelBuffer& Source, int X, int Y) {
  int x0 = std::max(0, X), y0 = std::max(0, Y);
  int x1 = std::min(Dest.Width(), X + Source.Width()), y1 = std::min(Dest.Height(), Y + Source.Height());
  for (int y = y0; y < y1; ++y) {
    base::Bgra* d = Dest.Row(y);
    const base::Bgra* s = Source.Row(y - Y);
    for (int x = x0; x < x1; ++x) {
      const base::Bgra& p = s[x - X];
      base::Bgra& q = d[x];
      if (p.a == 255) {
        q = p;
      } else if (p.a != 0) {
        q = {Mix(q.b, p.b, p.a), Mix(q.g, p.g, p.a), Mix(q.r, p.r, p.a),
             static_cast<uint8_t>(p.a + q.a * (255 - p.a) / 255)};
      }
    }
  }
}

void DrawKeyed(base::PixelBuffer& Dest, const base::PixelBuffer& Source, base::Bgra Key) {
  int w = std::min(Dest.Width(), Source.Width()), h = std::min(Dest.Height(), Source.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const base::Bgra& p = Source.At(x, y);
      if (p.a != 0 && !SameColor(p, Key)) Dest.At(x, y) = Opaque(p);
    }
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
  base::PixelBuffer pixels = Graphic.Pixels();
  if (png && png->colorType == base::PngColorType::Palette) {
    // A palette picture with a transparency chunk of its own keeps it.
    if (png->hasTransparency) {
      DrawOver(Dest, pixels);
      return;
    }
    base::PngImage copy = *png;
    copy.hasTransparency = true;
    copy.paletteAlpha.assign(copy.palette.size(), otherOpacity);
    copy.RenderPalette();
    DrawOver(Dest, copy.pixels);
    return;
  }
  if (png && png->HasAlphaChannel()) {
    DrawOver(Dest, pixels);
    return;
  }
  // Grey or true colour (other kinds are taken as true-colour pictures): the top-left colour is
  // the key.
  base::Bgra key = pixels.At(0, 0);
  for (int y = 0; y < pixels.Height(); ++y)
    for (base::Bgra* p = pixels.Row(y); p != pixels.Row(y) + pixels.Width(); ++p)
      p->a = SameColor(*p, key) ? keyOpacity : otherOpacity;
  DrawOver(Dest, pixels);
}

}  // namespace service

namespace service {
void ResizeKeeping(base::PixelBuffer& Picture, int Width, int Height) {
  if (Picture.Width() == Width && Picture.Height() == Height) return;
  base::PixelBuffer resized(Width, Height);
  int w = std::min(Width, Picture.Width()), h = std::min(Height, Picture.Height());
  for (int y = 0; y < h; ++y) std::copy(Picture.Row(y), Picture.Row(y) + w, resized.Row(y));
  Picture = std::move(resized);
}
}  // namespace service
