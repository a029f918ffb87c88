#pragma once

#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/Attach.h"

// The attachment of an element to a side panel. Besides the position on the
// panel (distance from the segment's midpoint, height) it keeps the distance
// to the nearer end of the panel.
class CPnlAtc : public CAttach {
 public:
  CPnlAtc() = default;

  // (distance to the nearer end, height) of a position on a segment of the
  // half length: negative when measured from the start, positive from the
  // end.
  static CVector2D EndPosition(const CVector2D& position, double half) {
    const double fromStart = position.x + half;
    const double fromEnd = half - position.x;
    return {fromStart < fromEnd ? -fromStart : fromEnd, position.y};
  }

  CVector2D m_endPos;
};
