/*
 * Tests stretching along the axes, from the arithmetic up to drawn pixels. An axis is built from
 * an extent, an origin and fixed ranges, and is then given a target length; after that the gaps
 * scale by a common factor while fixed ranges only move. A stretch map joins three such axes, and
 * the render context lends it to whatever is being drawn. The drawing tests read back pixels from
 * above to show that fixed ends keep their size, stored geometry is not altered, and context and
 * placement are restored.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/mesh/FixedRange.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchAxis.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "testing/TopView.h"

namespace {

constexpr double kMapTolerance = 1e-9;

struct MappedPoint {
  double x;
  double mapped;
};

// One axis with its target length and the positions expected after mapping. The origin is the
// point that stays put, and it may lie at either end or inside the extent.
struct AxisCase {
  const char* name;
  double min, max, origin;
  CFixedRangeList ranges;
  double target;
  int maps;  // what SetLength answers
  std::vector<MappedPoint> points;
};

// The extent and origin must be set before Build, which works out the gaps from them. The target
// length is left to the caller.
CStretchAxis BuildAxis(const AxisCase& c) {
  CStretchAxis axis;
  axis.m_length = c.max - c.min;
  axis.m_min = c.min;
  axis.m_max = c.max;
  axis.m_origin = c.origin;
  axis.Build(c.ranges);
  return axis;
}

// The factor is (target - fixed) / (length - fixed). For the range 800 to 1000 and target 1400 it
// is 1200 / 800 = 1.5, so 400 maps to 600, 800 to 1200, and 900, being inside the range, to 1200 +
// 100 = 1300.
TEST(StretchAxisTest, MapsGapsInProportionAndMovesFixedRangesWhole) {
  const AxisCase cases[] = {
      {"no ranges, origin at the low end", 0, 1000, 0, {}, 1500, 1, {{0, 0}, {400, 600}, {1000, 1500}}},
      {"no ranges, origin in the middle", -500, 500, 0, {}, 1500, 1, {{-500, -750}, {250, 375}, {500, 750}}},
      {"range at the high end",
       0,
       1000,
       0,
       {{800, 1000}},
       1400,
       1,
       {{400, 600}, {800, 1200}, {900, 1300}, {1000, 1400}}},
      {"range holding the origin is split there",
       -500,
       500,
       0,
       {{-100, 100}},
       1800,
       1,
       {{50, 50}, {100, 100}, {300, 500}, {500, 900}, {-50, -50}, {-100, -100}, {-300, -500}, {-500, -900}}},
      {"shrunk between two end ranges",
       0,
       1000,
       0,
       {{0, 100}, {900, 1000}},
       600,
       1,
       {{100, 100}, {500, 300}, {900, 500}, {950, 550}, {1000, 600}}},
      {"origin at the high end, ranges below it",
       0,
       1000,
       1000,
       {{100, 200}, {500, 600}},
       1300,
       1,
       {{800, 725}, {600, 450}, {500, 350}, {300, 75}, {200, -62.5}, {100, -162.5}, {0, -300}}},
      {"ranges covering the whole extent",
       0,
       1000,
       0,
       {{0, 400}, {400, 1000}},
       1500,
       0,
       {{0, 0}, {400, 400}, {700, 700}, {1000, 1000}}},
      {"target equal to the length", 0, 1000, 0, {}, 1000, 0, {{400, 400}}},
      {"negative target", 0, 1000, 0, {}, -1, 0, {{400, 400}}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    CStretchAxis axis = BuildAxis(c);
    // The answer is 0 when there is nothing to scale: no free length, a target equal to the
    // length, or a negative target. The axis then counts as an identity and returns positions
    // unchanged.
    EXPECT_EQ(axis.SetLength(c.target), c.maps);
    EXPECT_EQ(axis.m_identity, c.maps == 0 ? 1 : 0);
    // With the origin at 1000 the factor is 1100 / 800 = 1.375, so 800 maps to 1000 - 200 * 1.375
    // = 725. Positions below the origin are worked out downwards from it.
    for (const MappedPoint& p : c.points) EXPECT_NEAR(axis.Map(p.x), p.mapped, kMapTolerance) << "x = " << p.x;
  }
}

TEST(StretchAxisTest, BuildSplitsTheRangesAtTheOrigin) {
  // Only the extent, origin and ranges matter here; BuildAxis doesn't use the zero target.
  CStretchAxis axis = BuildAxis({"", -500, 500, 0, {{-400, -300}, {-100, 100}, {200, 250}}, 0, 0, {}});
  EXPECT_DOUBLE_EQ(axis.m_freeLength, 1000 - 100 - 200 - 50);
  ASSERT_EQ(axis.m_upperCount, 2);
  EXPECT_EQ(axis.m_upperRanges[0], CVector2D(0, 100));
  EXPECT_EQ(axis.m_upperRanges[1], CVector2D(200, 250));
  // There is one gap more than there are ranges, the last running to the end of the extent: 0 to
  // 0, 100 to 200 and 250 to 500.
  EXPECT_EQ(axis.m_upperGaps, (std::vector<double>{0, 100, 250}));
  ASSERT_EQ(axis.m_lowerCount, 2);
  // The lower side is listed outwards from the origin, so the range nearest to it comes first, yet
  // each pair still has its smaller value first. The gaps are 0, then 200 from -100 to -300, then
  // 100 from -400 to -500.
  EXPECT_EQ(axis.m_lowerRanges[0], CVector2D(-100, 0));
  EXPECT_EQ(axis.m_lowerRanges[1], CVector2D(-400, -300));
  EXPECT_EQ(axis.m_lowerGaps, (std::vector<double>{0, 200, 100}));
}

TEST(StretchAxisTest, RebuildingForgetsTheLastLength) {
  CStretchAxis axis = BuildAxis({"", 0, 1000, 0, {}, 0, 0, {}});
  ASSERT_EQ(axis.SetLength(2000), 1);
  // The earlier length would double positions, so 600 must come back as 600 and not as 1200 until
  // a new length is set.
  axis.Build({{100, 200}, {300, 400}});
  EXPECT_EQ(axis.m_identity, 1);
  EXPECT_EQ(axis.Map(600), 600);
}

// InsertFixedRange answers 1 when the new range ends up as an entry of its own, even if it
// swallowed others. It answers 0 when the range was too short, already covered, or only widened a
// neighbour: {0, 15} turns {10, 20} into {0, 20}.
TEST(FixedRangeTest, InsertAtEitherEnd) {
  const CFixedRangeList start{{10, 20}, {30, 40}};
  struct Case {
    const char* name;
    CVector2D range;
    int atLowEnd;
    int result;
    CFixedRangeList expected;
  };
  const Case cases[] = {
      {"shorter than the tolerance", {0, 0.0005}, 1, 0, start},
      {"covering every range", {0, 50}, 1, 1, {{0, 50}}},
      {"overlapping the first range", {0, 15}, 1, 0, {{0, 20}, {30, 40}}},
      {"apart below the first range", {0, 5}, 1, 1, {{0, 5}, {10, 20}, {30, 40}}},
      {"inside the first range", {12, 18}, 1, 0, start},
      {"covering the first range", {5, 25}, 1, 1, {{5, 25}, {30, 40}}},
      {"overlapping the last range", {35, 50}, 0, 0, {{10, 20}, {30, 50}}},
      {"apart above the last range", {45, 50}, 0, 1, {{10, 20}, {30, 40}, {45, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a fresh copy, since the call changes the list in place.
    CFixedRangeList list = start;
    EXPECT_EQ(InsertFixedRange(list, c.range, c.atLowEnd), c.result);
    EXPECT_EQ(list, c.expected);
  }
  CFixedRangeList empty;
  EXPECT_EQ(InsertFixedRange(empty, {1, 2}, 0), 1);
  EXPECT_EQ(empty, (CFixedRangeList{{1, 2}}));
}

CBox3D MakeBox(const CVector3D& min, const CVector3D& max) {
  CBox3D box;
  box.Extend(min);
  box.Extend(max);
  return box;
}

TEST(StretchMapTest, EachAxisStretchesOnItsOwn) {
  CStretchMap map;
  map.SetBox(MakeBox({-30, 0, 0}, {30, 100, 200}));
  map.SetOrigin({0, 100, 0});
  const CFixedRangeList xRanges{{-30, -20}, {20, 30}};
  map.Build(0, &xRanges);
  map.Build(1, nullptr);
  map.Build(2, nullptr);
  map.Build(3, &xRanges);  // no such axis

  // No lengths are set yet, so a map that has just been built must leave points where they are.
  CVector3D untouched(25, 50, 100);
  map.Map(untouched);
  EXPECT_EQ(untouched, CVector3D(25, 50, 100));

  // A length of -1 leaves its axis alone. The answer is 1 as soon as one axis stretches, as the
  // next call shows with y still unchanged.
  EXPECT_EQ(map.SetLengths({-1, -1, -1}), 0);
  EXPECT_EQ(map.SetLengths({100, -1, 300}), 1);
  EXPECT_EQ(map.GetAxis(1).m_identity, 1);
  CVector3D p(25, 50, 100);
  map.Map(p);
  // Along x the length is 60 with 20 fixed, so the factor is 80 / 40 = 2. The point 25 lies 5
  // inside the upper range, which now starts at 40, and lands on 45.
  EXPECT_NEAR(p.x, 45, kMapTolerance);
  EXPECT_NEAR(p.y, 50, kMapTolerance);
  EXPECT_NEAR(p.z, 150, kMapTolerance);

  const std::vector<CVector3F> floats{{-30, 0, 0}, {10, 100, 200}};
  const std::vector<CVector3F> mapped = map.MapFloats(floats);
  ASSERT_EQ(mapped.size(), 2u);
  // The low end -30 goes to -50: the gap down to -20 doubles to -40, and the fixed 10 are added
  // unchanged.
  EXPECT_EQ(mapped[0], CVector3F(-50, 0, 0));
  EXPECT_EQ(mapped[1], CVector3F(20, 100, 300));
  EXPECT_TRUE(map.MapFloats({}).empty());
}

// One world unit a pixel: world (x, y) is window (64 + x, 64 - y).
constexpr int kStretchViewSize = 128;
constexpr float kEnd = 30.0f;
constexpr float kFixed = 10.0f;
constexpr float kHalfHeight = 5.0f;

// A bar from x = -30 to 30 with red and blue fixed ends 10 long and a green
// middle, stretched along x about its centre, seen from above.
class StretchDrawTest : public TopViewTest {
 protected:
  StretchDrawTest() : TopViewTest(kStretchViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    // Culling is off because one test swaps x and y on the bar, which reverses the winding of its
    // quads.
    rc->SetDrawMode(kDrawFilled | kDrawNoCulling);

    map.SetBox(MakeBox({-kEnd, -kHalfHeight, 0}, {kEnd, kHalfHeight, 0}));
    map.SetOrigin({0, 0, 0});
    // The ranges are -30 to -20 and 20 to 30, which leaves 40 units free in the middle.
    const CFixedRangeList ranges{{-kEnd, -kEnd + kFixed}, {kEnd - kFixed, kEnd}};
    map.Build(0, &ranges);
    map.Build(1, nullptr);
    map.Build(2, nullptr);
  }

  static std::unique_ptr<CPolygon> Bar() {
    pgn_test::MeshData bar;
    bar.flags = CPolygon::kPositions | CPolygon::kVertexColors;
    const float xs[] = {-kEnd, -kEnd + kFixed, kEnd - kFixed, kEnd};
    const CColor colors[] = {CColor(1, 0, 0), CColor(0, 1, 0), CColor(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
      // Each quad brings its own four vertices, so its indices start at 0, 4 or 8. Sharing
      // vertices at x = -20 and x = 20 would give both quads the same colour there and blend the
      // edge the tests look for.
      const auto first = static_cast<int32_t>(bar.positions.size());
      bar.positions.insert(bar.positions.end(), {{xs[i], -kHalfHeight, 0},
                                                 {xs[i + 1], -kHalfHeight, 0},
                                                 {xs[i + 1], kHalfHeight, 0},
                                                 {xs[i], kHalfHeight, 0}});
      bar.colors.insert(bar.colors.end(), 4, colors[i]);
      bar.corners.push_back(4);
      bar.indices.insert(bar.indices.end(), {first, first + 1, first + 2, first + 3});
    }
    return pgn_test::MakePolygon(bar);
  }

  TopViewPixel At(double x, double y) const { return AtWorld(x, y); }

  CStretchMap map;
};

TEST_F(StretchDrawTest, StretchedPolygonKeepsItsFixedEnds) {
  std::unique_ptr<CPolygon> bar = Bar();
  ASSERT_EQ(map.SetLengths({100, -1, -1}), 1);
  // The context only borrows the map, so it is put in place for this one draw and taken out again
  // right after.
  rc->stretchMap = &map;
  bar->Draw(rc.get(), nullptr);
  rc->stretchMap = nullptr;
  Capture();

  // The ends keep their 10 units and move out to ±50; the middle takes the rest.
  EXPECT_TRUE(At(-48, 0).Is(CColor::Red));
  EXPECT_TRUE(At(-42, 0).Is(CColor::Red));
  EXPECT_TRUE(At(-38, 0).Is(CColor::Green));
  EXPECT_TRUE(At(-25, 0).Is(CColor::Green));
  EXPECT_TRUE(At(0, 0).Is(CColor::Green));
  EXPECT_TRUE(At(25, 0).Is(CColor::Green));
  EXPECT_TRUE(At(38, 0).Is(CColor::Green));
  EXPECT_TRUE(At(42, 0).Is(CColor::Blue));
  EXPECT_TRUE(At(48, 0).Is(CColor::Blue));
  EXPECT_TRUE(At(-53, 0).IsBlack());
  EXPECT_TRUE(At(53, 0).IsBlack());
  EXPECT_TRUE(At(0, 8).IsBlack());
  // The stored positions are left as they were.
  EXPECT_EQ(bar->m_positions[0], CVector3F(-kEnd, -kHalfHeight, 0));
}

// The comparison case: the ends lie within 30 units of the centre, so 25 is red or blue here but
// green once stretched, and 38 is outside the bar.
TEST_F(StretchDrawTest, WithoutAMapThePolygonKeepsItsSize) {
  std::unique_ptr<CPolygon> bar = Bar();
  bar->Draw(rc.get(), nullptr);
  Capture();
  EXPECT_TRUE(At(-25, 0).Is(CColor::Red));
  EXPECT_TRUE(At(25, 0).Is(CColor::Blue));
  EXPECT_TRUE(At(-38, 0).IsBlack());
  EXPECT_TRUE(At(38, 0).IsBlack());
}

// A part through a wall, drawn for an attachment whose fitted length is 80:
// the bar (its back end at y = 30 on the wall) is turned to run along y and
// stretches towards -y, its fixed ends keeping their 10 units.
TEST_F(StretchDrawTest, PartDrawnForItsAttachmentStretchesBetweenItsFixedEnds) {
  CParts part;
  std::unique_ptr<CPolygon> bar = Bar();
  // Swapping x and y lays the bar along y, with the red end at -30 and the blue end at 30. It has
  // to happen before the polygon is handed over to the part.
  for (CVector3F& p : bar->m_positions) p.Set(p.y, p.x, p.z);
  part.m_shapes.Add(std::move(bar));
  part.m_carrierKind = CParts::kCarrierWall;
  part.m_fixing = CParts::kFixThroughWall;
  // The reference at y = 30 is the end that stays fixed, so the whole change in length shows up at
  // the other end.
  part.m_reference.Set(0, kEnd, 0);
  // Axis 1 is y, the direction in which the bar now runs. Shape, reference and ranges are all in
  // place before the stretch box is updated.
  part.SetFixedRanges(
      1, std::make_unique<CFixedRangeList>(CFixedRangeList{{-kEnd, -kEnd + kFixed}, {kEnd - kFixed, kEnd}}));
  part.UpdateStretchBox();
  CAttach attach;
  // Of the 80 units 20 are fixed, so the middle grows from 40 to 60. Blue stays at 20 to 30, green
  // reaches from 20 down to -40, and red covers -40 to -50.
  attach.m_depth = 80;
  part.SetAttach(&attach);
  part.Draw(rc.get());
  Capture();

  // The attachment serves a single draw: afterwards the part no longer has it, and the context
  // holds no map.
  EXPECT_EQ(part.GetAttach(), nullptr);
  EXPECT_EQ(rc->stretchMap, nullptr);
  EXPECT_TRUE(At(0, 28).Is(CColor::Blue));
  EXPECT_TRUE(At(0, 22).Is(CColor::Blue));
  EXPECT_TRUE(At(0, 15).Is(CColor::Green));
  EXPECT_TRUE(At(0, -35).Is(CColor::Green));
  EXPECT_TRUE(At(0, -42).Is(CColor::Red));
  EXPECT_TRUE(At(0, -48).Is(CColor::Red));
  EXPECT_TRUE(At(0, -53).IsBlack());
  EXPECT_TRUE(At(0, 33).IsBlack());
}

// A part placed on the stretched one: as parts do, it draws its own shapes
// without its parent's map.
class ChildPart : public atc_test::HolderPart {
 public:
  ChildPart() : HolderPart(0, 4.0) {}
  void Draw(CRC* rc) override {
    // The parent's map is put back after the draw so that whatever the parent draws next is still
    // stretched. If it stayed on in between, the child's local x from -4 to 4 would be widened to
    // -8 to 8.
    const CStretchMap* parentMap = rc->stretchMap;
    rc->stretchMap = nullptr;
    HolderPart::Draw(rc);
    rc->stretchMap = parentMap;
  }
};

// An element attached to a stretched part moves with its placement point,
// keeps its own size, and is back in place after the draw.
TEST_F(StretchDrawTest, AttachedElementMovesWithItsPlacementPoint) {
  atc_test::TestPanel carrier;
  ChildPart child;
  pgn_test::MeshData square = pgn_test::Square(-4, -4, 8);
  square.colors = {CColor::White};
  child.SetMesh(pgn_test::MakePolygon(square));
  CAttach* placed = atc_test::PlaceOnCarrier(child, carrier, {0, 0, 1}, {25, 0, 0});
  ASSERT_NE(placed, nullptr);
  // A copy taken before drawing, to compare with the placement afterwards.
  const CMatrix3D placement = placed->m_placement;

  ASSERT_EQ(map.SetLengths({100, -1, -1}), 1);
  rc->stretchMap = &map;
  placed->Draw(rc.get());
  rc->stretchMap = nullptr;
  Capture();

  // The placement point 25 maps to 45 and the square stays 8 wide, so it covers 41 to 49. A square
  // widened by the factor 2 would cover 37 to 53 and make the pixel at 38 white.
  EXPECT_TRUE(At(45, 0).IsWhite());
  EXPECT_TRUE(At(42, 3).IsWhite());
  EXPECT_TRUE(At(48, -3).IsWhite());
  EXPECT_TRUE(At(38, 0).IsBlack());
  EXPECT_TRUE(At(25, 0).IsBlack());
  // The shift to 45 is for the draw alone; both the position and the full matrix must read as
  // before.
  EXPECT_EQ(placed->GetPosition(), CVector3D(25, 0, 0));
  EXPECT_EQ(placed->m_placement.m, placement.m);
}

}  // namespace
