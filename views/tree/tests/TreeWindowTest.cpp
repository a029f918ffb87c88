#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSplitter>
#include <filesystem>

#include "core/scene/render/context/RenderContext.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/PickCamera.h"
#include "views/tree/tests/TreeFixture.h"

namespace {

constexpr int kTreeWidth = 260;
constexpr int kViewWidth = 560;
constexpr int kHeight = 420;
constexpr double kPixel = 20.0;  // mm a pixel of the plan

// The tree control beside a Model view of the plan of two rooms, in one
// window as the shell's pane and a document window stand side by side.
TEST_F(TreeTest, ScreenshotOfTheTreeBesideAPlanOfTwoRooms) {
  CModelViewDoc* doc = TwoRooms("間取り");
  ASSERT_NE(doc, nullptr);
  CModelCtrl* view = View("間取り", 0, kViewWidth, kHeight);
  ASSERT_EQ(control->ShownTree(), doc->m_tree.get()) << "the view's activation shows the document's tree";

  QSplitter window;
  window.addWidget(control.get());
  window.addWidget(view);
  window.setSizes({kTreeWidth, kViewWidth});
  window.resize(kTreeWidth + kViewWidth, kHeight);
  window.show();
  QApplication::processEvents();

  CRC* rc = view->GetRC();
  ASSERT_NE(rc, nullptr);
  rc->camera.m_perspective = 0;
  rc->camera.m_halfHeight = 0.5 * kHeight * kPixel;
  pick_test::Aim(rc->camera, {4000.0, 1500.0, 10000.0}, {4000.0, 1500.0, 0.0}, {0.0, 1.0, 0.0}, kHeight);
  rc->SetViewport(view->width(), view->height());
  Tree()->Expand(Tree()->m_roomsFolder);
  Tree()->Expand(Tree()->m_wallsFolder);
  Tree()->OnClick(PointOf(Tree()->ItemOf(Room(*doc, false))));
  doc->RedrawAll();

  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" /
                                     "element_tree_beside_plan.png";
  ASSERT_TRUE(orv::SaveScreenshot(window, file));
  const QImage shot(QString::fromStdString(file.string()));
  ASSERT_FALSE(shot.isNull());
  // The tree pane shows text: more than its background colour.
  const QRgb background = shot.pixel(kTreeWidth - 20, kHeight - 10);
  int marked = 0;
  for (int y = 0; y < kHeight / 2; ++y) {
    for (int x = 0; x < kTreeWidth - 40; ++x) marked += shot.pixel(x, y) != background ? 1 : 0;
  }
  EXPECT_GT(marked, 500);

  // The widgets go back to their owners before the window goes.
  control->setParent(nullptr);
  view->setParent(&m_top);
}

}  // namespace
