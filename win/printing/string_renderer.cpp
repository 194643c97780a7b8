/*
 * Lays the renderer's lines out as pages. Render measures text with the layout's font on a context
 * compatible with the reference device, wraps the lines and splits them into pages of whole rows,
 * records each page into its own metafile, and then fires OnChange.
 */
#include "win/printing/string_renderer.h"

#include <algorithm>

#include "base/text_pages.h"
#include "win/graphics/gdi_handles.h"
#include "win/wide.h"

TRect TPageLayout::TextRect() const {
  const int w = std::min(PrintableWidth, PageWidth - LeftOffset - RightOffset);
  const int h = std::min(PrintableHeight, PageHeight - TopOffset - BottomOffset);
  // Example: a 2480-wide page with offsets of 100 and a printable width of 2400 gives a width of
  // min(2400, 2280) = 2280, running from 100 to 2380; negative sizes become 0.
  return {LeftOffset, TopOffset, LeftOffset + std::max(0, w), TopOffset + std::max(0, h)};
}

const TMetafile* TStringRenderer::Page(int Index) const {
  if (Index < 0 || Index >= PageCount()) return nullptr;
  return FPages[Index].get();
}

namespace {

// The renderer's font at the layout's resolution, whatever the reference device's own is.
win::GdiObject<HFONT> MakeFont(const std::string& name, int points, int dpi) {
  LOGFONTW lf{};
  // A negative height asks for the character height; 10 points at 300 dpi gives -42.
  lf.lfHeight = -MulDiv(std::max(1, points), dpi, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  wcsncpy(lf.lfFaceName, win::Wide(name).c_str(), LF_FACESIZE - 1);
  return win::GdiObject<HFONT>(CreateFontIndirectW(&lf));
}

}  // namespace

void TStringRenderer::Render(const TPageLayout& Layout, HDC Reference) {
  FLayout = Layout;
  FPages.clear();
  const win::GdiObject<HFONT> font = MakeFont(FontName, FontSize, Layout.Dpi);
  const win::MemoryDC measureDC(Reference);
  HGDIOBJ old = SelectObject(measureDC.Get(), font.Get());
  TEXTMETRICW tm{};
  GetTextMetricsW(measureDC.Get(), &tm);
  // At least 1, so the rows-per-page division never divides by zero.
  const int rowHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  const TRect area = Layout.TextRect();
  auto measure = [&](std::string_view s) {
    const std::wstring w = win::Wide(s);
    SIZE size{};
    GetTextExtentPoint32W(measureDC.Get(), w.c_str(), static_cast<int>(w.size()), &size);
    return static_cast<int>(size.cx);
  };
  const auto pages = base::SplitPages(base::WrapRows(Lines, area.Width(), measure), area.Height() / rowHeight);
  // The old font goes back before the memory context is destroyed.
  SelectObject(measureDC.Get(), old);

  for (const auto& rows : pages) {
    auto page = std::make_unique<TMetafile>();
    page->SetSize(Layout.PageWidth, Layout.PageHeight);
    {
      // Scoped so that the canvas's destructor hands the recording to the page before the page is
      // stored.
      TMetafileCanvas canvas(page.get(), Reference);
      HDC dc = canvas.Handle();
      if (dc) {
        HGDIOBJ prev = SelectObject(dc, font.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        int y = area.Top;
        for (const std::string& row : rows) {
          const std::wstring w = win::Wide(row);
          ExtTextOutW(dc, area.Left, y, 0, nullptr, w.c_str(), static_cast<UINT>(w.size()), nullptr);
          y += rowHeight;
        }
        SelectObject(dc, prev);
      }
    }
    FPages.push_back(std::move(page));
  }
  base::Fire(OnChange, this);
}
