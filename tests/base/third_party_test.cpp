// The four image and XML libraries link and work in this configuration: each round-trips a
// small picture or document made by the test itself.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <png.h>
#include <pugixml.hpp>
#include <zlib.h>
extern "C" {
#include <jpeglib.h>
}

namespace {

// Builds a w×h RGBA PNG in memory, with red x*10, green y*10, blue 7 and alpha 200, writing row by
// row through a callback that appends to the vector.
std::vector<unsigned char> WritePng(int w, int h) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The callback reaches the vector through the io pointer; no flush function is given.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // At bit depth 8, each pixel takes four bytes, one for each channel.
  std::vector<unsigned char> row(w * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      row[x * 4 + 0] = static_cast<unsigned char>(x * 10);
      row[x * 4 + 1] = static_cast<unsigned char>(y * 10);
      row[x * 4 + 2] = 7;
      row[x * 4 + 3] = 200;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  // Frees both structures; by now the vector holds the whole file.
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

TEST(ThirdParty, PngRoundTripThroughLibpngAndZlib) {
  auto bytes = WritePng(5, 4);
  // A PNG starts with an eight-byte signature, so anything this short means nothing was written.
  ASSERT_GT(bytes.size(), 8u);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  // The format is set after begin_read, so finish_read converts to RGBA whatever the stored form
  // is.
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on image.format, so the format must be set before the buffer is sized.
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 5u);
  EXPECT_EQ(image.height, 4u);
  // Pixel (3, 2): red 30, green 20, blue 7, alpha 200.
  const unsigned char* p = &pixels[(2 * 5 + 3) * 4];
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 7);
  EXPECT_EQ(p[3], 200);
  // A non-empty version string shows that zlib is linked.
  EXPECT_STRNE(zlibVersion(), "");
}

TEST(ThirdParty, JpegRoundTripThroughLibjpeg) {
  const int w = 16, h = 8;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // libjpeg allocates buffer and sets size as it compresses; the buffer is released with free at
    // the end.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(w * 3, 0);
    // Only the red channel is set (250); green and blue stay 0.
    for (int x = 0; x < w; ++x) row[x * 3] = 250;  // a red picture
    // next_scanline advances by one for each row written, so the same row is written for all eight
    // lines.
    while (c.next_scanline < c.image_height) {
      JSAMPROW r = row.data();
      jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
  }
  ASSERT_GT(size, 0u);
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, buffer, size);
  ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
  jpeg_start_decompress(&d);
  EXPECT_EQ(d.output_width, static_cast<unsigned>(w));
  EXPECT_EQ(d.output_height, static_cast<unsigned>(h));
  std::vector<unsigned char> row(d.output_width * d.output_components);
  JSAMPROW r = row.data();
  jpeg_read_scanlines(&d, &r, 1);
  // JPEG is lossy, so the test checks only loose bounds around red 250 and green 0.
  EXPECT_GT(row[0], 230);
  EXPECT_LT(row[1], 25);
  while (d.output_scanline < d.output_height) jpeg_read_scanlines(&d, &r, 1);
  // Every scanline has been read by now, as finishing a full decompression expects.
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  free(buffer);
}

TEST(ThirdParty, GifRoundTripThroughGiflib) {
  // Holds the written bytes and a read position, so one object serves both the encoder and the
  // decoder.
  struct Sink {
    std::vector<unsigned char> bytes;
    size_t pos = 0;
  } sink;
  int error = 0;
  GifFileType* out = EGifOpen(
      &sink,
      [](GifFileType* g, const GifByteType* data, int n) {
        auto* s = static_cast<Sink*>(g->UserData);
        s->bytes.insert(s->bytes.end(), data, data + n);
        // Returning n reports that all bytes were taken.
        return n;
      },
      &error);
  ASSERT_NE(out, nullptr);
  GifColorType colors[2] = {{0, 0, 0}, {255, 128, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colors);
  // A 4×3 screen with colour resolution 1, background index 0 and the two-entry global map.
  ASSERT_EQ(EGifPutScreenDesc(out, 4, 3, 1, 0, map), GIF_OK);
  // The image covers the whole screen, is not interlaced, and has no local map, so the global one
  // applies.
  ASSERT_EQ(EGifPutImageDesc(out, 0, 0, 4, 3, false, nullptr), GIF_OK);
  for (int y = 0; y < 3; ++y) {
    // Pixel values index the map: 0 is (0,0,0) and 1 is (255,128,0).
    GifPixelType line[4] = {0, 1, 1, 0};
    ASSERT_EQ(EGifPutLine(out, line, 4), GIF_OK);
  }
  EGifCloseFile(out, &error);
  GifFreeMapObject(map);

  GifFileType* in = DGifOpen(
      &sink,
      [](GifFileType* g, GifByteType* data, int n) {
        auto* s = static_cast<Sink*>(g->UserData);
        // The reader gives at most what is left, so a request past the end returns fewer bytes.
        int left = static_cast<int>(s->bytes.size() - s->pos);
        int take = n < left ? n : left;
        std::memcpy(data, s->bytes.data() + s->pos, take);
        s->pos += take;
        return take;
      },
      &error);
  ASSERT_NE(in, nullptr);
  // DGifSlurp decodes every image into SavedImages.
  ASSERT_EQ(DGifSlurp(in), GIF_OK);
  ASSERT_EQ(in->ImageCount, 1);
  EXPECT_EQ(in->SWidth, 4);
  EXPECT_EQ(in->SHeight, 3);
  // The second pixel of the first row was written as index 1.
  EXPECT_EQ(in->SavedImages[0].RasterBits[1], 1);
  EXPECT_EQ(in->SColorMap->Colors[1].Green, 128);
  DGifCloseFile(in, &error);
}

TEST(ThirdParty, PugixmlParsesADocument) {
  pugi::xml_document doc;
  auto ok = doc.load_string("<current_observation><temp_f>71.0</temp_f></current_observation>");
  ASSERT_TRUE(ok);
  // text().get() returns the element's character content as a C string.
  EXPECT_STREQ(doc.child("current_observation").child("temp_f").text().get(), "71.0");
}
