/*
 * Checks how pictures pass to and from files: saving as BMP or JPEG, chosen by the extension, and
 * reading the thumbnail out of a part file. Each test writes into its own temporary folder and
 * then looks at the raw bytes, reads the file back, or both. The recurring concern is byte order,
 * since 24-bit pictures are blue first in memory and 32-bit ones red first, while a bitmap file is
 * blue first for both.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// 3 x 2: bottom row red, green, blue; top row white, black, (10, 20, 30).
CBMP Picture3x2() {
  // Given in red, green, blue order, with each row of 9 bytes padded to 12; the constructor swaps
  // them to blue first.
  const uint8_t rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 10, 20, 30, 0, 0, 0};
  return CBMP(3, 2, rows);
}

// The file is 14 + 40 header bytes and 2 rows of 12, hence 78 in all with the pixels at 54.
// Spelling out each field pins its width and order, so padding of a header struct that slipped
// into the file would show up. The image size field stays 0, which the format allows for
// uncompressed pictures.
TEST(PictureFileTest, BmpFileHoldsTheHeadersFieldByFieldAndTheRows) {
  TempFolder folder;
  const CBMP picture = Picture3x2();
  const fs::path path = folder.Path() / "a.bmp";
  ASSERT_EQ(picture.SaveFile(path.string()), 1);
  const auto expected = Concat({{'B', 'M'},
                                LeBytes<uint32_t>(78),
                                LeBytes<uint16_t>(0),
                                LeBytes<uint16_t>(0),
                                LeBytes<uint32_t>(54),
                                LeBytes<uint32_t>(40),
                                LeBytes<int32_t>(3),
                                LeBytes<int32_t>(2),
                                LeBytes<uint16_t>(1),
                                LeBytes<uint16_t>(24),
                                LeBytes<uint32_t>(0),
                                LeBytes<uint32_t>(0),
                                LeBytes<int32_t>(0),
                                LeBytes<int32_t>(0),
                                LeBytes<uint32_t>(0),
                                LeBytes<uint32_t>(0),
                                picture.m_pBits});
  EXPECT_EQ(ReadFile(path), expected);

  CBMP reread;
  ASSERT_EQ(reread.Read(path.string()), 1);
  EXPECT_EQ(reread.m_pBits, picture.m_pBits);
}

// To32Bit turns the pixels to red first, so saving has to swap them back. Four bytes a pixel need
// no padding: 6 pixels take 24 bytes.
TEST(PictureFileTest, A32BitPictureIsWrittenBlueFirstAsBitmapFilesHoldIt) {
  TempFolder folder;
  CBMP picture = Picture3x2();
  ASSERT_EQ(picture.To32Bit(nullptr), 1);
  const fs::path path = folder.Path() / "rgba.bmp";
  ASSERT_EQ(picture.SaveFile(path.string()), 1);
  const auto bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 54u + 6u * 4u);
  EXPECT_EQ(bytes[28], 32);  // the bit count
  // The red pixel, then the green one, each blue, green, red, alpha.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.begin() + 62),
            (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255}));
}

// Resizing to 8 x 4 gives rows of 24 bytes, so the file must be 54 + 96 = 150 bytes. A size field
// left over from the 3 x 2 picture would say 78.
TEST(PictureFileTest, TheSizeFieldFollowsAnEditedPicture) {
  TempFolder folder;
  CBMP picture = Picture3x2();
  ASSERT_EQ(picture.Resize(8, 4), 1);
  const fs::path path = folder.Path() / "b.BMP";
  ASSERT_EQ(picture.SaveFile(path.string()), 1);
  const auto bytes = ReadFile(path);
  EXPECT_EQ(bytes.size(), 54u + 24u * 4u);
  uint32_t size = 0;
  // The field lies at offset 2, which is not aligned for a 32-bit read, so it is copied out.
  std::memcpy(&size, bytes.data() + 2, 4);
  EXPECT_EQ(size, bytes.size());
}

TEST(PictureFileTest, JpegByTheExtensionInAnyCase) {
  TempFolder folder;
  CBMP picture;
  picture.Create(16, 16);
  // Rows of 16 pixels take 48 bytes and need no padding, so stepping by 3 through the whole buffer
  // stays on pixel starts. One solid colour keeps the loss of JPEG compression small enough for a
  // tolerance of 8.
  for (size_t i = 0; i < picture.m_pBits.size(); i += 3) {
    picture.m_pBits[i] = 200;  // blue
    picture.m_pBits[i + 1] = 100;
    picture.m_pBits[i + 2] = 50;
  }
  const fs::path path = folder.Path() / "c.JPG";
  ASSERT_EQ(picture.SaveFile(path.string()), 1);
  const auto bytes = ReadFile(path);
  ASSERT_GE(bytes.size(), 2u);
  // FF D8 is the marker that opens a JPEG file.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);

  CBMP reread;
  ASSERT_EQ(reread.Read(path.string()), 1);
  EXPECT_NEAR(reread.m_pBits[0], 200, 8);
  EXPECT_NEAR(reread.m_pBits[1], 100, 8);
  EXPECT_NEAR(reread.m_pBits[2], 50, 8);

  // A 32-bit picture is red first already.
  picture.To32Bit(nullptr);
  // Saves over the first file. If the 32-bit pixels were swapped like 24-bit ones, the values near
  // 200 and 50 would change places below.
  ASSERT_EQ(picture.SaveFile(path.string()), 1);
  ASSERT_EQ(reread.Read(path.string()), 1);
  EXPECT_NEAR(reread.m_pBits[0], 200, 8);
  EXPECT_NEAR(reread.m_pBits[2], 50, 8);
}

// The last extension decides, so a.jpg.txt is refused. Checking that no file exists makes sure
// that the refusal comes before anything is created. An empty picture and a folder that does not
// exist also give 0.
TEST(PictureFileTest, OtherExtensionsAndEmptyPicturesWriteNothing) {
  TempFolder folder;
  const CBMP picture = Picture3x2();
  for (const char* name : {"a.png", "noextension", "a.jpg.txt"}) {
    EXPECT_EQ(picture.SaveFile((folder.Path() / name).string()), 0) << name;
    EXPECT_FALSE(fs::exists(folder.Path() / name)) << name;
  }
  EXPECT_EQ(CBMP().SaveFile((folder.Path() / "e.bmp").string()), 0);
  EXPECT_EQ(picture.SaveFile((folder.Path() / "no" / "f.bmp").string()), 0);
}

TEST(PictureFileTest, ThumbnailOfAPartFile) {
  TempFolder folder;
  CParts part;
  part.SetThumbnail(std::make_unique<CBMP>(Picture3x2()));
  const fs::path withThumbnail = folder.Path() / "chair.kve";
  ASSERT_EQ(SavePartsFile(withThumbnail.string(), part), 1);
  // The same part is saved twice, so the two files differ by the thumbnail alone.
  part.DeleteThumbnail();
  const fs::path without = folder.Path() / "table.kve";
  ASSERT_EQ(SavePartsFile(without.string(), part), 1);

  CBMP thumbnail;
  EXPECT_EQ(thumbnail.ReadThumbnail(without.string()), 0);
  EXPECT_EQ(thumbnail.ReadThumbnail((folder.Path() / "missing.kve").string()), 0);
  ASSERT_EQ(thumbnail.ReadThumbnail(withThumbnail.string()), 1);
  EXPECT_EQ(thumbnail.m_width, 3);
  EXPECT_EQ(thumbnail.m_pBits, Picture3x2().m_pBits);

  // A file cut inside the picture reads nothing and leaves the picture.
  auto bytes = ReadFile(withThumbnail);
  bytes.resize(40);
  WriteFile(folder.Path() / "cut.kve", bytes);
  // The picture still holds the thumbnail read above, so the comparison after this proves that a
  // failed read does not blank it, unlike a failed CBMP::Read.
  EXPECT_EQ(thumbnail.ReadThumbnail((folder.Path() / "cut.kve").string()), 0);
  EXPECT_EQ(thumbnail.m_pBits, Picture3x2().m_pBits);
}

}  // namespace
