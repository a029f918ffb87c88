#include <gtest/gtest.h>

#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/tests/RecordingViewer.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/reader/tests/KvvAnimatedFile.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/tests/SceneSquare.h"

namespace kvv {
namespace {

using viewer_test::RecordingRenderer;
using viewer_test::RecordingView;
namespace file = kvv_animated_file;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A document of the animated fixture, played through its mode controller's
// animation commands on a clock the test sets.
class AnimatedDoc : public CPlayerDoc {
 public:
  CAnimSet* GetAnimationSet() override { return &shown.animations; }
  const char* TypeName() const override { return "Player"; }
  CKvvScene shown;
};

class PlayerDocAnimationTest : public ::testing::Test {
 protected:
  PlayerDocAnimationTest() : view(renderer.camera) {
    EXPECT_EQ(ReadKvvScene(file::AnimatedFile(), doc->shown).result, KvvLoadResult::kLoaded);
    doc->scene = &doc->shown;
    doc->loadState = CPlayerDoc::kReady;
    doc->AddView(&view, &renderer);
    doc->SetView(&view);
    doc->animation.now = [this] { return time; };
    mode = std::make_unique<CPlayerMode>(*doc);
    mode->view = &view;
    mode->renderer = &renderer;
    doc->mode = mode.get();
    int w = kWidth;
    int h = kHeight;
    renderer.camera.SetSize(&w, &h);
  }
  ~PlayerDocAnimationTest() override {
    mode.reset();
    delete doc;
  }

  // The view's timer at `ms`.
  void Tick(int32_t ms) {
    time = ms;
    mode->AdvanceAnimation(&renderer, true);
  }
  double Lift() const { return doc->shown.parts.at(0)->children.at(0)->local.GetOrigin().z; }
  float Paint() const { return doc->shown.parts.at(0)->materials.at(0)->color.r; }
  const CCamera& Camera() const { return renderer.camera; }

