#pragma once

#include <cstdint>

#include "core/geometry/Box.h"
#include "core/geometry/Line.h"
#include "core/scene/element/DspObj.h"
#include "core/scene/element/StructElm.h"
#include "model/walls/WallDef.h"

// A wall (壁): a centre line on the main plane with a thickness. Its faces,
// joins and panels are rebuilt by the document's structure rebuild.
class CWall : public CStructElm, public CDspObj {
 public:
  // An empty wall for the reader: no document.
  CWall();
  // A wall on the segment: it joins the current document's wall list and
  // takes its wall defaults.
  explicit CWall(const CLine2D& line);
  CWall(const CWall&) = delete;
  CWall& operator=(const CWall&) = delete;
  // Takes the wall off its document's list.
  ~CWall() override;

  // Sets the centre line (the faces follow it).
  void SetLine(const CLine2D& line);
  // Direction of the centre line in radians, [0, 2π); 0 for a zero-length line.
  double GetAngle() const;
  double GetLength() const { return m_line.GetLength(); }
  double GetThickness() const { return m_def.m_thickness; }
  // The box of the two face outlines; empty while the faces are not built.
  CBox3D GetFaceBox() const;

  uint8_t m_joined = 0;   // joins rebuilt in the current network update
  uint8_t m_changed = 0;  // joins and faces to be rebuilt in the current update
  uint8_t m_removed = 0;  // deleted by a tool; the next update clears the alive byte
  CWallDef m_def;
  CLine2D m_line;  // centre line, main-plane coordinates
};
