#include "views/library/dialogs/ImagePropPage.h"

#include <gtest/gtest.h>

#include <QTabBar>

#include "platform/dialogs/testing/DialogDriver.h"

namespace {

using namespace orv;

// A host's property frame shows the one page under its caption, with no
// control of its own, and OK ends it.
TEST(ImagePropPageTest, TheFrameShowsTheEmptyGeneralPage) {
  CImagePropPage page;
  CPropertySheet frame("Image Control");
  frame.AddPage(&page);
  ModalScript script;
  script.Then("CPropertySheet", [&page](DialogDriver& d) {
    const QTabBar* tabs = d.Window().findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "General");
    EXPECT_TRUE(page.IsInitialised());
    EXPECT_TRUE(page.findChildren<QWidget*>().isEmpty()) << "a page without controls";
    EXPECT_EQ(page.size(),
              page.MapDialogRect(0, 0, CImagePropPage::kDialog.width, CImagePropPage::kDialog.height).size());
    d.Click(IDOK);
  });
  EXPECT_EQ(frame.DoModal(), IDOK);
  EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

}  // namespace
