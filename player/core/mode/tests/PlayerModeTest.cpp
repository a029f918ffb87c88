/*
 * Drives a CPlayerMode with commands, pointer events and direct calls to its loops, and checks
 * what reaches the camera, the scene and the recording doubles. The fixture wires scene, walk
 * world, document, view, renderer and mode together; Input then plays the part of the window. The
 * recording view and renderer keep lists of cursors, picks, posts and frames, so the tests can
 * check the order of effects as well as the final state. Posts are recorded as text, so a test
 * that needs a walk or turn loop calls it itself, and a pump hook injects input while the loop
 * runs.
 */
#include "player/core/mode/PlayerMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/os/MessagePump.h"
#include "player/core/doc/tests/RecordingViewer.h"
#include "player/core/mode/AngleLimits.h"
#include "player/core/walk/tests/SceneSquare.h"
#include "player/core/walk/tests/WalkRoom.h"

namespace kvv {
namespace {

using viewer_test::RecordingRenderer;
using viewer_test::RecordingView;
using viewer_test::TestDoc;
using walk_test::kSide;

// Twice as wide as high; the pixel sums in the zoom window test rest on this shape.
constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr uint32_t kLeft = CPlayerMode::kLeftButton;

// A 4 m box room of panel cells with a numbered table top (7) at 700 in
// front of the camera and a partition at y = 2500 that only the wall
// collider knows; the camera stands at (2000, 1000) looking along +y.
class PlayerModeTest : public ::testing::Test {
 protected:
  PlayerModeTest() : view(renderer.camera) {
    walk_test::AddBoxRoomCells(scene, false);
    // Pushed last, so the shape selection test can find the table top as the last mesh of the
    // scene.
    scene.meshes.push_back(walk_test::Square(2000, 1600, 700, 200, 7, false));
    scene.meshes.back()->subId = 3;
    world = std::make_unique<CWalkWorld>(scene, -1.0, CWalkLimits::kBodyRadius);
    // The partition goes into the walk world and not into the scene's meshes, so a pick passes
    // through it to the far wall while a walk is stopped by it.
    CVolume& partition = world->volumes.Current();
    partition.Init(nullptr, CVolume::kWalls, -1);
    partition.quads.emplace_back(CVector3D(0, 2500, 0), CVector3D(kSide, 2500, 0), CVector3D(kSide, 2500, 2500),
                                 CVector3D(0, 2500, 2500));
    // Called once the partition has its quad, so that the collected walls include it.
    world->Collect();

    doc->scene = &scene;
    doc->walk = world.get();
    doc->loadState = CPlayerDoc::kReady;
    doc->AddView(&view, &renderer);
    doc->SetView(&view);
    mode = std::make_unique<CPlayerMode>(*doc);
    mode->view = &view;
    doc->mode = mode.get();

    CCamera& camera = renderer.camera;
    camera.m_perspective = 1;
    camera.m_viewType = kViewPerspective;
    camera.m_viewAngle = 60.0;
    camera.m_eye = {2000.0, 0.0, 1400.0};
    camera.m_target = {2000.0, 1000.0, 1400.0};
    camera.m_up = {0.0, 0.0, 1.0};
    camera.m_eyeDistance = 1000.0;
    camera.UpdateClip();
    int w = kWidth;
    int h = kHeight;
    // SetSize takes pointers, hence the local copies of the constants.
    camera.SetSize(&w, &h);
    // Comes last, when the camera has its angle, position and size.
    renderer.LoadView();
  }
  ~PlayerModeTest() override {
    // The mode was built on the document, so it goes before the document is deleted. View and
    // renderer are members and outlive both.
    mode.reset();
    delete doc;
  }

  // The kind of event travels in the mode's field and not as an argument, so it must be set before
  // OnInput reads it.
  int Input(int32_t event, uint32_t flags, int x, int y) {
    mode->event = event;
    return mode->OnInput(flags, x, y, &renderer);
  }

