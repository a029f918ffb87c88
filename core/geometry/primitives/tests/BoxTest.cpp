/*
 * Checks how boxes grow from the empty state, by points, by other boxes and by boxes placed with a
 * matrix, and how they are measured and stored. MakeBox builds the inputs through Extend, so the
 * tests rest on a fresh box taking its first point as both min and max. The flat double and float
 * boxes get the same checks in short form.
 */
#include "core/geometry/primitives/Box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/tests/TestNumbers.h"
#include "testing/ArchiveBytes.h"

namespace {

// Takes two opposite corners; since it only extends, a swapped pair would give the same box.
CBox3D MakeBox(const CVector3D& min, const CVector3D& max) {
  CBox3D box;
  box.Extend(min);
  box.Extend(max);
  return box;
}

TEST(Box3DTest, ResetBoxIsInvalidUntilThePointThatMakesIt) {
  CBox3D box = MakeBox({0.0, 0.0, 0.0}, {1.0, 1.0, 1.0});
  box.Reset();
  EXPECT_FALSE(box.IsValid());

  box.Extend(CVector3D(1.0, 2.0, 3.0));
  EXPECT_TRUE(box.IsValid());
  EXPECT_EQ(box.min, CVector3D(1.0, 2.0, 3.0));
  EXPECT_EQ(box.max, CVector3D(1.0, 2.0, 3.0));

  CMatrix3D shift;
  shift.Translate(100.0, 0.0, 0.0);
  // An empty box must add nothing, with or without a placement; if its bounds were transformed as
  // real corners, the shift by 100 could show up in min or max.
  box.Extend(CBox3D());
  box.Extend(CBox3D(), &shift);
  EXPECT_EQ(box.min, CVector3D(1.0, 2.0, 3.0));
  EXPECT_EQ(box.max, CVector3D(1.0, 2.0, 3.0));

  box.Extend(MakeBox({-1.0, 5.0, 0.0}, {0.0, 6.0, 10.0}));
  EXPECT_EQ(box.min, CVector3D(-1.0, 2.0, 0.0));
  EXPECT_EQ(box.max, CVector3D(1.0, 6.0, 10.0));
}

TEST(Box3DTest, ExtendByPlacedBoxTakesAllEightCorners) {
  // A unit cube turned 45° about z: its placed corners reach beyond the
  // placed min and max.
  CMatrix3D turn;
  turn.RotateZ(std::numbers::pi / 4.0);
  turn.Translate(10.0, 0.0, 5.0);
  CBox3D box;
  box.Extend(MakeBox({0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}), &turn);
  const double half = std::sqrt(0.5);
  // In plan the corners land at (0, 0), (h, h), (-h, h) and (0, 2h) with h = √0.5. Placing only
  // min and max would give x no width, as both land on x = 0 before the shift.
  EXPECT_TRUE(box.min.IsEqual(CVector3D(10.0 - half, 0.0, 5.0), kEps));
  EXPECT_TRUE(box.max.IsEqual(CVector3D(10.0 + half, 2.0 * half, 6.0), kEps));
}

TEST(Box3DTest, SizeCentreAndCorners) {
  CBox3D box = MakeBox({0.0, 0.0, 0.0}, {1.0, 5.0, 2.0});
  EXPECT_EQ(box.GetMaxSize(), 5.0);
  EXPECT_EQ(box.GetCenter(), CVector3D(0.5, 2.5, 1.0));

  const CBox3D::CornerTable& corners = box.GetCorners();
  EXPECT_EQ(&corners, &CBox3D::Corners);
  // The index works as three bits: 1 picks max x, 2 picks max y, 4 picks max z, so corner 7 is max
  // itself.
  EXPECT_EQ(corners[0], CVector3D(0.0, 0.0, 0.0));
  EXPECT_EQ(corners[1], CVector3D(1.0, 0.0, 0.0));
  EXPECT_EQ(corners[2], CVector3D(0.0, 5.0, 0.0));
  EXPECT_EQ(corners[4], CVector3D(0.0, 0.0, 2.0));
  EXPECT_EQ(corners[7], CVector3D(1.0, 5.0, 2.0));

  // The shared table belongs to the latest call.
  MakeBox({-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0}).GetCorners();
  EXPECT_EQ(corners[7], CVector3D(1.0, 1.0, 1.0));
}

TEST(Box3DTest, ArchiveLayoutAndRoundTrip) {
  CBox3D box = MakeBox({1.0, -2.0, 3.0}, {4.0, 5.0, 6.5});
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << box; });
  EXPECT_EQ(bytes, Concat({LeBytes(1.0), LeBytes(-2.0), LeBytes(3.0), LeBytes(4.0), LeBytes(5.0), LeBytes(6.5)}));

  CBox3D read;
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read.min, box.min);
  EXPECT_EQ(read.max, box.max);

  // One byte short, so the last double fails; the target must still be the empty box afterwards.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 1);
  CBox3D kept;
  EXPECT_THROW(LoadBytes(truncated, [&](CArchive& ar) { ar >> kept; }), CArchiveException);
  EXPECT_FALSE(kept.IsValid());
}

TEST(Box2Test, FlatBoxesResetAndExtend) {
  CBox2D screen;
  EXPECT_GT(screen.min.x, screen.max.x);
  screen.Extend(CVector2D(3.0, -1.0));
  screen.Extend(CVector2D(-2.0, 4.0));
  EXPECT_EQ(screen.min, CVector2D(-2.0, -1.0));
  EXPECT_EQ(screen.max, CVector2D(3.0, 4.0));
  screen.Reset();
  EXPECT_EQ(screen.min, CBox2D().min);

  CBox2F texture;
  EXPECT_EQ(texture.reserved[0], 0);
  texture.Extend(CTexCoord(0.25f, 0.75f));
  texture.Extend(CTexCoord(0.5f, -0.5f));
  EXPECT_EQ(texture.min, CTexCoord(0.25f, -0.5f));
  EXPECT_EQ(texture.max, CTexCoord(0.5f, 0.75f));
  texture.reserved = {7, 9};
  texture.Reset();
  EXPECT_EQ(texture.min, CBox2F().min);
  EXPECT_EQ(texture.max, CBox2F().max);
  // Reset restores the bounds but leaves the reserved values alone.
  EXPECT_EQ(texture.reserved[1], 9);
}

}  // namespace
