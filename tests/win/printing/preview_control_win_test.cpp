/*
 * Checks that the print preview control lays the renderer's pages out side by side, paints each
 * page white with a shadow over a background, rescales the pages with SetScale, shifts them with
 * the horizontal scroll bar and reports no pages once the text is cleared. The preview is created
 * owned by the form, while the test holds the form itself and shows it before drawing.
 */
#include <gtest/gtest.h>

#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/printing/preview_control.h"

namespace {

TEST(PreviewControl, DrawsEveryPageWithItsShadowAndScrolls) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(40, 40, 500, 400);
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  auto* preview = base::MakeOwned<TPreviewControl>(form.get());
  preview->SetBounds(0, 0, 500, 400);
  preview->SetParent(form.get());
  form->Show();
  preview->SetScale(30);
  int changes = 0;
  preview->OnChange = [&](base::TObject*) { ++changes; };

  // At scale 30, 200 lines give at least two pages, and each UpdatePreview fires OnChange once.
  std::vector<std::string> lines(200, "A line of the advisory");
  preview->Renderer()->Lines = lines;
  preview->UpdatePreview(nullptr);
  EXPECT_EQ(changes, 1);
  ASSERT_GE(preview->PageCount(), 2);

  const TRect first = preview->PageRect(0), second = preview->PageRect(1);
  EXPECT_GT(second.Left, first.Right);
  EXPECT_EQ(second.Top, first.Top);
  auto shot = PaintControlToBitmap(preview);
  // Three pixels inside the first page's bottom-right corner is page white, three pixels outside
  // it is the shadow colour, and four pixels above the top edge is the background.
  EXPECT_EQ(BitmapPixel(shot.get(), first.Right - 3, first.Bottom - 3), clWhite);
  EXPECT_EQ(BitmapPixel(shot.get(), first.Right + 3, first.Bottom + 3), TColor{3158064});
  EXPECT_NE(BitmapPixel(shot.get(), first.Left + 2, first.Top - 4), clWhite) << "background";

  // Zooming in widens the pages and the scroll range; scrolling moves them.
  preview->SetScale(100);
  const TRect zoomed = preview->PageRect(0);
  EXPECT_GT(zoomed.Width(), first.Width() * 3);
  // A scroll position of 100 moves the first page left by exactly 100 pixels.
  preview->HorzScrollBar()->SetPosition(100);
  EXPECT_EQ(preview->PageRect(0).Left, zoomed.Left - 100);

  preview->Renderer()->Lines.clear();
  preview->UpdatePreview(nullptr);
  EXPECT_EQ(preview->PageCount(), 0);
  // With no pages, PageRect(0) gives an empty rectangle instead of failing.
  EXPECT_EQ(preview->PageRect(0).Width(), 0);
}

}  // namespace
