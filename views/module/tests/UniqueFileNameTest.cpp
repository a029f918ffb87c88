/*
 * Checks GetUniqueFileName on real files in a temporary folder that the fixture makes the install
 * directory. The function reads that folder from the global theApp.
 */
#include "views/module/UniqueFileName.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempFolder.h"
#include "views/module/OrvViewApp.h"

namespace {

class UniqueFileNameTest : public testing::Test {
 protected:
  void SetUp() override { theApp.m_installDirectory = m_folder.Path().string(); }
  // theApp outlives the test, so the deleted folder's path must not stay in it.
  void TearDown() override { theApp.m_installDirectory.clear(); }

  void Touch(const std::string& name) { std::ofstream(m_folder.Path() / name) << "x"; }

  TempFolder m_folder;
};

TEST_F(UniqueFileNameTest, TheFirstFreeNumberIsTaken) {
  EXPECT_EQ(GetUniqueFileName("PRT", "bmp"), (m_folder.Path() / "PRT0.bmp").string());
  Touch("PRT0.bmp");
  Touch("PRT1.bmp");
  Touch("PRT2.bmp");
  Touch("PRT4.bmp");
  // The gap at 3 is used although 4 is taken; the count does not go on from the highest number.
  EXPECT_EQ(GetUniqueFileName("PRT", "bmp"), (m_folder.Path() / "PRT3.bmp").string());
}

TEST_F(UniqueFileNameTest, AllThousandTakenGivesEmpty) {
  for (int n = 0; n < 1000; ++n) Touch("PRT" + std::to_string(n) + ".bmp");
  EXPECT_EQ(GetUniqueFileName("PRT", "bmp"), "");
}

TEST_F(UniqueFileNameTest, AnExistingFolderOrUnreadableFileIsTaken) {
  std::filesystem::create_directory(m_folder.Path() / "PRT0.bmp");
  Touch("PRT1.bmp");
  // Without any rights the file still shows as existing, since the check reads its entry and does
  // not open it.
  std::filesystem::permissions(m_folder.Path() / "PRT1.bmp", std::filesystem::perms::none);
  EXPECT_EQ(GetUniqueFileName("PRT", "bmp"), (m_folder.Path() / "PRT2.bmp").string());
}

TEST_F(UniqueFileNameTest, ARelativeInstallDirectoryGivesAnAbsolutePath) {
  theApp.m_installDirectory = "relative\\folder";
  const std::string path = GetUniqueFileName("PRT", "bmp");
  EXPECT_EQ(path, (std::filesystem::current_path() / "relative/folder/PRT0.bmp").string());
}

}  // namespace
