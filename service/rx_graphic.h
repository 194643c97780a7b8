#pragma once
// The pictures of the imagery as pixels: a frame or map layer read from its file (PNG, GIF, JPEG
// or BMP), and the drawing the imagery composes them with. Window-free, so the composition of a
// radar picture is the same in tests and in the program; the program only shows the result.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/graphics/gif_codec.h"
#include "base/graphics/png_codec.h"
#include "base/graphics/pixel_buffer.h"

namespace service {

enum class TRxGraphicKind { None, Png, Gif, Jpeg, Bmp };

// What a picture of the imagery may cost, sized from what it shows rather than from what a server
// sends: a radar site's picture is 600 x 550 (a third of a megapixel) and a national mosaic a few
// times that. A picture beyond these is refused before its pixels are made (base::ImageTooLarge),
// so that no step of the window waits a second on it or takes hundreds of megabytes: a radar site
// whose layer is the slowest picture of the largest size allowed (a 16-bit interlaced PNG) and
// whose frame fills the rest of its composition takes about a third of a second under Wine
// (bench_imagery), which is why these are not larger.
inline constexpr int kRxMaxSide = 4096;
// One picture: a frame, a layer, a GIF's screen (12 MB of pixels).
inline constexpr int64_t kRxMaxPicturePixels = int64_t{2048} * 1536;
// All frames of one GIF together (their sum bounds the work of playing it through once).
inline constexpr int64_t kRxMaxGifFramePixels = int64_t{32} * 1024 * 1024;
// A file larger than this is no picture the imagery shows.
inline constexpr int64_t kRxMaxFileBytes = int64_t{32} * 1024 * 1024;
// A JPEG costs its bytes rather than its pixels (about 40 ms a megabyte under Wine, however its
// scans are made): the maps and photographs of the imagery hold well under a byte a pixel, and a
// picture of noise at the best quality 1.4 bytes.
inline constexpr int kRxMaxJpegBytesPerPixel = 2;

// The bytes of a picture file: throws base::ImageTooLarge for a file beyond kRxMaxFileBytes (before
// reading it) and base::Exception for one that cannot be read.
std::string ReadPictureFile(const std::string& Path);

class TRxGraphic {
public:
  TRxGraphic() = default;
  // Throws base::ImageError (or base::Exception for a file that cannot be read), and
  // base::ImageTooLarge for a picture of more than MaxPixels (or beyond the other kRx limits). A
  // PNG, GIF or JPEG is decoded into Memory's memory when that is large enough (a picture that
  // replaces another writes into the pages of the one it replaces).
  void LoadFromFile(const std::string& Path, int64_t MaxPixels = kRxMaxPicturePixels, base::PixelBuffer Memory = {});
  // The same from the bytes of a file in memory (Name, the file's, goes into the messages).
  void LoadFromBytes(std::string_view Bytes, const std::string& Name, int64_t MaxPixels = kRxMaxPicturePixels,
                     base::PixelBuffer Memory = {});
  void Clear();

  TRxGraphicKind Kind() const { return FKind; }
  bool Empty() const { return FKind == TRxGraphicKind::None || FPixels.Empty(); }
  int Width() const { return FPixels.Width(); }
  int Height() const { return FPixels.Height(); }

  // The picture as shown: for a GIF the screen after the current frame.
  const base::PixelBuffer& Pixels() const { return FPixels; }
  // What a PNG says of itself (colour type, palette, transparency, indices); its pixels are
  // Pixels(), not kept twice.
  const base::PngImage* Png() const { return FKind == TRxGraphicKind::Png ? &FPng : nullptr; }
  // Whether every pixel has alpha 255 by what the picture is (a JPEG, a PNG without an alpha
  // channel or a transparency chunk), known without reading the pixels; false says nothing.
  bool KnownOpaque() const;
  // Hands the pixels on (no copy) and empties the graphic.
  base::PixelBuffer TakePixels();

