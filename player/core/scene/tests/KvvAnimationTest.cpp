/*
 * Checks two things about an animation trigger: the bytes it writes to a file, and what its clone
 * keeps. The first test fills a trigger for each case and composes the expected record by hand
 * with KvvEncoder, then stores all triggers against one shared animation set and compares the
 * bytes. The set matters because a watched animation is stored as its index there, not as a
 * pointer. The second test works in memory only and compares a clone with its source.
 */
#include "player/core/scene/KvvAnimation.h"

#include <gtest/gtest.h>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/tests/KvvEncoder.h"
#include "player/core/scene/KvvParts.h"

namespace {

// The archive is closed before the buffer is detached, so that the record is complete when its
// bytes are compared.
std::vector<uint8_t> Written(const kvv::CAnimEvent& trigger, const kvv::CAnimSet* set) {
  CMemFile memory;
  CArchive ar(&memory, CArchive::store);
  trigger.Write(ar, set);
  ar.Close();
  return memory.Detach();
}

// A trigger's record: the kind byte, the delay and the id fields, then the
// fields of its kind, with a watched animation as its index in the set and a
// picked group by its number, or by the number read while it is unbound.
TEST(KvvAnimationTest, ATriggerIsWrittenWithTheFieldsOfItsKind) {
  kvv::CAnimSet set;
  // Sized once, before a case takes the address of an element: a later resize could move the
  // animations and leave the watched pointer dangling.
  set.animations.resize(3);
  kvv::CShapeGroup group;
  group.number = 9;
  struct Case {
    const char* what;
    kvv::CAnimEvent trigger;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Builds both sides of a case from one kind. The values set here for delay, idEnabled and
  // startId are the same ones encoded below as the common head, so fill and encode deal only with
  // what the kind adds.
  const auto add = [&](const char* what, int32_t kind, auto fill, auto encode) {
    Case c{what, {}, {}};
    c.trigger.kind = kind;
    c.trigger.delay = 250;
    c.trigger.idEnabled = 1;
    c.trigger.startId = 77;
    fill(c.trigger);
    KvvEncoder e;
    e.U8(static_cast<uint8_t>(kind)).I32(250).U8(1).I32(77);
    encode(e);
    c.bytes = e.bytes;
    cases.push_back(std::move(c));
  };
  const auto none = [](auto&) {};
  add("at the start", kvv::kTriggerAtStart, none, none);
  add("on an id", kvv::kTriggerId, none, none);
  // The watched animation is the third in the set, so its index 2 is expected after the withStart
  // byte.
  add(
      "after the third", kvv::kTriggerAfter,
      [&](kvv::CAnimEvent& t) {
        t.withStart = 0;
        t.after = 2;
        t.watched = &set.animations[2];
      },
      [](KvvEncoder& e) { e.U8(0).I32(2); });
  // Nothing is watched here, so the index is written as -1 although after is 1. The byte before it
  // is 1 because withStart is left at its default.
  add(
      "after none", kvv::kTriggerAfter, [](kvv::CAnimEvent& t) { t.after = 1; },
      [](KvvEncoder& e) { e.U8(1).I32(-1); });
  // pickId and the group's number differ on purpose: the expected 9 shows that the number of the
  // bound group wins over the 4 in pickId.
  add(
      "a bound group", kvv::kTriggerPick,
      [&](kvv::CAnimEvent& t) {
        t.pickKind = kvv::kPickGroup;
        t.pickId = 4;
        t.pickTarget = &group;
      },
      [](KvvEncoder& e) { e.U8(kvv::kPickGroup).I32(9); });
  add(
      "an unbound group", kvv::kTriggerPick,
      [](kvv::CAnimEvent& t) {
        t.pickKind = kvv::kPickGroup;
        t.pickId = 4;
      },
      [](KvvEncoder& e) { e.U8(kvv::kPickGroup).I32(4); });
  add(
      "a material", kvv::kTriggerPick,
      [](kvv::CAnimEvent& t) {
        t.pickKind = kvv::kPickMaterial;
        t.pickMaterial = 3;
      },
      [](KvvEncoder& e) { e.U8(kvv::kPickMaterial).U8(3); });
  add(
      "anything", kvv::kTriggerPick, [](kvv::CAnimEvent& t) { t.pickKind = kvv::kPickAny; },
      [](KvvEncoder& e) { e.U8(kvv::kPickAny); });
  // Two bytes follow the six floats: onEnter, set to 1, and one that stays 0 because this case
  // leaves its field at the default.
  add(
      "an approach", kvv::kTriggerApproach,
      [](kvv::CAnimEvent& t) {
        t.point = CVector3F(1, 2, 3);
        t.direction = CVector3F(0, 1, 0);
        t.onEnter = 1;
        t.cone = 45;
        t.reach = 800;
      },
      [](KvvEncoder& e) {
        e.Floats({1, 2, 3, 0, 1, 0}).U8(1).U8(0).F32(45).F32(800);
      });
  add(
      "a key", kvv::kTriggerKey, [](kvv::CAnimEvent& t) { t.keyCode = 'W'; }, [](KvvEncoder& e) { e.I32('W'); });
  for (const Case& c : cases) EXPECT_EQ(Written(c.trigger, &set), c.bytes) << c.what;
  // No trigger: the kind byte alone.
  EXPECT_EQ(Written(kvv::CAnimEvent(), &set), std::vector<uint8_t>{0});
}

// A clone keeps the fields and lets go of what the original points at.
TEST(KvvAnimationTest, ATriggersCloneKeepsItsFieldsWithoutItsLinks) {
  kvv::CAnimation watched;
  kvv::CShapeGroup group;
  kvv::CAnimEvent trigger;
  trigger.name = "lift";
  trigger.kind = kvv::kTriggerPick;
  trigger.delay = 40;
  trigger.pickKind = kvv::kPickGroup;
  trigger.pickId = 6;
  trigger.pickTarget = &group;
  trigger.watched = &watched;
  trigger.after = 1;
  const kvv::CAnimEvent clone = trigger.Clone();
  // The name is the exception among the plain fields: it is not carried over, while kind, delay,
  // pickId and after are.
  EXPECT_TRUE(clone.name.empty());
  EXPECT_EQ(clone.pickTarget, nullptr);
  EXPECT_EQ(clone.watched, nullptr);
  EXPECT_EQ(clone.kind, kvv::kTriggerPick);
  EXPECT_EQ(clone.delay, 40);
  EXPECT_EQ(clone.pickId, 6);
  EXPECT_EQ(clone.after, 1);
}

}  // namespace
