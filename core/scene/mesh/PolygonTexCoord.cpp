/*
 * Recomputes a polygon's texture coordinates by flat projection. Each vertex's normal picks one of
 * three axis-aligned planes, and its offset from the bounding box centre, scaled by the texture's
 * pattern size, becomes u and v, turned afterwards if the texture has an angle. Polygons without
 * the automatic attribute, or with no texture given or set, are left unchanged and yield 0.
 */
#include "core/scene/mesh/Polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/surface/Texture.h"

namespace {

// A normal at least this steep (radians of its component) picks that axis.
constexpr double kAxisLimit = 0.785398163397448;
// A rotation smaller than this leaves the coordinates unturned.
constexpr double kRotationTolerance = 0.001;

// The normal of each vertex: its own, else that of a face it belongs to.
std::vector<CVector3F> VertexNormals(const CPolygon& polygon) {
  if (polygon.HasVertexNormals()) return polygon.m_normals;
  std::vector<CVector3F> normals(static_cast<size_t>(polygon.m_nVertex));
  size_t position = 0;
  for (size_t face = 0; face < polygon.m_corners.size(); ++face) {
    const CVector3F normal = face < polygon.m_normals.size() ? polygon.m_normals[face] : CVector3F();
    for (int corner = 0; corner < polygon.m_corners[face] && position < polygon.m_indices.size(); ++corner) {
      const int32_t index = polygon.m_indices[position++];
      // Later faces overwrite earlier ones, so a shared vertex ends up with the normal of the last
      // face listing it.
      if (index >= 0 && index < polygon.m_nVertex) normals[static_cast<size_t>(index)] = normal;
    }
  }
  return normals;
}

}  // namespace

int CPolygon::UpdateTexCoord(const CTexture* texture) {
  if ((m_attr.flags & CPgnAttr::kAutoTexCoord) == 0) return 0;
  if (texture == nullptr) texture = m_pTexture;
  if (texture == nullptr) return 0;
  // Array and flag change together, because storing a polygon demands one coordinate per vertex
  // exactly when the flag is set.
  if (!HasTexCoords()) {
    m_texCoords.assign(static_cast<size_t>(m_nVertex), CTexCoord());
    m_flags |= kTexCoords;
  }
  const CBox3D box = GetBox();
  double w = 0.0;
  double h = 0.0;
  texture->GetPatternSize(box, w, h);
  const CVector3D centre = box.GetCenter();
  const bool rotate = std::fabs(texture->m_angle) > kRotationTolerance;
  CMatrix2D rotation;
  if (rotate) rotation.Rotate(-texture->m_angle);
  const std::vector<CVector3F> normals = VertexNormals(*this);
  for (size_t i = 0; i < static_cast<size_t>(m_nVertex) && i < m_positions.size(); ++i) {
    const CVector3D p = CVector3D(m_positions[i]) - centre;
    CVector3F n = normals[i];
    n.Normalize();
    double u;
    double v;
    // A unit normal of (0.707, 0, 0.707) reaches the limit on neither axis and so falls through to
    // the x-z plane.
    if (std::fabs(n.z) >= kAxisLimit) {
      // The box centre maps to 0.5: with w = 4, p.x = 1 gives 0.75.
      u = (p.x + w / 2) / w;
      v = (p.y + h / 2) / h;
    } else if (std::fabs(n.x) >= kAxisLimit) {
      u = (p.y + w / 2) / w;
      v = (p.z + h / 2) / h;
    } else {
      u = (p.x + w / 2) / w;
      v = (p.z + h / 2) / h;
    }
    CTexCoord t(static_cast<float>(u), static_cast<float>(v));
    m_texCoords[i] = rotate ? rotation.Transform(t) : t;
  }
  return 1;
}
