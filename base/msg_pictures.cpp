/*
 * Paints the message box pictures by testing pixels against a short list of filled shapes.
 * LayersOf turns a picture index into Layers in painting order. DrawMsgPicture samples every pixel
 * 4 by 4 times against each Layer's Inside test, takes the hit fraction as coverage, and blends
 * the layer's vertical gradient colour over what lies below. Shapes are in picture units, so one
 * list serves every Size. The gradient is read at the pixel row's centre across the whole picture,
 * not across the shape.
 */
#include "base/msg_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace base {
namespace {

struct Rgb {
  double r, g, b;
};

// One filled shape in picture units (0..1 across), with a colour running from Top to Bottom of
// the picture.
struct Layer {
  enum Kind { Disc, Box, Arc, Triangle } kind;
  double p[6];  // Disc: cx, cy, r. Box: x0, y0, x1, y1, corner. Arc: cx, cy, r0, r1, from, to
                // (degrees, counter-clockwise, 0 = right). Triangle: x0, y0, x1, y1, x2, y2.
  Rgb top, bottom;

  // True when the point, in picture units with y growing downward as the pixel rows do, lies on or
  // within the shape.
  bool Inside(double x, double y) const {
    switch (kind) {
      case Disc: return Sq(x - p[0]) + Sq(y - p[1]) <= Sq(p[2]);
      case Box: {
        double r = p[4];
        // Rounded box: the point is clamped into the box shrunk by the corner radius and must lie
        // within that radius of the clamped point. With a box 0..1 and corner 0.1, the point
        // (0.02, 0.02) clamps to (0.1, 0.1), giving a squared distance of 0.0128, which is more
        // than 0.01, so the corner is cut. Along a straight edge the clamp leaves one axis
        // unchanged, and only the box bounds decide.
        double cx = std::clamp(x, p[0] + r, p[2] - r), cy = std::clamp(y, p[1] + r, p[3] - r);
        return x >= p[0] && x <= p[2] && y >= p[1] && y <= p[3] && Sq(x - cx) + Sq(y - cy) <= Sq(r) + 1e-12;
      }
      case Arc: {
        double d2 = Sq(x - p[0]) + Sq(y - p[1]);
        if (d2 < Sq(p[2]) || d2 > Sq(p[3])) return false;
        // y is negated so that angles run counter-clockwise on the screen. atan2 gives -180..180,
        // and the extra ±360 tries let a range such as -90..200 match: a point at -170 degrees
        // fails as it stands but passes as 190.
        double deg = std::atan2(p[1] - y, x - p[0]) * 180.0 / std::numbers::pi;
        for (double a : {deg, deg + 360.0, deg - 360.0})
          if (a >= p[4] && a <= p[5]) return true;
        return false;
      }
      case Triangle: {
        // Cross product of the edge from vertex i to vertex j with the point; its sign tells which
        // side of that edge the point is on.
        auto side = [&](int i, int j) {
          return (p[2 * j] - p[2 * i]) * (y - p[2 * i + 1]) - (p[2 * j + 1] - p[2 * i + 1]) * (x - p[2 * i]);
        };
        double a = side(0, 1), b = side(1, 2), c = side(2, 0);
        // Accepting either all non-negative or all non-positive makes both vertex orders work;
        // points exactly on an edge count as inside.
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
      }
    }
    return false;
  }
  static double Sq(double v) { return v * v; }
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{20, 20, 20};

Layer DiscOf(double cx, double cy, double r, Rgb top, Rgb bottom) {
  return {Layer::Disc, {cx, cy, r, 0, 0, 0}, top, bottom};
}
Layer BoxOf(double x0, double y0, double x1, double y1, double corner, Rgb c) {
  return {Layer::Box, {x0, y0, x1, y1, corner, 0}, c, c};
}

// A round badge: a darker rim, the gradient face and a soft highlight.
void Badge(std::vector<Layer>& l, Rgb light, Rgb dark, Rgb rim) {
  // The face, drawn over the rim disc, leaves a ring 0.04 wide in the rim colour.
  l.push_back(DiscOf(0.5, 0.5, 0.47, rim, rim));
  l.push_back(DiscOf(0.5, 0.5, 0.43, light, dark));
}

// Later entries paint over earlier ones; an index outside 0..4 gives an empty list.
std::vector<Layer> LayersOf(int index) {
  std::vector<Layer> l;
  switch (index) {
    case 0:  // an application window
      l.push_back(BoxOf(0.06, 0.12, 0.94, 0.88, 0.06, {60, 80, 110}));
      l.push_back({Layer::Box, {0.09, 0.15, 0.91, 0.33, 0.03, 0}, {110, 170, 240}, {30, 90, 190}});
      l.push_back(BoxOf(0.09, 0.33, 0.91, 0.85, 0.0, {250, 250, 250}));
      l.push_back(BoxOf(0.76, 0.19, 0.86, 0.29, 0.02, {235, 90, 80}));
      l.push_back(BoxOf(0.15, 0.42, 0.60, 0.48, 0.02, {190, 200, 215}));
      l.push_back(BoxOf(0.15, 0.55, 0.80, 0.61, 0.02, {190, 200, 215}));
      l.push_back(BoxOf(0.15, 0.68, 0.70, 0.74, 0.02, {190, 200, 215}));
      break;
    case 1:  // a question mark on green
      Badge(l, {120, 220, 110}, {20, 130, 40}, {10, 90, 30});
      l.push_back({Layer::Arc, {0.5, 0.38, 0.09, 0.185, -90, 200}, White, White});
      l.push_back(BoxOf(0.455, 0.50, 0.545, 0.63, 0.01, White));
      l.push_back(DiscOf(0.5, 0.74, 0.06, White, White));
      break;
    case 2:  // an "i" on blue
      Badge(l, {110, 170, 245}, {25, 80, 180}, {15, 55, 130});
      l.push_back(DiscOf(0.5, 0.28, 0.07, White, White));
      l.push_back(BoxOf(0.44, 0.40, 0.56, 0.78, 0.03, White));
      break;
    case 3:  // an exclamation mark on red
      Badge(l, {250, 110, 100}, {180, 25, 25}, {120, 15, 15});
      l.push_back(BoxOf(0.44, 0.19, 0.56, 0.61, 0.05, White));
      l.push_back(DiscOf(0.5, 0.74, 0.07, White, White));
      break;
    case 4:  // a warning triangle
      l.push_back({Layer::Triangle, {0.5, 0.03, 0.98, 0.92, 0.02, 0.92}, {200, 140, 0}, {170, 110, 0}});
      l.push_back({Layer::Triangle, {0.5, 0.11, 0.91, 0.875, 0.09, 0.875}, {255, 235, 110}, {240, 190, 0}});
      l.push_back(BoxOf(0.46, 0.33, 0.54, 0.66, 0.03, Black));
      l.push_back(DiscOf(0.5, 0.76, 0.055, Black, Black));
      break;
    default: break;
  }
  return l;
}

}  // namespace

void DrawMsgPicture(int Index, int Size, uint8_t* Pixels, std::ptrdiff_t Stride) {
  if (Size <= 0 || !Pixels) return;
  // With no layers (an unknown index) every pixel is still written, as all zeros, fully
  // transparent.
  const std::vector<Layer> layers = LayersOf(Index);
  constexpr int kSamples = 4;  // per axis: smooth edges without a font or a path engine
  for (int y = 0; y < Size; ++y) {
    uint8_t* row = Pixels + Stride * y;
    for (int x = 0; x < Size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
      double v = (y + 0.5) / Size;
      for (const Layer& layer : layers) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            hits += layer.Inside((x + (sx + 0.5) / kSamples) / Size, (y + (sy + 0.5) / kSamples) / Size);
        if (hits == 0) continue;
        // For example, 8 hits out of 16 samples give a cover of 0.5.
        double cover = static_cast<double>(hits) / (kSamples * kSamples);
        Rgb c{layer.top.r + (layer.bottom.r - layer.top.r) * v, layer.top.g + (layer.bottom.g - layer.top.g) * v,
              layer.top.b + (layer.bottom.b - layer.top.b) * v};
        // Premultiplied "over": the layer colour weighted by its cover plus what lies below scaled
        // by the uncovered part. A white layer with cover 0.5 over nothing gives r = a = 0.5,
        // written as lround(127.5) = 128.
        r = c.r / 255 * cover + r * (1 - cover);
        g = c.g / 255 * cover + g * (1 - cover);
        b = c.b / 255 * cover + b * (1 - cover);
        a = cover + a * (1 - cover);
      }
      // Four bytes per pixel in blue, green, red, alpha order; Stride is used only to step between
      // rows.
      uint8_t* px = row + 4 * x;
      px[0] = static_cast<uint8_t>(std::lround(b * 255));
      px[1] = static_cast<uint8_t>(std::lround(g * 255));
      px[2] = static_cast<uint8_t>(std::lround(r * 255));
      px[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
}

}  // namespace base
