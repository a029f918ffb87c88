#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"

// Closed solids made of faces for the section, pick and drawing tests of the
// parts editor and its benchmarks.
namespace block_part {

// Faces gathered for one shape: corners, per-face normals and indices.
struct Faces {
  std::vector<CVector3F> positions;
  std::vector<CVector3F> normals;
  std::vector<int8_t> corners;
  std::vector<int32_t> indices;

  // One face through the points, in order; split into two triangles when asked.
  void Add(const std::vector<CVector3F>& points, bool triangles = false) {
    const auto base = static_cast<int32_t>(positions.size());
    positions.insert(positions.end(), points.begin(), points.end());
    const CVector3D p0(points[0]);
    CVector3D d = (CVector3D(points[1]) - p0).Cross(CVector3D(points[2]) - p0);
    d.Normalize();
    const CVector3F n(d);
    if (triangles && points.size() == 4) {
      for (const std::array<int32_t, 3>& t : {std::array<int32_t, 3>{0, 1, 2}, std::array<int32_t, 3>{0, 2, 3}}) {
        normals.push_back(n);
        corners.push_back(3);
        for (int32_t c : t) indices.push_back(base + c);
      }
      return;
    }
    normals.push_back(n);
    corners.push_back(static_cast<int8_t>(points.size()));
    for (size_t c = 0; c < points.size(); ++c) indices.push_back(base + static_cast<int32_t>(c));
  }

  // The six faces of the box lo .. hi, facing outwards.
  void AddBox(const CVector3F& lo, const CVector3F& hi, bool triangles = false) {
    const auto p = [&](int i) {
      return CVector3F((i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z);
    };
    Add({p(0), p(2), p(3), p(1)}, triangles);  // bottom
    Add({p(4), p(5), p(7), p(6)}, triangles);  // top
    Add({p(0), p(1), p(5), p(4)}, triangles);  // front
    Add({p(2), p(6), p(7), p(3)}, triangles);  // back
    Add({p(0), p(4), p(6), p(2)}, triangles);  // left
    Add({p(1), p(3), p(7), p(5)}, triangles);  // right
  }

  // The side walls of a prism of n sides around the z axis from z0 to z1.
  void AddPrism(int n, float radius, float z0, float z1) {
    const auto at = [&](int i, float z) {
      const double a = 2.0 * std::numbers::pi * i / n;
      return CVector3F(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), z);
    };
    for (int i = 0; i < n; ++i) Add({at(i, z0), at(i + 1, z0), at(i + 1, z1), at(i, z1)});
  }

  // A grid of nx by ny quads of `cell` side at height z, facing up.
  void AddGrid(int nx, int ny, float cell, float z) {
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const float x = i * cell;
        const float y = j * cell;
        Add({{x, y, z}, {x + cell, y, z}, {x + cell, y + cell, z}, {x, y + cell, z}});
      }
    }
  }
};

// A shape of the part holding the faces, with the part's first material
// (one is made when it has none).
inline CPolygon* AddShape(CParts& part, const Faces& faces) {
  if (part.m_materials.GetSize() == 0) {
    auto material = std::make_unique<CMaterial>();
    material->SetName("wood");
    part.m_materials.Append(std::move(material));
  }
  auto shape = std::make_unique<CPolygon>();
  shape->AllocVertex(static_cast<int>(faces.positions.size()), CPolygon::kPositions);
  shape->m_positions = faces.positions;
  shape->AllocIndex(static_cast<int>(faces.indices.size()));
  shape->m_indices = faces.indices;
  shape->AllocFace(static_cast<int>(faces.corners.size()));
  shape->m_corners = faces.corners;
  shape->m_normals = faces.normals;
  shape->m_pOwner = &part;
  shape->m_pMaterial = part.m_materials[0];
  return part.m_shapes.Add(std::move(shape));
}

inline std::unique_ptr<CParts> MakePart(const std::string& name, const Faces& faces) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName(name);
  AddShape(*part, faces);
  return part;
}

}  // namespace block_part
