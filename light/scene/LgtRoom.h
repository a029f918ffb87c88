#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/OwnedElms.h"

class CLgtScene;
class CPC;
class CRC;

// A room of the light scene: its panels in insertion order and its two
// moulding meshes. The outer room (the walls seen from outside) starts hidden.
class CLgtRoom : public CTreeElm {
 public:
  CLgtRoom(CLgtScene* owner, int outer);
  ~CLgtRoom() override;

  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;
  void Draw(CRC* rc);
  bool HitTest(CPC* pc);
  // Panels, plus the mouldings unless the room is hidden.
  int32_t PolygonCount() const;

  COwnedElms<CLgtPanel> panels;
  int32_t outerRoom = 0;
  std::unique_ptr<CLgtMsh> molding1;  // the skirting, along the floor
  std::unique_ptr<CLgtMsh> molding2;  // the cornice, along the ceiling
  CLgtScene* scene = nullptr;         // the scene it belongs to
};
