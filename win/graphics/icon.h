#pragma once
// An icon: a Windows icon handle, made from an .ico file (or given), drawn with its mask/alpha.
#include <string>

#include "base/graphics/pixel_buffer.h"
#include "win/graphics/graphic.h"

class TIcon : public TGraphic {
public:
  TIcon();
  ~TIcon() override;
  void Assign(const base::TPersistent* Source) override;

  bool Empty() const override { return FHandle == nullptr; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }

  HICON Handle() const { return FHandle; }
  // Takes Value over (it is destroyed with the icon); nullptr empties the icon.
  void SetHandle(HICON Value);
  // Gives the handle away; the icon is empty afterwards.
  HICON ReleaseHandle();
  // The size picked from a file of several pictures (the system's large icon size by default).
  void SetPreferredSize(int Value) { FPreferredSize = Value; }
  // Builds the icon from straight-alpha pixels.
  void FromPixels(const base::PixelBuffer& Pixels);

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(std::string_view Bytes) override;
  void SaveToStream(std::string& Bytes) const override;

protected:
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TIcon>(); }

private:
  void Replace(HICON Value, std::string Bytes);

  HICON FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  int FPreferredSize = 0;
  std::string FBytes;  // the file it came from, written back unchanged
};

namespace win {
// A colour icon of straight-alpha pixels (caller destroys it); nullptr for an empty buffer.
HICON CreateIconFromPixels(const base::PixelBuffer& Pixels);
// The pixels of an icon handle (straight alpha; the mask applied when the icon has no alpha).
base::PixelBuffer IconPixels(HICON Icon);
}  // namespace win
