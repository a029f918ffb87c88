#include <gtest/gtest.h>

#include <memory>

#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/SizBox.h"
#include "edit/marker/StcBox.h"
#include "edit/tests/EditFixture.h"

namespace {

using edit_test::EditAppTest;

constexpr double kMarkerTol = 1e-9;

CEditMng* OpenBlock(const CVector3F& size, const CFixedRangeList& fixedX = {}) {
  return COrvEditApp::FindDoc(edit_test::OpenBlock(size, fixedX));
}

// Heads are 0.08 of the largest extent; a line shorter than four heads gets
// them outside its ends, pointing in, and a longer one inside, pointing out.
TEST_F(EditAppTest, SizeArrowHeadsPointInwardsOnAShortLine) {
  CEditMng* doc = OpenBlock({1000, 500, 200});
  const CSizArw& width = *doc->m_sizeBox.GetArrow(0);
  const CSizArw& height = *doc->m_sizeBox.GetArrow(2);
  EXPECT_NEAR(width.m_headSize, 80.0, kMarkerTol);
  EXPECT_NEAR(height.m_headSize, 80.0, kMarkerTol);
  // Corners 1 and 2 of a head are its base, 0 its tip.
  EXPECT_NEAR(width.m_head1.corners[0].x, 0.0, kMarkerTol);
  EXPECT_NEAR(width.m_head1.corners[1].x, 80.0, kMarkerTol);
  EXPECT_NEAR(width.m_head2.corners[1].x, 920.0, kMarkerTol);
  EXPECT_NEAR(height.m_head1.corners[0].z, 0.0, kMarkerTol);
  EXPECT_NEAR(height.m_head1.corners[1].z, -80.0, kMarkerTol);
  EXPECT_NEAR(height.m_head2.corners[1].z, 280.0, kMarkerTol);
}

// An edge moved past the box stops at the box and says where; one that
// would pass the other edge or meet another area is refused unchanged.
TEST_F(EditAppTest, FixedAreaEdgesStayInTheBoxAndOffOtherAreas) {
  CEditMng* doc = OpenBlock({1000, 500, 200}, {{100.0, 200.0}, {600.0, 700.0}});
  CStcBox& second = *doc->m_fixedX.m_areas[1];
  struct Case {
    int edge;
    double wanted;
    int result;
    double reported;
    double start;
    double end;
  };
  // clang-format off
  for (const Case& c : {Case{CStcBox::kFarFace, 1500.0, 1, 1000.0, 600.0, 1000.0},
                        Case{CStcBox::kNearFace, 200.0, 0, 200.0, 600.0, 1000.0},
                        Case{CStcBox::kNearFace, 1200.0, 0, 1200.0, 600.0, 1000.0},
                        Case{CStcBox::kNearFace, 300.0, 1, 300.0, 300.0, 1000.0}}) {
    // clang-format on
    SCOPED_TRACE(c.wanted);
    double value = c.wanted;
    EXPECT_EQ(second.MoveEdge(c.edge, &value), c.result);
    EXPECT_NEAR(value, c.reported, kMarkerTol);
    EXPECT_NEAR(second.m_start, c.start, kMarkerTol);
    EXPECT_NEAR(second.m_end, c.end, kMarkerTol);
  }
  // Touching an existing area is refused as an overlap; so is a start below the box.
  EXPECT_EQ(doc->m_fixedX.Add(kTypeStcBX, CVector2D(200.0, 250.0)), nullptr);
  EXPECT_EQ(doc->m_fixedX.Add(kTypeStcBX, CVector2D(-10.0, 50.0)), nullptr);
  EXPECT_NE(doc->m_fixedX.Add(kTypeStcBX, CVector2D(210.0, 250.0)), nullptr);
  EXPECT_EQ(doc->m_fixedX.IndexOf(doc->m_fixedX.m_areas[1].get()), 1);
  EXPECT_NEAR(doc->m_fixedX.m_areas[1]->m_start, 210.0, kMarkerTol);
}

}  // namespace
