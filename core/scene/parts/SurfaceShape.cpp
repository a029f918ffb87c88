/*
 * Recognises a surface shape by its element type or, failing that, by layout: a plain part with
 * one polygon-free top group whose childless children all carry the plate or frame name.
 */
#include "core/scene/parts/SurfaceShape.h"

#include <string>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"

bool IsSurfaceShape(const CElement* element) {
  if (element == nullptr) return false;
  if (IsSurfaceShapeType(element->m_type)) return true;
  const auto* part = dynamic_cast<const CParts*>(element);
  if (part == nullptr || part->m_type != kTypePrt || part->m_shapes.GetSize() != 0 || part->m_groups.GetSize() != 1) {
    return false;
  }
  const CShapeGrp* top = part->m_groups.GetAt(0);
  // A top group without children is refused, as the loop below would otherwise accept it
  // unchecked.
  if (top == nullptr || top->m_children.GetSize() == 0 || top->m_polygons.GetSize() != 0) return false;
  for (int i = 0; i < top->m_children.GetSize(); ++i) {
    const CShapeGrp* child = top->m_children.GetAt(i);
    if (child == nullptr || child->m_children.GetSize() != 0) return false;
    const std::string& name = child->GetTreeInfo()->GetName();
    if (name != kShapePlateName && name != kShapeFrameName) return false;
  }
  return true;
}
