/*
 * Cuts simple block parts with horizontal planes and checks the outlines, the segments and the
 * rectangle that come back. Rebuild loads a part's faces, SectionRect cuts them and joins the
 * segments into closed loops, and the rectangle passed in as the plane is overwritten with the
 * bounds of the cut. One test skips the part and feeds segments straight to the loop building, to
 * pin its distances.
 */
#include "edit/section/PrtSec.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "testing/BlockParts.h"

namespace {

using block_part::Faces;

// A horizontal rectangle at height z, large enough to cover the test parts.
CQuad3D Plane(double z) { return CQuad3D({-5, -5, z}, {5, -5, z}, {5, 5, z}, {-5, 5, z}); }

// `rect` goes in as the cutting plane and holds the section's rectangle afterwards.
struct Cut {
  int result;
  CQuad3D rect;
  std::vector<std::unique_ptr<CLoop3D>> outlines;
};

// The part and the section end with this call, so the returned outlines must not depend on either.
Cut CutAt(const Faces& faces, double z) {
  std::unique_ptr<CParts> part = block_part::MakePart("block", faces);
  CPrtSec section;
  section.Rebuild(part.get());
  Cut cut{0, Plane(z), {}};
  cut.result = section.SectionRect(cut.rect, &cut.outlines);
  return cut;
}

// Corners are compared in order, starting at the low x and y corner and going counterclockwise
// seen from above; the same rectangle started at another corner fails.
void ExpectRect(const CQuad3D& rect, double x0, double y0, double x1, double y1, double z) {
  const CVector3D expected[] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(rect.corners[i].IsEqual(expected[i])) << "corner " << i;
}

TEST(PrtSecTest, CubeCutThroughItsMiddleGivesOneSquareOutlineAndItsRectangle) {
  // Triangulated faces as well: a triangle's closing edge is cut too.
  for (bool triangles : {false, true}) {
    Faces faces;
    faces.AddBox({0, 0, 0}, {2, 2, 2}, triangles);
    const Cut cut = CutAt(faces, 1.0);
    EXPECT_EQ(cut.result, 1);
    ExpectRect(cut.rect, 0, 0, 2, 2, 1);
    ASSERT_EQ(cut.outlines.size(), 1u) << "triangles " << triangles;
    const CLoop3D& outline = *cut.outlines[0];
    // Not exactly 4, because the diagonal of a triangulated side can add a point between two
    // corners.
    EXPECT_GE(outline.GetSize(), 4);
    for (const CVector3D& p : outline.points) {
      EXPECT_NEAR(p.z, 1.0, 1e-9);
      // Each point must lie on a side of the 0 to 2 square; a point left inside by a wrong join
      // would fail.
      EXPECT_TRUE(p.x < 1e-9 || p.x > 2 - 1e-9 || p.y < 1e-9 || p.y > 2 - 1e-9);
    }
  }
}

TEST(PrtSecTest, PlaneMissingThePartFallsBackToASmallRectangleAroundTheCentre) {
  Faces faces;
  faces.AddBox({0, 0, 0}, {20, 10, 4});
  // The box ends at z 4, so a plane at 9 misses it. Extents of 20 and 10 give 2 and 1 around the
  // plane's centre (0, 0), not around the box's.
  const Cut cut = CutAt(faces, 9.0);
  EXPECT_EQ(cut.result, 0);
  EXPECT_TRUE(cut.outlines.empty());
  // A tenth of the box's x and y extents either side of the plane's centre.
  ExpectRect(cut.rect, -2, -1, 2, 1, 9);
}

TEST(PrtSecTest, PlaneTouchingOneVertexGivesNoSegmentAndFacesWithAnEdgeInThePlaneGiveThatEdge) {
  std::unique_ptr<CParts> part = std::make_unique<CParts>();
  Faces pyramid;
  // Only the tip at z 1 reaches the plane, and one point makes no segment.
  pyramid.Add({{0, 0, 0}, {2, 0, 0}, {1, 1, 1}});
  block_part::AddShape(*part, pyramid);
  CPrtSec section;
  section.Rebuild(part.get());
  CQuad3D rect = Plane(1.0);
  EXPECT_EQ(section.SectionRect(rect, nullptr), 0);
  EXPECT_TRUE(section.GetSegments().empty());

  // A block cut in the plane of its top: the top face is not cut, the sides
  // give their top edges.
  Faces block;
  block.AddBox({0, 0, 0}, {3, 2, 1});
  std::unique_ptr<CParts> slab = block_part::MakePart("slab", block);
  section.Rebuild(slab.get());
  // The first cut has overwritten `rect`, so the plane must be set again.
  rect = Plane(1.0);
  std::vector<std::unique_ptr<CLoop3D>> outlines;
  EXPECT_EQ(section.SectionRect(rect, &outlines), 1);
  // One top edge from each of the four sides; the top face lying in the plane adds none.
  EXPECT_EQ(section.GetSegments().size(), 4u);
  EXPECT_EQ(outlines.size(), 1u);
  ExpectRect(rect, 0, 0, 3, 2, 1);
}

TEST(PrtSecTest, TwoBlocksGiveTwoOutlinesAndAHollowBlockOnlyItsOuterOne) {
  Faces two;
  two.AddBox({0, 0, 0}, {1, 1, 1});
  two.AddBox({3, 0, 0}, {4, 1, 1});
  const Cut apart = CutAt(two, 0.5);
  EXPECT_EQ(apart.outlines.size(), 2u);
  // The rectangle spans both blocks, including the gap from x 1 to 3.
  ExpectRect(apart.rect, 0, 0, 4, 1, 0.5);

  Faces hollow;
  hollow.AddBox({0, 0, 0}, {4, 4, 1});
  hollow.AddBox({1, 1, 0}, {3, 3, 1});
  const Cut ring = CutAt(hollow, 0.5);
  // The inner box, 1 to 3, lies within the outer one, 0 to 4, and its outline is dropped.
  ASSERT_EQ(ring.outlines.size(), 1u);
  CBox3D outer;
  ring.outlines[0]->ExtendBox(outer);
  EXPECT_TRUE(outer.min.IsEqual({0, 0, 0.5}));
  EXPECT_TRUE(outer.max.IsEqual({4, 4, 0.5}));
}

TEST(PrtSecTest, ChainsJoinEndsWithinTheJoinDistanceAndCloseOnlyNearTheirStart) {
  // Ends 0.0012 apart still join along the chain, but closing is stricter: a gap of 0.0008 to the
  // start closes, 0.0012 doesn't.
  CPrtSec section;
  // A square whose corners miss by 0.0012: joined, and closed within 0.0008.
  section.SetSegments({{CVector2D(0, 0), CVector2D(1, 0)},
                       {CVector2D(1.0012, 0), CVector2D(1, 1)},
                       {CVector2D(1, 1.0012), CVector2D(0, 1)},
                       {CVector2D(0, 1.0012), CVector2D(0.0008, 0)}});
  EXPECT_EQ(section.BuildLoops().size(), 1u);
  // The same square not closing: its last end lies 0.0012 from the start.
  section.SetSegments({{CVector2D(0, 0), CVector2D(1, 0)},
                       {CVector2D(1.0012, 0), CVector2D(1, 1)},
                       {CVector2D(1, 1.0012), CVector2D(0, 1)},
                       {CVector2D(0, 1.0012), CVector2D(0.0012, 0)}});
  // A chain that stays open gives no loop at all, not a partial one.
  EXPECT_TRUE(section.BuildLoops().empty());
}

TEST(PrtSecTest, AChainOfTensOfThousandsOfSegmentsClosesWithoutDeepRecursion) {
  constexpr int kSides = 60000;
  Faces prism;
  prism.AddPrism(kSides, 10000.0f, -1.0f, 1.0f);
  const Cut cut = CutAt(prism, 0.0);
  ASSERT_EQ(cut.outlines.size(), 1u);
  // One point for each side, so the start point isn't stored again at the end.
  EXPECT_EQ(cut.outlines[0]->GetSize(), kSides);
}

}  // namespace
