/*
 * Holds the behaviour every picture class shares: change notification, drawing at a constant
 * opacity built on Draw, and file, resource and copy helpers that all lead into the subclass's
 * LoadFromStream, SaveToStream, NewInstance and Assign. Changed sets the modified flag before it
 * fires OnChange, so handlers already see Modified() as true.
 */
#include "win/graphics/graphic.h"

#include "base/files.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/wide.h"

// Does nothing by default, so SetWidth and SetHeight have no effect unless a subclass overrides
// this.
void TGraphic::SetSize(int, int) {}

void TGraphic::SetTransparent(bool Value) {
  // Setting the same value again fires no OnChange.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::Changed() {
  FModified = true;
  base::Fire(OnChange, this);
}

void TGraphic::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, uint8_t Opacity) {
  if (!ACanvas || Empty() || Rect.IsEmpty()) return;
  // Full opacity needs no blending, so the picture is drawn directly.
  if (Opacity == 255) {
    Draw(ACanvas, Rect);
    return;
  }
  // Take what is under the picture, draw the picture over it, and blend the result back.
  TBitmap work;
  work.SetPixelFormat(TPixelFormat::pf32bit);
  work.SetSize(Rect.Width(), Rect.Height());
  HDC dest = ACanvas->Handle();
  BitBlt(work.Canvas()->Handle(), 0, 0, Rect.Width(), Rect.Height(), dest, Rect.Left, Rect.Top, SRCCOPY);
  Draw(work.Canvas(), {0, 0, Rect.Width(), Rect.Height()});
  // The blend has no per-pixel alpha flag, so only the constant Opacity weighs the copy. Where the
  // picture left the copied background untouched, the blend gives back the same pixels. At Opacity
  // 128, the drawn parts come out about half picture and half background.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, Opacity, 0};
  GdiAlphaBlend(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), work.Canvas()->Handle(), 0, 0, Rect.Width(),
                Rect.Height(), bf);
}

void TGraphic::LoadFromFile(const std::string& FileName) { LoadFromStream(win::ReadWholeFile(FileName)); }

void TGraphic::SaveToFile(const std::string& FileName) const {
  std::string bytes;
  SaveToStream(bytes);
  if (!base::WriteFileBytes(FileName, bytes)) throw EInvalidGraphicOperation("Cannot write the file " + FileName);
}

void TGraphic::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType) {
  LoadFromStream(win::ResourceBytes(Instance, ResName, ResType));
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
  auto copy = NewInstance();
  copy->Assign(this);
  return copy;
}

namespace win {

std::string ResourceBytes(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType) {
  const std::wstring name = Wide(ResName);
  HRSRC res = FindResourceW(Instance, name.c_str(), ResType);
  // Each step runs only if the previous one succeeded, so a failure at any step ends in
  // EResNotFound.
  HGLOBAL mem = res ? LoadResource(Instance, res) : nullptr;
  const void* data = mem ? LockResource(mem) : nullptr;
  if (!data) throw EResNotFound("Resource " + ResName + " not found");
  return std::string(static_cast<const char*>(data), SizeofResource(Instance, res));
}

std::string ReadWholeFile(const std::string& FileName) {
  std::string bytes;
  if (!base::ReadFileBytes(FileName, bytes)) throw EInvalidGraphic("Cannot open the file " + FileName);
  return bytes;
}

}  // namespace win
