#pragma once

#include <cstdint>

#include "core/geometry/Line.h"
#include "core/scene/element/Element.h"

class CSlp;

// An edit line (編集線) of a stepped or raised section: a line across the
// section at constant local x (or y) carrying a height.
class CSlpEdg : public CElement {
 public:
  explicit CSlpEdg(CSlp* owner);

  int32_t m_isX = 1;  // 1 at constant x, 0 at constant y
  CLine2D m_line;     // in the section's local frame
  double m_height = 0.0;
  double m_pos = 0.0;  // local x (or y)
  CSlp* m_pOwner;
};
