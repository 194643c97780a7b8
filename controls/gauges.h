#pragma once
// Picture-based gauges for the current-conditions page: a linear slide with a scale and two
// markers (the thermometer), and round dials with a filled ring, a scale and a needle (the
// humidity dial and the wind compass). They draw between the overlay image's background picture
// and its foreground picture.
//
// A range that cannot be drawn (Max not above Min) shows only the pictures; a scale whose labels
// would not advance (Step not above 0, or a slide too short for the range) is left out. Nothing
// divides by the range or loops without end.
#include <functional>
#include <string>

#include "base/set.h"
#include "controls/overlay_image.h"

enum class TGaugeStyle { gsVertical, gsHorizontal, gsElipse, gsDefaultBack, gsDefaultPicture, gsArrow };
using TGaugeStyles = base::TSet<TGaugeStyle>;

using TDrawGaugeItemEvent = std::function<void(TObject* aObject, int Index, const TRect& aRect)>;

// The slide box: left, top, width and length.
struct TSlideRect {
  int X = 0, Y = 0, W = 0, L = 0;
};

// Loads the PNG resource Name of the program's own module into Target; nothing for an empty name
// or a resource the module does not have.
void LoadGaugePicture(const std::string& Name, TPicture* Target);

class TCustomGauge : public TOverlayImage {
public:
  explicit TCustomGauge(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool Value);
  int SlideX() const { return FSlideX; }
  void SetSlideX(int Value);
  int SlideY() const { return FSlideY; }
  void SetSlideY(int Value);
  int SlideWidth() const { return FSlideWidth; }
  void SetSlideWidth(int Value);
  int SlideLength() const { return FSlideLength; }
  void SetSlideLength(int Value);
  TGaugeStyles Style() const { return FStyle; }
  virtual void SetStyle(TGaugeStyles Value);
  int TikLength() const { return FTikLength; }
  void SetTikLength(int Value);
  int Tiks() const { return FTiks; }
  void SetTiks(int Value);
  int ItemOffset() const { return FItemOffset; }
  void SetItemOffset(int Value);
  const std::string& Prefix() const { return FPrefix; }
  void SetPrefix(const std::string& Value);
  const std::string& Postfix() const { return FPostfix; }
  void SetPostfix(const std::string& Value);
  int Min() const { return FMin; }
  void SetMin(int Value);
  int Max() const { return FMax; }
  void SetMax(int Value);
  int Step() const { return FStep; }
  void SetStep(int Value);
  int Alpha() const { return FAlpha; }
  void SetAlpha(int Value);
  int AlphaSize() const { return FAlphaSize; }
  void SetAlphaSize(int Value);
  int Beta() const { return FBeta; }
  void SetBeta(int Value);
  int BetaSize() const { return FBetaSize; }
  void SetBetaSize(int Value);
  // Reading keeps the stored value inside Min .. Max (and stores what it returns).
  int Value() const;
  void SetValue(int Value);
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor Value);
  TColor ColorA() const { return FColorA; }
  void SetColorA(TColor Value);
  TColor ColorB() const { return FColorB; }
  void SetColorB(TColor Value);
  TColor TikColor() const { return FTikColor; }
  void SetTikColor(TColor Value);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int DegreeOffset() const { return FDegreeOffset; }
  void SetDegreeOffset(int Value);

  base::TNotifyEvent OnAlphaChange;
  base::TNotifyEvent OnBetaChange;
  TDrawGaugeItemEvent OnDrawItem;

  virtual TSlideRect GetSlideRect();

protected:
  virtual void DoAlphaChange();
  virtual void DoBetaChange();
  // Draws the label of scale value Index centred on (Rect.Left, Rect.Top), or lets OnDrawItem do it.
  virtual void DoDrawItem(int Index, const TRect& Rect);
  virtual std::string GetBackResource() { return {}; }
  virtual std::string GetForeResource() { return {}; }
  virtual void DrawAlpha(const TRect& Rect);
  virtual void DrawBeta(const TRect& Rect);
  virtual void DrawTicks(const TSlideRect& R);
  virtual void DrawSlide(const TSlideRect& R);
  virtual void DrawMarkers();
  virtual void DrawValueArea(const TSlideRect& R) {}
  virtual void DrawGauge();
  void DoPaint(TCanvas* ACanvas, int Phase) override;
  void FontChanged() override;

  // True when Max lies above Min, so positions inside the range can be computed.
  bool RangeDrawable() const { return FMax > FMin; }
  // Draws Text centred on (X, Y) with a clear background.
  void DrawCentredText(int X, int Y, const std::string& Text);
  bool BoldFont() const;
  // Stores Value in Field and repaints when that changed it.
  template <class T>
  void Store(T& Field, const T& Value) {
    if (StoreChanged(Field, Value)) Invalidate();
  }

