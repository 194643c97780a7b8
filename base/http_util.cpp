/*
 * Parses and builds URL text with no network access. SplitUrl breaks an absolute address into
 * scheme, host, port and path with query. ResolveUrl turns a redirect's Location into an absolute
 * address against the one it came from, handing merged relative paths to RemoveDotSegments. Both
 * rely on HasScheme to find the "://" that marks an absolute address. The encoders stand alone:
 * two percent-encoders, Base64 with padding, and form encoding where a blank becomes "+".
 */
#include "base/http_util.h"

#include <cctype>
#include <charconv>

#include "base/strings.h"

namespace base {
namespace {

bool HasScheme(std::string_view s, size_t* schemeEnd) {
  size_t colon = s.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  *schemeEnd = colon;
  return true;
}

// RFC 3986, 5.2.4: "a/./b/../c" becomes "a/c".
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string> out;
  bool absolute = !path.empty() && path.front() == '/';
  // Tracks whether the result names a directory: "a/b/.." gives "a/" because its last segment was
  // a dot segment.
  bool trailing = false;
  for (const std::string& seg : Split(path, '/')) {
    trailing = false;
    if (seg == ".") {
      trailing = true;
    } else if (seg == "..") {
      // ".." above the root is dropped, so "/../a" gives "/a"; empty segments from doubled slashes
      // are skipped, so "a//b" gives "a/b".
      if (!out.empty()) out.pop_back();
      trailing = true;
    } else if (!seg.empty()) {
      out.push_back(seg);
    }
  }
  if (!path.empty() && path.back() == '/') trailing = true;
  std::string r = absolute ? "/" : "";
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) r += '/';
    r += out[i];
  }
  // A path that empties out gets no extra slash: "/." gives "/" and "." gives "".
  if (trailing && !out.empty()) r += '/';
  return r;
}

}  // namespace

bool SplitUrl(std::string_view url, UrlParts& parts) {
  parts = UrlParts{};
  size_t schemeEnd = 0;
  if (!HasScheme(url, &schemeEnd)) return false;
  parts.scheme = LowerCase(url.substr(0, schemeEnd));
  std::string_view rest = url.substr(schemeEnd + 3);
  // The fragment is cut first so that a "#" never reaches the host or pathQuery.
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  size_t end = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, end);
  std::string_view pathQuery = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (pathQuery.empty() || pathQuery.front() != '/') parts.pathQuery.push_back('/');
  parts.pathQuery.append(pathQuery);
  // User info is dropped; rfind takes the last "@", so "u@x@host" leaves "host".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view hostPart = authority;
  std::string_view portPart;
  // A bracketed IPv6 literal: "[::1]:8080" gives host "::1" and port "8080". Elsewhere the last
  // colon splits off the port, and "host:" leaves an empty port, which falls to the default.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    hostPart = authority.substr(1, close - 1);
    if (close + 1 < authority.size() && authority[close + 1] == ':') portPart = authority.substr(close + 2);
  } else {
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      hostPart = authority.substr(0, colon);
      portPart = authority.substr(colon + 1);
    }
  }
  if (hostPart.empty()) return false;
  parts.host = std::string(hostPart);
  if (!portPart.empty()) {
    int port = 0;
    auto [p, ec] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), port);
    // The port must be all digits in 1..65535; "80x" or "0" fails the whole split.
    if (ec != std::errc() || p != portPart.data() + portPart.size() || port <= 0 || port > 65535) return false;
    parts.port = port;
    parts.explicitPort = true;
  } else {
    parts.port = parts.scheme == "https" ? 443 : parts.scheme == "http" ? 80 : 0;
  }
  return true;
}

std::string ResolveUrl(std::string_view base, std::string_view location) {
  size_t schemeEnd = 0;
  // An absolute location is taken as it is; a base without a scheme cannot anchor anything, so the
  // location comes back unchanged.
  if (HasScheme(location, &schemeEnd)) return std::string(location);
  if (!HasScheme(base, &schemeEnd)) return std::string(location);
  std::string_view scheme = base.substr(0, schemeEnd);
  if (location.substr(0, 2) == "//") return std::string(scheme) + ":" + std::string(location);
  std::string_view rest = base.substr(schemeEnd + 3);
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  size_t pathStart = rest.find_first_of("/?");
  std::string origin = std::string(base.substr(0, schemeEnd + 3)) + std::string(rest.substr(0, pathStart));
  std::string_view pathQuery = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
  std::string_view path = pathQuery.substr(0, pathQuery.find('?'));
  // An empty location gives the base without its fragment.
  if (location.empty()) return origin + std::string(pathQuery.empty() ? "/" : pathQuery);
  if (location.front() == '?')
    return origin + (path.empty() ? std::string("/") : std::string(path)) + std::string(location);
  std::string_view locPath = location.substr(0, location.find('?'));
  std::string_view locQuery = location.substr(locPath.size());
  std::string merged;
  if (location.front() == '/') {
    merged = std::string(locPath);
  } else {
    // A relative path joins the base's directory: base path "/a/b" with "c/../d" merges to
    // "/a/c/../d", which RemoveDotSegments makes "/a/d".
    size_t slash = path.rfind('/');
    merged = (slash == std::string_view::npos ? std::string("/") : std::string(path.substr(0, slash + 1))) +
             std::string(locPath);
  }
  return origin + RemoveDotSegments(merged) + std::string(locQuery);
}

std::string EncodeUrlPart(std::string_view Text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      // Each byte, including each byte of a multi-byte UTF-8 character, becomes "%" and two
      // upper-case hex digits: a blank gives "%20".
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string FileUrl(std::string_view Path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool unc = Path.size() >= 2 && (Path[0] == '\\' || Path[0] == '/') && (Path[1] == '\\' || Path[1] == '/');
  std::string out = unc ? "file:" : "file:///";
  for (char c : Path) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += '/';
    } else if (u <= 0x20 || u >= 0x7F || c == '#' || c == '?' || c == '%') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  static const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact output size: every started group of three bytes yields four characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kTable[(v >> 18) & 63];
    out += kTable[(v >> 12) & 63];
    out += kTable[(v >> 6) & 63];
    out += kTable[v & 63];
  }
  // One leftover byte gives two characters and "==", two give three and "="; "M" gives "TQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kTable[(v >> 18) & 63];
    out += kTable[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kTable[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

namespace {
void AppendFormEncoded(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Unlike EncodeUrlPart, "*" stays plain and "~" is encoded, and a blank becomes "+".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}
}  // namespace

std::string EncodeFormFields(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '&';
    // The first "=" splits the line: "a=b=c" gives "a=b%3Dc", and "flag" gives "flag=".
    size_t eq = line.find('=');
    AppendFormEncoded(out, std::string_view(line).substr(0, eq));
    out += '=';
    if (eq != std::string::npos) AppendFormEncoded(out, std::string_view(line).substr(eq + 1));
  }
  return out;
}

}  // namespace base
