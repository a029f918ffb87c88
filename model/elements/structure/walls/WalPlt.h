#pragma once

#include <cstdint>

#include "model/elements/faces/panels/SidePlt.h"

class CMaterial;
class CWall;

// A side of a wall: type 6, the right (1) or left (0) face line.
class CWalPlt : public CSidePlt {
 public:
  CWalPlt(CWall* wall, uint8_t side);
  CMaterial* GetPanelMaterial() const override;
  const CSidePlt* GetOpposite() const override { return m_pOpposite; }

  CWalPlt* m_pOpposite = nullptr;  // the other side of the wall
};
