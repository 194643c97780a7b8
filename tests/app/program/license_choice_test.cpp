// The licence document the viewer picks from the files beside the program.
#include <gtest/gtest.h>

#include <string>

#include "app/program/license_choice.h"
#include "app/program/license_sizes.h"
#include "tests/support/test_paths.h"

namespace {

// The size constants are the byte counts of the licence files in the source tree, so they must
// change whenever those files do.
TEST(LicenseChoice, TheShippedSizesComeFromTheFilesOfTheSourceTree) {
  EXPECT_EQ(static_cast<size_t>(app::ShippedLicenseRtfSize),
            testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.rtf")).size());
  EXPECT_EQ(static_cast<size_t>(app::ShippedLicenseHtmlSize),
            testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.html")).size());
  // Keeps the constant away from 0, the size LicenseFileSize reports for a missing file.
  EXPECT_GT(app::ShippedLicenseRtfSize, 0);
}

TEST(LicenseChoice, TableOfFolders) {
  // Their lengths equal the expected sizes 120 and 80 handed to ChooseLicenseDocument below.
  const std::string rtf(120, 'r'), html(80, 'h');
  // A file is chosen only when its size equals the expected one; with both right the RTF wins, and
  // one byte too many or too few rules that file out, leaving HTML or the built-in text.
  struct Case {
    const char* name;
    std::string rtfFile;  // "" means no file
    std::string htmlFile;
    app::TLicenseDocument expected;
  } cases[] = {
      {"both present", rtf, html, app::TLicenseDocument::Rtf},
      {"only HTML", "", html, app::TLicenseDocument::Html},
      {"RTF one byte longer, no HTML", rtf + "x", "", app::TLicenseDocument::BuiltIn},
      {"RTF one byte longer, HTML right", rtf + "x", html, app::TLicenseDocument::Html},
      {"HTML one byte shorter", "", html.substr(1), app::TLicenseDocument::BuiltIn},
      {"neither", "", "", app::TLicenseDocument::BuiltIn},
  };
  for (const Case& c : cases) {
    // A fresh folder per row, so no file carries over from one case into the next.
    testsupport::ScratchDir dir;
    if (!c.rtfFile.empty()) testsupport::WriteFileBytes(dir.File("License.rtf"), c.rtfFile);
    if (!c.htmlFile.empty()) testsupport::WriteFileBytes(dir.File("License.html"), c.htmlFile);
    const app::TLicenseChoice choice = app::ChooseLicenseDocument(dir.Path(), 120, 80);
    EXPECT_EQ(choice.Kind, c.expected) << c.name;
    // BuiltIn comes with an empty file name; the other kinds name the chosen file inside the
    // folder.
    const std::string expectedFile = c.expected == app::TLicenseDocument::Rtf    ? dir.File("License.rtf")
                                     : c.expected == app::TLicenseDocument::Html ? dir.File("License.html")
                                                                                 : std::string();
    EXPECT_EQ(choice.FileName, expectedFile) << c.name;
  }
  EXPECT_EQ(app::LicenseFileSize("/no/such/License.rtf"), 0);
}

TEST(LicenseChoice, MessageAndBuiltInText) {
  const std::string text = app::MissingLicenseText();
  // The message must end in "f" followed by 30 spaces and be at least 31 characters long, or
  // substr throws.
  EXPECT_EQ(text.substr(text.size() - 31), "f" + std::string(30, ' '));
  // The wording is matched exactly as it stands, so any edit to the text breaks this check.
  EXPECT_NE(text.find("\nIf your sure"), std::string::npos);
  const std::string agreement = app::BuiltInAgreement("Brisa");
  // The built-in agreement begins with the program name and names it again after its first ten
  // characters.
  EXPECT_EQ(agreement.find("Brisa"), 0u);
  EXPECT_NE(agreement.find("Brisa", 10), std::string::npos);
}

}  // namespace
