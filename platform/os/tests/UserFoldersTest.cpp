/*
 * Checks in which order the documents folder is looked for, adding one candidate at a time to a
 * temporary home folder.
 */
#include "platform/os/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/TempHome.h"

namespace orv {
namespace {

TEST(UserFoldersTest, TheDocumentsFolderWhenItExistsElseTheHomeFolder) {
  const TempHome home;
  EXPECT_EQ(UserDocumentsFolder(), home.Path().string()) << "no documents folder yet";

  std::filesystem::create_directories(home.Path() / "Documents");
  EXPECT_EQ(UserDocumentsFolder(), (home.Path() / "Documents").string());

  // The desktop's own name for it wins.
  std::filesystem::create_directories(home.Path() / ".config");
  std::filesystem::create_directories(home.Path() / "Papiere");
  // Documents still exists here, so the result shows that this entry goes first; $HOME in it has
  // to be expanded.
  std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n";
  EXPECT_EQ(UserDocumentsFolder(), (home.Path() / "Papiere").string());
}

}  // namespace
}  // namespace orv
