#pragma once
// Which licence document the viewer shows: the RTF file beside the program when it has the size
// of the file the program shipped with, else the HTML file when it has its shipped size, else the
// built-in text after a message. A file of another size counts as missing (an old or damaged
// copy); the check is no protection against a changed file.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

enum class TLicenseDocument { Rtf, Html, BuiltIn };

struct TLicenseChoice {
  TLicenseDocument Kind = TLicenseDocument::BuiltIn;
  std::string FileName;  // empty for the built-in text
};

// The size of FileName in bytes, 0 when it is missing.
int64_t LicenseFileSize(const std::string& FileName);

// ProgramFolder ends with the path separator. Sizes default to the files the build shipped.
TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder, int64_t RtfSize, int64_t HtmlSize);
TLicenseChoice ChooseLicenseDocument(const std::string& ProgramFolder);

// The message shown before the built-in text, in the language in force (ends in 30 blanks, as the
// box lays it out).
std::string MissingLicenseText();
// The built-in agreement for ProductName, in the language in force.
std::string BuiltInAgreement(std::string_view ProductName);

}  // namespace app
