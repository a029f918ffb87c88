#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <filesystem>

#include "core/geometry/primitives/Line.h"
#include "core/scene/render/context/RenderContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/ExpectedImage.h"
#include "testing/PickCamera.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

// The glFlush calls since a test last cleared the count.
int g_flushes = 0;

}  // namespace

// Every glFlush of the program's own code comes here: counted, then passed
// on to the driver.
extern "C" void glFlush() {
  ++g_flushes;
  static const auto driver = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glFlush"));
  if (driver != nullptr) driver();
}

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
  // The first view of a new document, opened as the shell opens it: the
  // control is shown, gets its view mode and document, is enabled, activated.
  CModelCtrl* FirstView(const std::string& prefix) {
    auto* view = new CModelCtrl(&m_top);
    views.push_back(view);
    m_top.resize(kViewSize, kViewSize);
    view->setGeometry(0, 0, kViewSize, kViewSize);
    // Shown and painted before it has a document.
    Shot(prefix + "_shown.png");
    view->SetViewMode(kViewPerspective);
    EXPECT_EQ(view->NewDoc("New", "plan"), "plan");
    view->SetEnable(true);
    view->Activate();
    return view;
  }
  // What the window shows, saved under the screenshots as `name`.
  QImage Shot(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / name;
    EXPECT_TRUE(orv::SaveScreenshot(m_top, file));
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
  }
  static int Count(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += Near(image.pixel(x, y), color) ? 1 : 0;
    }
    return count;
  }
  // The view shows the plane's grid and edge at once, the picture a
  // redraw gives, and again when the control is disabled and enabled.
  void ExpectGridAtOnce(const std::string& prefix) {
    CModelCtrl* view = FirstView(prefix);
    const QImage first = Shot(prefix + "_first.png");
    EXPECT_GT(Count(first, kGridColor), kViewSize * kViewSize / 10);
    EXPECT_GT(Count(first, kPlaneEdgeColor), kViewSize);
    view->GetDocument()->RedrawAll();
    EXPECT_TRUE(Shot(prefix + "_redrawn.png") == first) << "redrawn";
    view->SetEnable(false);
    QApplication::processEvents();
    view->SetEnable(true);
    view->Activate();
    EXPECT_TRUE(Shot(prefix + "_enabled_again.png") == first) << "enabled again";
  }

  // The base plane's grid lines and its edge.
  static constexpr QRgb kGridColor = qRgb(102, 102, 102);
  static constexpr QRgb kPlaneEdgeColor = qRgb(230, 230, 230);
};

// A flush waits for the rasteriser's threads: the walls, rooms and plane of
// a frame draw without one, and the frame flushes only where it ends.
TEST_F(ModelWindowTest, APlanFlushesOnlyWhereItsFrameEnds) {
  CModelViewDoc* doc = NewModel("room");
  ASSERT_NE(doc, nullptr);
  BuildRoom(*doc);
  CModelCtrl* view = View("room", 0, kViewSize, kViewSize);
  view->SetShade(true);
  LookDown(*view);
  CRC* rc = view->GetRC();
  g_flushes = 0;
  rc->BeginDraw();
  rc->EndDraw();
  const int frameEnd = g_flushes;
  EXPECT_GT(frameEnd, 0);
  g_flushes = 0;
  doc->DrawView(rc, 0);
  EXPECT_EQ(g_flushes, frameEnd);
}

TEST_F(ModelWindowTest, ANewDocumentsFirstViewShowsItsGridAtOnce) { ExpectGridAtOnce("first_view_offscreen"); }

TEST_F(ModelWindowTest, ScreenshotANewDocumentsFirstViewShowsItsGridAtOnce) { ExpectGridAtOnce("first_view"); }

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
  EXPECT_TRUE(MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / "model_room.png", kWindowTolerance));
  const QRgb wall = shot.pixel(Window(0.0, -kHalfY));
  for (const QPoint at : {Window(kHalfX, 0.0), Window(0.0, kHalfY), Window(-kHalfX, 0.0), Window(-kHalfX, -500.0)}) {
    EXPECT_TRUE(Near(shot.pixel(at), wall)) << at.x() << ", " << at.y();
  }
  EXPECT_FALSE(Near(shot.pixel(Window(400.0, 300.0)), wall)) << "inside the room";
  EXPECT_FALSE(Near(shot.pixel(Window(kHalfX + 600.0, 0.0)), wall)) << "outside the room";
}

}  // namespace
