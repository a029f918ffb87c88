/*
 * Checks the dialog helpers without opening a dialog: filter strings are parsed as plain text, and
 * responders answer in place of a user. A responder stays installed beyond the call it answers, so
 * a test that installs one must take it out again with an empty one before it ends.
 */
#include "platform/ui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(CommonDialogsTest, FiltersSplitIntoNamesAndPatterns) {
  const std::vector<FileFilter> filters =
      ParseFileFilter("Vessaroﾌｧｲﾙ (*.kvm, *.kvr, *.kvv)|*.kvm;*.kvr;*.kvv|ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm||");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "Vessaroﾌｧｲﾙ (*.kvm, *.kvr, *.kvv)");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.kvm", "*.kvr", "*.kvv"}));
  EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*.kvm"});
  // A name with no pattern after it yields no entry, while a last pair counts even without the
  // closing bars.
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_TRUE(ParseFileFilter("名前だけ").empty());
  EXPECT_EQ(ParseFileFilter("BMP (*.bmp)|*.bmp").size(), 1u);
}

TEST(CommonDialogsTest, RespondersAnswerAndWithoutAnyTheDialogsCancel) {
  // Capturing starts before the first dialog call, since the three messages are compared as one
  // string in call order.
  testing::internal::CaptureStderr();
  COLORREF color = RGB(1, 2, 3);
  EXPECT_FALSE(ChooseColor(color, true));
  EXPECT_FALSE(RunFileDialog({}).ok);
  EXPECT_EQ(BrowseForFolder({}), "");
  // Whether a window system runs or not, what is missing is the back end.
  constexpr const char* kMissing = ": not shown, the host installed no dialog back end; answered Cancel\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("colour dialog") + kMissing + "file-open dialog" + kMissing + "folder dialog" + kMissing);

  SetFileDialogResponder([](const FileDialogRequest& request) {
    return FileDialogResult{true, "/tmp/" + request.fileName + "." + request.defaultExt, 1};
  });
  FileDialogRequest request;
  request.fileName = "壁";
  request.defaultExt = "kvm";
  EXPECT_EQ(RunFileDialog(request).path, "/tmp/壁.kvm");
  SetFileDialogResponder({});

  // The answer is built from the request, so "/home/Lib" also shows that "/home" arrived as
  // initialDir.
  SetFolderDialogResponder([](const FolderDialogRequest& r) { return r.initialDir + "/Lib"; });
  EXPECT_EQ(BrowseForFolder({"", "/home"}), "/home/Lib");
  SetFolderDialogResponder({});
}

}  // namespace
}  // namespace orv
