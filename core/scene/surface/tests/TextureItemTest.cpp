/*
 * Checks how a texture takes its picture from an image file and how it builds a preview from that
 * picture. Both paths are also tried with nothing to work on: a missing file and a texture without
 * a picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "testing/TempFolder.h"

namespace {

TEST(TextureItemTest, TextureFromAPictureFileTakesItsSizeAndTheName) {
  TempFolder folder;
  CBMP picture;
  picture.Create(40, 20);
  std::fill(picture.m_pBits.begin(), picture.m_pBits.end(), uint8_t{90});
  const std::string path = (folder.Path() / "oak.bmp").string();
  ASSERT_EQ(picture.SaveFile(path), 1);

  CTexture texture(path, "ｵｰｸ");
  ASSERT_NE(texture.GetPicture(), nullptr);
  EXPECT_EQ(texture.m_pixelWidth, 40);
  EXPECT_EQ(texture.m_pixelHeight, 20);
  EXPECT_EQ(texture.GetName(), "ｵｰｸ");

  CTexture missing((folder.Path() / "none.bmp").string(), "none");
  EXPECT_EQ(missing.GetPicture(), nullptr);
  EXPECT_EQ(missing.m_pixelWidth, 0);
  // A file that can't be read leaves the texture as a default one; the name passed in is not
  // taken.
  EXPECT_EQ(missing.GetName(), CTexture().GetName());
}

TEST(TextureItemTest, MakeImageFitsThePictureIntoANewPreview) {
  CTexture texture;
  EXPECT_EQ(texture.MakeImage(73, 60), nullptr);

  auto picture = std::make_unique<CBMP>();
  picture->Create(40, 20);
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), uint8_t{90});
  picture->To32Bit(nullptr);
  texture.SetPicture(std::move(picture));
  const CBMP* preview = texture.MakeImage(73, 60);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(texture.GetPreview(), preview);
  EXPECT_EQ(preview->m_width, 73);
  EXPECT_EQ(preview->m_height, 60);
  EXPECT_EQ(preview->GetBitCount(), 24);
  // Twice as wide as high: black above and below, the picture in the middle.
  EXPECT_EQ(preview->m_pBits[0], 0);
  // Fitted to a width of 73, the 40 x 20 picture is about 36 rows high, leaving some 12 black rows
  // at either end. Row 30, column 36 is the centre, at 3 bytes per pixel.
  EXPECT_EQ(preview->m_pBits[static_cast<size_t>(30) * preview->m_stride + 3 * 36], 90);

  // An empty size makes no preview and also drops the one made before.
  EXPECT_EQ(texture.MakeImage(0, 60), nullptr);
  EXPECT_EQ(texture.GetPreview(), nullptr);
}

}  // namespace
