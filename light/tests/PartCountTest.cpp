/*
 * Builds a part with shapes at its top level, in a group and in a child group, and checks that
 * both counters walk the whole tree.
 */
#include "light/mesh/PartCount.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"

namespace {

std::unique_ptr<CPolygon> Shape(int faces, bool twoSided) {
  auto polygon = std::make_unique<CPolygon>();
  // Only the face number is set and no geometry is allocated, so these shapes suit nothing beyond
  // counting.
  polygon->m_nFace = faces;
  if (twoSided) polygon->m_attr.flags |= CPgnAttr::kTwoSided;
  return polygon;
}

}  // namespace

TEST(PartCountTest, ShapesAndTwoSidedFacesAreCountedThroughEveryGroup) {
  CParts part;
  part.m_shapes.Add(Shape(12, false));
  part.m_shapes.Add(Shape(2, true));
  auto group = std::make_unique<CShapeGrp>();
  group->m_polygons.Add(Shape(8, false));
  auto child = std::make_unique<CShapeGrp>();
  child->m_polygons.Add(Shape(6, true));
  group->m_children.Add(std::move(child));
  part.m_groups.Add(std::move(group));

  // Two shapes in the part, one in the group and one in its child.
  EXPECT_EQ(lgt::CountShapes(part), 4);
  part.SetMesh(Shape(5, true));
  EXPECT_EQ(lgt::CountShapes(part), 5) << "the extra polygon set counts as one";

  int32_t faces = 0;
  int32_t count = 0;
  lgt::CountTwoSided(part, &faces, &count);
  // This is 2 + 6: the extra set's 5 two-sided faces are not included, although CountShapes counts
  // that set.
  EXPECT_EQ(faces, 8);
  EXPECT_EQ(count, 2);
  faces = count = 0;
  lgt::CountTwoSided(*part.m_groups[0], &faces, &count);
  EXPECT_EQ(faces, 6) << "the two-sided set of the child group";
  EXPECT_EQ(count, 1);
}
