#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

// Stand-ins for the parts and shape groups that hold polygons, and a builder
// of small meshes.
namespace pgn_test {

// A part: lends its materials and textures to its polygons.
class TestPart : public CElement, public CPgnOwner {
 public:
  TestPart() {
    m_type = kTypePrt;
    m_alive = kElementAlive;
  }
  CMaterialAry* GetPgnMaterials() const override { return &materials; }
  CTextureAry* GetPgnTextures() const override { return &textures; }

  // Appends a material of the colour, named after it.
  CMaterial* AddMaterial(const CColor& color, const std::string& name) {
    auto material = std::make_unique<CMaterial>();
    material->m_color = color;
    material->SetName(name);
    CMaterial* added = material.get();
    materials.Append(std::move(material));
    return added;
  }
  CTexture* AddTexture(const std::string& name, double width, double height) {
    auto texture = std::make_unique<CTexture>();
    texture->SetName(name);
    texture->m_width = width;
    texture->m_height = height;
    CTexture* added = texture.get();
    textures.Append(std::move(texture));
    return added;
  }

  mutable CMaterialAry materials;
  mutable CTextureAry textures;
};

// A shape group: type Grp, a tree entry for its display state, and a parent.
class TestGroup : public CTreeElm, public CPgnOwner {
 public:
  explicit TestGroup(CElement* parent = nullptr) : parent(parent) {
    m_type = kTypeGrp;
    m_alive = kElementAlive;
  }
  CElement* GetPgnParent() const override { return parent; }

  CElement* parent;
};

// The arrays of a mesh; the flags say which per-vertex arrays it has.
struct MeshData {
  int flags = CPolygon::kPositions;
  std::vector<CVector3F> positions;
  std::vector<CVector3F> normals;  // per vertex with kVertexNormals, else per face
  std::vector<CColor> colors;      // per vertex with kVertexColors, else none or one
  std::vector<CTexCoord> texCoords;
  std::vector<int8_t> corners;
  std::vector<int32_t> indices;
};

// The name the attachment and display-object tests still use.
inline std::unique_ptr<CPolygon> MakePolygon(const MeshData& data) {
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(static_cast<int>(data.positions.size()), data.flags);
  if (polygon->HasPositions()) polygon->m_positions = data.positions;
  if (polygon->HasTexCoords()) polygon->m_texCoords = data.texCoords;
  polygon->AllocIndex(static_cast<int>(data.indices.size()));
  polygon->m_indices = data.indices;
  polygon->AllocFace(static_cast<int>(data.corners.size()));
  polygon->m_corners = data.corners;
  if (!data.normals.empty()) polygon->m_normals = data.normals;
  if (!data.colors.empty()) polygon->m_colors = data.colors;
  return polygon;
}

// A square of side `size` at height z, corners counter-clockwise seen from
// +z, one face with normal +z.
inline MeshData Square(float x0, float y0, float size, float z = 0.0f) {
  MeshData data;
  data.positions = {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
  data.normals = {{0.0f, 0.0f, 1.0f}};
  data.corners = {4};
  data.indices = {0, 1, 2, 3};
  return data;
}

}  // namespace pgn_test
