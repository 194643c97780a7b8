#pragma once
// Enhanced metafiles: a page recorded once on a reference device (the printer, or the screen
// standing in for a 300 dpi page) and played back stretched onto any canvas.
#include <memory>

#include "base/graphics/types.h"
#include "win/graphics/canvas.h"
#include "win/win32.h"

class TMetafile {
public:
  TMetafile() = default;
  ~TMetafile();
  TMetafile(const TMetafile&) = delete;
  TMetafile& operator=(const TMetafile&) = delete;

  // Size of the recorded page in reference device pixels.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int W, int H) {
    FWidth = W;
    FHeight = H;
  }
  HENHMETAFILE Handle() const { return FHandle; }
  bool Empty() const { return FHandle == nullptr; }
  void Clear();

  // Plays the page stretched over R of the canvas.
  void StretchDraw(TCanvas* Canvas, const TRect& R) const;

private:
  friend class TMetafileCanvas;
  void Adopt(HENHMETAFILE H);

  HENHMETAFILE FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
};

// Records into a metafile for as long as it lives; the metafile receives the page when the
// canvas is destroyed. Coordinates are the reference device's pixels.
class TMetafileCanvas : public TCanvas {
public:
  // Reference is the device to record for (nullptr: the screen).
  TMetafileCanvas(TMetafile* Metafile, HDC Reference);
  ~TMetafileCanvas() override;
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

private:
  TMetafile* FMetafile;
  HDC FRecorder = nullptr;
};
