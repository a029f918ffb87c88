#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/StructElm.h"
#include "core/scene/mesh/DspObj.h"
#include "model/elements/structure/columns/ClmPlt.h"
#include "model/elements/structure/columns/ColumnDef.h"

class CArchive;
class CAttach;
class CLinPnl;
class CModelContext;
class CWalPnl;
class CWall;
class CWallJoin;

// A column (柱): a rectangular post on the main plane given by its centre,
// its angle and the four side distances of its settings.
//
// Its sides A (towards -y of its own frame), B (+x), C (+y) and D (-x) are
// the plates m_plates[0..3], each running from corner to corner
// anticlockwise with the column on its left. The network update cuts each
// side into panels around the walls that meet it; room formation traces them
// (TraceFaces).
class CColumn : public CStructElm, public CDspObj {
 public:
  static constexpr int kSideCount = 4;
  // A column stands inside a wall between these centre-line parameters, both included.
  static constexpr double kInsideLow = 0.001;
  static constexpr double kInsideHigh = 0.999;
  // A wall standing through a column crosses this many of its sides with both faces.
  static constexpr int kSidesCrossedInside = 2;
  // Pick code of the body.
  static constexpr int kHitBody = kTypeClmMov;

  // An empty column for the reader: no document.
  CColumn();
  // A column of the current document's defaults at the centre, turned by the
  // angle (0 when none); it joins that document's column list.
  CColumn(const CVector2D& center, const double* angle);
  CColumn(const CColumn&) = delete;
  CColumn& operator=(const CColumn&) = delete;
  // Takes the column off its document's list.
  ~CColumn() override;

  // Stores the centre and the angle (radians) and rebuilds the corners, the
  // side lines with their midpoints and the outline.
  void SetPos(const CVector2D& center, double angle);
  // Takes the settings and sets the side lines from the unturned rectangle
  // about the centre; the outline and midpoints wait for the next SetPos.
  void BuildOutline(const CColumnDef& def);
  // Takes the next column number of the document and the name "柱-n".
  void SetDefName();
  // The point to measure the column from a measuring line: its centre with
  // usePosition, else the corner or edge midpoint nearest the line; 1.
  int GetMeasurePoint(const CLine2D& line, int usePosition, CVector2D& point) const;
  // The box of the four side outlines; empty while they are not built.
  CBox3D GetSideBox() const;

  // The joins with the walls (defined with the walls, which stand above the
  // columns: model/elements/structure/walls/ColumnJoins.cpp).
  //
  // The wall that meets face f: the first live wall whose centre line holds
  // the centre and crosses the face; 0 when that wall's faces do not both
  // cross the face's line (the face then keeps no wall).
  int FindWall(int face);
  // FindWall for the faces in order, stopping at the first 0.
  int FindWalls();
  // The wall meets a side as FindWall takes it, or met one when the sides
  // were last cut: a change of the wall cuts the sides anew.
  bool IsMetBy(const CWall& wall) const;
  // Cuts each side into panels around its wall and around the walls that
  // pass through it across that wall (HidesCrossing).
  void BuildFaces();
  // The number of sides that both faces of the wall cross.
  int CountSidesCrossedBy(const CWall& wall) const;
  // The column stands inside the wall: its centre on the centre line clear
  // of the ends, two of its sides crossed by both of the wall's faces.
  bool StandsIn(const CWall& wall) const;
  // `wall` crosses `other`, a wall the column stands in, inside the column
  // and passes right through it: its faces end at the column's sides, and
  // the sides are cut around it, as around a wall through the centre.
  bool HidesCrossing(const CWall& wall, const CWall& other) const;
  // The parameters of the line between which it runs inside the outline;
  // false when it misses it.
  bool ClipToOutline(const CLine2D& line, double& from, double& to) const;
  // The step for a column that a tool created, moved, changed or deleted:
  // marks the walls it meets before and after changed; a removed column
  // marks its panels removed and dies. 0 for a dead column.
  int UpdateJoins();
  // The side line that a wall's face `which` meets at the join, or null.
  const CLine2D* GetFaceForWall(const CWall* wall, const CWallJoin& join, int which) const;

