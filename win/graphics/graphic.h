#pragma once
// The abstract picture: something with a size that draws itself onto a canvas, loads from and
// saves to bytes, and announces changes. Bitmaps, icons, PNG and JPEG images derive from it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/image_error.h"
#include "base/graphics/types.h"
#include "win/win32.h"

class TCanvas;

// Data that is not a picture of the expected kind, or an operation a picture cannot do.
class EInvalidGraphic : public base::Exception {
public:
  using base::Exception::Exception;
};
class EInvalidGraphicOperation : public base::Exception {
public:
  using base::Exception::Exception;
};
// A named resource that the module does not have.
class EResNotFound : public base::Exception {
public:
  using base::Exception::Exception;
};

class TGraphic : public base::TPersistent {
public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetSize(int AWidth, int AHeight);
  void SetWidth(int Value) { SetSize(Value, Height()); }
  void SetHeight(int Value) { SetSize(Width(), Value); }

  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);

  // Draws the whole picture stretched into Rect.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  // Draws with a constant opacity; the default composes Draw through a 32-bit copy.
  virtual void DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity);

  virtual void LoadFromStream(std::string_view Bytes) = 0;
  virtual void SaveToStream(std::string& Bytes) const = 0;
  // The bounds the loads read within (base::DecodeLimits' own unless set): a picture beyond them
  // is refused (EInvalidGraphic) before its pixels are made.
  void SetLimits(const base::DecodeLimits& Value) { FLimits = Value; }
  const base::DecodeLimits& Limits() const { return FLimits; }
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // Loads the resource ResName of type ResType (RCDATA by default) of module Instance.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType = RT_RCDATA);

  // A new picture of the same class holding a copy of this one.
  std::unique_ptr<TGraphic> Clone() const;

  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  base::TNotifyEvent OnChange;

protected:
  virtual std::unique_ptr<TGraphic> NewInstance() const = 0;
  // Marks the picture modified and raises OnChange; a picture that follows its own changes (a
  // playing GIF) extends it.
  virtual void Changed();

private:
  bool FTransparent = false;
  bool FModified = false;
  base::DecodeLimits FLimits;
};

namespace win {
// The bytes of a resource; throws EResNotFound when the module has no such resource.
std::string ResourceBytes(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType);
// Whole file; throws EInvalidGraphic when it cannot be read.
std::string ReadWholeFile(const std::string& FileName);
}  // namespace win
