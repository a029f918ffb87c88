#include "player/core/doc/PlayerDoc.h"

#include <gtest/gtest.h>

#include "platform/os/MessagePump.h"
#include "player/core/doc/tests/RecordingViewer.h"
#include "player/core/mode/KeyWalk.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/tests/WalkRoom.h"

namespace kvv {
namespace {

using viewer_test::RecordingRenderer;
using viewer_test::RecordingView;
using viewer_test::TestDoc;

// A 200 x 100 view whose half height at the near plane is 1: a pixel is 0.02 across.
struct StillFrame {
  StillFrame() : view(renderer.camera) {
    int w = 200;
    int h = 100;
    renderer.camera.m_halfHeight = 1.0;
    renderer.camera.SetSize(&w, &h);
    renderer.camera.m_halfHeight = 1.0;
    doc->AddView(&view, &renderer);
    doc->SetView(&view);
  }
  ~StillFrame() { delete doc; }

  RecordingRenderer renderer;
  RecordingView view;
  TestDoc* doc = new TestDoc;
};

TEST(PlayerDocTest, TheLiveListTellsWhetherADocumentWithItsSerialStillLives) {
  auto* first = new TestDoc;
  auto* second = new TestDoc;
  const int32_t serial = first->serial;
  EXPECT_EQ(second->serial, serial + 1);
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(first, CPlayerDoc::kAnySerial), 1);
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(first, serial), 1);
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(first, serial + 1), 0);
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(nullptr, CPlayerDoc::kAnySerial), 0);

  second->loading = 1;
  EXPECT_EQ(CPlayerDoc::FindOtherLoading(first), second);
  EXPECT_EQ(CPlayerDoc::FindOtherLoading(second), nullptr);
  EXPECT_EQ(first->SetCurrent(), nullptr);
  EXPECT_EQ(CPlayerDoc::Current(), first);

  delete first;
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(first, CPlayerDoc::kAnySerial), 0);
  EXPECT_EQ(CPlayerDoc::Current(), nullptr);
  CPlayerDoc::DeleteAll();
  EXPECT_EQ(CPlayerDoc::IsPlayerAlive(second, CPlayerDoc::kAnySerial), 0);
}

TEST(PlayerDocTest, TheStillFrameAveragesFourShiftedPasses) {
  StillFrame f;
  ASSERT_EQ(f.doc->Redraw(&f.renderer), 1);
  ASSERT_EQ(f.renderer.jittered.size(), 4u);
  EXPECT_EQ(f.renderer.cleared, 1);
  // Half a pixel in from the view's edge, then -0.75 and -0.25 pixel.
  const double pixel = 0.02;
  const double left = pixel / 2 - 2.0;
  const double bottom = pixel / 2 - 1.0;
  const double shifts[4][2] = {{-0.75, -0.75}, {-0.25, -0.75}, {-0.75, -0.25}, {-0.25, -0.25}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.renderer.jittered[i].left, left + shifts[i][0] * pixel, 1e-12) << i;
    EXPECT_NEAR(f.renderer.jittered[i].bottom, bottom + shifts[i][1] * pixel, 1e-12) << i;
    EXPECT_NEAR(f.renderer.jittered[i].right - f.renderer.jittered[i].left, 4.0, 1e-12) << i;
  }
  EXPECT_EQ(f.renderer.weights, std::vector<float>(4, 0.25f));
  EXPECT_EQ(f.renderer.scales, (std::vector<float>{4.0f, 2.0f, 4.0f / 3.0f, 1.0f}));
  EXPECT_EQ(f.doc->interrupt, 1);
  EXPECT_EQ(f.doc->frameNesting, 0);
}

TEST(PlayerDocTest, AStillFrameIsOnePlainPassWhenItCannotOrMayNotAverage) {
  struct Case {
    const char* name;
    bool accumulation;
    bool antiAlias;
    uint8_t animation;
  };
  for (const Case c : {Case{"no accumulation", false, true, 0}, Case{"AntiAlias off", true, false, 0},
                       Case{"animation playing", true, true, 1}}) {
    StillFrame f;
    f.renderer.accumulation = c.accumulation;
    f.view.antiAlias = c.antiAlias;
    f.renderer.animation = c.animation;
    EXPECT_EQ(f.doc->Redraw(&f.renderer), 1) << c.name;
    EXPECT_TRUE(f.renderer.jittered.empty()) << c.name;
    EXPECT_EQ(f.renderer.frames, std::vector<bool>{true}) << c.name;
  }
}

