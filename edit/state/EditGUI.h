#pragma once

#include <cstdint>

#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Vector.h"

// A number or point of the records that is not set.
inline constexpr COptDouble kEditNoValue = [] {
  COptDouble value;
  value.valid = COptDouble::kUnset;
  return value;
}();

// The tool record of an edit document: what the view writes before each
// tool call, and what a drag keeps between its inputs. Lent by GetGUI.
struct CEditGUI {
  uint8_t m_dragging = 0;   // a fixed-area add has its first point
  uint8_t m_mouseMode = 0;  // 1 for the mouse tools, 0 for the typed-value and fixed-area add tools
  uint8_t m_axisCode = 0;   // fixed-area axis of the add tools: 46, 47, 48
  uint8_t m_rotate = 0;     // 0 after the move value tool, 1 after the turn value tool
  CVector2D m_startCursor;  // cursor at the start of a drag
  CVector2D m_lastCursor;   // last cursor of the edge-turn drag
  CVector2D m_cursor;       // window point of the current input
  CVector2D m_reserved2D;
  CVector3D m_reserved3D;
  COptVector3D m_dragPoint{COptVector3D::kUnset};  // where a projection move drag began
  COptVector3D m_dropPoint{COptVector3D::kUnset};  // the state's drop point, copied by the view
  COptVector3D m_reservedPoint{COptVector3D::kUnset};
  COptDouble m_startValue = kEditNoValue;  // the state's value at the start of a drag
  COptDouble m_curValue = kEditNoValue;    // the last candidate value of a drag
  COptDouble m_reservedValue = kEditNoValue;
};
