// Fuzz entry for what servers hand us as addresses and names: a base address and a Location
// header (split at the first line break), and file and folder names from documents. Any input is
// parsed without a fault, and a reduced name never reaches outside its folder and is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/codepage.h"
#include "base/http_util.h"
#include "service/wx_folders.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSafeName(std::string_view name) {
  Check(name.find_first_not_of('.') != std::string_view::npos || name.empty());
  Check(base::IsValidUtf8(name));
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    Check(c != '\\' && c != '/' && c != ':' && u >= 0x20 && u != 0x7F);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t br = input.find('\n');
  std::string_view first = input.substr(0, br);
  std::string_view second = br == std::string_view::npos ? std::string_view() : input.substr(br + 1);

  base::UrlParts parts;
  if (base::SplitUrl(first, parts)) Check(!parts.host.empty() && !parts.pathQuery.empty() && parts.port >= 0);
  std::string resolved = base::ResolveUrl(first, second);
  (void)base::SplitUrl(resolved, parts);

  CheckSafeName(service::SafeBaseName(input));
  std::string folder = service::SafeRelativeFolder(input);
  Check(folder.empty() || folder.back() == '\\');
  size_t start = 0;
  while (start < folder.size()) {
    size_t end = folder.find('\\', start);
    std::string_view part = std::string_view(folder).substr(start, end - start);
    Check(!part.empty());
    CheckSafeName(part);
    start = end + 1;
  }
  return 0;
}
