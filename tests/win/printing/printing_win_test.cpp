/*
 * Exercises printing end to end: the global Printer with no printer installed, the string renderer
 * that splits lines into pages, a metafile played back onto a canvas, and real jobs sent to a test
 * printer that writes PostScript files whose pages are then counted. PrintPages shows the order of
 * calls a job needs: BeginDoc, one drawing per page with NewPage between pages, then EndDoc, or
 * Abort when NewPage fails. The dialog tests confirm the dialog from a thread timer, because
 * Execute blocks in the dialog's own loop. Printer() is shared state, so tests call Refresh first
 * and clear OutputFile at the end.
 */
#include <gtest/gtest.h>

#include "tests/support/test_paths.h"
#include "tests/support/test_printer.h"
#include "win/graphics/gdi_handles.h"
#include "win/printing/metafile.h"
#include "win/printing/print_dialog.h"
#include "win/printing/printer.h"
#include "win/printing/string_renderer.h"

namespace {

// Reset by ExecuteConfirmed before each run and read by the test afterwards.
int gDialogsSeen = 0;

// Confirms whatever dialog of this thread is open, a little after it opened (and counts it).
void CALLBACK ConfirmDialog(HWND, UINT, UINT_PTR, DWORD) {
  // "#32770" is the standard dialog window class, so only dialog boxes are counted and confirmed;
  // any other active window is ignored.
  HWND dlg = GetActiveWindow();
  wchar_t cls[16] = {};
  if (dlg) GetClassNameW(dlg, cls, 16);
  if (std::wstring(cls) == L"#32770") {
    ++gDialogsSeen;
    // Posting IDOK lets the dialog's own loop close it as if OK had been pressed.
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  }
}

// Runs the dialog with a timer that confirms it; how many dialogs showed is in gDialogsSeen.
bool ExecuteConfirmed(TPrintDialog& dialog) {
  gDialogsSeen = 0;
  // A thread timer with no window: its callback runs every 200 ms from the message loop that
  // Execute runs while the dialog is up.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, ConfirmDialog);
  const bool chosen = dialog.Execute();
  KillTimer(nullptr, timer);
  return chosen;
}

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i) + " of the advisory text");
  return lines;
}

// The layout of the printer's page, as a preview of what it prints.
TPageLayout PrinterLayout(TPrinter& p) {
  TPageLayout layout;
  HDC dc = p.Handle();
  // The vertical resolution serves as the single dpi of the layout.
  layout.Dpi = GetDeviceCaps(dc, LOGPIXELSY);
  layout.PageWidth = layout.PrintableWidth = p.PageWidth();
  layout.PageHeight = layout.PrintableHeight = p.PageHeight();
  // The whole page counts as printable, with all four offsets zero.
  layout.LeftOffset = layout.TopOffset = layout.RightOffset = layout.BottomOffset = 0;
  return layout;
}

// Prints every page of the renderer stretched over the printer's page; false on any failure.
bool PrintPages(TPrinter& p, const TStringRenderer& r) {
  // An empty renderer, or a refused BeginDoc, ends the job before any page is drawn.
  if (r.PageCount() == 0 || !p.BeginDoc()) return false;
  for (int i = 0; i < r.PageCount(); ++i) {
    r.Page(i)->StretchDraw(p.Canvas(), {0, 0, p.PageWidth(), p.PageHeight()});
    // NewPage is called only between pages, so three pages give two calls; a failed call aborts
    // the job so the printer does not stay in its printing state.
    if (i + 1 < r.PageCount() && !p.NewPage()) {
      p.Abort();
      return false;
    }
  }
  return p.EndDoc();
}

