#pragma once
// A JPEG picture: decoded into a 24-bit bitmap for drawing, written back as the file it came from
// until its pixels change.
#include <memory>
#include <string>

#include "win/graphics/bitmap.h"
#include "win/graphics/graphic.h"

class TJPEGImage : public TGraphic {
public:
  TJPEGImage();
  ~TJPEGImage() override;
  void Assign(const base::TPersistent* Source) override;

  bool Empty() const override { return FBitmap->Empty(); }
  int Width() const override { return FBitmap->Width(); }
  int Height() const override { return FBitmap->Height(); }

  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int Value) { FQuality = Value < 1 ? 1 : Value > 100 ? 100 : Value; }
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool Value);
  // Writes the current pixels into the JPEG data (done by SaveToStream when needed).
  void Compress();

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(std::string_view Bytes) override;
  void SaveToStream(std::string& Bytes) const override;

protected:
  void AssignTo(base::TPersistent* Dest) const override;
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TJPEGImage>(); }

private:
  std::unique_ptr<TBitmap> FBitmap;
  std::string FData;  // the JPEG file; empty when it must be written from the bitmap
  int FQuality = 90;
  bool FGrayscale = false;
};
