#pragma once
// UTF-8 inside, UTF-16 at the Win32 call.
#include <string>
#include <string_view>

namespace win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace win
