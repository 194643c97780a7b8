#pragma once
// Renders lines of text as pages: word-wrapped with one font into the printable area of a page
// and each page recorded as a metafile, ready to preview or print.
#include <memory>
#include <string>
#include <vector>

#include "base/events.h"
#include "base/graphics/types.h"
#include "win/printing/metafile.h"
#include "win/win32.h"

// A page in device pixels of its resolution, with the area text may use.
struct TPageLayout {
  int Dpi = 300;
  int PageWidth = 2480;
  int PageHeight = 3507;
  int PrintableWidth = 2400;
  int PrintableHeight = 3281;
  // Offsets of the printable area from the page's edges.
  int LeftOffset = 54;
  int TopOffset = 64;
  int RightOffset = 54;
  int BottomOffset = 54;

  // Where text goes: inside the offsets and no larger than the printable area.
  TRect TextRect() const;
};

class TStringRenderer : public base::TObject {
public:
  std::vector<std::string> Lines;
  std::string FontName = "Tahoma";
  int FontSize = 10;  // points

  // Rebuilds every page on the reference device (nullptr: the screen standing in for Layout's
  // resolution), replacing the old pages, then raises OnChange. No lines give no pages.
  void Render(const TPageLayout& Layout, HDC Reference);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  const TMetafile* Page(int Index) const;
  const TPageLayout& Layout() const { return FLayout; }

  base::TNotifyEvent OnChange;

private:
  TPageLayout FLayout;
  std::vector<std::unique_ptr<TMetafile>> FPages;
};
