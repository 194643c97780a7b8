#pragma once
// Pictures a hostile server could send, made at run time for tests and benchmarks.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace testsupport {

// A progressive JPEG of W x H (noise at quality 100) whose last scan, the largest, is repeated as
// long as the file stays within MaxBytes: a decoder walks every scan, so the file costs its bytes,
// not its pixels. With MaxBytes 0 the file is as the encoder wrote it.
inline std::string RepeatedScanJpeg(int W, int H, size_t MaxBytes) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(W);
  c.image_height = static_cast<JDIMENSION>(H);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::mt19937 rng(3);
  std::vector<JSAMPLE> row(static_cast<size_t>(W) * 3);
  while (c.next_scanline < c.image_height) {
    for (JSAMPLE& b : row) b = static_cast<JSAMPLE>(rng());
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&c, &line, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  const std::string file(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  const size_t lastScan = file.rfind("\xFF\xDA"), end = file.rfind("\xFF\xD9");
  const std::string scan = file.substr(lastScan, end - lastScan);
  std::string out = file.substr(0, end);
  while (out.size() + scan.size() + 2 <= MaxBytes) out += scan;
  return out + "\xFF\xD9";
}

// A PNG of W x H pixels of one colour (one bit a pixel from a two-colour palette): its data
// compresses about a thousand to one, so a picture of tens of megapixels is a file of a few
// kilobytes.
inline std::string BlankPalettePng(uint32_t W, uint32_t H) {
  auto be32 = [](std::string& out, uint32_t x) {
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>(x >> shift);
  };
  auto chunk = [&](std::string& out, const char* kind, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    const std::string body = kind + data;
    out += body;
    be32(out,
         static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string header;
  be32(header, W);
  be32(header, H);
  header += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, no filter, not interlaced
  const std::string raw(static_cast<size_t>(H) * (1 + (W + 7) / 8), '\0');
  std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  std::string out("\x89PNG\r\n\x1A\n", 8);
  chunk(out, "IHDR", header);
  chunk(out, "PLTE", std::string("\xFF\xFF\xFF\x00\x00\x00", 6));
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

}  // namespace testsupport
