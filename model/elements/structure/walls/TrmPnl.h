#pragma once

#include <cstdint>

#include "core/geometry/primitives/Line.h"
#include "model/elements/faces/panels/LinPnl.h"

class CWall;

// The face across a free end of a wall, embedded in the wall: alive only
// while that end meets nothing. The start face has side byte 1, the end face
// 0.
class CTrmPnl : public CLinPnl {
 public:
  CTrmPnl(CWall* wall, uint8_t side);
  ~CTrmPnl() override = default;

  CTreeElm* GetOwner(int kind) override;
  CPln* GetWalPln() override { return GetPlane(0); }

  CWall* m_pWall;
  CLine2D m_rightLine;  // the centre line offset by half the thickness to the right
  CLine2D m_leftLine;   // and to the left
  uint8_t m_side;       // 1 start, 0 end

 protected:
  // The face spans the wall's thickness about its end: no other wall moves
  // it along its line, its own wall moved along that line carries it.
  bool KeepsPlacesOnItsLine() const override { return false; }
};
