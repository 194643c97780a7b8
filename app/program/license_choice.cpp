#include "app/program/license_choice.h"

#include <algorithm>

#include "app/program/license_sizes.h"
#include "base/files.h"

namespace app {

int64_t LicenseFileSize(const std::string& FileName) { return std::max<int64_t>(base::FileSize(FileName), 0); }

TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder, int64_t RtfSize, int64_t HtmlSize) {
  const std::string base = ProgramFolder + "License";
  const std::string rtf = base + ".rtf", html = base + ".html";
  if (base::FileExists(rtf) && LicenseFileSize(rtf) == RtfSize) return {TLicenseDocument::Rtf, rtf};
  if (base::FileExists(html) && LicenseFileSize(html) == HtmlSize) return {TLicenseDocument::Html, html};
  return {};
}

TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder) {
  return ChooseLicenseDocument(ProgramFolder, ShippedLicenseRtfSize, ShippedLicenseHtmlSize);
}

std::string MissingLicenseText() {
  return "The Required License file(s) were not found. This may be due to an incorrect installation, or you may "
         "have obtained this software from an untrustworthy source. If the latter is possibly True, it is strongly "
         "suggested that you obtain the install from a more trusted source.\n"
         "If your sure that is not the case, You could try re-instaling the product to replace the Missing "
         "file(s): License.html or License.rtf" +
         std::string(30, ' ');
}

std::string BuiltInAgreement(std::string_view ProductName) {
  const std::string name(ProductName);
  return name + " License Agreement\r\n\r\n" + "By using " + name +
         " you agree that it is provided \"as is\", without warranty of any kind, and that its authors are not "
         "liable for any damage that comes from using it or from the weather information it shows, which may be "
         "late, incomplete or wrong.\r\n\r\n" +
         name +
         " may be copied and given away free of charge, unchanged and complete with this agreement; it may not be "
         "sold.\r\n\r\nCopyright (c) Brisa Weather developers.";
}

}  // namespace app