  // Runs trace on every panel of every side; 0 as soon as one trace fails.
  int TraceFaces(const std::function<int(CLinPnl*)>& trace);
  // Rebuilds the panels' outlines from the sections; 0 for a dead column.
  int BuildOutlines();
  void CollectRemoved(std::vector<CTreeElm*>& removed);
  void CollectAdded(std::vector<CTreeElm*>& added);
  // Clears the panels' states and the joined byte.
  void ClearFaceStates();
  // Which sides FindFaceAt looks along for the nearest panel end.
  enum class NearestEnd { kNone, kBetweenCorners, kAlongLine };
  // The live panel whose segment holds the plan place, one of `side` (the
  // side the placement stood on) first. Where none holds it a wall meets a
  // side there: the side whose line holds the place (between its corners,
  // or anywhere along it, as `nearest` says) gives its panel nearest the
  // place, the place brought onto that panel's nearer end and in from it
  // by `reach` (the placement's half width, so that it stands whole on the
  // panel) as far as the panel's middle; else null.
  CWalPnl* FindFaceAt(CVector2D& place, int side, NearestEnd nearest, double reach = 0.0) const;
  // Places what the faces carry again after they were rebuilt.
  void UpdateAttachPositions();
  // Appends the live placements its live faces carry (beams and parts on it).
  void CollectCarried(std::vector<CAttach*>& carried) const;

  // Display: the top cap in normal drawing; the outline with the front
  // marker and corner markers in highlight modes.
  void Draw(CRC* rc) override;
  // A corner, then the area: the pick context names the column (code 43 for
  // the area, the corner as its item for a corner).
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override;
  // Rebuilds the top cap over the panels' ceiling lines.
  void Update(int force) override;

  // The column record: name and display byte, settings, centre, angle.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar, CModelContext* doc);

  uint8_t m_changed = 0;  // faces to be rebuilt in the current update
  uint8_t m_joined = 0;   // joins rebuilt in the current update
  uint8_t m_removed = 0;  // deleted by a tool; the next update clears the alive byte
  // Set while a turn of the column is rebuilt: a beam whose face the turn
  // replaced goes onto the face of its side that holds its place, where a
  // move's rebuild lets it leave.
  bool m_turning = false;
  CColumnDef m_def;
  CVector2D m_center;
  double m_angle = 0.0;
  CLoop3D m_outline;  // corners A/D, A/B, B/C, C/D at height 0, normal +z
  std::array<CClmPlt, kSideCount> m_plates;
  std::array<CWall*, kSideCount> m_faceWalls{};  // the wall meeting each side; not owned
  std::array<uint8_t, kSideCount> m_front{};     // the side lies ahead of the centre along that wall
  std::array<uint8_t, kSideCount> m_through{};   // the column stands inside that wall
  // A corner whose byte is set joins its two sides: a side is closed towards
  // a wall reached over set corners. The settings' corner marks are never copied here: they change no geometry.
  std::array<uint8_t, kSideCount> m_corners{};
  // The walls whose crossing with a wall the column stands in it hides, as
  // its sides were last cut; not owned.
  std::vector<CWall*> m_crossingWalls;

 private:
  // Walking from side i over the following (forward) or preceding sides, a
  // side with a wall comes before a corner whose byte is 0.
  bool IsClosed(int side, bool forward) const;
  // The walls that pass through the column across a wall it stands in.
  std::vector<CWall*> FindCrossingWalls() const;
  // The stretches of the side line under the bodies of those walls.
  std::vector<CSideInterval> CrossingCuts(const CLine2D& side) const;
  void BuildCap();
  // The corner of the outline that the context holds as the picked part of
  // what it highlights, or null.
  const CVector3D* CurrentCorner(const CRC* rc) const;
};
