// Shows the print preview of a long advisory (two pages) and saves what the screen shows of it
// zoomed out and zoomed in, as PNGs named after the first argument. Run under the test bed's Xvfb
// display.
#include <cstdio>

#include "app/print/print_preview_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/test_printer.h"
#include "win/application.h"
#include "win/printing/preview_control.h"
#include "win/printing/printer.h"
#include "win/wide.h"

namespace {

std::vector<std::string> AdvisoryLines() {
  std::vector<std::string> lines = {"", "Flood Warning", "Effective: 3/14/2024 6:12 AM", "Expires: 3/15/2024 6:00 PM",
                                    ""};
  const char* paragraph =
      "The National Weather Service has issued a Flood Warning for the Little River near Springfield until Friday "
      "evening. At 5 AM the stage was 14.2 feet and rising; flood stage is 13 feet. Minor flooding is occurring and "
      "moderate flooding is forecast. The river is expected to rise to near 17.5 feet by early Thursday afternoon, "
      "then fall below flood stage Friday morning. Low-lying roads near the river, including Mill Creek Road and "
      "parts of Route 9, are flooded. Do not drive cars through flooded areas.";
  for (int i = 1; i <= 14; ++i) {
    lines.push_back("Section " + std::to_string(i) + ".");
    lines.push_back(paragraph);
    lines.push_back("");
  }
  return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::string base = argc > 1 ? win::Utf8(argv[1]) : "preview";
  // With "print": a test printer installed, and the pages printed to <base>.ps.
  const bool print = argc > 2 && std::wstring(argv[2]) == L"print";
  std::unique_ptr<testsupport::TTestPrinter> printer;
  if (print) printer = std::make_unique<testsupport::TTestPrinter>();
  auto form = base::MakeUnowned<TPrintPreview>();
  form->SetLines(AdvisoryLines());
  form->Show();
  std::printf("pages: %d\n", form->Body->PageCount());
  bool ok = true;
  for (int scale : {30, 54, 121}) {
    form->SetScale(scale);
    showcase::Pump(500);
    ok = showcase::SaveWindow(form->Handle(), base + "_" + std::to_string(scale) + ".png") && ok;
  }
  if (print) {
    Printer().OutputFile = base + ".ps";
    form->PrintClick(nullptr);
    Printer().OutputFile.clear();
  }
  return ok && form->Body->PageCount() == 2 ? 0 : 1;
}