  CKvvScene scene;
  std::unique_ptr<CWalkWorld> world;
  // Declared before the view, which is constructed from this renderer's camera.
  RecordingRenderer renderer;
  RecordingView view;
  TestDoc* doc = new TestDoc;
  std::unique_ptr<CPlayerMode> mode;
};

TEST_F(PlayerModeTest, AnOrbitDragTurnsTheEyeAboutTheTargetAndReleaseAsksForTheStillFrame) {
  EXPECT_EQ(mode->SetCommand("CamRotObt"), 1);
  EXPECT_EQ(mode->mode, CPlayerMode::kOrbit);
  EXPECT_EQ(view.cursors.back(), cursor::kOrbit);
  const CVector3D target = renderer.camera.m_target;
  Input(CPlayerMode::kPress, kLeft, 0, 20);
  Input(CPlayerMode::kMove, kLeft, 200, 20);  // 200 pixels: a quarter turn
  EXPECT_EQ(renderer.camera.m_target, target);
  // The eye starts at (2000, 0), 1000 from the target at (2000, 1000). At 0.45 degrees a pixel,
  // 200 pixels make 90 degrees and bring it to (1000, 1000).
  EXPECT_NEAR(renderer.camera.m_eye.x, 1000.0, 1e-6);
  EXPECT_NEAR(renderer.camera.m_eye.y, 1000.0, 1e-6);
  // Press and move together drew a single frame.
  EXPECT_EQ(renderer.frames, std::vector<bool>{false});
  EXPECT_EQ(doc->viewing, 1);
  Input(CPlayerMode::kRelease, 0, 200, 20);
  EXPECT_EQ(view.posts, std::vector<std::string>{"redraw"});
  EXPECT_EQ(doc->viewing, 0);

  // With Shift the drag pans: eye and target move together.
  const CVector3D offset = renderer.camera.m_eye - renderer.camera.m_target;
  Input(CPlayerMode::kPress, kLeft | CPlayerMode::kShift, 100, 50);
  Input(CPlayerMode::kMove, kLeft | CPlayerMode::kShift, 110, 50);
  EXPECT_EQ(view.cursors.back(), cursor::kPan);
  EXPECT_NE(renderer.camera.m_target, target);
  // The target has moved, yet the vector from target to eye is the same, so the drag shifted both
  // by the same amount without turning or zooming.
  EXPECT_NEAR((renderer.camera.m_eye - renderer.camera.m_target - offset).Length(), 0.0, 1e-6);
}

TEST_F(PlayerModeTest, AngleLimitsKeepTheOrbitWithinTheirRange) {
  // Unlimited with two zero angles; 0 to 90 keeps the eye's azimuth there.
  CCamera camera = renderer.camera;  // eye at azimuth 270 seen from the target
  EXPECT_EQ(ApplyAngleLimits(camera, CAngleLimits{}), 0);
  // An azimuth of 270 lies 90 degrees from the lower limit, taken around the circle, and 180 from
  // the upper one; the eye ends at 0.
  EXPECT_EQ(ApplyAngleLimits(camera, CAngleLimits{0.0, 90.0, 0.0, 0.0}), 1);
  double azimuth = 0.0;
  double elevation = 0.0;
  (camera.m_eye - camera.m_target).GetAngles(azimuth, elevation);
  // The cosine is compared because 0 and a full turn are the same direction but different numbers.
  EXPECT_NEAR(std::cos(azimuth), 1.0, 1e-9);
  camera.m_fixedDistance = 1;  // a walk camera is never limited
  // Puts the eye back outside the range. Left at azimuth 0 it would satisfy the limits, and the
  // result 0 would say nothing about walk cameras.
  camera.m_eye = renderer.camera.m_eye;
  EXPECT_EQ(ApplyAngleLimits(camera, CAngleLimits{0.0, 90.0, 0.0, 0.0}), 0);
}

TEST_F(PlayerModeTest, AZoomDragOfFiftyPixelsDownWidensTheViewByTenDegrees) {
  mode->SetCommand("CamZomObt");
  Input(CPlayerMode::kPress, kLeft, 100, 20);
  Input(CPlayerMode::kMove, kLeft, 100, 70);
  // 50 pixels at 0.2 degrees each add 10 to the starting 60.
  EXPECT_NEAR(renderer.camera.m_viewAngle, 70.0, 1e-12);
  EXPECT_EQ(view.cursors.back(), cursor::kZoom);
}

TEST_F(PlayerModeTest, AZoomWindowNarrowsTheProjectionAndLeavingTheModeRestoresIt) {
  ASSERT_EQ(mode->SetCommand("CamZomIn"), 1);
  EXPECT_EQ(mode->zoomActive, 1);
  // The minimum rectangle: half height 100 / 5 = 20, half width 40.
  Input(CPlayerMode::kPress, kLeft, 60, 50);
  ASSERT_EQ(renderer.drags.size(), 1u);
  // The rectangle is centred on the press at x = 60: 60 - 40 = 20 and 60 + 40 = 100.
  EXPECT_EQ(renderer.drags[0].second.left, 20);
  EXPECT_EQ(renderer.drags[0].second.right, 100);
  Input(CPlayerMode::kMove, kLeft, 100, 50);
  ASSERT_EQ(renderer.drags.size(), 2u);
  // Each record pairs the previous rectangle with the new one. Moving to x = 100 shifts the left
  // side from 20 to 100 - 40 = 60.
  EXPECT_EQ(renderer.drags[1].first.left, 20);
  EXPECT_EQ(renderer.drags[1].second.left, 60);
  Input(CPlayerMode::kRelease, 0, 100, 50);
  ASSERT_EQ(renderer.projections.size(), 1u);
  const CCamera& camera = renderer.camera;
  const CZoomFrustum narrowed = renderer.projections.back();
  // The released rectangle is centred in the window and 40 pixels to each side of 100, thus 0.4 of
  // the half width; vertically 20 of 50 gives 0.4 too. A centred rectangle keeps left and right
  // symmetric.
  EXPECT_NEAR(narrowed.left, -camera.m_halfWidth * 0.4, 1e-9);
  EXPECT_NEAR(narrowed.right, camera.m_halfWidth * 0.4, 1e-9);
  EXPECT_NEAR(narrowed.top, camera.m_halfHeight * 0.4, 1e-9);
  EXPECT_EQ(view.posts.back(), "redraw");

  // The still frame uses the zoom window unshifted.
  ASSERT_EQ(doc->Redraw(&renderer), 1);
  // The first sample differs from the narrowed window by its own offset of three quarters of a
  // pixel, measured in pixels of the narrowed window.
  EXPECT_NEAR(renderer.jittered[0].left - narrowed.left, -0.75 * narrowed.pixelX, 1e-12);

  ASSERT_EQ(mode->SetCommand("CamRotObt"), 1);
  EXPECT_EQ(mode->zoomActive, 0);
  // Another camera command is enough to leave the zoom: the last projection spans the full half
  // width and half height again.
  EXPECT_NEAR(renderer.projections.back().left, -camera.m_halfWidth, 1e-9);
  EXPECT_NEAR(renderer.projections.back().top, camera.m_halfHeight, 1e-9);
}

TEST_F(PlayerModeTest, HoveringAndClickingANumberedShapeReportItWithPickOn) {
  mode->SetCommand("CamRotObt");
  const CVector3D table(2000.0, 1600.0, 700.0);
  // Projecting the centre of the table top gives the pixel to point at, so the test does not
  // depend on hand-computed screen positions.
  const CVector3D s = renderer.camera.WorldToScreen(table);
  const int x = static_cast<int>(std::lround(s.x));
  const int y = static_cast<int>(std::lround(s.y));
  // No button flag is set, so this is hovering and not a drag.
  Input(CPlayerMode::kMove, 0, x, y);
  EXPECT_EQ(view.hoverId, 7);
  EXPECT_EQ(view.hoverSub, 3);
  EXPECT_EQ(view.cursors.back(), cursor::kShape);
  // Hovering sets the ids and the cursor but sends no pick; the press below does.
  EXPECT_TRUE(view.picks.empty());
  Input(CPlayerMode::kPress, kLeft, x, y);
  EXPECT_EQ(view.clickedId, 7);
  EXPECT_EQ(mode->picked, 1);
  EXPECT_EQ(view.picks, std::vector<int>{kPickShape});

  // Over a wall: nothing numbered, the orbit cursor stays.
  Input(CPlayerMode::kMove, 0, kWidth / 2, kHeight / 2);
  // The view's centre looks level at a height of 1400, well above the table at 700, so the earlier
  // id has to be cleared.
  EXPECT_EQ(view.hoverId, -1);
  EXPECT_EQ(view.cursors.back(), cursor::kOrbit);
}

TEST_F(PlayerModeTest, WithPickOffAClickInTheNavigationWalkGoesThereAndStopsAtTheWall) {
  view.walkStyle = CPlayerView::kNavigationStyle;
  view.pickOn = false;
  // Makes the camera a walk camera.
  renderer.camera.m_fixedDistance = 1;
  ASSERT_EQ(mode->SetCommand("CamMovGo"), 1);
  EXPECT_EQ(view.cursors.back(), cursor::kWalkTarget);

  // The far wall ahead, seen squarely: the walk goes towards it and the
  // partition at y = 2500 stops the target a body radius before it.
  Input(CPlayerMode::kPress, kLeft, kWidth / 2, kHeight / 2);
  EXPECT_EQ(view.picks, std::vector<int>{kPickWalkTarget});
  // The press asks for the walk by a post, which the recording view keeps, so the test runs
  // GoToLoop itself.
  EXPECT_EQ(view.posts, std::vector<std::string>{"go to"});
  // The pick hits the room's wall, beyond the partition; the shorter way comes from the collision
  // in the loop.
  EXPECT_NEAR(mode->pick.hitPoint.y, kSide, 1e-6);
  EXPECT_EQ(mode->GoToLoop(), 1);
  EXPECT_NEAR(renderer.camera.m_target.y, 2500.0 - CWalkLimits::kBodyRadius - 0.001, 1e-6);
  // The target keeps its height although the walk covers more than a metre.
  EXPECT_NEAR(renderer.camera.m_target.z, 1400.0, 1e-6);
  EXPECT_EQ(mode->loopState, 0);
  EXPECT_EQ(doc->viewing, 0);
  EXPECT_EQ(view.posts.back(), "redraw");
  // The way is walked in steps with a frame drawn for them, not in one jump.
  EXPECT_GT(renderer.frames.size(), 5u);
}

TEST_F(PlayerModeTest, TheNavigationEdgeZonesGiveSpeedsAndCursors) {
  view.walkStyle = CPlayerView::kNavigationStyle;
  int w = 600;
  int h = 300;
  // A larger window than the fixture's; the points below are chosen for 600 by 300.
  renderer.camera.SetSize(&w, &h);
  mode->SetCommand("CamMovGo");
  struct Case {
    int x, y;
    int result, speedX, speedY, cursor;
  };
  // At (10, 150) the pointer is near the left side only, so just the X speed is set. At (599, 2)
  // it is in a corner and gets both speeds. The middle of the window belongs to no edge zone.
  const Case cases[] = {
      {10, 150, 1, -10, 0, cursor::kEdgeLeft},
      {599, 2, 1, 10, -10, cursor::kEdgeTopRight},
      {300, 150, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the last cursor cannot be one left by the case before.
    view.cursors.clear();
    mode->point = {c.x, c.y};
    EXPECT_EQ(mode->UpdateEdgeCursor(), c.result) << c.x;
    // Outside the zones speeds and cursor are not compared; the zeros and the -1 of that row are
    // fillers.
    if (!c.result) continue;
    EXPECT_EQ(view.edgeSpeedX, c.speedX) << c.x;
    EXPECT_EQ(view.edgeSpeedY, c.speedY) << c.x;
    EXPECT_EQ(view.cursors.back(), c.cursor) << c.x;
  }
}

// The Shift key alone changes the cursor: the pan cursor of the zoom and
// orbit drags, the Shift edge cursors of the navigation walk.
TEST_F(PlayerModeTest, TheShiftKeyChangesTheCursorAtOnce) {
  struct Case {
    const char* command;
    int walkStyle;
    int pressed, released;
  };
  const Case cases[] = {
      {"CamZomObt", CPlayerView::kDragStyle, cursor::kPan, cursor::kZoom},
      {"CamRotObt", CPlayerView::kDragStyle, cursor::kPan, cursor::kOrbit},
      {"CamMovGo", CPlayerView::kNavigationStyle, cursor::kEdgeLeftShift, cursor::kEdgeLeft},
  };
  for (const Case& c : cases) {
    view.walkStyle = c.walkStyle;
    mode->SetCommand(c.command);
    // Ten pixels from the left side at half height, which the navigation row needs to get its left
    // edge cursors.
    mode->point = {10, kHeight / 2};
    mode->OnShiftKey(true);
    EXPECT_EQ(view.cursors.back(), c.pressed) << c.command;
    // The key is also remembered in the input flags, without a pointer event to carry it.
    EXPECT_NE(mode->inputFlags & CPlayerMode::kShift, 0u) << c.command;
    mode->OnShiftKey(false);
    EXPECT_EQ(view.cursors.back(), c.released) << c.command;
    EXPECT_EQ(mode->inputFlags & CPlayerMode::kShift, 0u) << c.command;
  }
}

TEST_F(PlayerModeTest, AnEdgeTurnLoopTurnsFortyFiveDegreesAndADoubleClickStopsALoop) {
  view.walkStyle = CPlayerView::kNavigationStyle;
  renderer.camera.m_fixedDistance = 1;
  mode->SetCommand("CamMovGo");
  view.edgeSpeedX = -5;  // left
  view.edgeSpeedY = 0;
  const CVector3D before = renderer.camera.m_eye - renderer.camera.m_target;
  ASSERT_EQ(mode->EdgeTurnLoop(), 1);
  const CVector3D after = renderer.camera.m_eye - renderer.camera.m_target;
  // The arc cosine of the unit vectors' dot product gives the size of the turn, not its side.
  const double turned = std::acos(before.GetUnit().Dot(after.GetUnit()));
  EXPECT_NEAR(turned, std::numbers::pi / 4.0, 1e-9);

  // A stop asked from inside the loop's pump ends it after that step.
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    mode->event = CPlayerMode::kDoubleClick;
    mode->Dispatch();
  });
  // The first loop has already drawn frames, so the count is taken afresh and exactly one more is
  // expected.
  const size_t frames = renderer.frames.size();
  mode->EdgeTurnLoop();
  EXPECT_EQ(renderer.frames.size(), frames + 1);
  // The hook captures this test's objects by reference and must not stay installed after they are
  // gone.
  orv::SetPumpHook(previous);
}

TEST_F(PlayerModeTest, ADoubleClickStopsAGoToWalkAfterItsStep) {
  view.walkStyle = CPlayerView::kNavigationStyle;
  renderer.camera.m_fixedDistance = 1;
  mode->SetCommand("CamMovGo");
  // The press supplies the picked point that GoToLoop walks to.
  Input(CPlayerMode::kPress, kLeft, kWidth / 2, kHeight / 2);
  // The double click arrives from the loop's own pump, as it would from a user during the walk.
  const orv::PumpHook previous = orv::SetPumpHook([&] { Input(CPlayerMode::kDoubleClick, kLeft, 0, 0); });
  const double start = renderer.camera.m_target.y;
  // A walk that was stopped early returns 1 just like one that reached its end.
  EXPECT_EQ(mode->GoToLoop(), 1);
  orv::SetPumpHook(previous);
  EXPECT_EQ(renderer.frames.size(), 1u);
  EXPECT_GT(renderer.camera.m_target.y, start);
  // The target starts at y = 1000 and could go on almost to the partition at 2500. Less than 500
  // of progress after one frame shows that the walk ended with its first step.
  EXPECT_LT(renderer.camera.m_target.y, start + 500.0);
  EXPECT_EQ(mode->loopState, 0);
}

TEST_F(PlayerModeTest, ShapeSelectionReportsTheNodeUnderThePointer) {
  CNode table;
  table.number = 4;
  // The last mesh is the fixture's table top, which thus becomes the shape of this node.
  table.meshes = {scene.meshes.size() - 1};
  scene.objects.emplace_back();
  scene.objects.back().blocks.emplace_back();
  // The node is copied into the scene, so the expectations compare with the address of that copy
  // and not with the local `table`.
  scene.objects.back().blocks.back().nodes = {table};
  ASSERT_EQ(mode->SetCommand("ModSel"), 1);
  EXPECT_EQ(view.cursors.back(), cursor::kStandard);
  const CVector3D s = renderer.camera.WorldToScreen({2000.0, 1600.0, 700.0});
  Input(CPlayerMode::kPress, kLeft, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  EXPECT_EQ(view.pickedPart, &scene.objects[0].blocks[0].nodes[0]);
  // A node without shape groups gives no numbers: both go with either.
  EXPECT_EQ(view.pickedPartNumber, -1);
  EXPECT_EQ(doc->animationInteraction, 3);
  // The mesh moves from the node itself into a nested group, so the same click now finds it
  // through the groups.
  scene.objects[0].blocks[0].nodes[0].meshes.clear();
  CMeshGroup& top = scene.objects[0].blocks[0].nodes[0].groups.emplace_back();
  top.number = 0;
  CMeshGroup& inner = top.children.emplace_back();
  inner.number = 1;
  inner.meshes = {scene.meshes.size() - 1};
  Input(CPlayerMode::kPress, kLeft, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  EXPECT_EQ(view.pickedPartNumber, 4);
  // The innermost group holding the mesh is reported: 1, not its parent 0.
  EXPECT_EQ(view.pickedGroupNumber, 1);
  // A corner pixel away from the table hits no node, and the earlier selection has to be cleared.
  Input(CPlayerMode::kPress, kLeft, 1, 1);
  EXPECT_EQ(view.pickedPart, nullptr);
  EXPECT_EQ(view.pickedPartNumber, -1);
  // Three presses, three reports: the one that hit nothing is reported as well, so the view learns
  // that the selection is gone.
  EXPECT_EQ(view.picks, (std::vector<int>{kPickShape, kPickShape, kPickShape}));
}

TEST_F(PlayerModeTest, AnimationCommandsPlayPauseAndStop) {
  mode->SetCommand("CamRotObt");
  // Returns 0 although it takes effect, unlike the camera commands, which return 1.
  EXPECT_EQ(mode->SetCommand("AnmPly"), 0);
  EXPECT_EQ(view.running, 1);
  // The timer period follows the running state: the walk period while playing, the idle period
  // once paused.
  EXPECT_EQ(view.timer, CPlayerView::kTimerWalkPeriod);
  EXPECT_EQ(doc->animation.mode, kModePlaying);
  mode->SetCommand("AnmPus");
  EXPECT_EQ(doc->animation.mode, kModePaused);
  EXPECT_EQ(view.running, 0);
  EXPECT_EQ(view.timer, CPlayerView::kIdlePeriod);
  // The same command that starts the animation also continues it from a pause.
  mode->SetCommand("AnmPly");  // resumes
  EXPECT_EQ(view.running, 1);
  mode->SetCommand("AnmStp");
  EXPECT_EQ(doc->animation.mode, kModeStopped);
  EXPECT_EQ(view.running, 0);
  EXPECT_EQ(renderer.animation, 0);
  mode->SetCommand("AnmRew");
  // The counter covers the whole test, so a further rewind caused by play, pause or stop would
  // show here.
  EXPECT_EQ(doc->rewinds, 1);
}

TEST_F(PlayerModeTest, DisplayAndHeightCommandsActOnTheRendererAndTheScene) {
  EXPECT_EQ(mode->SetCommand("DspShd"), 0);
  EXPECT_FALSE(renderer.solid);
  EXPECT_EQ(mode->SetCommand("DspPID"), 0);
  EXPECT_EQ(scene.pickOverlay, 1);
  // The height command is tried on a walk camera, whose target then drops from 1400 to the low eye
  // height.
  renderer.camera.m_fixedDistance = 1;
  EXPECT_EQ(mode->SetCommand("EyeHig"), 0);
  EXPECT_EQ(scene.eyeHigh, 0);
  EXPECT_NEAR(renderer.camera.m_target.z, CWalkLimits::kLowEye, 1e-6);
  // Counted over the three commands so far: the draw lists were sorted once.
  EXPECT_EQ(renderer.sorts, 1);
  EXPECT_EQ(mode->SetCommand("Nothing"), 0);
  // An unknown command returns 0 just as the display commands do, so the return value cannot tell
  // them apart. Four commands leaving three posts is the sign that one of them asked for nothing.
  EXPECT_EQ(view.posts.size(), 3u);
}

}  // namespace
}  // namespace kvv
