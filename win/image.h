#pragma once
// A window-less control showing a picture: stretched, proportional, centred or at its natural size.
#include <memory>

#include "win/custom_control.h"
#include "win/graphics/picture.h"

class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;
  // Where a picture of that size would be drawn.
  TRect DestRectFor(int PictureWidth, int PictureHeight) const;

protected:
  void Paint() override;
  virtual void PictureChanged(TObject* Sender);
  bool Drawing() const { return FDrawing; }

private:
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
  bool FDrawing = false;
};
