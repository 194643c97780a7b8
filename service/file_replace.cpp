#include "service/file_replace.h"

#include <atomic>

#include "base/files.h"

namespace service {

std::string TemporaryName(const std::string& Target) {
  static std::atomic<unsigned> counter{0};
  return Target + "." + std::to_string(++counter) + ".part";
}

bool ReplaceFile(const std::string& From, const std::string& To) {
  if (base::RenameFile(From, To)) return true;
  // Some file systems refuse to rename over an existing file.
  base::DeleteFile(To);
  return base::RenameFile(From, To);
}

}  // namespace service
