#pragma once
// The print preview: the pages of its string renderer drawn in one row at a fixed scale, each on
// white with a shadow, scrolled with the window's scroll bars.
#include <memory>
#include <vector>

#include "base/preview_layout.h"
#include "win/control_canvas.h"
#include "win/printing/string_renderer.h"
#include "win/scroll_box.h"

class TPreviewControl : public TScrollingWinControl {
public:
  explicit TPreviewControl(TComponent* AOwner);
  ~TPreviewControl() override;

  TStringRenderer* Renderer() { return &FRenderer; }
  // The reference page the renderer lays text out on (its offsets are the page margins).
  const TPageLayout& PageLayout() const { return FLayout; }
  void SetPageLayout(const TPageLayout& Value);

  // Zoom in percent (at least 1).
  int Scale() const { return FScale; }
  void SetScale(int Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  int ShadowOffset() const { return FShadowOffset; }

  int PageCount() const { return FRenderer.PageCount(); }
  // Rebuilds the pages from the renderer's lines; Reference is the device to lay them out for
  // (the printer's context, or nullptr for the screen).
  void UpdatePreview(HDC Reference);
  // Where page Index is drawn now, in client coordinates (empty when there is no such page).
  TRect PageRect(int Index) const;

  // Raised after every rebuild of the pages.
  base::TNotifyEvent OnChange;

protected:
  void PaintWindow(HDC DC) override;

private:
  base::TPreviewGeometry Geometry() const;
  void PagesChanged();
  // Page Index as it shows at Width x Height: drawn larger and averaged down, so that text at a
  // small zoom reads as text (a page played straight into a small rectangle places each letter
  // on whole pixels of its own: they run together, and periods vanish). Kept until the pages or
  // the size change.
  TBitmap* PageImage(int Index, int Width, int Height);

  struct TPageImage {
    int Width = 0, Height = 0;
    std::unique_ptr<TBitmap> Bitmap;
  };
  std::vector<TPageImage> FPageImages;

  std::unique_ptr<TControlCanvas> FCanvas;
  TStringRenderer FRenderer;
  TPageLayout FLayout;
  int FScale = 100;
  TColor FShadowColor = 3158064;
  int FShadowOffset = 6;
};
