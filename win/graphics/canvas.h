#pragma once
// A drawing surface over a device context with its own font, pen and brush, selected into the
// context on demand. The context comes from SetHandle or, for canvases that make their own (a
// bitmap's, a control's), from CreateHandle when first needed.
#include <memory>
#include <span>
#include <string>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/types.h"
#include "win/graphics/brush.h"
#include "win/graphics/font.h"
#include "win/graphics/pen.h"
#include "win/win32.h"

class TGraphic;

// Raster operations of CopyRect and of drawing bitmaps.
constexpr unsigned long cmSrcCopy = SRCCOPY;
constexpr unsigned long cmSrcPaint = SRCPAINT;
constexpr unsigned long cmSrcAnd = SRCAND;
constexpr unsigned long cmSrcInvert = SRCINVERT;
constexpr unsigned long cmBlackness = BLACKNESS;
constexpr unsigned long cmWhiteness = WHITENESS;

class TCanvas : public base::TPersistent {
public:
  TCanvas();
  // A canvas over a context owned by the caller (a paint DC, a printer DC).
  explicit TCanvas(HDC dc);
  ~TCanvas() override;

  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() { return &FFont; }
  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  void SetFont(const TFont* Value) { FFont.Assign(Value); }
  void SetPen(const TPen* Value) { FPen.Assign(Value); }
  void SetBrush(const TBrush* Value) { FBrush.Assign(Value); }

  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  unsigned long CopyMode() const { return FCopyMode; }
  void SetCopyMode(unsigned long Value) { FCopyMode = Value; }
  TRect ClipRect();

  // Nesting counter for code that draws from more than one place; drawing does not depend on it.
  void Lock() { ++FLockCount; }
  void Unlock() { --FLockCount; }
  int LockCount() const { return FLockCount; }

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void DrawFocusRect(const TRect& R);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Polygon(std::span<const TPoint> Points);
  void Polyline(std::span<const TPoint> Points);

  void TextOut(int X, int Y, const std::string& Text);
  // Text clipped to R, starting at (X, Y).
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  // DrawTextW with the canvas's font and brush; R may be updated (DT_CALCRECT). Returns the height.
  int DrawText(const std::string& Text, TRect& R, unsigned Format);
  TSize TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  void Draw(int X, int Y, TGraphic* Graphic);
  // Draws with a constant opacity (255 = as Draw).
  void Draw(int X, int Y, TGraphic* Graphic, uint8_t Opacity);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  base::TNotifyEvent OnChange;

  // Selects font, pen and brush as needed and returns the context (nullptr without one).
  enum StateFlag : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
  HDC RequiredState(unsigned State);

protected:
  // Makes a context for canvases that own one; the default has none to make.
  virtual void CreateHandle() {}
  void Changed() { base::Fire(OnChange, this); }

private:
  void DeselectHandles();
  void Hook();

  HDC FHandle = nullptr;
  unsigned FState = 0;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
  unsigned long FCopyMode = cmSrcCopy;
  int FLockCount = 0;
};
