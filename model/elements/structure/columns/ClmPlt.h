#pragma once

#include <cstdint>

#include "model/elements/faces/panels/SidePlt.h"

class CColumn;
class CMaterial;

// A side of a column: type 7, side A (0) to D (3).
class CClmPlt : public CSidePlt {
 public:
  CClmPlt(CColumn* column, uint8_t index);
  CMaterial* GetPanelMaterial() const override;
};
