/*
 * Reads pictures built into the running program: BuiltInPng loads one by resource name and gives
 * null when loading throws, while HasBuiltInPng only looks for an RCDATA resource of that name.
 */
#include "app/built_in_png_win.h"

#include <exception>

#include "win/graphics/png_image.h"
#include "win/wide.h"
#include "win/win32.h"

namespace app {

std::unique_ptr<TPngImage> BuiltInPng(const std::string& Name) {
  try {
    auto png = std::make_unique<TPngImage>();
    png->LoadFromResourceName(GetModuleHandleW(nullptr), Name);
    return png;
  } catch (const std::exception& e) {
    // The failure goes only to the debugger output; callers see just the null.
    OutputDebugStringA(("Brisa picture " + Name + ": " + e.what()).c_str());
    return nullptr;
  }
}

bool HasBuiltInPng(const std::string& Name) {
  return FindResourceW(GetModuleHandleW(nullptr), win::Wide(Name).c_str(), RT_RCDATA) != nullptr;
}

}  // namespace app
