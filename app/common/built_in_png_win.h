#pragma once
// A PNG picture the program carries in its resources (RCDATA addressed by name, "DOWNLOAD00.PNG").
#include <memory>
#include <string>

class TPngImage;

namespace app {

// The picture, or null when the running program carries none by that name (or it does not load).
std::unique_ptr<TPngImage> BuiltInPng(const std::string& Name);

}  // namespace app