TEST(PlayerDocTest, InputDuringTheStillFrameStopsItAfterThePassAndADeadDocumentIsNotTouched) {
  StillFrame f;
  f.renderer.onPass = [&] {
    if (f.renderer.jittered.size() == 2) f.doc->InterruptFrame();
  };
  EXPECT_EQ(f.doc->Redraw(&f.renderer), 0);
  EXPECT_EQ(f.renderer.jittered.size(), 2u);

  // The document deleted by a message pumped between passes.
  StillFrame g;
  auto* doc = g.doc;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (g.doc) {
      delete g.doc;
      g.doc = nullptr;
    }
  });
  EXPECT_EQ(doc->Redraw(&g.renderer), 0);
  EXPECT_EQ(g.renderer.jittered.size(), 1u);
  orv::SetPumpHook(previous);
}

TEST(PlayerDocTest, AnAnimationStartsOnceAndStepsUntilPaused) {
  StillFrame f;
  EXPECT_EQ(f.doc->StartAnimation(), 1);
  EXPECT_EQ(f.doc->animation.mode, kModePlaying);
  EXPECT_EQ(f.doc->steps, 2);  // the starting step and the first
  EXPECT_EQ(f.renderer.animation, 1);
  EXPECT_EQ(f.doc->StartAnimation(), 0);
  EXPECT_EQ(f.doc->steps, 2);

  f.doc->animation.mode = kModePaused;
  EXPECT_EQ(f.doc->StepAnimation(true), 0);
  EXPECT_EQ(f.doc->viewing, 0);
}

}  // namespace
}  // namespace kvv

namespace kvv {
namespace {

// The reader leaves a partition across y = 2000 as a collision volume and one
// fade zone in the scene; the attached walk world takes them over.
TEST(PlayerDocTest, AnAttachedSceneWalksIntoItsVolumesAndAWalkingMoveSortsForItsZones) {
  CKvvScene scene;
  walk_test::AddPartitionVolume(scene, 2000.0);
  scene.zones.Add(nullptr);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  TestDoc doc;
  doc.AttachScene(scene, world);
  EXPECT_EQ(doc.walk, &world);
  EXPECT_EQ(world.walls.quads.size(), 1u);
  EXPECT_EQ(world.zones.zones.size(), 1u);
  EXPECT_TRUE(scene.zones.zones.empty());

  RecordingRenderer renderer;
  CCamera& camera = renderer.camera;
  camera = walk_test::WalkingCamera({2000.0, 1000.0, 1400.0});
  uint8_t blocked = 0;
  const double stop = 2000.0 - CWalkLimits::kBodyRadius;
  struct Step {
    double dy;
    bool walking;
    double targetY;  // after the step
    int sorts;
  };
  // A step ahead, a step into the partition, a step of a camera that does not walk.
  for (const Step& s :
       {Step{200.0, true, 1200.0, 1}, Step{2000.0, true, stop, 2}, Step{200.0, false, stop + 200.0, 2}}) {
    const CCamera saved = camera;
    camera.m_fixedDistance = s.walking ? 1 : 0;
    camera.m_eye.y += s.dy;
    camera.m_target.y += s.dy;
    EXPECT_EQ(doc.MoveCamera(renderer, saved, false, blocked), 1) << s.dy;
    EXPECT_NEAR(camera.m_target.y, s.targetY, 0.01) << s.dy;
    EXPECT_EQ(renderer.sorts, s.sorts) << s.dy;
  }
}

// A walk step reports the wall it met: 0 when the wall slid it (the walker
// stops a body radius before the partition), none for a free step.
TEST(PlayerDocTest, AWalkStepThatAWallSlidReportsItsCollision) {
  CKvvScene scene;
  walk_test::AddPartitionVolume(scene, 2000.0);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  TestDoc doc;
  doc.AttachScene(scene, world);
  RecordingRenderer renderer;
  renderer.camera = walk_test::WalkingCamera({2000.0, 1000.0, 1400.0});
  renderer.LoadView();
  struct Step {
    double ahead;
    int collision;
    double targetY;
  };
  for (const Step& s : {Step{200.0, -1, 1200.0}, Step{2000.0, 0, 2000.0 - CWalkLimits::kBodyRadius},
                        Step{200.0, 0, 2000.0 - CWalkLimits::kBodyRadius}}) {
    const CCamera saved = renderer.camera;
    // The camera's Z axis points back at the viewer: ahead is a negative step.
    EXPECT_EQ(MoveView(doc, renderer, saved, -s.ahead, 0.0, kMoveForward, false), s.collision) << s.ahead;
    EXPECT_NEAR(renderer.camera.m_target.y, s.targetY, 0.01) << s.ahead;
  }
}

}  // namespace
}  // namespace kvv
