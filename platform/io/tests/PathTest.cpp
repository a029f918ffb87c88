/*
 * Checks the translation of drive-letter, backslash paths into native ones, and the lookup of a
 * file whose stored name differs in case.
 */
#include "platform/io/Path.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(PathTest, TurnsSystemPathsIntoNativeOnes) {
  // The drive letter goes, but a slash after it stays: "C:\\Vessaro" becomes absolute,
  // "d:textures" relative.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Vessaro\\Parts\\chair.kve", "/Vessaro/Parts/chair.kve"},
      {"Parts\\chair.kve", "Parts/chair.kve"},
      {"d:textures\\wood.jpg", "textures/wood.jpg"},
      {"/already/native", "/already/native"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(orv::NativePath(in), fs::path(out)) << in;
}

TEST(PathTest, FindsAFileWhoseCaseDiffers) {
  fs::path root = fs::temp_directory_path() / ("vessaro_path_" + std::to_string(::getpid()));
  fs::create_directories(root / "Textures");
  std::ofstream(root / "Textures" / "Wood.JPG") << "x";

  // Folder and file name both differ in case here, so matching the last component alone would not
  // be enough.
  EXPECT_EQ(orv::FindFileNoCase(root / "textures" / "wood.jpg"), root / "Textures" / "Wood.JPG");
  EXPECT_EQ(orv::FindFileNoCase(root / "Textures" / "Wood.JPG"), root / "Textures" / "Wood.JPG");
  // Nothing matches: the path comes back as it was.
  EXPECT_EQ(orv::FindFileNoCase(root / "textures" / "stone.jpg"), root / "textures" / "stone.jpg");
  fs::remove_all(root);
}

}  // namespace
