#pragma once

#include <cstdint>

#include "core/geometry/primitives/Loop.h"

class CMatrix3D;
class CMeshRange;

// A loop of an outline resolution, in the outline's plane: the outline, an
// opening cut into it, or a loop traced from the kept edge pieces.
class CMeshLoop : public CLoop2D {
 public:
  // Results of Clip.
  static constexpr int kUntouched = 0;
  static constexpr int kPartCovered = 1;
  static constexpr int kAllCovered = 2;

  CMeshLoop() = default;
  // The loop's points mapped by matrix into the plane, x and y kept.
  CMeshLoop(const CLoop3D& loop, const CMatrix3D& matrix);

  using CLoop2D::IsInside;
  // p lies inside or on the boundary.
  bool IsInside(const CVector2D& p) const;
  // Sum of the moves that bring p onto each edge whose foot lies within the
  // edge and within limit of p, so a point near a corner goes onto the corner.
  // False, with a zero move, when no edge is that near.
  bool FindNearEdge(const CVector2D& p, double limit, CVector2D& move) const;
  // The part of edge (an edge of owner) that this loop covers: what lies
  // outside it for the outline, inside it for an opening. Adds the covered
  // parameter ranges to covered for kPartCovered. ownerFirst tells whether
  // owner comes before this loop in the input; where the two loops share a
  // stretch of boundary it decides which of them keeps it.
  int Clip(const CLine2D& edge, const CMeshLoop& owner, bool ownerFirst, CMeshRange& covered) const;

  // Signed area, positive when the loop runs counter-clockwise.
  double GetArea() const;
  // The loop is on average at least the tolerance wide.
  bool HasArea() const;

  // 0 drops the loop from the resolution.
  uint8_t active = 1;
  // Set only for the first input loop.
  uint8_t outline = 0;
  // Set when any of its edges was cut.
  uint8_t modified = 0;
  // For a traced loop, the traced loop that contains it.
  CMeshLoop* parent = nullptr;

 private:
  // An end of edge lies inside this loop and off its boundary; the two flags
  // say which ends lie inside or on it.
  bool HasEndWithin(const CLine2D& edge, bool startInside, bool endInside) const;
  // The rules of the single covered range: right unless the edge runs along
  // this loop's boundary or through the outline with no end inside it.
  int ClipRange(const CLine2D& edge, bool startInside, bool endInside, CMeshRange& covered) const;
  // Splits edge wherever it meets this loop's boundary and judges every piece.
  int ClipPieces(const CLine2D& edge, const CMeshLoop& owner, bool ownerFirst, CMeshRange& covered) const;
  bool PieceCovered(const CLine2D& edge, double from, double to, const CMeshLoop& owner, bool ownerFirst) const;
  // The edge of this loop that runs along edge through p, or -1.
  int FindSharedEdge(const CLine2D& edge, const CVector2D& p) const;
  // A stretch of this loop's boundary longer than the tolerance runs along edge.
  bool SharesStretch(const CLine2D& edge) const;
};
