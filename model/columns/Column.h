#pragma once

#include "core/geometry/Box.h"
#include "core/geometry/Line.h"
#include "core/geometry/Vector.h"
#include "core/scene/element/DspObj.h"
#include "core/scene/element/StructElm.h"
#include "model/columns/ColumnDef.h"

// A column (柱): a rectangular post on the main plane given by its centre,
// its angle and the four side distances of its settings.
class CColumn : public CStructElm, public CDspObj {
 public:
  // An empty column for the reader: no document.
  CColumn();
  // A column of the current document's defaults at the centre, turned by the
  // angle (0 when none); it joins that document's column list.
  CColumn(const CVector2D& center, const double* angle);
  CColumn(const CColumn&) = delete;
  CColumn& operator=(const CColumn&) = delete;
  // Takes the column off its document's list.
  ~CColumn() override;

  // Stores the centre and the angle (radians) and rebuilds the corners.
  void SetPos(const CVector2D& center, double angle);
  // The point to measure the column from a measuring line: its centre with
  // usePosition, else the corner or edge nearest the line; 0 when there is
  // no such point.
  int GetMeasurePoint(const CLine2D& line, int usePosition, CVector2D& point) const;
  // The box of the four side outlines; empty while they are not built.
  CBox3D GetSideBox() const;

  CColumnDef m_def;
  CVector2D m_center;
  double m_angle = 0.0;
};
