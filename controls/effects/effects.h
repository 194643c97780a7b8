#pragma once
// The bitmap effects engine: a component that walks the pixels of 32-bit bitmaps (TCustomEffects:
// scanning, masks, range maps, geometry helpers) and the operations built on it (TEffects).
// The per-pixel work of the operations lives in base/graphics/effects_core, on pixel views.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/graphics/effects_core.h"
#include "base/graphics/shape_points.h"
#include "base/graphics/types.h"

class TBitmap;
class TGrayBitmap;

enum TChannel { chBlue, chGreen, chRed, chAlpha };
using TPixel = base::Bgra;
using PPixel = TPixel*;
using TPixelRef = std::array<uint8_t*, 4>;
using TSelection = std::array<bool, 4>;
using TLines = std::vector<uint8_t*>;
struct TPairData {
  TLines Lines;
  void* Data = nullptr;
};
using TIntArray = std::vector<int32_t>;
using TRowData = std::array<TIntArray, 4>;
using TIncrement = int16_t;
using TIncrements = std::array<TIncrement, 4>;
using TRadius = int;
using TFactor = int32_t;
enum TChangeType { ctEqual, ctNotEqual };
using TChangeTypes = std::array<TChangeType, 4>;
enum TSharpenType { stBrightness, stContrast };
enum TPixelateType { ptGet, ptSet };
enum TScanType { stImport, stExport };
enum TDistributionType { dtEven, dtCustom };
using TGrayBitmaps = std::array<TGrayBitmap*, 4>;
enum TRangeType {
  rtRect,
  rtEllipse,
  rtFrame,
  rtStar5,
  rtStar6,
  rtTriangle0,
  rtTriangle1,
  rtTriangle2,
  rtTriangle3,
  rtRhomb,
  rtCross
};

using TScanEvent = std::function<void(TPixelRef& PixelRef, int& HorzIndex, int& VertIndex, void* Data, bool& Continue)>;
using TScanPairEvent = std::function<void(TPixelRef& PixelRef, int& HorzIndex, int& VertIndex, const TLines& Lines,
                                          void* Data, bool& Continue)>;
using TScanRangeEvent = std::function<void(TPixelRef& PixelRef, int& HorzIndex, int& VertIndex, int RangeIndex,
                                           const TRect& Rect, void* Data, bool& Continue)>;
using TImportEvent = std::function<void(uint8_t& Data, void* P, int Index, int BitIndex)>;
using TExportEvent = std::function<void(uint8_t Data, void* P, int Index, int BitIndex)>;

// The stream hiding errors; the texts are the engine's own.
class EStreamError : public base::Exception {
public:
  using base::Exception::Exception;
};
class EBitmapError : public base::Exception {
public:
  using base::Exception::Exception;
};

class TCustomEffects : public base::TComponent {
public:
  explicit TCustomEffects(base::TComponent* AOwner);
  ~TCustomEffects() override;

  bool Masked = false;
  TBitmap* MaskBitmap() const { return FMaskBitmap.get(); }
  TShapePoints* ShapePoints() const { return FShapePoints.get(); }
  TRangeType RangeType = rtRect;
  bool TransparentRange = true;
  TBitmap* RangeBitmap() const { return FRangeBitmap.get(); }
  TPixel PositivePixel{255, 255, 255, 255};
  TPixel NegativePixel{0, 0, 0, 0};

  TImportEvent OnImport;
  TExportEvent OnExport;
  TScanEvent OnScan;
  TScanPairEvent OnScanPair;
  TScanRangeEvent OnScanRange;

