/*
 * Picks the licence document by checking License.rtf, then License.html, in the program folder,
 * against expected byte sizes. It also builds the texts used when neither file matches, turning
 * the "/n" markers of the language's texts into line breaks.
 */
#include "app/program/license_choice.h"

#include <algorithm>

#include "app/program/license_sizes.h"
#include "base/files.h"
#include "base/strings.h"
#include "base/ui_texts.h"

namespace app {

// Any negative size from base::FileSize becomes 0, which cannot match a real expected size.
int64_t LicenseFileSize(const std::string& FileName) { return std::max<int64_t>(base::FileSize(FileName), 0); }

TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder, int64_t RtfSize, int64_t HtmlSize) {
  const std::string base = ProgramFolder + "License";
  const std::string rtf = base + ".rtf", html = base + ".html";
  if (base::FileExists(rtf) && LicenseFileSize(rtf) == RtfSize) return {TLicenseDocument::Rtf, rtf};
  if (base::FileExists(html) && LicenseFileSize(html) == HtmlSize) return {TLicenseDocument::Html, html};
  // The default choice is BuiltIn with an empty file name.
  return {};
}

TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder) {
  return ChooseLicenseDocument(ProgramFolder, ShippedLicenseRtfSize, ShippedLicenseHtmlSize);
}

std::string MissingLicenseText() {
  return base::ReplaceAll(base::UIText(base::TUIText::LICENSE_MISSING), "/n", "\n") + std::string(30, ' ');
}

std::string BuiltInAgreement(std::string_view ProductName) {
  // The rich edit breaks its lines at "\r\n".
  return base::ReplaceAll(base::ReplaceAll(base::UIText(base::TUIText::LICENSE_BUILT_IN), "%s", ProductName), "/n",
                          "\r\n");
}

}  // namespace app
