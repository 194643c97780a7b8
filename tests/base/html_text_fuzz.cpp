// Any page, up to the size of a download, through the text form of the observation history page.
// A page is converted on the UI thread: besides a crash or a sanitizer report, a page that takes
// long (super-linear work) is a finding, which the fuzzer's per-input time limit reports. The text
// keeps every byte sequence valid that was valid, so a page in UTF-8 gives UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/codepage.h"
#include "base/html_text.h"
#include "tests/support/fuzz_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page = testsupport::FuzzBytes(data, size);
  const std::string text = base::HtmlToText(page);
  if (base::IsValidUtf8(page) && !base::IsValidUtf8(text)) std::abort();
  // Text is never longer than the page but for the references it decodes (at most 4 bytes out
  // of each 3 or more in).
  if (text.size() > page.size() + page.size() / 3 + 1) std::abort();
  return 0;
}
