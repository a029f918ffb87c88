#pragma once

#include <array>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"
#include "edit/marker/MarkerDoc.h"

class CPC;
class CRC;

// One double-headed arrow of the size box, along X, Y or Z through the
// centre of the part's box.
class CSizArw : public CElement {
 public:
  static constexpr int kNearHalf = 0;
  static constexpr int kFarHalf = 1;

  CSizArw();

  void Set(edt::IMarkerDoc* doc, int8_t type, const CLine3D& line, double headSize);
  // Heads at both ends: pointing outwards, or inwards outside the line when
  // the line is shorter than four heads.
  void BuildHeads();
  double GetLength() const { return m_line.Length(); }
  void Draw(CRC* rc);
  // 1 with the half hit (kNearHalf, kFarHalf) in the pick's hit kind and the
  // drag factor outwards from that half.
  int HitTest(CPC* pc);
  // 0, 1, 2 for X, Y, Z.
  int GetAxis() const { return m_type - kTypeSizAX; }

  edt::IMarkerDoc* m_pDoc = nullptr;
  CLine3D m_line;
  double m_mid = 0.0;  // the line's middle along its axis
  double m_headSize = 0.0;
  CTriangle3D m_head1;  // at the line's start
  CTriangle3D m_head2;  // at its end
};

// The size handles of the edited part: three arrows through its box centre.
class CSizBox {
 public:
  explicit CSizBox(edt::IMarkerDoc* doc) : m_pDoc(doc) {}

  // Rebuilds the arrows around the part's box.
  void Update();
  void Draw(CRC* rc);
  // 1 when any arrow was hit (the nearest wins in the context).
  int HitTest(CPC* pc);
  CSizArw* GetArrow(int axis) { return &m_arrows[static_cast<size_t>(axis)]; }

  edt::IMarkerDoc* m_pDoc;
  CVector3D m_center;
  std::array<CSizArw, 3> m_arrows;  // X, Y, Z
};
