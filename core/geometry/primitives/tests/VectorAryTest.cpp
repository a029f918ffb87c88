/*
 * Checks a list that holds its points through pointers: Find and Delete go by address, while
 * copies and archives carry the values. MakePoints builds a list and Values reads one back as
 * plain vectors, so that contents can be compared apart from the pointers. The archive form is a
 * count followed by the coordinates.
 */
#include "core/geometry/primitives/VectorAry.h"

#include <gtest/gtest.h>

#include "testing/ArchiveBytes.h"

namespace {

CVector3DAry MakePoints(std::initializer_list<CVector3D> points) {
  CVector3DAry list;
  for (const auto& p : points) list.Add(p);
  return list;
}

std::vector<CVector3D> Values(const CVector3DAry& list) {
  std::vector<CVector3D> values;
  for (int i = 0; i < list.GetSize(); ++i) values.push_back(*list[i]);
  return values;
}

TEST(Vector3DAryTest, CopiesHoldNewPointsInTheSameOrder) {
  CVector3DAry a = MakePoints({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
  CVector3DAry b = MakePoints({{9.0, 9.0, 9.0}});
  b = a;
  ASSERT_EQ(Values(b), Values(a));
  EXPECT_NE(b[0], a[0]);
  EXPECT_EQ(a.Find(b[0]), -1);  // an equal point is not the same point
  EXPECT_EQ(b.Find(b[1]), 1);

  CVector3D* kept = a[1];
  const CVector3DAry& self = a;
  // Self-assignment must leave the points where they are: freeing the old points before copying
  // them would read deleted memory and leave kept dangling.
  a = self;
  EXPECT_EQ(a[1], kept);
  EXPECT_EQ(Values(a), Values(b));

  CVector3DAry c(a);
  EXPECT_EQ(Values(c), Values(a));
  c.DeleteAll();
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(a.GetSize(), 2);
}

TEST(Vector3DAryTest, DeleteFreesOnlyThatPointAndKeepsTheOthersInPlace) {
  CVector3DAry list = MakePoints({{1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {3.0, 0.0, 0.0}});
  CVector3D* last = list[2];
  const CVector3D equal = *list[1];
  EXPECT_EQ(list.Delete(&equal), 0);  // an equal point is not that point
  EXPECT_EQ(list.Delete(list[1]), 1);
  ASSERT_EQ(list.GetSize(), 2);
  // The third point moves from index 2 to 1 with its address unchanged, so pointers to the
  // remaining points stay valid.
  EXPECT_EQ(list[1], last);
  EXPECT_EQ(list.Delete(nullptr), 0);
}

TEST(Vector3DAryTest, ArchiveLayoutAndRoundTrip) {
  CVector3DAry points = MakePoints({{1.0, 2.0, 3.0}, {-4.0, 0.5, 6.0}});
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << points; });
  // Two points take 4 + 2 * 3 * 8 = 52 bytes, the count first.
  EXPECT_EQ(bytes, Concat({LeBytes<int32_t>(2), LeBytes(1.0), LeBytes(2.0), LeBytes(3.0), LeBytes(-4.0), LeBytes(0.5),
                           LeBytes(6.0)}));

  CVector3DAry read = MakePoints({{7.0, 7.0, 7.0}});  // replaced by the stored points
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(Values(read), Values(points));
}

TEST(Vector3DAryTest, EmptyListIsASingleZeroCount) {
  std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { ar << CVector3DAry(); });
  EXPECT_EQ(bytes, LeBytes<int32_t>(0));
  CVector3DAry read = MakePoints({{1.0, 1.0, 1.0}});
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_TRUE(read.IsEmpty());
}

TEST(Vector3DAryTest, DamagedInputThrowsAndKeepsTheList) {
  std::vector<uint8_t> whole = StoreBytes([](CArchive& ar) { ar << MakePoints({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}); });
  std::vector<uint8_t> truncated(whole.begin(), whole.end() - 1);
  std::vector<uint8_t> negative = Concat({LeBytes<int32_t>(-1), LeBytes(1.0), LeBytes(2.0), LeBytes(3.0)});
  // The count promises 2147483647 points but the data hold one; the read must end in
  // CArchiveException, not in a failed allocation.
  std::vector<uint8_t> huge = Concat({LeBytes<int32_t>(0x7FFFFFFF), LeBytes(1.0), LeBytes(2.0), LeBytes(3.0)});
  std::vector<uint8_t> noCount = {0x02, 0x00};

  for (const auto* bytes : {&truncated, &negative, &huge, &noCount}) {
    CVector3DAry read = MakePoints({{8.0, 8.0, 8.0}});
    EXPECT_THROW(LoadBytes(*bytes, [&](CArchive& ar) { ar >> read; }), CArchiveException) << bytes->size();
    // The old point survives, so a reader may replace the list only once the whole input has been
    // read.
    EXPECT_EQ(Values(read), std::vector<CVector3D>{CVector3D(8.0, 8.0, 8.0)});
  }
}

}  // namespace
