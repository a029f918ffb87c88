#include "player/core/reader/KvvIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/KvvReader.h"
#include "testing/FileBytes.h"

namespace kvv_icons_test {

// A file head with two icons: a 4 x 2 picture and one without a picture.
std::vector<uint8_t> IconFile(uint8_t version) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteKvvHeader(ar, CKvvState(), version);
  ar << int32_t{0} << int32_t{0} << uint8_t{2};
  CBMP picture;
  picture.Create(4, 2);
  WriteImgBlock(ar, picture, 90, false, KvvImageOrder::kBgr);
  ar << int32_t{0};
  ar.Close();
  return file.Detach();
}

TEST(KvvIconsTest, IconsAreDecodedAndAMissingOneIsAGreySquare) {
  const std::optional<kvv::KvvIcons> icons = kvv::ReadViewIcons(IconFile(8));
  ASSERT_TRUE(icons.has_value());
  ASSERT_EQ(icons->pictures.size(), 2u);
  EXPECT_EQ(icons->pictures[0]->m_width, 4);
  EXPECT_EQ(icons->pictures[1]->m_width, 32);
  EXPECT_EQ(icons->pictures[1]->m_pBits[0], 128);
}

TEST(KvvIconsTest, ARefusedHeaderOrADamagedIconGivesNoList) {
  std::string message;
  EXPECT_FALSE(kvv::ReadViewIcons(IconFile(14), &message).has_value());
  EXPECT_EQ(message, kKvvMessageNewer);
  std::vector<uint8_t> bytes = IconFile(8);
  bytes.resize(bytes.size() - 20);
  EXPECT_FALSE(kvv::ReadViewIcons(bytes).has_value());
}

// A file head up to its icon-block length, or up to its total size without it.
std::vector<uint8_t> BlockHead(uint8_t version, bool withLength) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteKvvHeader(ar, CKvvState(), version);
  ar << int32_t{0};
  if (withLength) ar << int32_t{5};
  ar.Close();
  return file.Detach();
}

TEST(KvvIconsTest, TheBlockLengthComesFromAnAcceptedHeadThatHoldsIt) {
  EXPECT_EQ(kvv::ViewIconBlockLength(BlockHead(8, true)), 5);
  EXPECT_FALSE(kvv::ViewIconBlockLength(BlockHead(8, false)).has_value());
  EXPECT_FALSE(kvv::ViewIconBlockLength(BlockHead(14, true)).has_value());
}

// The viewpoints come with the icons from the cameras after the block, one
// entry a camera whether it has an icon or not; a file whose cameras are not
// there is listed by its icons.
TEST(KvvIconsTest, TheViewpointsAreTheCamerasAfterTheIconBlock) {
  const std::vector<uint8_t> room = ReadFile(std::filesystem::path(ORV_TEST_DATA) / "room.kvv");
  const auto cameras = kvv::ReadKvvCameras(room);
  ASSERT_TRUE(cameras.has_value());
  ASSERT_EQ(cameras->size(), 3u);
  EXPECT_EQ((*cameras)[2]->m_name, "窓辺");
  const std::optional<kvv::KvvIcons> icons = kvv::ReadViewIcons(IconFile(8));
  ASSERT_TRUE(icons.has_value());
  EXPECT_EQ(icons->viewpoints.labels, (std::vector<std::string>{"視点-1", "視点-2"}));
}

}  // namespace kvv_icons_test
