/*
 * Plays small sets of animations on a clock the tests set by hand and checks when each trigger
 * fires and what the bound targets receive. Set builds the animation set, and Host owns it with
 * its player and context. Start must come before the first Tick, because the starting step
 * prepares the frames that later steps show. The tests then follow trigger states from armed
 * through fired, starting and running to ended, next to the result of the whole step.
 */
#include "player/core/anim/KvvAnimSetPlayer.h"

#include <gtest/gtest.h>

#include "player/core/anim/KvvKeyValues.h"
#include "player/core/texture/KvvRampTexture.h"

namespace kvv_anim_set_player_test {

using namespace kvv;

// The signal of a key is its index, and applyFirst is off, so nothing is applied before a run
// begins unless a test asks for it.
CAnimation Animation(int32_t kind, int keys, int32_t trigger, int32_t duration = 1000) {
  CAnimation animation;
  animation.kind = kind;
  animation.duration = duration;
  animation.applyFirst = 0;
  animation.trigger.kind = trigger;
  for (int i = 0; i < keys; ++i) {
    animation.keys.emplace_back();
    animation.keys.back().signal = i;
  }
  return animation;
}

// The host's sequence: start, then ticks of a clock the test sets.
struct Host {
  explicit Host(CAnimSet source) : set(std::move(source)), player(set) {
    // The clock reads the member through this, so a Host must not be copied or moved once built.
    context.now = [this] { return time; };
  }
  void Start() {
    context.ResetClock();
    context.ClearChanged();
    // The starting mode holds for one step only, in which an animation bakes and rewinds its
    // frames; playing has to be set before the first Tick, or the runs would be prepared anew.
    context.mode = kModeStarting;
    player.Step(context);
    context.mode = kModePlaying;
    player.Apply(context);
  }
  int Tick(int32_t ms) {
    time = ms;
    // A negative time makes the context read its clock, so the time set above has to come first.
    context.SetTime(-1);
    context.ClearChanged();
    const int result = player.Step(context);
    // A pick or key press counts for one step; left standing, it would be reported again at the
    // next Tick.
    context.interaction = 0;
    return result;
  }
  uint8_t State(size_t i) { return player.Player(i)->Trigger().state; }
  // Declared before the player, which is constructed from it; members are initialised in this
  // order.
  CAnimSet set;
  CAnimSetPlayer player;
  CAnimContext context;
  int32_t time = 0;
};

// The arguments are moved from even when they are named variables, so callers pass them with
// std::move and do not use them afterwards.
template <typename... Animations>
CAnimSet Set(Animations&&... animations) {
  // The fold pushes from left to right, so an animation's position in the call is its index for
  // State and for a chain's `after`.
  CAnimSet set;
  (set.animations.push_back(std::move(animations)), ...);
  set.LinkChains();
  return set;
}

TEST(KvvAnimSetPlayerTest, AnAtStartRunWaitsForItsDelayAndStepsFromTheCheckAfter) {
  CAnimation now = Animation(kAnimGroup, 2, kTriggerAtStart);
  CAnimation later = Animation(kAnimGroup, 2, kTriggerAtStart);
  // The second run lasts from 100 to 1100 ms and the first from 0 to 1000, so 1050 lies between
  // the two ends and 1200 after both.
  later.trigger.delay = 100;
  Host host(Set(std::move(now), std::move(later)));
  host.Start();
  // The check at 0 only brings the first run to starting; its frames begin with the next step, so
  // the set as a whole still waits.
  EXPECT_EQ(host.Tick(0), kStepWaiting);
  EXPECT_EQ(host.State(0), kRunStarting);
  EXPECT_EQ(host.State(1), kRunFired);
  EXPECT_EQ(host.Tick(50), kStepRunning);
  EXPECT_EQ(host.State(0), kRunRunning);
  EXPECT_EQ(host.State(1), kRunFired) << "within its delay";
  host.Tick(100);
  EXPECT_EQ(host.State(1), kRunStarting);
  EXPECT_EQ(host.player.Player(1)->Trigger().runStart, 100);
  // The first ends at 1 s after its run start at 0; the second runs on.
  EXPECT_EQ(host.Tick(1050), kStepRunning);
  EXPECT_EQ(host.State(0), kRunEnded);
  EXPECT_EQ(host.Tick(1200), kStepFinished);
  EXPECT_EQ(host.Tick(1300), kStepIdle) << "both ended and armed again";
}

TEST(KvvAnimSetPlayerTest, APostedIdStartsTheRunsThatListenForItInTheNextStepOnly) {
  CAnimation bell = Animation(kAnimSignal, 1, kTriggerAtStart);
  // The signal of the key is the id that gets posted when its frame is shown.
  bell.keys[0].signal = 7;
  CAnimation listener = Animation(kAnimSignal, 2, kTriggerId);
  listener.trigger.idEnabled = 1;
  listener.trigger.startId = 7;
  CAnimation deaf = Animation(kAnimSignal, 2, kTriggerId);
  // Listens for the same id but leaves idEnabled alone, so the posted 7 must not start it.
  deaf.trigger.startId = 7;
  Host host(Set(std::move(listener), std::move(bell), std::move(deaf)));
  host.Start();
  host.Tick(0);
  host.Tick(10);  // the bell rings: 7 is posted for the next step
  // The id was posted during the step and became current at its end, so the listener can see it at
  // the next Tick at the earliest.
  EXPECT_TRUE(host.context.HasTrigger(7));
  EXPECT_EQ(host.State(0), kRunArmed);
  host.Tick(20);
  EXPECT_EQ(host.State(0), kRunStarting);
  // A posted id lasts for one step, so a listener that misses it has to wait for another post.
  EXPECT_FALSE(host.context.HasTrigger(7));
  EXPECT_EQ(host.Tick(30), kStepRunning);
  EXPECT_EQ(host.State(2), kRunArmed) << "ids not enabled";
  // Run-through starts every run at once.
  host.context.mode = kModeRunThrough;
  host.Tick(40);
  EXPECT_EQ(host.State(2), kRunStarting);
}

TEST(KvvAnimSetPlayerTest, AChainFiresWhenTheWatchedRunEndsAndNeverWithoutOne) {
  CAnimation first = Animation(kAnimGroup, 2, kTriggerAtStart, 100);
  CAnimation second = Animation(kAnimGroup, 2, kTriggerAfter);
  // With withStart at 0 the chain waits for the end of the watched run, not for its start; `after`
  // is the index of that animation.
  second.trigger.withStart = 0;
  second.trigger.after = 0;
  CAnimation lost = Animation(kAnimGroup, 2, kTriggerAfter);
  // An index of -1 watches nothing, so no event can fire this chain.
  lost.trigger.after = -1;
  Host host(Set(std::move(first), std::move(second), std::move(lost)));
  host.Start();
  host.Tick(0);
  host.Tick(10);
  // The chain is checked after its watched animation in the same step.
  EXPECT_EQ(host.Tick(200), kStepWaiting);
  EXPECT_EQ(host.State(0), kRunEnded);
  EXPECT_EQ(host.State(1), kRunStarting);
  // The second run starts at 200 and lasts 1000 ms, so by 5000 the other runs are over and the
  // chain without a watched animation still has not fired.
  for (int32_t ms : {300, 400, 5000}) host.Tick(ms);
  EXPECT_EQ(host.State(2), kRunArmed);
}

TEST(KvvAnimSetPlayerTest, ApproachPickAndKeyTriggersFireOnTheirConditions) {
  CAnimation near = Animation(kAnimGroup, 2, kTriggerApproach);
  near.trigger.point = CVector3F(0, 0, 0);
  near.trigger.direction = CVector3F(1, 0, 0);
  CAnimation material = Animation(kAnimGroup, 2, kTriggerPick);
  material.trigger.pickKind = kPickMaterial;
  material.trigger.pickMaterial = 4;
  // pickMaterial keeps its default, and even a pick that reports no material must not match it.
  CAnimation never = Animation(kAnimGroup, 2, kTriggerPick);
  never.trigger.pickKind = kPickMaterial;
  CAnimation key = Animation(kAnimGroup, 2, kTriggerKey);
  key.trigger.keyCode = 'W';
  Host host(Set(std::move(near), std::move(material), std::move(never), std::move(key)));
  CCamera camera;
  host.context.camera = &camera;
  // The target stays 1000 ahead in +X, so the view always agrees with the trigger's direction and
  // only the distance from its point changes.
  const auto look = [&](double x) {
    camera.m_eye = CVector3D(x, 0, 0);
    camera.m_target = CVector3D(x + 1000, 0, 0);
    camera.m_eyeDistance = 1000;
  };
  look(-2000);
  host.Start();
  host.Tick(0);
  EXPECT_EQ(host.State(0), kRunArmed);
  look(-400);
  host.Tick(10);
  EXPECT_EQ(host.State(0), kRunStarting) << "entered facing the direction";
  // The run began at 10 ms and lasts 1000, so the step at 2000 ends it and the one at 2010 finds
  // it armed again.
  host.Tick(2000);
  host.Tick(2010);
  EXPECT_EQ(host.State(0), kRunArmed) << "ended; staying inside does not fire again";
  look(-2000);
  host.Tick(2020);
  EXPECT_FALSE(host.player.Player(0)->Trigger().inside);
  EXPECT_EQ(host.State(0), kRunArmed) << "leaving without on-leave";
  look(-100);
  host.Tick(2030);
  EXPECT_EQ(host.State(0), kRunStarting) << "re-entered";

  // The interaction is set anew for each pick because Tick clears it after the step.
  const auto pick = [&](int32_t material, int32_t ms) {
    host.context.interaction = kInteractionPick;
    host.context.pick.material = material;
    host.Tick(ms);
  };
  pick(3, 2040);
  EXPECT_EQ(host.State(1), kRunArmed);
  pick(kNoPickMaterial, 2050);
  EXPECT_EQ(host.State(2), kRunArmed) << "material 255 never fires";
  pick(4, 2060);
  EXPECT_EQ(host.State(1), kRunStarting);
  host.context.interaction = kInteractionKey;
  host.context.keyCode = 'W';
  host.Tick(2070);
  EXPECT_EQ(host.State(3), kRunStarting);
}

TEST(KvvAnimSetPlayerTest, BoundTargetsTakeTheFramesOfPartsMaterialsAndCameras) {
  CKvvScene scene;
  scene.materials.push_back(std::make_unique<CMaterial>());
  scene.materials[0]->number = 9;
  scene.materials[0]->id = 21;
  scene.materials[0]->ramp = std::make_shared<CRampTexture>();
  scene.objects.emplace_back().blocks.emplace_back().nodes.emplace_back().children.emplace_back();
  CNode& node = scene.objects[0].blocks[0].nodes[0].children[0];
  node.hasReference = true;
  node.reference.number = 12;

  CAnimation move = Animation(kAnimPartRef, 2, kTriggerAtStart);
  // Equals the number of the reference, which is how the animation names the part it moves; the
  // paint animation below points at its material directly.
  move.target = 12;
  move.keys[0].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  move.keys[1].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 300, 0, 0, 1};
  move.keys[1].fade = 255;
  CAnimation paint = Animation(kAnimMaterial, 2, kTriggerAtStart);
  paint.target = 0;
  paint.element = scene.materials[0].get();
  paint.applyFirst = 1;
  for (CAnimKey& k : paint.keys) k.material = std::make_unique<CMaterial>();
  paint.keys[0].material->color = CColor(0.0f, 0.0f, 0.0f);
  paint.keys[1].material->color = CColor(1.0f, 0.5f, 0.0f);
  // Set in the second key alone, so finding it halfway shows that flags are not blended like the
  // colours.
  paint.keys[1].material->flags[2] = 1;
  CAnimation flight = Animation(kAnimCamera, 2, kTriggerAtStart);
  for (CAnimKey& k : flight.keys) k.camera = std::make_unique<CCamera>();
  // The first key looks along +X and the second along +Y, both from 1000 away, so the blended view
  // has to turn and not just shift.
  flight.keys[0].camera->m_eye = CVector3D(-1000, 0, 0);
  flight.keys[1].camera->m_target = CVector3D(0, 2000, 0);
  flight.keys[1].camera->m_eye = CVector3D(0, 1000, 0);
  for (CAnimKey& k : flight.keys) k.camera->m_eyeDistance = 1000;
  Host host(Set(std::move(move), std::move(paint), std::move(flight)));
  CCamera view;
  host.player.Bind(scene, &view);
  host.Start();
  EXPECT_EQ(scene.materials[0]->color.r, 0.0f) << "the first key applied at the start";
  // The step at 0 starts the runs and the one at 1 shows their first frames.
  host.Tick(0);
  host.Tick(1);
  host.Tick(500);
  const CPartsRef& ref = node.reference;
  // Frames lie about 33 ms apart, so the nearest is at most some 17 ms off; at 300 per 1000 ms
  // that is about 5, inside the tolerance of 10.
  EXPECT_NEAR(ref.placement.m[12], 150.0, 10.0);
  EXPECT_EQ(ref.display, CPartsRef::kShown);
  EXPECT_NEAR(scene.materials[0]->color.r, 0.5f, 0.04f);
  EXPECT_NEAR(scene.materials[0]->color.g, 0.25f, 0.02f);
  EXPECT_EQ(scene.materials[0]->number, 9) << "the material keeps its number";
  EXPECT_EQ(scene.materials[0]->id, 21) << "and its identifier";
  EXPECT_EQ(scene.materials[0]->flags[2], 1) << "set in the next key";
  EXPECT_EQ(scene.materials[0]->ramp, nullptr) << "the old colour's ramp is gone";
  // Halfway the camera looks along the diagonal from a target halfway, 1000 back.
  EXPECT_NEAR(view.m_target.y, 1000.0, 40.0);
  const CVector3D back = view.m_target - view.m_eye;
  // The distance is exact because direction and length are blended; a straight blend of the eye
  // positions would cut the corner and come closer.
  EXPECT_NEAR(back.Length(), 1000.0, 1e-6);
  EXPECT_NEAR(back.x, back.y, 60.0);
  // One entry for each target: the part reference, the material and the camera.
  EXPECT_EQ(host.context.changed.size(), 3u);
  host.Tick(1100);
  EXPECT_EQ(ref.display, CPartsRef::kHidden) << "faded out at the last key";
  // Past the end the last key itself is applied, so the value can be compared exactly.
  EXPECT_EQ(ref.placement.m[12], 300.0);
}

