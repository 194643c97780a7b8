#include "base/utf8_path.h"

#include <exception>

#include "base/codepage.h"

namespace base {
namespace fs = std::filesystem;

bool TryUtf8Path(std::string_view Path, fs::path& Out) {
  // The Windows conversion throws on such a text before any error_code overload is reached.
  if (!IsValidUtf8(Path)) return false;
  try {
    Out = fs::path(std::u8string(reinterpret_cast<const char8_t*>(Path.data()), Path.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

fs::path Utf8Path(std::string_view Path) {
  fs::path out;
  return TryUtf8Path(Path, out) ? out : fs::path();
}

std::string PathToUtf8(const fs::path& Path) {
  try {
    std::u8string u8 = Path.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace base
