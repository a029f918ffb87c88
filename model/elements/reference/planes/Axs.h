#pragma once

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"

class CArchive;
class CModelContext;
class CPC;
class CPln;
class CRC;

// A reference line of a work plane (基準線): vertical (x = value), horizontal
// (y = value), a free diagonal segment, or the plane's measuring line.
// Tools snap to them and the elements standing on them move with them.
class CAxs : public CElement {
 public:
  // Length of the handle arrows at the ends, plane units.
  static constexpr double kHandleLength = 300.0;

  CAxs();
  ~CAxs() override = default;

  virtual void Draw(CRC* rc);
  // Draws the lines unhighlighted as Draw does, in one batch of bodies and
  // then the handles: white, two pixels wide and without depth, their order
  // does not show, while the driver draws what it holds at each change of
  // width, colour or kind of primitive. Dead lines and lines without a
  // plane are passed over.
  static void DrawPlain(CRC* rc, const std::vector<CAxs*>& lines);
  // 23 on the body, 24 on the start handle, 25 on the end handle, else 0.
  virtual int HitTest(const CVector2D& point, CPC* pc);
  // Re-spans the line over its plane and rebuilds the handles.
  virtual void Update();
  // Whether the document snaps to this kind of line.
  virtual int IsSnapOn() const { return 0; }
  // Snaps p onto the line within the tolerance; 1 when it did.
  virtual int Snap(const CVector2D& p, double tolerance, CVector2D& out) const;
  virtual int IsOnAxis(const CVector2D& /*p*/) const { return 0; }

  void SetLine(const CLine2D& segment) { m_line = segment; }
  const CLine2D& GetLine() const { return m_line; }
  // The start for 24, the end for 25, else the midpoint.
  CVector2D GetHandlePoint(int code) const;
  // A copy of the segment moved by the handle: 23 moves it whole.
  CLine2D MovePart(int code, const CVector2D& point) const;
  // The snap settings and grid come from the owner's document.
  CModelContext* GetDoc() const;

  // The line record after its type byte: segment and value.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  CLine2D m_line;
  double m_value = 0.0;
  CTriangle2D m_startHandle;
  CTriangle2D m_endHandle;
  CPln* m_pOwner = nullptr;

 protected:
  void UpdateHandles();
  // Draws the body between the handles and the handles by the last pick's code.
  void DrawLine(CRC* rc);
  int HitLine(const CVector2D& point, CPC* pc);
};

class CAxsX : public CAxs {
 public:
  CAxsX();
  void Update() override;
  int IsSnapOn() const override;
  int Snap(const CVector2D& p, double tolerance, CVector2D& out) const override;
  int IsOnAxis(const CVector2D& p) const override;
};

class CAxsY : public CAxs {
 public:
  CAxsY();
  void Update() override;
  int IsSnapOn() const override;
  int Snap(const CVector2D& p, double tolerance, CVector2D& out) const override;
  int IsOnAxis(const CVector2D& p) const override;
};

class CAxsFre : public CAxs {
 public:
  CAxsFre();
  void Update() override;
  int IsSnapOn() const override;
  // The start, else the end, else the midpoint, the first within the tolerance.
  int Snap(const CVector2D& p, double tolerance, CVector2D& out) const override;
  int IsOnAxis(const CVector2D& p) const override;
};
