/*
 * Shows the renderer's pages as scaled images. Each change of the renderer goes through
 * PagesChanged, which drops the cached images, sets the scroll ranges and repaints. PaintWindow
 * asks PageRect where each page lies after scrolling, and PageImage for a bitmap of that size,
 * which is cached per page.
 */
#include "win/printing/preview_control.h"

#include <algorithm>

#include "base/graphics/resample.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

TPreviewControl::TPreviewControl(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlState().Include(TControlStateFlag::csCustomPaint);
  SetAutoScroll(false);
  SetColor(clAppWorkSpace);
  // Every Render, including the one UpdatePreview starts, ends here, so the cached images and
  // scroll ranges follow the new pages.
  FRenderer.OnChange = [this](base::TObject*) { PagesChanged(); };
}

TPreviewControl::~TPreviewControl() = default;

// Only stores the layout; the scroll ranges and cached images catch up on the next UpdatePreview.
void TPreviewControl::SetPageLayout(const TPageLayout& Value) { FLayout = Value; }

void TPreviewControl::SetScale(int Value) {
  Value = std::max(1, Value);
  if (Value == FScale) return;
  FScale = Value;
  PagesChanged();
}

void TPreviewControl::SetShadowColor(TColor Value) {
  FShadowColor = Value;
  Invalidate();
}

void TPreviewControl::UpdatePreview(HDC Reference) { FRenderer.Render(FLayout, Reference); }

base::TPreviewGeometry TPreviewControl::Geometry() const {
  base::TPreviewGeometry g;
  g.PageWidth = FLayout.PageWidth;
  g.PageHeight = FLayout.PageHeight;
  g.PageDpi = FLayout.Dpi;
  // The screen resolution is read on each call, so every geometry uses the current value.
  HDC screen = GetDC(nullptr);
  g.ScreenDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  g.Scale = FScale;
  g.ShadowOffset = FShadowOffset;
  return g;
}

void TPreviewControl::PagesChanged() {
  FPageImages.clear();
  const TSize extent = base::PreviewExtent(Geometry(), PageCount());
  HorzScrollBar()->SetRange(extent.cx);
  VertScrollBar()->SetRange(extent.cy);
  UpdateScrollBars();
  Invalidate();
  base::Fire(OnChange, this);
}

TRect TPreviewControl::PageRect(int Index) const {
  const auto rects = base::PreviewPageRects(Geometry(), PageCount());
  if (Index < 0 || Index >= static_cast<int>(rects.size())) return {};
  auto* self = const_cast<TPreviewControl*>(this);
  const int dx = self->HorzScrollBar()->Position(), dy = self->VertScrollBar()->Position();
  const TRect r = rects[Index];
  return {r.Left - dx, r.Top - dy, r.Right - dx, r.Bottom - dy};
}

void TPreviewControl::PaintWindow(HDC DC) {
  TCanvasPaintScope scope(FCanvas.get(), DC);
  TCanvas* c = FCanvas.get();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  for (int i = 0; i < PageCount(); ++i) {
    const TRect r = PageRect(i);
    c->Brush()->SetColor(FShadowColor);
    // The shadow is the page rectangle shifted right and down by the offset, drawn first so that
    // the page covers all of it except the lower and right edges.
    c->FillRect({r.Left + FShadowOffset, r.Top + FShadowOffset, r.Right + FShadowOffset, r.Bottom + FShadowOffset});
    c->Brush()->SetColor(clWhite);
    c->FillRect(r);
    if (TBitmap* image = PageImage(i, r.Width(), r.Height())) c->Draw(r.Left, r.Top, image);
    c->Brush()->SetColor(clBlack);
    // Framed last so that the border stays over the page image.
    c->FrameRect(r);
  }
}

namespace {

base::PixelView View24(TBitmap& B) {
  base::PixelView v;
  v.bits = static_cast<uint8_t*>(B.ScanLine(0));
  v.width = B.Width();
  v.height = B.Height();
  v.stride = static_cast<std::ptrdiff_t>(B.RowBytes());
  // Three bytes per pixel to match the 24-bit format; the stride comes from the bitmap, row
  // padding included.
  v.bytesPerPixel = 3;
  return v;
}

}  // namespace

TBitmap* TPreviewControl::PageImage(int Index, int Width, int Height) {
  const TMetafile* page = FRenderer.Page(Index);
  if (!page || Width < 1 || Height < 1) return nullptr;
  // The cache grows on demand up to the page count; PagesChanged empties it.
  if (FPageImages.size() < static_cast<size_t>(PageCount())) FPageImages.resize(static_cast<size_t>(PageCount()));
  TPageImage& kept = FPageImages[static_cast<size_t>(Index)];
  if (kept.Bitmap && kept.Width == Width && kept.Height == Height) return kept.Bitmap.get();
  // Three times the size while the page is shown smaller than its own pixels; at its own size
  // or larger the letters have room as they are.
  const int factor = Width < FLayout.PageWidth ? 3 : 1;
  TBitmap large;
  large.SetPixelFormat(TPixelFormat::pf24bit);
  // Example: a 2480-pixel-wide page shown 620 wide is drawn 1860 wide and then reduced to 620.
  large.SetSize(Width * factor, Height * factor);
  large.Canvas()->Brush()->SetColor(clWhite);
  large.Canvas()->FillRect({0, 0, large.Width(), large.Height()});
  page->StretchDraw(large.Canvas(), {0, 0, large.Width(), large.Height()});
  // Flushes so that the metafile's drawing is in the bits before they are read.
  GdiFlush();
  auto shown = std::make_unique<TBitmap>();
  shown->SetPixelFormat(TPixelFormat::pf24bit);
  shown->SetSize(Width, Height);
  // Nothing is cached on failure, so the next paint tries again.
  if (large.Empty() || shown->Empty()) return nullptr;
  base::ReduceBlocks(View24(large), View24(*shown));
  shown->SetModified(true);
  kept = {Width, Height, std::move(shown)};
  return kept.Bitmap.get();
}
