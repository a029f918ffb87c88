/*
 * Checks how an animation key's value is tied to a target: which kinds accept which target, how a
 * value is captured from one, and which bytes it is written as. Targets supplies one object of
 * each kind with a state that is easy to recognise, and Written returns the stored bytes. The
 * capture test reuses one key throughout, so its steps depend on their order.
 */
#include "player/core/anim/KvvAnimValue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/tests/KvvEncoder.h"
#include "player/core/scene/KvvParts.h"

namespace {

using namespace kvv;

std::vector<uint8_t> Written(int32_t kind, const CAnimKey& key) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteValue(ar, kind, key);
  // Closing flushes the archive's buffer into the file; detached earlier, the bytes could be
  // incomplete.
  ar.Close();
  return file.Detach();
}

// Targets of every kind, each of a kind of its own.
struct Targets {
  Targets() {
    camera.m_eye = {100.0, 0.0, 0.0};
    // Pivot and group share x = 10, so relative to the pivot only the 300 in z remains.
    group.pivot.Translate(10.0, 0.0, 0.0);
    group.local.Translate(10.0, 0.0, 300.0);
    reference.placement.Translate(0.0, 500.0, 0.0);
    material.name = "paint";
    material.color = CColor(1.0f, 0.0f, 0.0f);
  }
  CCamera camera;
  CShapeGroup group;
  CPartsRef reference;
  CMaterial material;
};

TEST(KvvAnimValueTest, EachKindTakesItsOwnTargetAndASignalAny) {
  Targets t;
  const CAnimTarget none;
  const struct {
    int32_t kind;
    CAnimTarget target;
  } accepted[] = {{kAnimCamera, {&t.camera, nullptr, nullptr, nullptr}},
                  {kAnimGroup, {nullptr, &t.group, nullptr, nullptr}},
                  {kAnimPartRef, {nullptr, nullptr, &t.reference, nullptr}},
                  {kAnimMaterial, {nullptr, nullptr, nullptr, &t.material}}};
  // The same kind is tried with its own target and with null pointers, so acceptance depends on
  // the pointer that belongs to the kind.
  for (const auto& c : accepted) {
    EXPECT_TRUE(AcceptsValue(c.kind, c.target)) << c.kind;
    EXPECT_FALSE(AcceptsValue(c.kind, none)) << c.kind;
    EXPECT_EQ(CreateValueFrom(c.kind, none), nullptr) << c.kind;
  }
  // A part node is no shape group: a group transform does not take it.
  CParts part;
  EXPECT_FALSE(AcceptsValue(kAnimGroup, {nullptr, &part, nullptr, nullptr}));
  EXPECT_TRUE(AcceptsValue(kAnimSignal, none));
  // An unknown kind is refused even though every target is present.
  EXPECT_FALSE(AcceptsValue(9, {&t.camera, &t.group, &t.reference, &t.material}));
  const std::unique_ptr<CAnimKey> signal = CreateValueFrom(kAnimSignal, none);
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->signal, 0);
}

// A capture takes the target's state where the value differs and says so;
// a group's value is its transform relative to its pivot; a placement
// always answers 0 and takes the fade of a hidden reference.
TEST(KvvAnimValueTest, ACaptureTakesTheTargetsStateWhereTheValueDiffers) {
  Targets t;
  const CAnimTarget group{nullptr, &t.group, nullptr, nullptr};
  CAnimKey key;
  EXPECT_EQ(CaptureValue(kAnimGroup, key, group), 1);
  EXPECT_EQ(key.matrix[14], 300.0) << "up by 300 from its pivot";
  EXPECT_EQ(key.matrix[12], 0.0);
  // Nothing moved since the first capture, so the value is equal and the answer is 0.
  EXPECT_EQ(CaptureValue(kAnimGroup, key, group), 0);

  const CAnimTarget camera{&t.camera, nullptr, nullptr, nullptr};
  EXPECT_EQ(CaptureValue(kAnimCamera, key, camera), 1);
  EXPECT_EQ(key.camera->m_eye.x, 100.0);
  EXPECT_EQ(CaptureValue(kAnimCamera, key, camera), 0);

  const CAnimTarget material{nullptr, nullptr, nullptr, &t.material};
  t.material.sample = std::make_shared<CBMP>();
  EXPECT_EQ(CaptureValue(kAnimMaterial, key, material), 1);
  EXPECT_EQ(key.material->name, "paint");
  EXPECT_EQ(key.material->sample, nullptr) << "the value holds the fields, not the picture";
  // The emission scale takes no part in the comparison, so changing it alone does not count as a
  // difference.
  t.material.emissionScale = 0.5f;
  EXPECT_EQ(CaptureValue(kAnimMaterial, key, material), 0) << "equal but for the emission scale";

  t.reference.Hide();
  const CAnimTarget reference{nullptr, nullptr, &t.reference, nullptr};
  // The matrix still holds the group's value and is overwritten with the placement, yet the answer
  // is 0; callers cannot tell a change from it.
  EXPECT_EQ(CaptureValue(kAnimPartRef, key, reference), 0);
  EXPECT_EQ(key.matrix[13], 500.0);
  EXPECT_EQ(key.fade, 255);
}

// The records of the values, composed from their table.
TEST(KvvAnimValueTest, ValuesAreWrittenAsTheAnimationBlockHoldsThem) {
  CAnimKey key;
  key.signal = 7;
  // The signal is followed by a second integer, -1, which does not come from the key.
  EXPECT_EQ(Written(kAnimSignal, key), KvvEncoder().I32(7).I32(-1).bytes);
  key.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  key.fade = 128;
  // The same key gives both records: a group leaves the fade out, a part reference appends it as
  // one byte.
  EXPECT_EQ(Written(kAnimGroup, key), KvvEncoder().Matrix(5, 6, 7).bytes);
  EXPECT_EQ(Written(kAnimPartRef, key), KvvEncoder().Matrix(5, 6, 7).U8(128).bytes);
}

}  // namespace
