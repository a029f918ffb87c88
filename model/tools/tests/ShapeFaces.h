#pragma once

#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"

// Whether every face of the shape shows a material equal to the given one.
inline bool FacesShow(const CParts& shape, const CMaterial& material) {
  std::vector<CPolygon*> faces;
  shape.GetAllShapes(&faces);
  if (faces.empty()) return false;
  for (const CPolygon* face : faces) {
    if (face->m_pMaterial == nullptr || face->m_pMaterial->IsEqual(&material) == 0) return false;
  }
  return true;
}