TEST(KvvAnimSetPlayerTest, APartsSetJoinsWithoutItsCameraFlightsUnlessAskedAndAResetKeepsTheHostsReports) {
  const CAnimSet part = Set(Animation(kAnimCamera, 2, kTriggerAtStart), Animation(kAnimPartRef, 2, kTriggerAtStart));
  CAnimSet own = Set(Animation(kAnimSignal, 1, kTriggerAtStart));
  own.Merge(part, false);
  CAnimSetPlayer player(own);
  ASSERT_EQ(player.Size(), 2u);
  // Equal addresses mean the merged set refers to the part's own animation, so `part` has to
  // outlive `own` and its players.
  EXPECT_EQ(&player.Player(1)->Animation(), &part.animations[1]) << "merged, not copied";
  own.Merge(part, true);
  // Merging the same part again adds both its animations to the two already there, without
  // dropping the repeated one.
  EXPECT_EQ(CAnimSetPlayer(own).Size(), 4u);

  CAnimContext context;
  context.clock = 500;
  context.mode = kModePlaying;
  context.interaction = kInteractionKey;
  context.keyCode = 'A';
  context.set = &player;
  context.AddTrigger(3);
  // Any address will do here, as the list holds plain pointers for comparison.
  context.AddChanged(&context);
  context.Reset();
  EXPECT_EQ(context.clock, 0);
  EXPECT_EQ(context.mode, 0);
  EXPECT_TRUE(context.triggers.empty());
  EXPECT_TRUE(context.changed.empty());
  EXPECT_EQ(context.interaction, kInteractionKey);
  EXPECT_EQ(context.keyCode, 'A');
  EXPECT_EQ(context.set, &player);
}

}  // namespace kvv_anim_set_player_test
