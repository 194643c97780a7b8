#include "service/file_replace.h"

#include <atomic>
#include <filesystem>

#include "base/files.h"

namespace service {
namespace fs = std::filesystem;

std::string TemporaryName(const std::string& Target) {
  static std::atomic<unsigned> counter{0};
  return Target + "." + std::to_string(++counter) + ".part";
}

bool ReplaceFile(const std::string& From, const std::string& To) {
  std::error_code ec;
  fs::rename(base::Utf8Path(From), base::Utf8Path(To), ec);
  if (!ec) return true;
  // Some file systems refuse to rename over an existing file.
  fs::remove(base::Utf8Path(To), ec);
  fs::rename(base::Utf8Path(From), base::Utf8Path(To), ec);
  return !ec;
}

}  // namespace service
