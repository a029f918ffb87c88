/*
 * Walks a part's tree of shape groups to count its polygon sets and to sum up the two-sided ones.
 * The counts for a group call the array helpers on its children, and these call back for each
 * child until a group has none.
 */
#include "light/mesh/PartCount.h"

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"

namespace lgt {
namespace {

int32_t CountSets(const CPolygonAry& polygons) {
  int32_t count = 0;
  for (int i = 0; i < polygons.GetSize(); ++i) {
    if (polygons.GetAt(i) != nullptr) ++count;
  }
  return count;
}

int32_t CountGroupShapes(const CShapeGrpAry& groups) {
  int32_t count = 0;
  for (int i = 0; i < groups.GetSize(); ++i) {
    // Nested levels add up through this call back into CountShapes; a null entry counts as
    // nothing.
    if (const CShapeGrp* group = groups[i]) count += CountShapes(*group);
  }
  return count;
}

// Adds to the totals without clearing them, so a caller wanting a fresh count has to zero both
// first.
void AddTwoSided(const CPolygon* polygon, int32_t* faces, int32_t* count) {
  if (polygon == nullptr || !polygon->m_attr.IsTwoSided()) return;
  *faces += polygon->m_nFace;
  ++*count;
}

void AddTwoSided(const CPolygonAry& polygons, int32_t* faces, int32_t* count) {
  for (int i = 0; i < polygons.GetSize(); ++i) AddTwoSided(polygons.GetAt(i), faces, count);
}

void AddTwoSided(const CShapeGrpAry& groups, int32_t* faces, int32_t* count) {
  for (int i = 0; i < groups.GetSize(); ++i) {
    if (const CShapeGrp* group = groups[i]) CountTwoSided(*group, faces, count);
  }
}

}  // namespace

int32_t CountShapes(const CParts& part) {
  return CountSets(part.m_shapes) + CountGroupShapes(part.m_groups) + (part.GetMesh() != nullptr ? 1 : 0);
}

int32_t CountShapes(const CShapeGrp& group) { return CountSets(group.m_polygons) + CountGroupShapes(group.m_children); }

void CountTwoSided(const CParts& part, int32_t* faces, int32_t* count) {
  AddTwoSided(part.m_shapes, faces, count);
  AddTwoSided(part.m_groups, faces, count);
}

void CountTwoSided(const CShapeGrp& group, int32_t* faces, int32_t* count) {
  AddTwoSided(group.m_polygons, faces, count);
  AddTwoSided(group.m_children, faces, count);
}

}  // namespace lgt
