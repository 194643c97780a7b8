#pragma once
// Window-free pieces of HTTP: the parts of a URL, following a redirect's Location, form and
// basic-authentication encodings.
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct UrlParts {
  std::string scheme;  // lower case, "http" or "https" (or whatever was given)
  std::string host;    // without brackets or port
  int port = 0;        // explicit port, else the scheme's default (80, 443), else 0
  bool explicitPort = false;
  std::string pathQuery;  // from the first "/" or "?" on ("/" when empty); no fragment
};

// False when the text is not an absolute URL with a host.
bool SplitUrl(std::string_view url, UrlParts& parts);

// The absolute address a Location header names, relative to the address it came from.
std::string ResolveUrl(std::string_view base, std::string_view location);

// Characters outside the unreserved set (letters, digits, "-", ".", "_", "~") percent-encoded, so
// that a stored value stays one part of an address whatever it holds.
std::string EncodeUrlPart(std::string_view Text);

// A local or network file path (C:\dir\page.html, \\server\share\page.html) as a "file:" address:
// backslashes become slashes, and what an address would read as its own syntax or cannot carry
// (blanks, "#", "?", "%", control and non-ASCII bytes) is percent-encoded.
std::string FileUrl(std::string_view Path);

std::string Base64Encode(std::string_view bytes);

// application/x-www-form-urlencoded text of "name=value" lines (a line without "=" is a name
// with an empty value), joined by "&".
std::string EncodeFormFields(const std::vector<std::string>& lines);

}  // namespace base
