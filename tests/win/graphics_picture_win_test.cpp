// Pictures: loading by extension and by content, the graphic classes, assignment and changes.
#include <gtest/gtest.h>

#include <vector>

#include "base/graphics/jpeg_codec.h"
#include "base/graphics/png_codec.h"
#include "tests/support/test_paths.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/gray_bitmap.h"
#include "win/graphics/icon.h"
#include "win/graphics/jpeg_image.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"

using testsupport::ScratchDir;

namespace {

// Copies the encoded bytes into a string, the form the stream loaders take.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

base::PixelBuffer Solid(int w, int h, base::Bgra c) {
  base::PixelBuffer p(w, h);
  p.Fill(c);
  return p;
}

}  // namespace

TEST(Picture, LoadsEachKindByExtensionAndByContent) {
  ScratchDir dir;
  // Bgra lists blue, green, red, alpha, so this is opaque red.
  const auto red = Solid(6, 4, {0, 0, 255, 255});
  testsupport::WriteFileBytes(dir.File("a.png"), Bytes(base::EncodePng(red, true)));
  // The upper-case extension must still be recognised, so the extension match ignores case.
  testsupport::WriteFileBytes(dir.File("b.JPG"), Bytes(base::EncodeJpeg(red, 95)));
  TBitmap bmp(6, 4);
  bmp.SaveToFile(dir.File("c.bmp"));

  TPicture pic;
  int changes = 0;
  // Counts every successful load; all three loads below fire it once each.
  pic.OnChange = [&](base::TObject*) { ++changes; };
  pic.LoadFromFile(dir.File("a.png"));
  EXPECT_NE(dynamic_cast<TPngImage*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 6);
  pic.LoadFromFile(dir.File("b.JPG"));
  EXPECT_NE(dynamic_cast<TJPEGImage*>(pic.Graphic()), nullptr);
  pic.LoadFromFile(dir.File("c.bmp"));
  EXPECT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Height(), 4);
  EXPECT_EQ(changes, 3);
  // An unknown extension and a missing file both end in EInvalidGraphic rather than in some other
  // error.
  EXPECT_THROW(pic.LoadFromFile(dir.File("d.xyz")), EInvalidGraphic);
  EXPECT_THROW(pic.LoadFromFile(dir.File("missing.png")), EInvalidGraphic);

  // No file name here, so the kind is taken from the bytes alone.
  pic.LoadFromStream(testsupport::ReadFileBytes(dir.File("a.png")));
  EXPECT_NE(dynamic_cast<TPngImage*>(pic.Graphic()), nullptr);
  EXPECT_THROW(pic.LoadFromStream("not a picture"), EInvalidGraphic);
  // A broken file of a known kind fails cleanly too.
  EXPECT_THROW(pic.LoadFromStream(std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"), EInvalidGraphic);
}

TEST(Picture, AssignCopiesAndBitmapReplacesOtherKinds) {
  TPicture a, b;
  a.Bitmap()->SetSize(5, 5);
  b.Assign(&a);
  // Assign makes a separate graphic, not a shared one.
  ASSERT_NE(b.Graphic(), a.Graphic());
  a.Bitmap()->SetSize(9, 9);
  // Resizing the source after Assign leaves the copy at its old size.
  EXPECT_EQ(b.Width(), 5);
  TPngImage png;
  png.CreateBlank(base::PngColorType::RgbAlpha, 8, 3, 3);
  b.SetGraphic(&png);
  EXPECT_NE(dynamic_cast<TPngImage*>(b.Graphic()), nullptr);
  // The new bitmap is empty: the PNG's pixels were not carried over into it.
  EXPECT_EQ(b.Bitmap()->Width(), 0);  // asking for a bitmap replaced the PNG
  // Assigning a null picture clears the graphic.
  b.Assign(static_cast<const TPicture*>(nullptr));
  EXPECT_EQ(b.Graphic(), nullptr);
}

TEST(PngImage, DrawsWithPerPixelAlpha) {
  TPngImage png;
  png.LoadFromStream(Bytes(base::EncodePng(Solid(4, 4, {0, 0, 255, 128}), true)));
  EXPECT_TRUE(png.HasAlphaChannel());
  TBitmap dst(4, 4);
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect({0, 0, 4, 4});
  // Drawing blends by the PNG's alpha: 128 of 255 makes green and blue about 255 - 128 = 127 over
  // white, while red stays at 255.
  dst.Canvas()->Draw(0, 0, &png);
  const TColor c = dst.Canvas()->Pixels(1, 1);
  EXPECT_EQ(RedOf(c), 255);
  EXPECT_NEAR(GreenOf(c), 127, 2);
  EXPECT_NEAR(BlueOf(c), 127, 2);
  // To a bitmap and back keeps the alpha.
  TBitmap bmp;
  bmp.Assign(&png);
  // The bitmap made from the PNG keeps the alpha marked as defined.
  EXPECT_EQ(bmp.AlphaFormat(), TAlphaFormat::afDefined);
  TPngImage again;
  again.Assign(&bmp);
  // Through the bitmap and back, the exact pixel with alpha 128 survives.
  EXPECT_EQ(again.Data().pixels.At(2, 2), (base::Bgra{0, 0, 255, 128}));
}

TEST(JpegImage, LoadsDrawsAndSavesUnchanged) {
  // Opaque blue, since Bgra lists blue first.
  const std::string file = Bytes(base::EncodeJpeg(Solid(8, 8, {255, 0, 0, 255}), 95));
  TJPEGImage jpg;
  jpg.LoadFromStream(file);
  EXPECT_EQ(jpg.Width(), 8);
  TBitmap dst(8, 8);
  dst.Canvas()->Draw(0, 0, &jpg);
  // JPEG is lossy, so the blue is only checked to be above 240 rather than exactly 255.
  EXPECT_GT(BlueOf(dst.Canvas()->Pixels(4, 4)), 240);
  std::string saved;
  jpg.SaveToStream(saved);
  // Saving writes back the loaded bytes unchanged rather than re-encoding them.
  EXPECT_EQ(saved, file);
  // A stream cut off after its first three bytes can't be decoded.
  EXPECT_THROW(jpg.LoadFromStream("\xFF\xD8\xFF"), EInvalidGraphic);
}

TEST(Bitmap, SavesAndLoadsBmpFiles) {
  TBitmap a(3, 2);
  a.SetPixelFormat(TPixelFormat::pf24bit);
  a.Canvas()->SetPixels(2, 1, clAqua);
  std::string bytes;
  a.SaveToStream(bytes);
  TBitmap b;
  b.LoadFromStream(bytes);
  // Loading restores both the 24-bit format and the pixel written before saving.
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(b.Canvas()->Pixels(2, 1), clAqua);
  // Two bytes are not a whole BMP file.
  EXPECT_THROW(b.LoadFromStream("BM"), EInvalidGraphic);
  for (TPixelFormat f : {TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit, TPixelFormat::pf32bit}) {
    TBitmap c(3, 2);
    // A white pixel on the zeroed black section, so each format round trip is checked for both
    // white (green near 255) and black (green near 0).
    c.Canvas()->SetPixels(1, 1, clWhite);
    c.SetPixelFormat(f);
    c.SaveToStream(bytes);
    TBitmap d;
    d.LoadFromStream(bytes);
    // GDI's colour matching into an 8-bit table may land a few levels off.
    EXPECT_NEAR(GreenOf(d.Canvas()->Pixels(1, 1)), 255, 4) << static_cast<int>(f);
    EXPECT_NEAR(GreenOf(d.Canvas()->Pixels(0, 0)), 0, 4) << static_cast<int>(f);
  }
}

TEST(Icon, FromPixelsDrawsThroughItsMask) {
  base::PixelBuffer px = Solid(16, 16, {0, 255, 0, 255});
  // Alpha 0 makes the top-left pixel fully transparent in the icon's mask.
  px.At(0, 0).a = 0;
  TIcon icon;
  icon.FromPixels(px);
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 16);
  TBitmap dst(16, 16);
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect({0, 0, 16, 16});
  dst.Canvas()->Draw(0, 0, &icon);
  // The masked pixel leaves the white background showing, while (5, 5) is opaque green, which is
  // clLime.
  EXPECT_EQ(dst.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(dst.Canvas()->Pixels(5, 5), clLime);
  std::string ico;
  icon.SaveToStream(ico);
  TIcon again;
  // Saved and reloaded in icon format, the icon keeps its size.
  again.LoadFromStream(ico);
  EXPECT_EQ(again.Width(), 16);
}

TEST(GrayBitmap, HasAGreyPaletteOfEightBits) {
  TGrayBitmap g;
  EXPECT_EQ(g.PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_NE(g.Palette(), nullptr);
  PALETTEENTRY e[256];
  // GetPaletteEntries returns how many entries it copied, so 256 means the palette is complete.
  ASSERT_EQ(GetPaletteEntries(g.Palette(), 0, 256, e), 256u);
  // Each entry i holds the grey level i in all three channels, as the three samples check.
  EXPECT_EQ(e[0].peRed, 0);
  EXPECT_EQ(e[128].peGreen, 128);
  EXPECT_EQ(e[255].peBlue, 255);
  g.UpdatePalette();
  // Updating the palette keeps the 8-bit format.
  EXPECT_EQ(g.PixelFormat(), TPixelFormat::pf8bit);
  g.SetSize(2, 1);
  // At 8 bits each byte is a palette index, so 200 picks the grey entry with level 200.
  static_cast<uint8_t*>(g.ScanLine(0))[1] = 200;
  EXPECT_EQ(g.Canvas()->Pixels(1, 0), RGBColor(200, 200, 200));
}

TEST(Picture, ReadsFilesMadeByAnotherEncoder) {
  TPicture pic;
  pic.LoadFromFile(testsupport::TestDataPath("graphics/half.png"));
  auto* png = dynamic_cast<TPngImage*>(pic.Graphic());
  ASSERT_NE(png, nullptr);
  // The file's pixel (3, 3) is fully blue with alpha near 128.
  EXPECT_EQ(png->Data().pixels.At(3, 3).b, 255);
  EXPECT_NEAR(png->Data().pixels.At(3, 3).a, 128, 1);
  pic.LoadFromFile(testsupport::TestDataPath("graphics/sun.ico"));
  ASSERT_NE(dynamic_cast<TIcon*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 16);
  pic.LoadFromFile(testsupport::TestDataPath("graphics/tile.bmp"));
  TBitmap* bmp = pic.Bitmap();
  // The picture already holds a bitmap here, so Bitmap() returns the loaded one with its width of
  // 8.
  EXPECT_EQ(bmp->Width(), 8);
  EXPECT_EQ(bmp->Canvas()->Pixels(4, 4), RGBColor(0, 128, 0));
  pic.LoadFromFile(testsupport::TestDataPath("graphics/background.jpg"));
  TBitmap copy;
  // Assigning the JPEG graphic to a bitmap decodes it, so its pixels can be read through the
  // canvas.
  copy.Assign(pic.Graphic());
  EXPECT_GT(RedOf(copy.Canvas()->Pixels(0, 0)), 200);  // red at the top, blue at the bottom
  EXPECT_GT(BlueOf(copy.Canvas()->Pixels(0, 15)), 200);
}

#include "win/graphics/gif_image.h"

TEST(GifImage, LoadsFramesAndDrawsTheCurrentOne) {
  // A two-frame animation made for the tests: red, then blue, 10 x 7, looping.
  TPicture pic;
  pic.LoadFromFile(testsupport::TestDataPath("graphics/anim.gif"));
  auto* gif = dynamic_cast<TGIFImage*>(pic.Graphic());
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->Width(), 10);
  ASSERT_EQ(gif->Count(), 2);
  EXPECT_EQ(gif->Frames(1).Delay, 100);
  EXPECT_EQ(gif->LoopCount(), 0);
  TBitmap dst(10, 7);
  dst.Canvas()->Draw(0, 0, gif);
  // A freshly loaded animation draws its first, red frame.
  EXPECT_EQ(dst.Canvas()->Pixels(5, 5), clRed);
  int changes = 0;
  pic.OnChange = [&](base::TObject*) { ++changes; };
  gif->SetFrameIndex(1);
  // Changing the frame notifies the picture that holds the image exactly once.
  EXPECT_EQ(changes, 1);
  dst.Canvas()->Draw(0, 0, gif);
  EXPECT_EQ(dst.Canvas()->Pixels(5, 5), clBlue);
  TBitmap still;
  still.Assign(gif);
  // Assign takes the current frame, which is now the blue one.
  EXPECT_EQ(still.Canvas()->Pixels(0, 0) & 0xFFFFFF, clBlue);
  // Only frames 0 and 1 exist, so index 2 throws.
  EXPECT_THROW(gif->Frames(2), EInvalidGraphicOperation);
  pic.LoadFromStream(testsupport::ReadFileBytes(testsupport::TestDataPath("graphics/anim.gif")));
  EXPECT_NE(dynamic_cast<TGIFImage*>(pic.Graphic()), nullptr);
  // A header alone is not a readable GIF.
  EXPECT_THROW(pic.LoadFromStream("GIF89a"), EInvalidGraphic);
  // Transparent only with a transparent colour (one red dot on a clear screen).
  EXPECT_FALSE(pic.Graphic()->Transparent());
  pic.LoadFromFile(testsupport::TestDataPath("graphics/clear.gif"));
  EXPECT_TRUE(pic.Graphic()->Transparent());
}
