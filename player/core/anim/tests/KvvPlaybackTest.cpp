/*
 * Drives a single CAnimPlayer with chosen times and checks its baked frames, the frame shown and
 * the result of each step. The animations are made of signal keys, so no target has to be bound
 * and a frame's signal tells which key it came from. Playing performs the starting step in its
 * constructor; after that, At sets the time and steps once. The expected results depend on the
 * sequence of times, since a repeated pass counts from the step that began it.
 */
#include "player/core/anim/KvvPlayback.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvv_playback_test {

using namespace kvv;

// An animation of signal keys over 1 s: 30 frames per second give 31 frames.
CAnimation Signals(int keys, uint8_t direction, uint8_t play, int32_t repeat = 1) {
  // In these tests direction 1 runs forward and 3 there and back, while play 5 is a single run, 6
  // an endless loop and 7 the number of passes in repeat.
  CAnimation animation;
  animation.kind = kAnimSignal;
  animation.duration = 1000;
  animation.direction = direction;
  animation.play = play;
  animation.repeat = repeat;
  animation.applyFirst = 0;
  for (int i = 0; i < keys; ++i) {
    animation.keys.emplace_back();
    animation.keys.back().signal = i;
  }
  return animation;
}

// A started animation of its own, stepped by a clock the test sets.
struct Playing {
  explicit Playing(CAnimation source) : animation(std::move(source)), player(animation) {
    context.mode = kModeStarting;
    EXPECT_EQ(player.Step(context), kStepStarted);
    context.mode = kModePlaying;
  }
  int At(int32_t ms) {
    // No clock function is set here, so ms must not be negative.
    context.SetTime(ms);
    return player.Step(context);
  }
  // The player keeps a reference to this member, so it is declared first and a Playing must not be
  // copied.
  CAnimation animation;
  CAnimContext context;
  CAnimPlayer player;
};

TEST(KvvPlaybackTest, KeysAreBakedEvenlyOverTheDurationWithALastFrame) {
  const CAnimation animation = Signals(3, 1, 5);
  CAnimPlayer player(animation);
  CAnimContext context;
  ASSERT_EQ(player.Bake(context), 1);
  const std::vector<CAnimFrame>& frames = player.Frames();
  ASSERT_GE(frames.size(), 31u);
  // 1000 / 30 is 33.3, cut to whole milliseconds.
  EXPECT_EQ(frames[1].time, 33);
  for (const CAnimFrame& frame : frames) {
    if (&frame == &frames.back()) break;
    // The second key takes over after half the duration.
    EXPECT_EQ(frame.signal, frame.time < 500 ? 0 : 1) << frame.time;
  }
  EXPECT_EQ(frames.back().signal, 2);
  EXPECT_NEAR(frames.back().time, 1000, 34);
}

TEST(KvvPlaybackTest, AFakeClockShowsTheNearestFrameAndSkipsAheadWhenItJumps) {
  Playing run(Signals(2, 1, 5));
  EXPECT_EQ(run.At(0), kStepRunning);
  EXPECT_EQ(run.player.Shown(), 0);
  EXPECT_EQ(run.At(17), kStepRunning);
  EXPECT_EQ(run.player.Shown(), 1) << "past the midpoint of 0 and 33 ms";
  EXPECT_EQ(run.At(500), kStepRunning);
  EXPECT_EQ(run.player.Shown(), 15);
  // The jump skips the frames between but still shows the last one, so the end value is not lost.
  EXPECT_EQ(run.At(5000), kStepFinished);
  EXPECT_EQ(run.player.Shown(), static_cast<int>(run.player.Frames().size()) - 1) << "the pass ends on the last frame";
  EXPECT_EQ(run.At(6000), kStepIdle);
}

TEST(KvvPlaybackTest, OneKeyIsShownAndFinishesInTheFirstStep) {
  Playing run(Signals(1, 1, 5));
  // A single key leaves no time to play through, so showing it ends the run.
  EXPECT_EQ(run.At(0), kStepFinished);
  EXPECT_EQ(run.player.Shown(), 0);
}

TEST(KvvPlaybackTest, AnAnimationLongerThanHalfAnHourBakesNoFramesAndFails) {
  struct Case {
    int32_t duration;
    int baked;
  };
  constexpr int32_t kMinute = 60 * 1000;
  // At 30 frames a second 30 minutes need 54000 frames, below the limit of 65536, while 40 minutes
  // need 72000.
  for (const Case c : {Case{30 * kMinute, 1}, Case{40 * kMinute, 0}, Case{std::numeric_limits<int32_t>::max(), 0}}) {
    CAnimation animation = Signals(2, 1, 5);
    animation.duration = c.duration;
    CAnimPlayer player(animation);
    CAnimContext context;
    EXPECT_EQ(player.Bake(context), c.baked) << c.duration;
    EXPECT_EQ(player.Frames().empty(), c.baked == 0) << c.duration;
    context.mode = kModeStarting;
    EXPECT_EQ(player.Step(context), c.baked != 0 ? kStepStarted : kStepFailed) << c.duration;
  }
}

TEST(KvvPlaybackTest, LoopsRewindForeverAndAlternatingRunsComeBack) {
  Playing loop(Signals(2, 1, 6));
  // The times lie 2000 ms apart and a pass takes 1000, so a pass ends at each of them and the loop
  // begins anew.
  for (int32_t ms : {2000, 4000, 6000}) EXPECT_EQ(loop.At(ms), kStepRunning) << ms;
  // Three passes: each ended pass starts the next at the clock.
  Playing three(Signals(2, 1, 7, 3));
  EXPECT_EQ(three.At(2000), kStepRunning);
  EXPECT_EQ(three.player.Shown(), 0);
  EXPECT_EQ(three.At(3000), kStepRunning);
  EXPECT_EQ(three.At(5000), kStepFinished);
  Playing alternate(Signals(2, 3, 5));
  EXPECT_EQ(alternate.At(2000), kStepRunning) << "the turn applies nothing";
  EXPECT_EQ(alternate.At(2000), kStepRunning);
  const int last = static_cast<int>(alternate.player.Frames().size()) - 1;
  EXPECT_EQ(alternate.player.Shown(), last) << "backward from the last frame";
  EXPECT_EQ(alternate.At(2500), kStepRunning);
  // 500 ms after the turn at 2000 is 15 frames of 33.3 ms, counted back from the last.
  EXPECT_EQ(alternate.player.Shown(), last - 15);
  EXPECT_EQ(alternate.At(4000), kStepFinished) << "one repeat per forward-and-backward pair";
}

}  // namespace kvv_playback_test
