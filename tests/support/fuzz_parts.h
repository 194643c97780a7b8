#pragma once
// One fuzz input as several documents: the parts between record-separator bytes (0x1E), which no
// document of the services holds. A seed is its documents joined by that byte; each entry's
// dictionary carries it, so the fuzzer splits and joins documents as easily as it edits them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

inline constexpr char kFuzzPartSeparator = '\x1e';

// At most MaxParts parts; the last one takes the rest, separators included.
inline std::vector<std::string_view> FuzzParts(std::string_view Bytes, size_t MaxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < MaxParts) {
    const size_t at = Bytes.find(kFuzzPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(Bytes.substr(0, at));
    Bytes.remove_prefix(at + 1);
  }
  parts.push_back(Bytes);
  return parts;
}

inline std::string_view FuzzBytes(const uint8_t* Data, size_t Size) {
  return {reinterpret_cast<const char*>(Data), Size};
}

}  // namespace testsupport
