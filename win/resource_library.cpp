/*
 * Loads a file as an image resource data file, so its resources can be read without running its
 * code.
 */
#include "win/resource_library.h"

#include "win/wide.h"

namespace win {

TResourceLibrary::TResourceLibrary(const std::string& Path) {
  if (Path.empty()) return;
  FModule = LoadLibraryExW(Wide(Path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

void TResourceLibrary::Free() {
  if (FModule) FreeLibrary(FModule);
  FModule = nullptr;
}

}  // namespace win
