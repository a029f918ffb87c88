#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/OwnedElms.h"

class CLgtRoom;
class CMaterial;
class CPC;
class CRC;
class CTexture;

// A surface of a light room (wall, floor, ceiling) or an opening in one: its
// outlines, the parts attached to it and its light mesh.
class CLgtPanel : public CTreeElm {
 public:
  // Type of a sky opening and of a sun opening.
  static constexpr int8_t kTypeSkyOpening = 37;
  static constexpr int8_t kTypeSunOpening = 0;
  // Hit type of a panel.
  static constexpr int kHitType = 10;

  explicit CLgtPanel(int8_t type);
  ~CLgtPanel() override;

  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;
  void SetMaterial(CMaterial* m);
  void SetTexture(CTexture* t);
  // Material, texture and mesh, then the attached parts.
  void Draw(CRC* rc);
  bool HitTest(CPC* pc);
  int32_t PolygonCount() const;
  // Appends the part and, for an outer room, makes its mesh take part in the
  // calculation while hidden (not for openings of attach kind 4).
  CLgtAtc* AddPart(std::unique_ptr<CLgtAtc> part, int attachKind);
  // A sky opening: a mesh without room carrying the sky-light material.
  bool IsSkyOpening() const;

  CLoop3DAry loops;  // the outline, then the holes
  COwnedElms<CLgtAtc> parts;
  CMaterial* material = nullptr;  // the document's
  CTexture* texture = nullptr;    // the document's, or null
  CMatrix3D matrix;               // world to the surface's texture frame
  CPgnAttr meshAttr;
  std::unique_ptr<CLgtMsh> mesh;
  CLgtRoom* room = nullptr;
};
