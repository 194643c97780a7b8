#pragma once
// An image control with a second picture behind the main one and a paint event raised in three
// phases (before the background picture, between the background and the main picture, after the
// main picture), so that a descendant can draw between a background and a foreground such as a
// glass lens.
#include <functional>
#include <memory>
#include <string>

#include "win/image.h"

class TUtilityWindow;

using TOverlayEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int Phase)>;

class TOverlayImage : public TImage {
public:
  explicit TOverlayImage(TComponent* AOwner);
  ~TOverlayImage() override;

  TPicture* Background() const { return FBackground.get(); }
  // Assigns Value (a different picture) and makes the image transparent.
  virtual void SetBackground(const TPicture* Value);
  // The background graphic's transparency; True without a background graphic.
  bool TransparentBack() const;
  void SetTransparentBack(bool Value);

  TOverlayEvent OnPaint;
  base::TNotifyEvent OnChange;

protected:
  void Paint() override;
  virtual void DoChange();
  // Raises OnPaint; phase 0 then draws the background of the control itself.
  virtual void DoPaint(TCanvas* ACanvas, int Phase);
  virtual void DrawBackground() {}
  // A two-colour gradient from the control's Color to Color2 (Mode: GRADIENT_FILL_RECT_H or _V)
  // Rect.Right wide and Rect.Bottom high, drawn at Rect's top-left corner; the control's Color
  // over Rect. Both do nothing without a canvas handle.
  void DrawGradient(const TRect& Rect, TColor Color2, unsigned long Mode);
  void FillBack(const TRect& Rect);

private:
  void BackgroundChanged(TObject* Sender);
  void ReportBackgroundError(const std::string& Text);

  std::unique_ptr<TPicture> FBackground;
  // A drawing error of the background is shown once, after the paint, from a posted message.
  std::unique_ptr<TUtilityWindow> FReporter;
  std::string FBackgroundError;
  bool FBackgroundErrorReported = false;
};
