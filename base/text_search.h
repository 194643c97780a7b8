#pragma once
// Searching long texts (whole documents) for a byte or a run of bytes, as std::string_view::find
// does. The C library's memchr behind find is a loop over single bytes under Wine, and a few
// scans of a large document with it cost more than parsing the document: these look at sixteen
// bytes at a time wherever the program runs.
#include <cstddef>
#include <string_view>

namespace base {

// Position of the first c at or after From, or npos.
size_t FindByte(std::string_view Text, char C, size_t From = 0);
// Position of the first What at or after From, or npos (From itself when What is empty and From
// lies within the text).
size_t FindBytes(std::string_view Text, std::string_view What, size_t From = 0);

}  // namespace base
