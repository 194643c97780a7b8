#include "win/printing/preview_control.h"

#include <algorithm>

#include "win/graphics/color.h"

TPreviewControl::TPreviewControl(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlState().Include(TControlStateFlag::csCustomPaint);
  SetAutoScroll(false);
  SetColor(clAppWorkSpace);
  FRenderer.OnChange = [this](base::TObject*) { PagesChanged(); };
}

TPreviewControl::~TPreviewControl() = default;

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
  HDC screen = GetDC(nullptr);
  g.ScreenDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  g.Scale = FScale;
  g.ShadowOffset = FShadowOffset;
  return g;
}

void TPreviewControl::PagesChanged() {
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
    c->FillRect({r.Left + FShadowOffset, r.Top + FShadowOffset, r.Right + FShadowOffset, r.Bottom + FShadowOffset});
    c->Brush()->SetColor(clWhite);
    c->FillRect(r);
    FRenderer.Page(i)->StretchDraw(c, r);
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
  }
}
