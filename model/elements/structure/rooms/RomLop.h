#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Vector.h"

class CLinPnl;
class CMldLine;
class CRoom;

// A closed loop of wall and column faces on the plan: the boundary of a
// room, an island inside it, or the outer boundary of a building. Face i
// runs from point i to point i + 1, cyclically.
class CRomLop {
 public:
  CRomLop() = default;
  // A copy with the same bytes, index, area, room, points and faces.
  CRomLop(const CRomLop&) = default;
  CRomLop& operator=(const CRomLop&) = default;

  int GetCount() const { return m_count; }
  // Point i (the start of face i) and face i; null when i is not below the count.
  CVector2D* GetPoint(int i);
  const CVector2D* GetPoint(int i) const;
  CLinPnl* GetPnl(int i) const;
  // Room for n faces and n + 1 points, keeping the first entries; a negative n does nothing.
  void SetCount(int n);
  // Sets point and face i; a null one stays as it is. 0 when i is out of range.
  int SetItem(int i, const CVector2D* point, CLinPnl* face);
  // Appends a face and the point where the loop meets it.
  void Append(const CVector2D& point, CLinPnl* face);

  // Inside by the angles the loop turns around the point; on a vertex or an edge is outside.
  bool IsInside(const CVector2D& p) const;
  // Signed area: positive when the loop runs anticlockwise.
  double GetArea() const;
  // Runs the loop the other way from the same first point; every face's
  // forward byte turns over.
  void Reverse();
  // The points again from the faces' ends (three or more faces).
  void UpdatePoints();
  // Each face's forward byte from the loop's points: 1 when the loop meets
  // the face at its start. A trace of other loops through the same faces (an
  // edit refused or undone) may have turned it.
  void SetFaceDirections();
  // The loop's points without the spare slot.
  CLoop2D GetLoop2D() const;
  // The floor (or ceiling) points of every face, face after face.
  void GetOutline3D(int floor, std::vector<CVector3D>& out) const;
  // The skirting (floor) or cornice line along the faces, cut by their openings.
  std::unique_ptr<CMldLine> GetMoldingLine(int floor) const;
  // A face's line at floor or ceiling height, from its start to its end.
  static std::vector<CVector3D> GetFaceLine(const CLinPnl* face, int floor);

  uint8_t m_orientation = 1;  // 1 room loop (anticlockwise), 0 boundary loop (clockwise)
  uint8_t m_isRoom = 0;       // the inside of a room
  int32_t m_index = -1;       // the room index; for a boundary loop the enclosing room loop's
  double m_area = 0.0;        // absolute
  CRoom* m_pRoom = nullptr;   // an existing room that encloses a boundary loop; not owned
  int32_t m_count = 0;
  std::vector<CVector2D> m_points;  // m_count + 1
  std::vector<CLinPnl*> m_faces;    // m_count; not owned
};
