/*
 * Refreshes texture coordinates, or switches polygons over to automatic ones, across a part and
 * its group tree. Two helpers work on a single polygon list, and the members of groups and parts
 * apply them to their own shapes before recursing.
 */
#include "core/scene/mesh/PgnAttr.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"

namespace {

void UpdatePolygons(const CPolygonAry& polygons) {
  for (int i = 0; i < polygons.GetSize(); ++i) {
    if (CPolygon* polygon = polygons[i]) polygon->UpdateTexCoord(nullptr);
  }
}

void EnablePolygons(const CPolygonAry& polygons) {
  for (int i = 0; i < polygons.GetSize(); ++i) {
    CPolygon* polygon = polygons[i];
    // Polygons already carrying the flag are passed over without being recomputed.
    if (polygon == nullptr || (polygon->m_attr.flags & CPgnAttr::kAutoTexCoord) != 0) continue;
    polygon->m_attr.flags |= CPgnAttr::kAutoTexCoord;
    polygon->UpdateTexCoord(nullptr);
  }
}

// Visits direct entries only; depth comes from the action calling the same member on each group.
template <typename Action>
void ForEachGroup(const CShapeGrpAry& groups, Action action) {
  for (int i = 0; i < groups.GetSize(); ++i) {
    if (CShapeGrp* group = groups[i]) action(*group);
  }
}

}  // namespace

void CShapeGrp::UpdateAllTexCoord() {
  UpdatePolygons(m_polygons);
  ForEachGroup(m_children, [](CShapeGrp& group) { group.UpdateAllTexCoord(); });
}

void CShapeGrp::EnableAutoTexCoord() {
  EnablePolygons(m_polygons);
  ForEachGroup(m_children, [](CShapeGrp& group) { group.EnableAutoTexCoord(); });
}

void CParts::UpdateAllTexCoord() {
  UpdatePolygons(m_shapes);
  ForEachGroup(m_groups, [](CShapeGrp& group) { group.UpdateAllTexCoord(); });
}

void CParts::EnableAutoTexCoord() {
  EnablePolygons(m_shapes);
  ForEachGroup(m_groups, [](CShapeGrp& group) { group.EnableAutoTexCoord(); });
  // Child parts are included here, whereas UpdateAllTexCoord stays within this part's own shapes
  // and groups.
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CParts* child = m_children[i]) child->EnableAutoTexCoord();
  }
}