  int32_t time = 0;
  RecordingRenderer renderer;
  RecordingView view;
  AnimatedDoc* doc = new AnimatedDoc;
  std::unique_ptr<CPlayerMode> mode;
};

TEST_F(PlayerDocAnimationTest, TheFlightTheFadeAndTheMoveShowTheirKeysAtTheirTimes) {
  mode->SetCommand("AnmPly");
  ASSERT_EQ(view.running, 1);
  EXPECT_EQ(doc->animation.mode, kModePlaying);
  // The first keys are applied at the start and the view is loaded for the flight.
  EXPECT_NEAR((Camera().m_eye - CVector3D(file::kFlightTargetX, file::kFlightEyeStart, 1500)).Length(), 0.0, 1e-6);
  EXPECT_EQ(Paint(), 0.0f);
  EXPECT_FALSE(renderer.projections.empty());
  EXPECT_EQ(Camera().m_width, kWidth) << "the flight keeps the view's size";
  const int sorts = renderer.sorts;

  Tick(10);
  Tick(500);
  EXPECT_NEAR(Paint(), 0.5f, 0.04f);
  EXPECT_GT(Camera().m_eye.x, file::kFlightTargetX);
  EXPECT_LT(Camera().m_eye.x, file::kFlightEyeEnd);
  EXPECT_GT(renderer.sorts, sorts) << "the flight sorts the draw lists for the new view";
  EXPECT_EQ(Lift(), 0.0) << "the lift waits for its pick";
  const size_t frames = renderer.frames.size();
  Tick(2500);
  EXPECT_GT(renderer.frames.size(), frames);
  EXPECT_NEAR(Camera().m_eye.x, file::kFlightEyeEnd, 1e-6);
  EXPECT_NEAR(Camera().m_eye.y, file::kFlightTargetX, 1e-6);
  EXPECT_EQ(Paint(), 1.0f);
  // Its id flies it again from its first key.
  EXPECT_EQ(doc->ExecuteAnimation(file::kFlightId), 1);
  Tick(2600);
  Tick(2610);
  EXPECT_NEAR(Camera().m_eye.y, file::kFlightEyeStart, 1.0);
}

TEST_F(PlayerDocAnimationTest, APickOfTheGroupOrItsIdLiftsItAndPauseResumeAndRewindKeepToTheClock) {
  mode->SetCommand("AnmPly");
  Tick(2500);  // the flight has landed
  // A double click on the triangle picks group 1.
  renderer.LoadView();
  const CVector3D at = Camera().WorldToScreen(CVector3D(200, 200, 0));
  mode->event = CPlayerMode::kDoubleClick;
  time = 3000;
  EXPECT_EQ(
      mode->OnAnimationInput(CPlayerMode::kLeftButton, static_cast<int>(at.x), static_cast<int>(at.y), &renderer, true),
      1);
  Tick(3100);
  Tick(3500);
  EXPECT_NEAR(Lift(), file::kMoveUp / 2, 15.0);

  mode->SetCommand("AnmPus");
  EXPECT_EQ(view.running, 0);
  EXPECT_EQ(doc->animation.mode, kModePaused);
  time = 9000;
  mode->SetCommand("AnmPly");  // resumes where the clock stopped
  EXPECT_EQ(view.running, 1);
  EXPECT_EQ(doc->animation.mode, kModePlaying);
  EXPECT_NEAR(Lift(), file::kMoveUp / 2, 15.0);
  Tick(9200);
  EXPECT_NEAR(Lift(), file::kMoveUp * 0.7, 15.0);
  Tick(9600);
  EXPECT_EQ(Lift(), file::kMoveUp);

  mode->SetCommand("AnmRew");
  EXPECT_EQ(view.running, 0);
  EXPECT_EQ(Lift(), 0.0);
  EXPECT_EQ(Paint(), 0.0f);
  EXPECT_NEAR(Camera().m_eye.y, file::kFlightEyeStart, 1e-6);

  // Played again, the lift's id starts it as a pick does; a clock without playback takes none.
  mode->SetCommand("AnmPly");
  Tick(10000);
  EXPECT_EQ(doc->ExecuteAnimation(file::kLiftId), 1);
  Tick(10100);
  Tick(10600);
  EXPECT_NEAR(Lift(), file::kMoveUp / 2, 15.0);
  AnimatedDoc idle;
  EXPECT_EQ(idle.ExecuteAnimation(file::kLiftId), 0);
}

// A placed part that fades out is hidden from the drawing and the picks
// once the step has passed its last key, shown again by a rewind; the
// view's object pick of the part starts the animation its pick triggers.
TEST(PlayerDocAnimationVisibilityTest, APartFadedOutIsHiddenFromTheDrawingARewindShowsItAndAPickOfItStartsItsTrigger) {
  struct FadingDoc : AnimatedDoc {
    CSceneRenderer* DrawnScene() override { return drawn.get(); }
    std::unique_ptr<CSceneRenderer> drawn;
  };
  FadingDoc doc;
  CKvvScene& scene = doc.shown;
  scene.meshes.push_back(walk_test::Square(0, 0, 0, 100, 1, false));
  CNode& node = scene.objects.emplace_back().blocks.emplace_back().nodes.emplace_back();
  node.hasReference = true;
  node.reference.number = 12;
  node.meshes = {0};
  CAnimation& fade = scene.animations.animations.emplace_back();
  fade.kind = kAnimPartRef;
  fade.target = 12;
  fade.trigger.kind = kTriggerAtStart;
  fade.keys.resize(2);
  fade.keys[1].fade = kTransparencyHidden;
  // A second fade of the same part started by a pick of it.
  CAnimation& nudge = scene.animations.animations.emplace_back();
  nudge.kind = kAnimPartRef;
  nudge.target = 12;
  nudge.trigger.kind = kTriggerPick;
  nudge.trigger.pickKind = kPickPartRef;
  nudge.trigger.pickId = 12;
  nudge.applyFirst = 0;
  nudge.keys.resize(2);
  for (CAnimKey& key : nudge.keys) key.fade = kTransparencyHidden;
  doc.drawn = std::make_unique<CSceneRenderer>(scene);
  doc.scene = &scene;
  RecordingRenderer renderer;
  RecordingView view(renderer.camera);
  doc.AddView(&view, &renderer);
  int32_t time = 0;
  doc.animation.now = [&time] { return time; };
  const CSurface& surface = *doc.drawn->surfaces.at(0);

  ASSERT_EQ(doc.StartAnimation(), 1);
  time = 500;
  doc.StepAnimation(true);
  EXPECT_EQ(surface.hidden, 0);
  const int sorts = renderer.sorts;
  time = 1500;
  doc.StepAnimation(true);
  EXPECT_EQ(node.reference.display, CPartsRef::kHidden);
  EXPECT_EQ(surface.hidden, 1);
  EXPECT_GT(renderer.sorts, sorts) << "the draw lists leave the hidden part out";
  EXPECT_EQ(doc.RewindAnimation(), 1);
  EXPECT_EQ(surface.hidden, 0);

  // The view's object pick of the node reaches the part's pick trigger.
  CPlayerMode controller(doc);
  doc.mode = &controller;
  controller.pick.hitNode = &node;
  doc.animationInteraction = kInteractionPick;
  time = 2000;
  doc.StepAnimation(true);
  EXPECT_EQ(doc.animationInteraction, 0) << "consumed by the step";
  EXPECT_EQ(doc.animation.pick.element, &node.reference);
  time = 2100;
  doc.StepAnimation(true);
  EXPECT_EQ(surface.hidden, 1);
  doc.mode = nullptr;
}

}  // namespace
}  // namespace kvv
