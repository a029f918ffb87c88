#pragma once

#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"

// A lamp on a floor stand, for the rooms that the lighting tests light.

// A box of w x d x h standing on its footprint's centre: six quad faces.
inline std::unique_ptr<CPolygon> BoxShape(CParts& owner, float w, float d, float h, CMaterial* material) {
  const float x = w / 2, y = d / 2;
  auto box = std::make_unique<CPolygon>();
  box->AllocVertex(8, CPolygon::kPositions);
  box->m_positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {-x, -y, h}, {x, -y, h}, {x, y, h}, {-x, y, h}};
  box->AllocFace(6);
  box->m_corners.assign(6, 4);
  box->AllocIndex(24);
  box->m_indices = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
  box->m_pOwner = &owner;
  box->m_pMaterial = material;
  return box;
}

// A floor stand carrying one lamp at its top.
inline CParts* AddLampStand(CModelDoc& doc) {
  CParts* stand = AddOpening(doc, 600, 400);
  stand->GetTreeInfo()->SetName("照明台");
  stand->m_carrierKind = CParts::kCarrierFloor;
  stand->m_fixing = CParts::kFixOnSurface;
  auto material = std::make_unique<CMaterial>();
  material->SetName("木");
  material->m_color = CColor(0.6f, 0.25f, 0.2f);
  CMaterial* wood = material.get();
  stand->m_materials.Append(std::move(material));
  stand->m_shapes.Add(BoxShape(*stand, 600, 400, 700, wood));
  auto lamp = std::make_unique<CLamp>();
  lamp->GetTreeInfo()->SetName("電球");
  lamp->m_lightType = CLamp::kLightPoint;
  CLamp* bulb = stand->m_lamps.Add(std::move(lamp));
  auto placed = std::make_unique<CAttach>();
  placed->SetElement(bulb, stand);
  placed->m_placement.SetOrigin(CVector3D(0, 0, 750));
  stand->CAttachHolder::Add(std::move(placed));
  return stand;
}
