#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <filesystem>

#include "core/geometry/Line.h"
#include "core/scene/render/RenderContext.h"
#include "model/doc/ModelDoc.h"
#include "model/walls/Wall.h"
#include "platform/dialogs/Screenshot.h"
#include "testing/PickCamera.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

constexpr int kViewSize = 400;
constexpr double kPixel = 15.0;  // mm a pixel
// A room of 3600 x 2700 mm around the origin.
constexpr double kHalfX = 1800.0;
constexpr double kHalfY = 1350.0;

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 && std::abs(qBlue(a) - qBlue(b)) < 12;
}

// A model view in a window of the screen, showing walls the engine built.
class ModelWindowTest : public ModelViewTest {
 protected:
  void BuildRoom(CModelViewDoc& doc) {
    CModelDoc* model = COrvModelApp::FindDocHandle(doc.m_engine);
    ASSERT_NE(model, nullptr);
    COrvModelApp::Activate(doc.m_engine);
    const CVector2D corners[] = {{-kHalfX, -kHalfY}, {kHalfX, -kHalfY}, {kHalfX, kHalfY}, {-kHalfX, kHalfY}};
    std::vector<CElement*> walls;
    for (int i = 0; i < 4; ++i) walls.push_back(new CWall(CLine2D(corners[i], corners[(i + 1) % 4])));
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    model->RebuildStructure(walls, removed, added);
    model->FinishRebuild(1);
  }
  // The view looks straight down with kPixel mm a pixel.
  void LookDown(CModelCtrl& view) {
    CRC* rc = view.GetRC();
    // From high above the walls' tops.
    rc->camera.m_perspective = 0;
    rc->camera.m_halfHeight = 0.5 * kViewSize * kPixel;
    pick_test::Aim(rc->camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
    rc->SetViewport(kViewSize, kViewSize);
  }
  static QPoint Window(double x, double y) {
    return {static_cast<int>(kViewSize / 2 + x / kPixel), static_cast<int>(kViewSize / 2 - y / kPixel)};
  }
};

TEST_F(ModelWindowTest, ScreenshotShowsTheWallsWhereThePlanPutsThem) {
  CModelViewDoc* doc = NewModel("room");
  ASSERT_NE(doc, nullptr);
  BuildRoom(*doc);
  CModelCtrl* view = View("room", 0, kViewSize, kViewSize);
  view->SetShade(true);
  LookDown(*view);
  doc->RedrawAll();

  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / "model_room.png";
  m_top.resize(kViewSize, kViewSize);
  ASSERT_TRUE(orv::SaveScreenshot(m_top, file));
  const QImage shot(QString::fromStdString(file.string()));
  ASSERT_FALSE(shot.isNull());
  const QRgb wall = shot.pixel(Window(0.0, -kHalfY));
  for (const QPoint at : {Window(kHalfX, 0.0), Window(0.0, kHalfY), Window(-kHalfX, 0.0), Window(-kHalfX, -500.0)}) {
    EXPECT_TRUE(Near(shot.pixel(at), wall)) << at.x() << ", " << at.y();
  }
  EXPECT_FALSE(Near(shot.pixel(Window(400.0, 300.0)), wall)) << "inside the room";
  EXPECT_FALSE(Near(shot.pixel(Window(kHalfX + 600.0, 0.0)), wall)) << "outside the room";
}

}  // namespace
