#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/scene/element/TreeElm.h"
#include "light/mesh/LgtMsh.h"

class CLgtPanel;
class CPC;
class CRC;

// A part, opening or structure section in the light scene, attached to a
// panel: its light mesh and the viewer settings of the shape.
class CLgtAtc : public CTreeElm {
 public:
  static constexpr uint8_t kDefaultWalkMode = 1;

  // Category and type of the attached element.
  CLgtAtc(int8_t category, int8_t type);
  ~CLgtAtc() override;

  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;
  void Draw(CRC* rc);
  // Records the element in the pick context when its mesh is hit nearer
  // than the best so far.
  bool HitTest(CPC* pc);
  int32_t PolygonCount() const;
  // The viewer's vertex precision of the level (0 off).
  float GetPrecisionFactor() const;

  CLgtPanel* parent = nullptr;
  std::unique_ptr<CLgtMsh> mesh;
  uint8_t walkMode = kDefaultWalkMode;
  uint8_t precisionLevel = 0;
  uint8_t identify = 0;
  int32_t shapeId = 0;
  CBox3D box;
};