  // Hides (stImport) or recovers (stExport) the bits of Stream in Bitmap's bytes, raising OnImport
  // or OnExport per bit. EStreamError "No data" for an empty stream, EBitmapError "Out of bitmap
  // space" when it does not fit (or Start is negative).
  virtual bool ScanBitmap(std::string& Stream, TBitmap* Bitmap, TScanType ScanType, TDistributionType DistributionType,
                          TFactor Factor, int64_t Start);
  // Raises OnScan for every pixel the mask admits; False only for an empty bitmap.
  virtual bool ScanBitmap(TBitmap* Bitmap, void* Data, TBitmap* Mask = nullptr);
  // Walks SourceBitmap raising OnScanPair with the rows of TargetBitmap.
  virtual bool ScanPair(TBitmap* SourceBitmap, TBitmap* TargetBitmap, void* Data, TBitmap* Mask = nullptr);
  // Raises OnScanRange with the cell index and rectangle of each pixel inside a cell.
  virtual bool ScanRange(TBitmap* Bitmap, TSize ASize, void* AData, TBitmap* Range = nullptr, TBitmap* Mask = nullptr);
  virtual bool Fill(TBitmap* Bitmap, TChannel Channel, uint8_t Value) = 0;
  virtual bool Fill(TBitmap* Bitmap, const TSelection& ASelection, TPixel APixel) = 0;

  virtual bool AdjustSize(TSize SourceSize, TSize& TargetSize);
  virtual bool ComputeBitmap(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TSize TargetSize, int& X, int& Y);
  // Clips a rectangle of TargetSize placed at (X, Y) to SourceSize (the bounds).
  virtual bool ComputeSize(TSize SourceSize, TSize& TargetSize, int& X, int& Y);
  virtual bool CopyBitmap(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TSize& TargetSize);
  virtual bool ScaleBitmap(TBitmap* Bitmap, TSize Size);
  virtual bool ComputeMask(TBitmap* Mask, TSize SourceSize, TSize TargetSize, int X, int Y);
  virtual bool ComputeMask(TBitmap* TargetBitmap, TSize TargetSize, bool Scale);
  virtual bool CorrectMask(TSize Size, bool Scale);

  // Bytes that can be hidden in Bitmap: width x height x bytes per pixel / 8.
  int64_t GetBitmapCapacity(TBitmap* Bitmap) const;

protected:
  // The mask for a scan of Bitmap (nullptr for none), rebuilding a given mask that is too small.
  TBitmap* ChooseMask(TBitmap* Bitmap, TBitmap* Mask);
  base::fx::Mask CoreMask(TBitmap* Bitmap, TBitmap* Mask);
  // Builds (or keeps, when Range fits) the range map of cells of ASize; nullptr when it cannot.
  TBitmap* PrepareRange(TBitmap* Bitmap, TSize ASize, TBitmap* Range);
  // Cell index of every pixel of a range map (-1 outside every cell).
  std::vector<int32_t> CellIndices(TBitmap* Range);
  // Fills every pixel with Pixel, whatever Masked says.
  void FillUnmasked(TBitmap* Bitmap, TPixel Pixel);

private:
  std::unique_ptr<TBitmap> FMaskBitmap;
  std::unique_ptr<TShapePoints> FShapePoints;
  std::unique_ptr<TBitmap> FRangeBitmap;
};

class TEffects : public TCustomEffects {
public:
  explicit TEffects(base::TComponent* AOwner) : TCustomEffects(AOwner) {}

  virtual bool Import(std::string& Stream, TBitmap* Bitmap, TDistributionType DistributionType, TFactor Factor,
                      int64_t Start);
  // Sets the stream's size to Size (negative: the bitmap's capacity) and fills it from the bitmap.
  virtual bool Export(std::string& Stream, TBitmap* Bitmap, TDistributionType DistributionType, int64_t Size,
                      TFactor Factor, int64_t Start);
  // A non-finite angle is refused (False); any other is brought into 0 .. 2 pi.
  virtual bool RotateCustom(TBitmap* SourceBitmap, TBitmap* TargetBitmap, long double ARadians, PPixel Background);
  virtual bool RotateLeft(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background);
  virtual bool Rotate(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background);
  virtual bool RotateRight(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background);
  virtual bool Mirror(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background);
  virtual bool RotateAndMirror(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background);

