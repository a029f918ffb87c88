#include "player/core/mode/ViewOperations.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/core/doc/tests/RecordingViewer.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/render/RenderContext.h"
#include "player/core/walk/tests/WalkRoom.h"

namespace kvv {
namespace {

using viewer_test::RecordingRenderer;
using viewer_test::RecordingView;
using viewer_test::TestDoc;
using walk_test::kSide;

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr double kRecordedAngle = 75.0;

// A walk camera as a file records it, its eye `behind` the target along -y.
CCamera Walking(const CVector3D& target, double behind) {
  CCamera camera = walk_test::WalkingCamera(target);
  camera.m_eye = target - CVector3D(0.0, behind, 0.0);
  camera.m_viewAngle = kRecordedAngle;
  camera.m_eyeDistance = behind;
  camera.UpdateClip();
  return camera;
}

// A 4 m box room of panel cells with three viewpoints: an orbit camera, a
// walk camera at the room's centre and one whose eye stands 700 in front of
// a fade zone on the wall y = 4000 (a door of 1 m around x = 2000).
class ViewOperationsTest : public ::testing::Test {
 protected:
  ViewOperationsTest() : view(renderer.camera) {
    walk_test::AddBoxRoomCells(scene);
    CCamera orbit;
    orbit.m_perspective = 1;
    orbit.m_viewType = kViewPerspective;
    orbit.m_eye = {-3000.0, -3000.0, 3000.0};
    orbit.m_target = {2000.0, 2000.0, 1000.0};
    orbit.m_up = {0.0, 0.0, 1.0};
    orbit.m_viewAngle = 40.0;
    orbit.m_eyeDistance = (orbit.m_eye - orbit.m_target).Length();
    orbit.UpdateClip();
    scene.cameras.push_back(std::make_unique<CCamera>(orbit));
    scene.cameras.push_back(std::make_unique<CCamera>(Walking({2000.0, 2000.0, 800.0}, 1000.0)));
    scene.cameras.push_back(std::make_unique<CCamera>(Walking({2000.0, 3600.0, 800.0}, 300.0)));
    scene.keepCamera = 0;
    world = std::make_unique<CWalkWorld>(scene, -1.0, CWalkLimits::kBodyRadius);
    CVolume& door = world->volumes.Current();
    door.hasPanel = true;
    door.hasQuad1 = door.hasQuad2 = true;
    door.quad1.Set({2500, kSide, 0}, {1500, kSide, 0}, {1500, kSide, 2000}, {2500, kSide, 2000});
    door.quad2.Set({1500, kSide, 0}, {2500, kSide, 0}, {2500, kSide, 2000}, {1500, kSide, 2000});
    door.zone = zone = world->zones.Add(&door);
    world->Collect();

    doc->scene = &scene;
    doc->walk = world.get();
    doc->loadState = CPlayerDoc::kReady;
    doc->AddView(&view, &renderer);
    doc->SetView(&view);
    mode = std::make_unique<CPlayerMode>(*doc);
    mode->view = &view;
    mode->renderer = &renderer;
    doc->mode = mode.get();
    int w = kWidth;
    int h = kHeight;
    renderer.camera.SetSize(&w, &h);
  }
  ~ViewOperationsTest() override {
    mode.reset();
    delete doc;
  }

  ViewOperations Operations() { return ViewOperations(*doc, view, renderer, rc); }

  CKvvScene scene;
  std::unique_ptr<CWalkWorld> world;
  CZone* zone = nullptr;
  RecordingRenderer renderer;
  RecordingView view;
  CKvvRC rc;
  TestDoc* doc = new TestDoc;
  std::unique_ptr<CPlayerMode> mode;
};

// A walk camera takes the view's angle, or the one given with an override;
// an orbit camera keeps its own, which becomes the control's FOVY.
TEST_F(ViewOperationsTest, ASwitchGivesAWalkCameraTheViewsAngleAndAnOrbitCameraItsOwn) {
  view.fovy = 45;
  struct Case {
    const char* name;
    int index;
    bool override;
    int fovy;
    double angle;
    int controlFovy;
  };
  const Case cases[] = {
      {"walk", 1, false, 0, 45.0, 45},
      {"walk with an override", 2, true, 60, 60.0, 45},
      {"orbit", 0, false, 0, 40.0, 40},
  };
  for (const Case& c : cases) {
    int controlFovy = 0;
    ASSERT_TRUE(Operations().SetView(c.index, c.override, c.fovy, 1, controlFovy)) << c.name;
    EXPECT_DOUBLE_EQ(renderer.camera.m_viewAngle, c.angle) << c.name;
    EXPECT_EQ(controlFovy, c.controlFovy) << c.name;
    EXPECT_EQ(view.posts.back(), "redraw") << c.name;
  }
  int controlFovy = 0;
  EXPECT_FALSE(Operations().SetView(3, false, 0, 1, controlFovy)) << "one past the last camera";
}

// The control's angle set while walking reaches the next walk camera; set
// while orbiting it turns the orbit view alone and walk cameras keep theirs.
TEST_F(ViewOperationsTest, AnAngleSetWhileWalkingIsKeptAcrossViewpoints) {
  int controlFovy = 0;
  ASSERT_TRUE(Operations().SetView(1, false, 0, 1, controlFovy));
  view.fovy = 50;
  Operations().RefreshCameras(CPlayerView::kDefaultFovy);
  EXPECT_DOUBLE_EQ(renderer.camera.m_viewAngle, 50.0);
  EXPECT_DOUBLE_EQ(scene.cameras[2]->m_viewAngle, 50.0);
  ASSERT_TRUE(Operations().SetView(0, false, 0, 1, controlFovy));
  ASSERT_TRUE(Operations().SetView(2, false, 0, 1, controlFovy));
  EXPECT_DOUBLE_EQ(renderer.camera.m_viewAngle, 50.0);
  EXPECT_EQ(controlFovy, 50);

  ASSERT_TRUE(Operations().SetView(0, false, 0, 1, controlFovy));
  view.fovy = 30;
  Operations().RefreshCameras(50);
  EXPECT_DOUBLE_EQ(renderer.camera.m_viewAngle, 30.0);
  EXPECT_EQ(view.fovy, 50);
  ASSERT_TRUE(Operations().SetView(1, false, 0, 1, controlFovy));
  EXPECT_DOUBLE_EQ(renderer.camera.m_viewAngle, 50.0);
}

// The new eye stands before the fade zone, which fades at once, and the
// zoom window of the last viewpoint gives way to the whole view.
TEST_F(ViewOperationsTest, ASwitchUpdatesTheFadeZonesAndResetsTheZoomWindow) {
  mode->zoomWindow = {-1.0, -0.5, -0.2, 0.1, 0.001, 0.001};
  mode->zoomActive = 1;
  int controlFovy = 0;
  ASSERT_TRUE(Operations().SetView(2, false, 0, 1, controlFovy));
  EXPECT_EQ(zone->active, 1);
  CZoomFrustum whole;
  SetProjection(renderer.camera, nullptr, whole);
  EXPECT_DOUBLE_EQ(mode->zoomWindow.left, whole.left);
  EXPECT_DOUBLE_EQ(mode->zoomWindow.right, whole.right);
  EXPECT_DOUBLE_EQ(mode->zoomWindow.top, whole.top);
  EXPECT_DOUBLE_EQ(mode->zoomWindow.pixelX, whole.pixelX);

  ASSERT_TRUE(Operations().SetView(1, false, 0, 1, controlFovy));
  EXPECT_EQ(zone->active, 0) << "the room's centre is 2 m from the door";
}

}  // namespace
}  // namespace kvv
