#include "base/graphics/ico_codec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/graphics/byte_order.h"

#include "base/graphics/bmp_codec.h"
#include "base/graphics/png_codec.h"

namespace base {
bool LooksLikeIco(const uint8_t* data, size_t size) {
  return size >= 6 && LeU16(data) == 0 && (LeU16(data + 2) == 1 || LeU16(data + 2) == 2) && LeU16(data + 4) > 0;
}

namespace {

// What an entry's own header says, read without decoding it: the directory's size bytes may lie
// (0 means 256, and PNG entries often give 0), the picture's header is what the decoder goes by.
struct EntryInfo {
  size_t offset = 0, length = 0;
  int64_t width = 0;
  int bitCount = 0;
  int order = 0;
};

bool ReadEntryHeader(const uint8_t* p, size_t length, EntryInfo& info) {
  if (LooksLikePng(p, length)) {
    if (length < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    info.width = BeU32(p + 16);
    info.bitCount = 32;
  } else {
    if (length < 16) return false;
    const uint32_t headerSize = LeU32(p);
    if (headerSize == 12) {
      info.width = LeU16(p + 4);
      info.bitCount = LeU16(p + 10);
    } else if (headerSize >= 40 && length >= 40) {
      info.width = static_cast<int32_t>(LeU32(p + 4));
      info.bitCount = LeU16(p + 14);
    } else {
      return false;
    }
  }
  return info.width > 0;
}

// Closest to the wanted side first; on ties the larger, then the deeper, then the earlier entry.
bool Better(const EntryInfo& a, const EntryInfo& b, int wanted) {
  const int64_t da = a.width > wanted ? a.width - wanted : wanted - a.width;
  const int64_t db = b.width > wanted ? b.width - wanted : wanted - b.width;
  if (da != db) return da < db;
  if (a.width != b.width) return a.width > b.width;
  if (a.bitCount != b.bitCount) return a.bitCount > b.bitCount;
  return a.order < b.order;
}

// A picture whose header reads but whose data does not is passed over for the next best, a few
// times at most: a directory of many entries must not buy a decoding for each.
constexpr size_t kMaxDecodeTries = 3;

}  // namespace

IconFrame DecodeIco(const uint8_t* data, size_t size, int wanted, const DecodeLimits& limits) {
  if (!LooksLikeIco(data, size)) throw ImageError("not an icon file");
  const int count = LeU16(data + 4);
  if ((size - 6) / 16 < static_cast<size_t>(count)) throw ImageError("icon directory is truncated");
  std::vector<EntryInfo> entries;
  std::string lastError = "icon holds no picture";
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * 16;
    const uint32_t length = LeU32(e + 8), offset = LeU32(e + 12);
    if (offset > size || length > size - offset || length == 0) {
      lastError = "icon picture lies outside the file";
      continue;
    }
    EntryInfo info;
    info.offset = offset;
    info.length = length;
    info.order = i;
    if (!ReadEntryHeader(data + offset, length, info)) {
      lastError = "icon picture has no readable header";
      continue;
    }
    entries.push_back(info);
  }
  std::sort(entries.begin(), entries.end(),
            [wanted](const EntryInfo& a, const EntryInfo& b) { return Better(a, b, wanted); });
  std::vector<const EntryInfo*> tried;
  for (const EntryInfo& entry : entries) {
    if (tried.size() >= kMaxDecodeTries) break;
    // Entries that share their data were tried with the first of them.
    if (std::any_of(tried.begin(), tried.end(),
                    [&](const EntryInfo* t) { return t->offset == entry.offset && t->length == entry.length; }))
      continue;
    tried.push_back(&entry);
    try {
      IconFrame f;
      const uint8_t* p = data + entry.offset;
      if (LooksLikePng(p, entry.length)) {
        PngImage png = DecodePng(p, entry.length, limits);
        f.pixels = std::move(png.pixels);
        f.bitCount = 32;
      } else {
        BmpImage bmp = DecodeIconDib(p, entry.length, limits);
        f.bitCount = bmp.bitCount;
        f.pixels = std::move(bmp.pixels);
      }
      return f;
    } catch (const ImageError& err) {
      lastError = err.what();
    }
  }
  throw ImageError(lastError);
}

std::vector<uint8_t> EncodeIco(const PixelBuffer& pixels) {
  const std::vector<uint8_t> png = EncodePng(pixels, true);
  std::vector<uint8_t> out = {0, 0, 1, 0, 1, 0};
  out.push_back(static_cast<uint8_t>(pixels.Width() >= 256 ? 0 : pixels.Width()));
  out.push_back(static_cast<uint8_t>(pixels.Height() >= 256 ? 0 : pixels.Height()));
  for (uint8_t b : {0, 0, 1, 0, 32, 0}) out.push_back(b);
  const uint32_t len = static_cast<uint32_t>(png.size()), off = 22;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(len >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(off >> (8 * i)));
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

}  // namespace base
