#include "service/rx_graphic.h"

#include <algorithm>
#include <bit>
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

std::string ReadPictureFile(const std::string& Path) {
  if (base::FileSize(Path) > kRxMaxFileBytes) throw base::ImageTooLarge("Picture file is too large: " + Path);
  std::string bytes;
  if (!base::ReadFileBytes(Path, bytes)) throw base::Exception("Cannot open file \"" + Path + "\"");
  return bytes;
}

void TRxGraphic::LoadFromFile(const std::string& Path, int64_t MaxPixels, base::PixelBuffer Memory) {
  LoadFromBytes(ReadPictureFile(Path), Path, MaxPixels, std::move(Memory));
}

void TRxGraphic::LoadFromBytes(std::string_view Bytes, const std::string& Name, int64_t MaxPixels,
                               base::PixelBuffer Memory) {
  if (Bytes.size() > static_cast<uint64_t>(kRxMaxFileBytes))
    throw base::ImageTooLarge("Picture file is too large: " + Name);
  const auto* data = reinterpret_cast<const uint8_t*>(Bytes.data());
  base::DecodeLimits limits;
  limits.maxSide = kRxMaxSide;
  limits.maxPixels = std::max<int64_t>(0, std::min(MaxPixels, kRxMaxPicturePixels));
  limits.maxJpegBytesPerPixel = kRxMaxJpegBytesPerPixel;
  TRxGraphic loaded;
  if (base::LooksLikePng(data, Bytes.size())) {
    // The size in the header chunk leads the file, as a GIF's screen does: refused before decoding.
    if (Bytes.size() >= 24) base::CheckImageSize(BigEndian32(data + 16), BigEndian32(data + 20), limits, "PNG");
    loaded.FPng = base::DecodePng(data, Bytes.size(), limits, std::move(Memory));
    loaded.FPixels = std::move(loaded.FPng.pixels);
    loaded.FKind = TRxGraphicKind::Png;
  } else if (base::LooksLikeGif(data, Bytes.size())) {
    // The frames together may hold more than one picture; the screen they are shown on may not.
    // The screen's size leads the file: a screen too large is refused before any frame is read.
    if (Bytes.size() >= 10) base::CheckImageSize(data[6] | (data[7] << 8), data[8] | (data[9] << 8), limits, "GIF");
    base::DecodeLimits frames = limits;
    frames.maxPixels = kRxMaxGifFramePixels;
    loaded.FGif = std::make_unique<base::GifImage>(base::DecodeGif(data, Bytes.size(), frames));
    loaded.FPlayer = std::make_unique<base::GifPlayer>(*loaded.FGif, std::move(Memory));
    loaded.FPlayer->Show(0);
    if (loaded.FGif->frames.size() == 1) {
      // A still picture (as every map layer is): its screen is the picture, handed on without a
      // copy, and neither the player nor the frame's indices are needed again.
      loaded.FPixels = loaded.FPlayer->TakeScreen();
      loaded.FPlayer.reset();
      loaded.FGif->frames.front().indices = {};
    } else {
      loaded.FPixels = loaded.FPlayer->Show(0);
    }
    loaded.FKind = TRxGraphicKind::Gif;
  } else if (base::LooksLikeJpeg(data, Bytes.size())) {
    loaded.FPixels = base::DecodeJpeg(data, Bytes.size(), limits, std::move(Memory));
    loaded.FKind = TRxGraphicKind::Jpeg;
  } else if (base::LooksLikeBmp(data, Bytes.size())) {
    loaded.FPixels = base::DecodeBmp(data, Bytes.size(), limits).pixels;
    loaded.FKind = TRxGraphicKind::Bmp;
  } else {
    throw base::ImageError("Unknown picture format: " + Name);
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

bool TRxGraphic::KnownOpaque() const {
  if (Empty()) return false;
  if (FKind == TRxGraphicKind::Jpeg) return true;  // decoded with alpha 255 throughout
  return FKind == TRxGraphicKind::Png && !FPng.HasAlphaChannel() && !FPng.hasTransparency;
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
  const TLayerDraw layer = TLayerDraw::Keyed(Source, Key);
  ComposeLayers(Dest, {&layer, 1});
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
  const TLayerDraw layer = TLayerDraw::Frame(Graphic, Alpha, KeyAlpha);
  ComposeLayers(Dest, {&layer, 1});
}

TLayerRuns TLayerRuns::Of(const base::PixelBuffer& Pixels, const base::Bgra* Key) {
  // Runs whose gap is shorter than this are one run: the row operations skip a gap of a few
  // pixels as fast as the step to the next run.
  constexpr int kJoinedGap = 16;
  TLayerRuns runs;
  runs.FWidth = Pixels.Width();
  runs.FHeight = Pixels.Height();
  runs.FFirst.reserve(static_cast<size_t>(runs.FHeight) + 1);
  for (int y = 0; y < runs.FHeight; ++y) {
    runs.FFirst.push_back(static_cast<uint32_t>(runs.FRuns.size()));
    const base::Bgra* row = Pixels.Row(y);
    const size_t rowFirst = runs.FRuns.size();
    // Where 64 pixels draw, a bit each found four pixels at a time; then the runs of set bits, so
    // that the clear or key-coloured ground (most of a layer) costs no step per pixel.
    for (int x0 = 0; x0 < runs.FWidth; x0 += 64) {
      uint64_t drawn = base::DrawnPixels(row + x0, Key, std::min(64, runs.FWidth - x0));
      while (drawn) {
        const int begin = std::countr_zero(drawn), length = std::countr_one(drawn >> begin);
        const int x = x0 + begin;
        if (runs.FRuns.size() > rowFirst && x - runs.FRuns.back().second < kJoinedGap)
          runs.FRuns.back().second = x + length;
        else
          runs.FRuns.emplace_back(x, x + length);
        drawn = begin + length >= 64 ? 0 : drawn & ~((uint64_t{1} << (begin + length)) - 1);
      }
    }
  }
  runs.FFirst.push_back(static_cast<uint32_t>(runs.FRuns.size()));
  return runs;
}

namespace {

// A layer as its rows are drawn: the rule chosen once for the whole picture.
struct TRowDraw {
  enum class TRule { Own, Keyed, KeyAlpha, PaletteAlpha };
  TRule Rule = TRule::Own;
  const base::PixelBuffer* Pixels = nullptr;
  base::Bgra Key{};
  uint8_t KeyOpacity = 0, OtherOpacity = 0;
  const base::PngImage* Png = nullptr;
  const TLayerRuns* Runs = nullptr;
  bool Opaque = false;        // every pixel drawn with alpha 255, whatever lay under it
  int Width = 0, Height = 0;  // clipped to Dest
};

// The rule of one layer, or false for a layer that draws nothing.
bool RowDrawOf(const TLayerDraw& Layer, const base::PixelBuffer& Dest, TRowDraw& Draw) {
  using TRule = TRowDraw::TRule;
  if (Layer.Kind == TLayerDraw::TKind::Frame) {
    if (!Layer.Graphic || Layer.Graphic->Empty()) return false;
    const TRxGraphic& graphic = *Layer.Graphic;
    Draw.Pixels = &graphic.Pixels();
    const int alpha = std::clamp(Layer.Alpha, 0, 255), keyAlpha = std::clamp(Layer.KeyAlpha, 0, 255);
    const base::PngImage* png = graphic.Png();
    const bool palette = png && png->colorType == base::PngColorType::Palette;
    const size_t pixelCount = static_cast<size_t>(Draw.Pixels->Width()) * Draw.Pixels->Height();
    if ((Layer.Alpha >= 255 && (Layer.KeyAlpha == 0 || Layer.KeyAlpha == 255)) ||
        (png && ((palette && png->hasTransparency) || png->HasAlphaChannel() ||
                 (palette && png->indices.size() != pixelCount)))) {
      // Full opacity, or a picture with transparency of its own (or a palette picture without
      // indices): drawn by its own alpha.
      Draw.Rule = TRule::Own;
      // A PNG without alpha or a transparent colour hides what lies under it.
      Draw.Opaque =
          png && !png->HasAlphaChannel() && !png->hasTransparency && (!palette || png->indices.size() == pixelCount);
    } else {
      // A palette picture's entries all get the other opacity (an index beyond its palette stays
      // opaque black); in grey or true colour (other kinds are taken as true-colour pictures) the
      // top-left colour is the key.
      Draw.Rule = palette ? TRule::PaletteAlpha : TRule::KeyAlpha;
      Draw.Png = png;
      Draw.Key = Draw.Pixels->At(0, 0);
      Draw.KeyOpacity = static_cast<uint8_t>(keyAlpha);
      Draw.OtherOpacity = static_cast<uint8_t>(keyAlpha | alpha);
    }
  } else {
    if (!Layer.Pixels) return false;
    Draw.Pixels = Layer.Pixels;
    Draw.Rule = Layer.Kind == TLayerDraw::TKind::Keyed ? TRule::Keyed : TRule::Own;
    Draw.Key = Layer.Key;
    if (Layer.Runs && Layer.Runs->Fits(Draw.Pixels->Width(), Draw.Pixels->Height())) Draw.Runs = Layer.Runs;
  }
  Draw.Width = std::min(Dest.Width(), Draw.Pixels->Width());
  Draw.Height = std::min(Dest.Height(), Draw.Pixels->Height());
  return Draw.Width > 0 && Draw.Height > 0;
}

}  // namespace

void ComposeLayers(base::PixelBuffer& Dest, std::span<const TLayerDraw> Layers) {
  if (Dest.Empty()) return;
  using TRule = TRowDraw::TRule;
  std::vector<TRowDraw> draws;
  draws.reserve(Layers.size());
  int height = 0, paletteWidth = 0;
  for (const TLayerDraw& layer : Layers) {
    TRowDraw draw;
    if (!RowDrawOf(layer, Dest, draw)) continue;
    height = std::max(height, draw.Height);
    if (draw.Rule == TRule::PaletteAlpha) paletteWidth = std::max(paletteWidth, draw.Width);
    draws.push_back(draw);
  }
  // What lies under a layer that covers the whole picture opaquely is never seen: not drawn.
  for (size_t i = draws.size(); i-- > 1;)
    if (draws[i].Opaque && draws[i].Width == Dest.Width() && draws[i].Height == Dest.Height()) {
      draws.erase(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  std::vector<uint8_t> alpha(static_cast<size_t>(paletteWidth));
  for (int y = 0; y < height; ++y) {
    base::Bgra* row = Dest.Row(y);
    for (const TRowDraw& draw : draws) {
      if (y >= draw.Height) continue;
      const base::Bgra* source = draw.Pixels->Row(y);
      if (draw.Runs) {
        // Only where the layer draws: the same pixels as the whole row gives, each by itself.
        for (const auto& [begin, end] : draw.Runs->Row(y)) {
          if (begin >= draw.Width) break;
          const int count = std::min(end, draw.Width) - begin;
          if (draw.Rule == TRule::Keyed)
            base::DrawKeyedRow(row + begin, source + begin, draw.Key, count);
          else
            base::BlendRow(row + begin, source + begin, nullptr, count);
        }
        continue;
      }
      switch (draw.Rule) {
        case TRule::Own: base::BlendRow(row, source, nullptr, draw.Width); break;
        case TRule::Keyed: base::DrawKeyedRow(row, source, draw.Key, draw.Width); break;
        case TRule::KeyAlpha:
          base::BlendKeyAlphaRow(row, source, draw.Key, draw.KeyOpacity, draw.OtherOpacity, draw.Width);
          break;
        case TRule::PaletteAlpha: {
          const uint8_t* index = draw.Png->indices.data() + static_cast<size_t>(y) * draw.Pixels->Width();
          const size_t entries = draw.Png->palette.size();
          for (int x = 0; x < draw.Width; ++x) alpha[x] = index[x] < entries ? draw.OtherOpacity : 255;
          base::BlendRow(row, source, alpha.data(), draw.Width);
          break;
        }
      }
    }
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

void CopyCorner(base::PixelBuffer& Picture, const base::PixelBuffer& Source, int Width, int Height) {
  Width = std::clamp(Width, 0, Source.Width());
  Height = std::clamp(Height, 0, Source.Height());
  if (Width == Source.Width() && Height == Source.Height()) {
    Picture = Source;
    return;
  }
  Picture.SetSizeForOverwrite(Width, Height);
  Picture.SetAlpha(Source.Alpha());
  for (int y = 0; y < Height; ++y) std::copy(Source.Row(y), Source.Row(y) + Width, Picture.Row(y));
}

bool AllOpaque(const base::PixelBuffer& Pixels) {
  unsigned all = 255;
  for (int y = 0; y < Pixels.Height() && all == 255; ++y)
    for (const base::Bgra* p = Pixels.Row(y); p != Pixels.Row(y) + Pixels.Width(); ++p) all &= p->a;
  return all == 255;
}
}  // namespace service
