// Painting of windowed controls: the window's own content, then its window-less children in
// z-order; with DoubleBuffered, all of it first into one 32-bit off-screen DIB.
#include <algorithm>

#include "win/graphics/color.h"
#include "win/win_control.h"

namespace {

// A memory DC holding a top-down 32-bit DIB section; the framework's one double-buffering path.
class OffscreenDC {
public:
  OffscreenDC(HDC screen, int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = std::max(width, 1);
    bi.bmiHeader.biHeight = -std::max(height, 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(screen);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~OffscreenDC() {
    if (dc_ && old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  OffscreenDC(const OffscreenDC&) = delete;
  OffscreenDC& operator=(const OffscreenDC&) = delete;
  bool Valid() const { return dc_ && bitmap_; }
  HDC Get() const { return dc_; }

private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

void TWinControl::PaintWindow(HDC DC) {
  // Our own classes paint nothing by default; system controls paint themselves into DC.
  if (!FDefWndProc || FDefWndProc == DefWindowProcW) return;
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintHandler(HDC DC) {
  int saved = SaveDC(DC);
  PaintWindow(DC);
  RestoreDC(DC, saved);
  PaintControls(DC, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  bool started = First == nullptr;
  std::vector<TControl*> list = FControls;
  for (TControl* c : list) {
    if (!started) {
      if (c != First) continue;
      started = true;
    }
    if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !ControlAlive(c)) continue;
    RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
    if (!RectVisible(DC, &r)) continue;
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::HandleWmPaint(TMessage& Message) {
  bool ownPaint = ControlState().Contains(TControlStateFlag::csCustomPaint) || !FControls.empty();
  if (!ownPaint) {
    DefaultHandler(Message);
    return;
  }
  if (Message.WParam) {
    PaintHandler(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  if (FDoubleBuffered) {
    RECT client;
    GetClientRect(FHandle, &client);
    OffscreenDC buffer(dc, client.right, client.bottom);
    if (buffer.Valid()) {
      // Both parameters carry the same DC: controls recognise the double-buffer pass by that.
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.Get()), reinterpret_cast<LPARAM>(buffer.Get()));
      PaintHandler(buffer.Get());
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, buffer.Get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    } else {
      PaintHandler(dc);
    }
  } else {
    PaintHandler(dc);
  }
  EndPaint(FHandle, &ps);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  HandleNeeded();
  int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  TRect inset = NonClientInset();
  RECT client;
  GetClientRect(FHandle, &client);
  // Non-client frame first (our border and bevels), then the client area at its offset.
  if (inset.Left || inset.Top || inset.Right || inset.Bottom) {
    RECT whole{0, 0, Width(), Height()};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(DC, &whole, brush);
    DeleteObject(brush);
  }
  OffsetViewportOrgEx(DC, inset.Left, inset.Top, nullptr);
  IntersectClipRect(DC, 0, 0, client.right, client.bottom);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  std::vector<TControl*> list = FControls;
  for (TControl* c : list) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && w->Visible()) w->PaintTo(DC, w->Left(), w->Top());
  }
  RestoreDC(DC, saved);
}
