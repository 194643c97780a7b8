#pragma once
// A GIF picture: its logical screen, its frames (position, size, delay, disposal) and the frame
// shown now. Drawing shows the screen as it looks after the current frame, with transparency.
#include <memory>
#include <string>

#include "base/graphics/gif_codec.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/graphic.h"

struct TGIFFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Delay = 0;     // milliseconds
  int Disposal = 0;  // 0 unspecified, 1 keep, 2 background, 3 previous
  int TransparentIndex = -1;
};

class TGIFImage : public TGraphic {
public:
  TGIFImage();
  ~TGIFImage() override;
  void Assign(const base::TPersistent* Source) override;

  bool Empty() const override { return !FGif; }
  int Width() const override { return FGif ? FGif->width : 0; }
  int Height() const override { return FGif ? FGif->height : 0; }

  int Count() const { return FGif ? static_cast<int>(FGif->frames.size()) : 0; }
  TGIFFrame Frames(int Index) const;
  int FrameIndex() const { return FFrameIndex; }
  // Shows frame Index (kept inside 0 .. Count - 1) and announces the change.
  void SetFrameIndex(int Index);
  // The looping extension's count (0 for ever), -1 when the file has none.
  int LoopCount() const { return FGif ? FGif->loopCount : -1; }
  // The screen after the current frame, 32-bit with straight alpha.
  TBitmap* Bitmap();

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(std::string_view Bytes) override;
  // Writes the file it was loaded from.
  void SaveToStream(std::string& Bytes) const override;

protected:
  void AssignTo(base::TPersistent* Dest) const override;
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TGIFImage>(); }

private:
  std::unique_ptr<base::GifImage> FGif;
  std::unique_ptr<base::GifPlayer> FPlayer;
  std::unique_ptr<TBitmap> FBitmap;
  std::string FData;
  int FFrameIndex = 0;
  bool FBitmapValid = false;
};