TEST(Printing, WithoutAPrinterEveryMemberAnswersEmpty) {
  TPrinter& p = Printer();
  p.Refresh();
  // Every expectation below depends on an empty printer list, so the test stops here if one
  // exists.
  ASSERT_TRUE(p.Printers().empty()) << "the test prefix is expected to have no printer";
  EXPECT_EQ(p.PrinterIndex(), -1);
  EXPECT_EQ(p.DeviceName(), "");
  EXPECT_EQ(p.DriverName(), "");
  EXPECT_EQ(p.PortName(), "");
  EXPECT_EQ(p.Handle(), nullptr);
  EXPECT_EQ(p.PageWidth(), 0);
  EXPECT_EQ(p.PageHeight(), 0);
  EXPECT_TRUE(p.Fonts().empty());
  EXPECT_FALSE(p.BeginDoc());
  EXPECT_FALSE(p.Printing());
  EXPECT_FALSE(p.NewPage());
  EXPECT_FALSE(p.EndDoc());
  p.Abort();
  // An index with no printer behind it is ignored and the index stays -1.
  p.SetPrinterIndex(3);
  EXPECT_EQ(p.PrinterIndex(), -1);
  EXPECT_FALSE(p.SelectPrinter("nothing"));

  // The preview still renders, on the screen standing in for a 300 dpi page.
  TStringRenderer r;
  int changes = 0;
  r.OnChange = [&](base::TObject*) { ++changes; };
  r.Lines = NumberedLines(3);
  // A default layout with a null device context still renders pages.
  r.Render(TPageLayout{}, nullptr);
  EXPECT_EQ(r.PageCount(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(r.Page(0)->Empty());
  // Asking for the page after the last one gives nullptr.
  EXPECT_EQ(r.Page(1), nullptr);
}

TEST(Printing, RendererPagesFollowTextAndFont) {
  TStringRenderer r;
  r.Render(TPageLayout{}, nullptr);
  EXPECT_EQ(r.PageCount(), 0) << "no lines, no pages";

  r.Lines = NumberedLines(60);
  r.Render(TPageLayout{}, nullptr);
  const int small = r.PageCount();
  r.FontSize = 30;
  r.Render(TPageLayout{}, nullptr);
  EXPECT_GT(r.PageCount(), small) << "a larger font needs more pages";

  // One long line is wrapped, not cut off: it fills more than a page at a large size.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "word ";
  r.Lines = {text};
  r.Render(TPageLayout{}, nullptr);
  EXPECT_GT(r.PageCount(), 1);
}

TEST(Printing, MetafilePlaysStretchedOntoACanvas) {
  TMetafile mf;
  mf.SetSize(300, 300);
  {
    TMetafileCanvas c(&mf, nullptr);
    c.Brush()->SetColor(0x0000FF);  // red
    c.FillRect({0, 0, 150, 300});   // the left half
  }
  ASSERT_FALSE(mf.Empty());

  win::MemoryDC dc;
  void* bits = nullptr;
  BITMAPINFO bi = win::TopDown32Info(100, 100);
  win::GdiObject<HBITMAP> bmp(CreateDIBSection(dc.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  HGDIOBJ old = SelectObject(dc.Get(), bmp.Get());
  PatBlt(dc.Get(), 0, 0, 100, 100, WHITENESS);
  {
    TCanvas canvas(dc.Get());
    mf.StretchDraw(&canvas, {0, 0, 100, 100});
  }
  EXPECT_EQ(GetPixel(dc.Get(), 20, 50), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc.Get(), 80, 50), RGB(255, 255, 255));
  SelectObject(dc.Get(), old);
}

TEST(Printing, ThreePagesPrintAsThreePostScriptPages) {
  testsupport::TTestPrinter installed;
  ASSERT_TRUE(installed.Installed()) << installed.Error();
  TPrinter& p = Printer();
  p.Refresh();
  ASSERT_TRUE(p.SelectPrinter(installed.Name()));
  EXPECT_EQ(p.DeviceName(), installed.Name());
  EXPECT_EQ(p.DriverName(), "Wine PostScript Driver");
  EXPECT_EQ(p.PortName(), "FILE:");
  ASSERT_NE(p.Handle(), nullptr);
  EXPECT_GT(p.PageWidth(), 0);
  EXPECT_GT(p.PageHeight(), p.PageWidth());
  EXPECT_FALSE(p.Fonts().empty());

  TStringRenderer r;
  r.FontSize = 40;
  const TPageLayout layout = PrinterLayout(p);
  int lines = 0;
  // Adds five lines per pass until the renderer reaches three pages; the 1000-line bound stops a
  // layout that never reaches three, and the assertion then requires exactly three.
  while (r.PageCount() < 3 && lines < 1000) {
    r.Lines = NumberedLines(lines += 5);
    r.Render(layout, p.Handle());
  }
  ASSERT_EQ(r.PageCount(), 3);

  testsupport::ScratchDir dir;
  p.Title = "Weather Advisory";
  // OutputFile sends the job to a file in the scratch directory, where its PostScript pages can be
  // counted.
  p.OutputFile = dir.File("three.ps");
  ASSERT_TRUE(PrintPages(p, r));
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(testsupport::CountPostScriptPages(p.OutputFile), 3);

  // An aborted job leaves the printer ready for the next one.
  p.OutputFile = dir.File("aborted.ps");
  ASSERT_TRUE(p.BeginDoc());
  EXPECT_TRUE(p.Printing());
  // A second BeginDoc while a job runs is refused.
  EXPECT_FALSE(p.BeginDoc()) << "one job at a time";
  p.Abort();
  EXPECT_FALSE(p.Printing());
  p.OutputFile = dir.File("again.ps");
  ASSERT_TRUE(PrintPages(p, r));
  EXPECT_EQ(testsupport::CountPostScriptPages(p.OutputFile), 3);
  // Cleared so that later jobs on the shared Printer do not write into this scratch directory.
  p.OutputFile.clear();
}

TEST(Printing, ThePrintDialogSelectsTheConfirmedPrinter) {
  TPrintDialog dialog(nullptr);
  Printer().Refresh();
  // With no printer the dialog never opens, so the timer confirms nothing and gDialogsSeen stays
  // 0.
  EXPECT_FALSE(ExecuteConfirmed(dialog)) << "no printer: nothing to choose";
  EXPECT_EQ(gDialogsSeen, 0);

  testsupport::TTestPrinter first("Brisa Test Printer");
  testsupport::TTestPrinter second("Brisa Second Printer");
  ASSERT_TRUE(first.Installed()) << first.Error();
  ASSERT_TRUE(second.Installed()) << second.Error();
  Printer().Refresh();
  // Selecting the second printer first shows that the dialog starts on the printer in use, not on
  // the first one listed.
  ASSERT_TRUE(Printer().SelectPrinter(second.Name()));
  EXPECT_TRUE(ExecuteConfirmed(dialog));
  EXPECT_EQ(gDialogsSeen, 1);
  EXPECT_EQ(Printer().DeviceName(), second.Name()) << "the dialog opens on the printer in use";

  // While a job runs the printer stays as it is and no dialog opens.
  testsupport::ScratchDir dir;
  Printer().OutputFile = dir.File("busy.ps");
  ASSERT_TRUE(Printer().BeginDoc());
  // A job in progress makes Execute return false without showing a dialog.
  EXPECT_FALSE(ExecuteConfirmed(dialog));
  EXPECT_EQ(gDialogsSeen, 0);
  Printer().Abort();
  Printer().OutputFile.clear();
}

}  // namespace
