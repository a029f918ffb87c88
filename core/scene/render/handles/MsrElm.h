#pragma once

#include <array>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"

class CMatrix3D;
class CRC;

// The dimension arrow of a measuring reference line: the measured segment in
// the plan, drawn at a height with an arrowhead at each end. It has no tree
// entry and is alive only while it measures something.
class CMsrElm : public CElement {
 public:
  static constexpr double kDefaultArrowSize = 300.0;
  // A measurement shorter than this many arrow sizes gets its heads outside.
  static constexpr double kInsideHeadsFactor = 4.0;
  static constexpr int kStartHead = 0;
  static constexpr int kEndHead = 1;

  CMsrElm();

  // Measures from start to end at the height; a measurement without length
  // points across the reference line.
  void Set(const CLine2D& reference, const CVector2D& start, const CVector2D& end, double height);
  // Rebuilds the drawn segment and the heads from the measured segment.
  void Update();

  void Draw(CRC* rc, const CMatrix3D* placement = nullptr);

  CLine2D m_line;   // measured segment in the plan
  CVector2D m_dir;  // unit direction of the arrow
  double m_height = 0.0;
  double m_arrowSize = kDefaultArrowSize;
  CLine3D m_drawLine;  // measured segment at the height, between the heads' bases
  std::array<CTriangle3D, 2> m_heads{};

 private:
  void PlaceHeads(const CVector2D& v, const CVector2D& h);
};
