#include "platform/os/Clipboard.h"

#include <gtest/gtest.h>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"

namespace {

TEST(ClipboardTest, FormatsAreRegisteredOnce) {
  CLIPFORMAT parts = orv::RegisterClipboardFormat("ORV_PRT");
  CLIPFORMAT material = orv::RegisterClipboardFormat("ORV_MTL");
  EXPECT_NE(parts, material);
  EXPECT_EQ(orv::RegisterClipboardFormat("ORV_PRT"), parts);
  EXPECT_EQ(orv::GetClipboardFormatName(material), "ORV_MTL");
  EXPECT_EQ(orv::GetClipboardFormatName(1), "");
  // Looking a name up registers nothing.
  EXPECT_EQ(orv::FindClipboardFormat("ORV_MTL"), material);
  EXPECT_EQ(orv::FindClipboardFormat("ORV_UNKNOWN_LOOKUP"), 0u);
  EXPECT_EQ(orv::FindClipboardFormat("ORV_UNKNOWN_LOOKUP"), 0u);
}

// The round trip that copy and paste of elements make: write into a shared
// memory file, detach its block, offer it; read the block in place.
TEST(ClipboardTest, CarriesAnArchivedBlockToAPaste) {
  CLIPFORMAT camera = orv::RegisterClipboardFormat("ORV_CAM");
  HGLOBAL block;
  {
    CSharedFile file;
    CArchive ar(&file, CArchive::store);
    ar << std::string("視点-0") << 2.5;
    ar.Close();
    block = std::make_shared<std::vector<uint8_t>>(file.Detach());
  }
  COleDataSource source;
  source.CacheGlobalData(camera, block);
  source.SetClipboard();
  EXPECT_EQ(source.GetData(camera), nullptr);

  COleDataObject paste;
  paste.AttachClipboard();
  ASSERT_TRUE(paste.IsDataAvailable(camera));
  EXPECT_FALSE(paste.IsDataAvailable(orv::RegisterClipboardFormat("ORV_TXT")));
  HGLOBAL got = paste.GetGlobalData(camera);
  CSharedFile file;
  file.SetHandle(got.get());
  CArchive ar(&file, CArchive::load);
  std::string name;
  double value = 0;
  ar >> name >> value;
  EXPECT_EQ(name, "視点-0");
  EXPECT_EQ(value, 2.5);
  file.Detach();
  EXPECT_EQ(got->size(), block->size());  // the reader left the block to its owner
}

TEST(ClipboardTest, ADataSourceCanBeReadDirectly) {
  CLIPFORMAT format = orv::RegisterClipboardFormat("ORV_PRJ");
  COleDataSource source;
  source.CacheGlobalData(format, GlobalAlloc(3));
  COleDataObject drop;
  drop.Attach(&source);
  ASSERT_NE(drop.GetGlobalData(format), nullptr);
  EXPECT_EQ(drop.GetGlobalData(format)->size(), 3u);
}

}  // namespace
