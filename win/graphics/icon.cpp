/*
 * Converts between straight-alpha pixel buffers and Windows icon handles, and wraps a handle in
 * TIcon. Loading decodes one frame of an .ico file, builds a handle from its pixels and keeps the
 * file bytes. Saving writes those bytes back, or re-encodes the handle's pixels when the icon was
 * set from a handle or from pixels. Replace is the one place where the handle, the bytes and the
 * size change, and it destroys the handle it replaces.
 */
#include "win/graphics/icon.h"

#include <cstring>
#include <vector>

#include "base/graphics/ico_codec.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/gdi_handles.h"

namespace win {

HICON CreateIconFromPixels(const base::PixelBuffer& Pixels) {
  if (Pixels.Empty()) return nullptr;
  const int w = Pixels.Width(), h = Pixels.Height();
  BITMAPINFO bi = TopDown32Info(w, h);
  void* bits = nullptr;
  GdiObject<HBITMAP> color(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color || !bits) return nullptr;
  std::memcpy(bits, Pixels.Data(), Pixels.ByteSize());
  // For a 20-pixel row, (20 + 15) / 16 gives 2 words, which is 4 bytes, and 3 of them carry bits.
  const size_t maskStride = ((w + 15) / 16) * 2;  // monochrome bitmaps use 16-bit rows
  std::vector<uint8_t> mask(maskStride * h, 0);
  // A set mask bit marks a fully transparent pixel; for example, pixel x = 9 sets bit 0x40 of byte
  // 1 of its row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Pixels.At(x, y).a == 0) mask[maskStride * y + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  GdiObject<HBITMAP> monochrome(CreateBitmap(w, h, 1, 1, mask.data()));
  ICONINFO ii{TRUE, 0, 0, monochrome.Get(), color.Get()};
  return CreateIconIndirect(&ii);
}

base::PixelBuffer IconPixels(HICON Icon) {
  base::PixelBuffer out;
  ICONINFO ii{};
  if (!Icon || !GetIconInfo(Icon, &ii)) return out;
  GdiObject<HBITMAP> color(ii.hbmColor), mask(ii.hbmMask);
  BITMAP bm{};
  GetObjectW(mask.Get(), sizeof bm, &bm);
  const int w = bm.bmWidth;
  // Without a colour bitmap the mask holds both the AND half and the XOR half, so a 32x64 mask is
  // a 32x32 icon.
  const int h = color ? bm.bmHeight : bm.bmHeight / 2;
  if (w <= 0 || h <= 0) return out;
  out.SetSize(w, h);
  BITMAPINFO bi = TopDown32Info(w, h);
  MemoryDC dc;
  bool anyAlpha = false;
  if (color) {
    GetDIBits(dc.Get(), color.Get(), 0, h, out.Data(), &bi, DIB_RGB_COLORS);
    // Any non-zero alpha means the colour bitmap carries real alpha, and the mask is then not
    // used.
    for (int y = 0; y < h && !anyAlpha; ++y)
      for (int x = 0; x < w; ++x)
        if (out.At(x, y).a) {
          anyAlpha = true;
          break;
        }
  }
  if (!anyAlpha) {
    base::PixelBuffer m(w, color ? h : h * 2);
    // A negative height reads the rows top-down, row 0 first, matching the output buffer.
    bi.bmiHeader.biHeight = -m.Height();
    GetDIBits(dc.Get(), mask.Get(), 0, m.Height(), m.Data(), &bi, DIB_RGB_COLORS);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        base::Bgra& p = out.At(x, y);
        if (!color) p = m.At(x, y + h);  // monochrome icon: the XOR half
        // A set mask bit reads back as white and gives alpha 0; a clear bit gives alpha 255.
        p.a = m.At(x, y).r ? 0 : 255;
      }
  }
  return out;
}

}  // namespace win

// Icons carry their own mask: an image showing one must let its parent paint the background.
TIcon::TIcon() { TGraphic::SetTransparent(true); }

TIcon::~TIcon() {
  if (FHandle) DestroyIcon(FHandle);
}

void TIcon::Replace(HICON Value, std::string Bytes) {
  // When the same handle is passed again it is kept, not destroyed.
  if (FHandle && FHandle != Value) DestroyIcon(FHandle);
  FHandle = Value;
  FBytes = std::move(Bytes);
  FWidth = FHeight = 0;
  ICONINFO ii{};
  if (FHandle && GetIconInfo(FHandle, &ii)) {
    BITMAP bm{};
    GetObjectW(ii.hbmMask, sizeof bm, &bm);
    FWidth = bm.bmWidth;
    FHeight = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    // GetIconInfo hands out copies of both bitmaps, and the caller must delete them.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
  }
  Changed();
}

void TIcon::SetHandle(HICON Value) { Replace(Value, {}); }

HICON TIcon::ReleaseHandle() {
  HICON h = FHandle;
  // The handle is not destroyed here, because the caller now owns it.
  FHandle = nullptr;
  FWidth = FHeight = 0;
  FBytes.clear();
  Changed();
  return h;
}

void TIcon::FromPixels(const base::PixelBuffer& Pixels) { Replace(win::CreateIconFromPixels(Pixels), {}); }

void TIcon::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    Replace(nullptr, {});
    return;
  }
  if (auto* src = dynamic_cast<const TIcon*>(Source)) {
    // CopyIcon gives each icon its own handle to destroy.
    Replace(src->FHandle ? CopyIcon(src->FHandle) : nullptr, src->FBytes);
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || !FHandle) return;
  if (HDC dc = ACanvas->RequiredState(TCanvas::csHandleValid))
    DrawIconEx(dc, Rect.Left, Rect.Top, FHandle, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::LoadFromStream(std::string_view Bytes) {
  // This size tells DecodeIco which frame of the file to use.
  const int size = FPreferredSize > 0 ? FPreferredSize : GetSystemMetrics(SM_CXICON);
  base::IconFrame frame;
  try {
    frame = base::DecodeIco(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), size, Limits());
  } catch (const base::ImageError& e) {
    throw EInvalidGraphic(e.what());
  }
  HICON h = win::CreateIconFromPixels(frame.pixels);
  if (!h) throw EInvalidGraphic("Icon image could not be created");
  // Replace runs only after decoding and handle creation both succeed, so a bad file leaves the
  // current icon unchanged.
  Replace(h, std::string(Bytes));
}

void TIcon::SaveToStream(std::string& Bytes) const {
  if (!FBytes.empty()) {
    Bytes = FBytes;
    return;
  }
  if (!FHandle) throw EInvalidGraphicOperation("Cannot save an empty icon");
  auto ico = base::EncodeIco(win::IconPixels(FHandle));
  Bytes.assign(reinterpret_cast<const char*>(ico.data()), ico.size());
}
