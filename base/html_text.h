#pragma once
// An HTML page as plain text, for showing a document where no browser engine is available: tags
// dropped, character references decoded, block elements and <br> as line breaks, script, style,
// the title and comments left out, runs of white space folded to one blank as a browser shows them.
#include <string>
#include <string_view>

namespace base {

std::string HtmlToText(std::string_view Html);

}  // namespace base
