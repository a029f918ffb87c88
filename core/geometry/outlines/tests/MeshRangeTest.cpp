/*
 * Tests how CMeshRange gathers the covered stretches of an edge, given as fractions of its length,
 * and how Split turns the uncovered rest into segments. Add is driven by a table whose cases feed
 * their ranges, in order, into a fresh object. The Split tests use an edge 100 long, so the
 * fraction 0.2 is the point x = 20.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/outlines/MeshRange.h"

namespace {

using Ranges = std::vector<CMeshRange::Range>;

struct AddCase {
  const char* name;
  Ranges added;
  Ranges expected;
};

class MeshRangeAdd : public testing::TestWithParam<AddCase> {};

TEST_P(MeshRangeAdd, KeepsRangesSortedAndApart) {
  CMeshRange range;
  for (const auto& [lo, hi] : GetParam().added) range.Add(lo, hi);
  // Compares doubles exactly, which holds as long as Add keeps the bounds it was given and
  // computes no new ones.
  EXPECT_EQ(range.GetRanges(), GetParam().expected);
}

const AddCase kAddCases[] = {
    {"Appends", {{0.1, 0.2}, {0.4, 0.5}}, {{0.1, 0.2}, {0.4, 0.5}}},
    {"InsertsBefore", {{0.4, 0.5}, {0.1, 0.2}}, {{0.1, 0.2}, {0.4, 0.5}}},
    {"InsideChangesNothing", {{0.1, 0.5}, {0.2, 0.3}}, {{0.1, 0.5}}},
    {"WidensDown", {{0.3, 0.5}, {0.1, 0.4}}, {{0.1, 0.5}}},
    {"WidensUp", {{0.1, 0.3}, {0.2, 0.6}}, {{0.1, 0.6}}},
    {"TouchingJoins", {{0.1, 0.3}, {0.3, 0.6}}, {{0.1, 0.6}}},
    // Widening up to the next ranges swallows them.
    {"BridgesFollowers", {{0.1, 0.2}, {0.4, 0.5}, {0.7, 0.8}, {0.15, 0.75}}, {{0.1, 0.8}}},
    {"BridgesIntoAFollower", {{0.1, 0.2}, {0.4, 0.9}, {0.15, 0.5}}, {{0.1, 0.9}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeshRangeAdd, testing::ValuesIn(kAddCases),
                         [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST(MeshRange, SplitKeepsTheUncoveredPieces) {
  const CLine2D edge({0, 0}, {100, 0});
  CMeshRange range;
  range.Add(0.2, 0.3);
  // This range reaches the end of the edge, so no piece follows it.
  range.Add(0.6, 1.0);
  std::vector<CMeshSeg> segments;
  range.Split(edge, segments);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_TRUE(segments[0].IsEqual(CLine2D({0, 0}, {20, 0}), 1e-9));
  EXPECT_TRUE(segments[1].IsEqual(CLine2D({30, 0}, {60, 0}), 1e-9));
}

TEST(MeshRange, SplitDropsPiecesShorterThanTheTolerance) {
  // On this length a gap of 0.000005 is 0.0005 units, so three slivers stay uncovered and none may
  // become a segment.
  const CLine2D edge({0, 0}, {100, 0});
  CMeshRange range;
  // Within the tolerance of the start, between two ranges and of the end.
  range.Add(0.000005, 0.5);
  range.Add(0.500005, 0.999995);
  std::vector<CMeshSeg> segments;
  range.Split(edge, segments);
  EXPECT_TRUE(segments.empty());
}

}  // namespace
