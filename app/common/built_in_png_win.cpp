#include "app/common/built_in_png_win.h"

#include <exception>
#include <optional>

#include "win/graphics/png_image.h"
#include "win/resource_module.h"
#include "win/wide.h"
#include "win/win32.h"

namespace app {

std::unique_ptr<TPngImage> BuiltInPng(const std::string& Name) {
  // A name the program carries no picture for is an expected answer (blank places in the image
  // lists), not an error: it is looked up first rather than thrown for.
  std::optional<std::string> bytes =
      win::ResourceBytes(GetModuleHandleW(nullptr), win::Wide(Name).c_str(), MAKEINTRESOURCEW(10));
  if (!bytes) return nullptr;
  try {
    auto png = std::make_unique<TPngImage>();
    png->LoadFromStream(*bytes);
    return png;
  } catch (const std::exception& e) {
    OutputDebugStringA(("Brisa picture " + Name + ": " + e.what()).c_str());
    return nullptr;
  }
}

}  // namespace app
