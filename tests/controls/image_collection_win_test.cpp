/*
 * Checks image items in a collection. Loading from a file or from an RCDATA resource picks the
 * graphic class from the extension and records the name and the byte size. A missing source
 * changes nothing, and Assign copies only the picture.
 */
#include <gtest/gtest.h>

#include "controls/image_collection.h"
#include "tests/support/test_paths.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/jpeg_image.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"

using testsupport::TestDataPath;

TEST(ImageCollection, LoadsFilesAndKeepsNameAndSize) {
  TImageCollection images(nullptr);
  TImageItem* item = images.Add();
  EXPECT_EQ(item->GetDisplayName(), "Image");
  // A file that does not exist leaves the item with no graphic and a size of 0.
  item->LoadFromFile(TestDataPath("graphics/missing.png"));
  EXPECT_EQ(item->Picture()->Graphic(), nullptr);
  EXPECT_EQ(item->Size(), 0);
  const std::string file = TestDataPath("graphics/half.png");
  item->LoadFromFile(file);
  auto* png = dynamic_cast<TPngImage*>(item->Picture()->Graphic());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 12);
  EXPECT_EQ(item->Name(), file);
  EXPECT_EQ(item->GetDisplayName(), file);
  // Size is the byte length of the loaded file, not the pixel count.
  EXPECT_EQ(item->Size(), static_cast<int64_t>(testsupport::ReadFileBytes(file).size()));
  EXPECT_TRUE(item->Transparent());  // the picture has a transparency chunk
  item->SetTransparent(false);
  EXPECT_FALSE(item->Transparent());
}

TEST(ImageCollection, LoadsResourcesByExtension) {
  TImageCollection images(nullptr);
  HINSTANCE self = GetModuleHandleW(nullptr);
  TImageItem* jpg = images.Add();
  // The ".JPG" in the resource name makes the item load a TJPEGImage.
  jpg->LoadFromResource(self, "BACKGROUND.JPG", RT_RCDATA);
  ASSERT_NE(dynamic_cast<TJPEGImage*>(jpg->Picture()->Graphic()), nullptr);
  EXPECT_EQ(jpg->Picture()->Width(), 24);
  EXPECT_EQ(jpg->Size(),
            static_cast<int64_t>(testsupport::ReadFileBytes(TestDataPath("graphics/background.jpg")).size()));
  TImageItem* bmp = images.Add();
  bmp->LoadFromResource(self, "TILE.BMP", RT_RCDATA);
  EXPECT_NE(dynamic_cast<TBitmap*>(bmp->Picture()->Graphic()), nullptr);
  // A PNG name on a fresh item has no graphic to load into; a missing resource changes nothing.
  TImageItem* png = images.Add();
  png->LoadFromResource(self, "SUN.PNG", RT_RCDATA);
  EXPECT_EQ(png->Picture()->Graphic(), nullptr);
  EXPECT_EQ(png->Size(), 0);
  // A missing resource keeps the earlier load, so the name stays "BACKGROUND.JPG".
  jpg->LoadFromResource(self, "NOPE.JPG", RT_RCDATA);
  EXPECT_EQ(jpg->Name(), "BACKGROUND.JPG");
  // Assign copies the picture only; each item frees its own.
  png->Assign(jpg);
  ASSERT_NE(png->Picture()->Graphic(), nullptr);
  EXPECT_NE(png->Picture()->Graphic(), jpg->Picture()->Graphic());
  EXPECT_EQ(png->Size(), 0);
  // The items were jpg 0, bmp 1 and png 2. After Delete(0), Items(1) is the png item. Its width of
  // 24 shows that the copied JPEG outlives its source.
  images.Delete(0);
  EXPECT_EQ(images.Items(1)->Picture()->Width(), 24);
  // Assign takes an item, not a TPicture, so this throws EConvertError.
  EXPECT_THROW(png->Assign(png->Picture()), base::EConvertError);
}
