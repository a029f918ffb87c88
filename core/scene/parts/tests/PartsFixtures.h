#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

// Builders of parts, and a panel that carries them.
namespace parts_test {

inline CMaterial* AddMaterial(CParts& part, const std::string& name, const CColor& color = CColor::Gray50) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  material->m_color = color;
  CMaterial* added = material.get();
  part.m_materials.Append(std::move(material));
  return added;
}

inline CTexture* AddTexture(CParts& part, const std::string& name) {
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  CTexture* added = texture.get();
  part.m_textures.Append(std::move(texture));
  return added;
}

// A projection of the kind showing the texture, in the part's array.
inline CProjection* AddProjection(CParts& part, int kind, CTexture* texture) {
  std::unique_ptr<CProjection> projection = CreateProjection(kind);
  projection->SetTexture(texture);
  CProjection* added = projection.get();
  part.m_projections.Append(std::move(projection));
  return added;
}

// A shape of the material owned by `owner`, with a layer on each projection
// given, bottom first.
inline std::unique_ptr<CPolygon> MakeShape(CElement* owner, const pgn_test::MeshData& mesh, CMaterial* material,
                                           std::initializer_list<CProjection*> projections) {
  std::unique_ptr<CPolygon> shape = pgn_test::MakePolygon(mesh);
  shape->m_pOwner = owner;
  shape->m_pMaterial = material;
  if (projections.size() > 0) {
    const CFaceAry faces(*shape);
    const CVtxAry vertices(*shape);
    auto layers = std::make_unique<CMultiTxtAry>();
    for (CProjection* projection : projections) {
      layers->Add(std::make_unique<CMultiTxt>(projection, &vertices, &faces));
    }
    shape->SetLayers(std::move(layers));
  }
  return shape;
}

// A shape of the part with the material, and a layer on each projection
// given, bottom first.
inline CPolygon* AddShape(CParts& part, const pgn_test::MeshData& mesh, CMaterial* material,
                          std::initializer_list<CProjection*> projections = {}) {
  return part.m_shapes.Add(MakeShape(&part, mesh, material, projections));
}

// A group under `parent` (a part's or a group's list) holding one shape of
// the material, with a layer on each projection given.
inline CShapeGrp* AddGroup(CShapeGrpAry& list, CElement* parent, const pgn_test::MeshData& mesh, CMaterial* material,
                           std::initializer_list<CProjection*> projections = {}) {
  auto group = std::make_unique<CShapeGrp>();
  group->SetParent(parent);
  group->m_polygons.Add(MakeShape(group.get(), mesh, material, projections));
  return list.Add(std::move(group));
}

// A top-level group of the part holding one shape of the material.
inline CShapeGrp* AddGroup(CParts& part, const pgn_test::MeshData& mesh, CMaterial* material) {
  return AddGroup(part.m_groups, &part, mesh, material);
}

// Gives a part standing on the floor the footprint of its box: the square
// of side 2·half around the reference point at the origin.
inline void SetFloorFootprint(CParts& part, double half) {
  auto loop = std::make_unique<CLoop3D>();
  loop->points = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
  loop->CalcNormal();
  part.m_attachLoops.clear();
  part.m_attachLoops.push_back(std::move(loop));
}

// Attaches a child part or a lamp of the part to it under the placement, as
// the parts editor does.
inline CAttach* AttachToPart(CParts& part, CAttachElm& elm, const CMatrix3D& placement) {
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(&elm, &part);
  attach->m_placement = placement;
  attach->m_position = placement.GetOrigin();
  CAttach* added = attach.get();
  part.CAttachHolder::Add(std::move(attach));
  return added;
}

inline CParts* AddChild(CParts& part, std::unique_ptr<CParts> child) {
  return part.m_children.Append(std::move(child));
}

inline CLamp* AddLamp(CParts& part) { return part.m_lamps.Add(std::make_unique<CLamp>()); }

inline CMatrix3D Translation(double x, double y, double z) {
  CMatrix3D m;
  m.Translate(x, y, z);
  return m;
}

// A flat panel: its outline loop in world coordinates, with the panel that
// faces it (the ceiling over a floor, the other face of a wall) when one is
// set. It accepts every attachment.
class Panel : public CContainer {
 public:
  Panel(std::initializer_list<CVector3D> points, int8_t type) {
    m_type = type;
    m_alive = kElementAlive;
    loop.points = points;
    loop.CalcNormal();
  }

  CLoop3D* GetLoop() override { return &loop; }
  CLoop3D* GetOutline() override { return &loop; }
  CContainer* GetFacingPanel(const CVector3D& /*point*/) override { return facing; }
  int ContainsPoint(CAttach* /*attach*/, CAtcLink* /*link*/) override { return 1; }

  // The attachment is listed exactly once.
  bool Lists(const CAttach* attach) const {
    int count = 0;
    for (const CAttach* listed : GetAttaches()) count += listed == attach ? 1 : 0;
    return count == 1;
  }

  CLoop3D loop;
  CContainer* facing = nullptr;
};

// The floor square of side 2·half around the origin at height z, facing up;
// the ceiling square faces down.
inline std::unique_ptr<Panel> Floor(double half, double z = 0.0) {
  return std::make_unique<Panel>(
      std::initializer_list<CVector3D>{{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}},
      kTypeFlrPnl);
}
inline std::unique_ptr<Panel> Ceiling(double half, double z) {
  return std::make_unique<Panel>(
      std::initializer_list<CVector3D>{{-half, -half, z}, {-half, half, z}, {half, half, z}, {half, -half, z}},
      kTypeCelPnl);
}

}  // namespace parts_test