  // GIF frames (1 for every other kind).
  int FrameCount() const;
  int CurrentFrame() const { return FFrame; }
  // Moves a GIF to frame Index (clamped); ignored for other kinds.
  void SetCurrentFrame(int Index);
  // The delay of the current GIF frame in milliseconds; 0 for other kinds.
  int FrameDelayMs() const;

private:
  TRxGraphicKind FKind = TRxGraphicKind::None;
  base::PngImage FPng;
  std::unique_ptr<base::GifImage> FGif;
  std::unique_ptr<base::GifPlayer> FPlayer;
  base::PixelBuffer FPixels;
  int FFrame = 0;
};

// Draws Source over Dest with its top-left corner at (X, Y), blending by the source's straight
// alpha and clipping to Dest.
void DrawOver(base::PixelBuffer& Dest, const base::PixelBuffer& Source, int X = 0, int Y = 0);

// Draws Source onto Dest leaving out every pixel of the colour Key (a bitmap drawn transparently).
void DrawKeyed(base::PixelBuffer& Dest, const base::PixelBuffer& Source, base::Bgra Key);

// Draws Graphic into Dest with the imagery's opacity: unchanged when Alpha is 255 (or more) and
// KeyAlpha 0 or 255; otherwise the picture taken as a PNG gets the opacity KeyAlpha for its key
// colour (the colour of its top-left pixel, or a palette picture's single transparent colour) and
// KeyAlpha OR Alpha for every other pixel, unless it carries transparency of its own.
void ApplyTransparency(base::PixelBuffer& Dest, const TRxGraphic& Graphic, int Alpha, int KeyAlpha);

// Where a map layer draws anything: for each row the runs of pixels that are neither clear nor of
// its key colour (runs closer than a few pixels joined). A layer is read once and composed at every
// step of an animation; with its runs the composition reads only the lines, labels and coasts it
// draws, not the clear or key-coloured ground around them.
class TLayerRuns {
public:
  TLayerRuns() = default;
  // The runs of Pixels drawn over (by alpha), or drawn keyed when Key is given.
  static TLayerRuns Of(const base::PixelBuffer& Pixels, const base::Bgra* Key = nullptr);
  // Whether these are the runs of a picture of Width x Height (else they are not used).
  bool Fits(int Width, int Height) const { return FWidth == Width && FHeight == Height && FHeight > 0; }
  // The runs of row Y as [begin, end) pixel pairs.
  std::span<const std::pair<int, int>> Row(int Y) const {
    return {FRuns.data() + FFirst[static_cast<size_t>(Y)], FRuns.data() + FFirst[static_cast<size_t>(Y) + 1]};
  }

private:
  int FWidth = 0, FHeight = 0;
  std::vector<uint32_t> FFirst;  // the index of each row's first run; one more for the end
  std::vector<std::pair<int, int>> FRuns;
};

// One layer of a composition, drawn as DrawOver (at 0, 0), DrawKeyed or ApplyTransparency draw it.
struct TLayerDraw {
  enum class TKind { Over, Keyed, Frame };
  TKind Kind = TKind::Over;
  const base::PixelBuffer* Pixels = nullptr;  // Over and Keyed
  base::Bgra Key{};                           // Keyed
  const TRxGraphic* Graphic = nullptr;        // Frame
  int Alpha = 255, KeyAlpha = 0;              // Frame
  const TLayerRuns* Runs = nullptr;           // Over and Keyed: where the layer draws, when known

  static TLayerDraw Over(const base::PixelBuffer& Pixels, const TLayerRuns* Runs = nullptr) {
    return {TKind::Over, &Pixels, {}, nullptr, 255, 0, Runs};
  }
  static TLayerDraw Keyed(const base::PixelBuffer& Pixels, base::Bgra Key, const TLayerRuns* Runs = nullptr) {
    return {TKind::Keyed, &Pixels, Key, nullptr, 255, 0, Runs};
  }
  static TLayerDraw Frame(const TRxGraphic& Graphic, int Alpha, int KeyAlpha) {
    return {TKind::Frame, nullptr, {}, &Graphic, Alpha, KeyAlpha};
  }
};

// Draws Layers into Dest in their order, with the same result as the calls one after the other,
// but a row at a time: a row of Dest is read and written once for all layers while it is in the
// cache, and each layer is read once, instead of a pass over the whole picture for every layer.
void ComposeLayers(base::PixelBuffer& Dest, std::span<const TLayerDraw> Layers);

// A layer bitmap drawn transparently: the picture's bottom-left colour when that is black or
// white, else white, is the colour left out.
base::Bgra TransparentColorOf(const base::PixelBuffer& Pixels);

}  // namespace service

namespace service {
// Sets Picture to Width x Height keeping what lies inside both the old and the new size (a
// bitmap's canvas keeps its drawing when it is resized).
void ResizeKeeping(base::PixelBuffer& Picture, int Width, int Height);
// Sets Picture to the top-left Width x Height of Source (no larger than Source), in the memory
// Picture has when that is large enough.
void CopyCorner(base::PixelBuffer& Picture, const base::PixelBuffer& Source, int Width, int Height);
// Whether every pixel has alpha 255 (drawn over anything, the picture replaces it).
bool AllOpaque(const base::PixelBuffer& Pixels);
}  // namespace service
