#pragma once
// Pictures a hostile server could send, made at run time for tests and benchmarks.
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

}  // namespace testsupport