  bool Fill(TBitmap* Bitmap, TChannel Channel, uint8_t Value) override;
  bool Fill(TBitmap* Bitmap, const TSelection& ASelection, TPixel APixel) override;
  virtual bool Invert(TBitmap* Bitmap, TChannel Channel);
  virtual bool Invert(TBitmap* Bitmap, const TSelection& ASelection);
  virtual bool Increase(TBitmap* Bitmap, TChannel Channel, TIncrement Increment, bool IgnoreBorder);
  virtual bool Increase(TBitmap* Bitmap, const TSelection& ASelection, const TSelection& AIgnoreBorders,
                        const TIncrements& AIncrements);
  virtual bool Contrast(TBitmap* Bitmap, TChannel Channel, TIncrement Increment);
  virtual bool Contrast(TBitmap* Bitmap, const TSelection& ASelection, const TIncrements& AIncrements);
  virtual bool Saturation(TBitmap* Bitmap, TChannel Channel, uint8_t Factor);
  virtual bool Saturation(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor);
  virtual bool Solorize(TBitmap* Bitmap, TChannel Channel, uint8_t Factor);
  virtual bool Solorize(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor);
  virtual bool Posterize(TBitmap* Bitmap, TChannel Channel, uint8_t Factor);
  virtual bool Posterize(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor);
  virtual bool Blur(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TRadius Radius, TChannel Channel);
  virtual bool Blur(TBitmap* SourceBitmap, TBitmap* TargetBitmap, const TSelection& ASelection, TRadius ARadius);
  virtual bool Noise(TBitmap* Bitmap, uint8_t Factor, TChannel Channel);
  virtual bool Noise(TBitmap* Bitmap, const TSelection& ASelection, uint8_t AFactor);
  virtual bool Change(TBitmap* Bitmap, TChannel AChannel, uint8_t AMin, uint8_t AMax, TPixel APixel,
                      TChangeType AChangeType);
  virtual bool ChangeRange(TBitmap* Bitmap, TPixel AMin, TPixel AMax, TPixel APixel, const TChangeTypes& AChangeTypes,
                           TChangeType AChangeType, bool AAlpha);
  virtual bool Sharpen(TBitmap* SourceBitmap, TBitmap* TargetBitmap, TRadius Radius, uint8_t Difference,
                       long double Percent, TSharpenType SharpenType, TChannel Channel);
  virtual bool Sharpen(TBitmap* SourceBitmap, TBitmap* TargetBitmap, const TSelection& ASelection, TRadius ARadius,
                       uint8_t ADifference, long double APercent, TSharpenType ASharpenType);
  virtual bool Pixelate(TBitmap* Bitmap, TSize Size, TChannel Channel);
  virtual bool Pixelate(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize);
  virtual bool RoughBlur(TBitmap* Bitmap, TSize Size, TRadius Radius, bool Fast, TChannel Channel);
  virtual bool RoughBlur(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize, TRadius ARadius, bool AFast);
  virtual bool Insert(TBitmap* SourceBitmap, TBitmap* TargetBitmap, int AX, int AY, bool ATransparent);
  virtual bool Separate(TBitmap* SourceBitmap, TGrayBitmap* TargetBitmap, TChannel Channel);
  virtual bool Separate(TBitmap* Bitmap, const TGrayBitmaps& AGrayBitmaps);
  virtual bool Assemble(TGrayBitmap* SourceBitmap, TBitmap* TargetBitmap, TChannel Channel);
  virtual bool Assemble(const TGrayBitmaps& AGrayBitmaps, TBitmap* Bitmap);

private:
  bool Turn(TBitmap* SourceBitmap, TBitmap* TargetBitmap, PPixel Background, base::fx::Turn Kind);
  bool CellPasses(TBitmap* Bitmap, const TSelection& ASelection, TSize ASize, int Radius, bool Fast, bool Rough);
};
