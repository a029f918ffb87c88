#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/FixedRange.h"

// One axis of a stretch map: resizes a part's extent along the axis to a
// target length about a fixed origin, where the fixed ranges keep their
// length and move, and only the free gaps between them grow or shrink.
//
// Each side of the origin keeps its ranges ordered away from the origin and
// one gap more than ranges: origin to the first range, between ranges, last
// range to the extent's bound.
class CStretchAxis {
 public:
  CStretchAxis() = default;
  CStretchAxis(const CStretchAxis&) = default;
  CStretchAxis& operator=(const CStretchAxis&) = default;
  virtual ~CStretchAxis() = default;

  // Splits the fixed ranges (ascending) at the origin into the two sides and
  // measures the free gaps; length, origin and bounds must be set.
  void Build(const CFixedRangeList& ranges);
  // Spreads the change to the target length over the gaps by their share of
  // the free length. 1 when the axis maps, 0 when it is left as identity:
  // for a negative target, the current length, or no free length to spread.
  int SetLength(double target);
  // The coordinate on the stretched axis.
  double Map(double x) const;

  int m_identity = 1;  // 1 maps every coordinate to itself
  double m_length = 0.0;
  double m_origin = 0.0;  // stays in place
  double m_min = 0.0;
  double m_max = 0.0;
  double m_freeLength = 0.0;  // the length less the fixed ranges
  int m_upperCount = 0;
  std::vector<CVector2D> m_upperRanges;
  std::vector<double> m_upperGaps;
  std::vector<double> m_upperExtras;  // added to each gap by the target length
  std::vector<double> m_upperNewGaps;
  int m_lowerCount = 0;
  std::vector<CVector2D> m_lowerRanges;  // descending
  std::vector<double> m_lowerGaps;
  std::vector<double> m_lowerExtras;
  std::vector<double> m_lowerNewGaps;

 private:
  double MapUpper(double x) const;
  double MapLower(double x) const;
  void SpreadExtra(double extra, const std::vector<double>& gaps, std::vector<double>& extras,
                   std::vector<double>& newGaps) const;
};
