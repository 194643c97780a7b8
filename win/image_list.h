#pragma once
// Lists of equally sized images that controls draw by index: TCustomImageList keeps 32-bit bitmaps
// (with alpha, or made transparent by a mask colour), TPngImageList keeps PNG pictures and draws
// them with their alpha.
#include <functional>
#include <memory>
#include <vector>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/pixel_buffer.h"
#include "base/graphics/types.h"
#include "win/win32.h"

class TBitmap;
class TCanvas;
class TGraphic;
class TPngImage;

class TCustomImageList : public base::TComponent {
public:
  explicit TCustomImageList(base::TComponent* AOwner);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Changing the size clears the list.
  void SetSize(int AWidth, int AHeight);
  virtual int Count() const { return static_cast<int>(FImages.size()); }
  // Background of GetBitmap copies (clNone: black).
  TColor BkColor = clNone;

  // Adds Image cut into frames of Width x Height from left to right; returns the first index.
  // Mask (optional, same size) marks transparent pixels in white.
  int Add(const TBitmap* Image, const TBitmap* Mask = nullptr);
  // As Add, with the pixels of MaskColor transparent.
  int AddMasked(const TBitmap* Image, TColor MaskColor);
  virtual void Delete(int Index);
  virtual void Clear();

  // Image Index drawn on BkColor into Image (resized to the image).
  virtual void GetBitmap(int Index, TBitmap* Image) const;
  // Draws image Index at (X, Y); a disabled image at half opacity.
  virtual void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
  // A copy of image Index as the picture kind the list keeps (PNG for PNG lists).
  std::unique_ptr<TGraphic> Image(int Index) const { return CopyImage(Index); }
  // Image Index as a new icon with its transparency (the caller destroys it); null on failure.
  HICON GetIcon(int Index) const;
  // Image Index as straight-alpha pixels.
  virtual base::PixelBuffer ImagePixels(int Index) const;

  base::TNotifyEvent OnChange;

  // Tells Key's owner (a control holding this list) when the list goes, so it never keeps a
  // pointer to a freed list.
  void AddFreeNotify(const void* Key, std::function<void()> OnFree);
  void RemoveFreeNotify(const void* Key);

protected:
  void Change();
  void CheckIndex(int Index) const;
  // The image as the list keeps it (a copy), for a holder that shows one image.
  virtual std::unique_ptr<TGraphic> CopyImage(int Index) const;

private:
  // Cuts Source into frames of the list's size, each pixel's alpha from Alpha(x, y, pixel).
  template <class AlphaOf>
  int AddFrames(base::PixelView Source, AlphaOf Alpha);

  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
  std::vector<std::pair<const void*, std::function<void()>>> FFreeNotifies;
};

class TPngImageList : public TCustomImageList {
public:
  explicit TPngImageList(base::TComponent* AOwner);
  ~TPngImageList() override;

  int Count() const override { return static_cast<int>(FPngs.size()); }
  // Adds a copy of Png; the first one sets the list's size when the list is empty.
  int AddPng(const TPngImage* Png);
  TPngImage* Png(int Index) const;
  void Delete(int Index) override;
  void Clear() override;
  void GetBitmap(int Index, TBitmap* Image) const override;
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const override;
  base::PixelBuffer ImagePixels(int Index) const override;

protected:
  std::unique_ptr<TGraphic> CopyImage(int Index) const override;

private:
  std::vector<std::unique_ptr<TPngImage>> FPngs;
};