private:
  void DrawLinearMarker(int Value, int Size, bool IsAlpha);

  TAlignment FAlignment = TAlignment::taRightJustify;
  bool FGradient = true;
  int FSlideX = 20, FSlideY = 20, FSlideWidth = 23, FSlideLength = 160;
  TGaugeStyles FStyle{TGaugeStyle::gsVertical, TGaugeStyle::gsArrow};
  int FTikLength = 20;
  int FTiks = 3;
  std::string FPrefix, FPostfix;
  int FMin = 0, FMax = 100, FStep = 10;
  int FAlpha = 0, FAlphaSize = 6, FBeta = 0, FBetaSize = 6;
  mutable int FValue = 50;
  TColor FColor2 = clYellow, FColorA = clRed, FColorB = clMaroon, FTikColor = clRed, FBackColor = clWhite;
  int FMargin = 0;

protected:
  int FItemOffset = 4;
  int FDegreeOffset = 0;
};

// A round dial: a filled ring from the scale's start to the value, a scale around the edge and a
// needle. With gsVertical or gsHorizontal it draws as the linear slide instead.
class TRoundGauge : public TCustomGauge {
public:
  explicit TRoundGauge(TComponent* AOwner);
  TSlideRect GetSlideRect() override;

  // The dial's centre: both coordinates from the width.
  TPoint Centre() const { return {Width() / 2, Width() / 2 + 1}; }
  // The point at Radius on the scale angle Angle (degrees from DegreeOffset, clockwise).
  TPoint PointAt(double Radius, double Angle) const;
  // The scale angle of a value.
  int ValueAngle(int Value) const;

protected:
  bool Linear() const;
  void DrawBackground() override;
  void DrawAlpha(const TRect& Rect) override;
  void DrawBeta(const TRect& Rect) override;
  void DrawTicks(const TSlideRect& R) override;
  void DrawSlide(const TSlideRect& R) override;
  void DrawMarkers() override;
};

// A round gauge whose background and foreground pictures are named resources.
class TImageGauge : public TRoundGauge {
public:
  explicit TImageGauge(TComponent* AOwner);
  const std::string& BackResource() const { return FBackResource; }
  // Stores the name and repaints; the picture is loaded when gsDefaultBack is switched on.
  void SetBackResource(const std::string& Value);
  const std::string& ForeResource() const { return FForeResource; }
  void SetForeResource(const std::string& Value);

protected:
  std::string GetBackResource() override { return FBackResource; }
  std::string GetForeResource() override { return FForeResource; }

private:
  std::string FBackResource, FForeResource;
};

// The thermometer: a vertical slide behind its built-in glass picture.
class TTemperature : public TRoundGauge {
public:
  explicit TTemperature(TComponent* AOwner);
  void SetStyle(TGaugeStyles Value) override;

protected:
  std::string GetForeResource() override { return "THERMOMETER00.PNG"; }
};

// The wind compass: a full circle from north with the eight direction labels and a pointer.
class TCompass : public TRoundGauge {
public:
  // The needle's size as a compass is made.
  static constexpr int kPointerSize = 32;

  explicit TCompass(TComponent* AOwner);
  void SetStyle(TGaugeStyles Value) override;
  int Degree() const { return Alpha(); }
  void SetDegree(int Value) { SetAlpha(Value); }
  int PointerSize() const { return AlphaSize(); }
  void SetPointerSize(int Value) { SetAlphaSize(Value); }

  // The direction label of a scale value ("N" for 0 .. 44, "NE" for 45 .. 89 ...).
  static std::string DirectionLabel(int Value);

protected:
  void DoDrawItem(int Index, const TRect& Rect) override;
  std::string GetBackResource() override { return "GAUGEBACK03.PNG"; }
  std::string GetForeResource() override { return "GAUGELENSE01.PNG"; }
};
