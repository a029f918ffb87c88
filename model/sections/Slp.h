#pragma once

#include "core/geometry/Matrix.h"
#include "core/geometry/Vector.h"
#include "core/scene/element/Element.h"

class CBasPln;
class CPC;
class CRC;

// A ceiling, floor or ground cross-section (断面): the height field over the
// main plane's rectangle that floors and ceilings are cut from. The type
// byte tells flat (26), stepped (27) and raised (28) sections apart; the
// sub-kind byte holds the role: 11 ground, 12 floor, 13 ceiling.
class CSlp : public CElement {
 public:
  CSlp();
  ~CSlp() override = default;

  virtual void Draw(CRC* rc);
  virtual int HitTest(CPC* pc);

  // 0 flat, 1 stepped, 2 raised; -1 for another type.
  int GetKind() const;
  int GetWhich() const { return m_subKind; }
  // Stores the angle (radians) and recomputes the placement about the centre.
  void SetAngle(double angle);
  double GetAngle() const { return m_angle; }
  // The lowest vertex height; 1e10 without vertices.
  double GetMinHeight() const;
  // Lowest and highest vertex heights.
  void GetHeightRange(double& low, double& high) const;
  // The update bracket around structure rebuilds.
  void BeginUpdate();
  void EndUpdate();

  CBasPln* m_pOwner = nullptr;  // the main work plane: its rectangle is the extent
  double m_height = 0.0;
  double m_upperHeight = 0.0;
  double m_angle = 0.0;
  CVector2D m_center;
  CMatrix3D m_placement;
  CMatrix3D m_inverse;
};

// A flat section: one horizontal face.
class CEvnSlp : public CSlp {
 public:
  // An empty section for the reader.
  CEvnSlp();
  // A section of the role `kind` on the plane at the height.
  CEvnSlp(CBasPln* owner, double height, int kind);
};
