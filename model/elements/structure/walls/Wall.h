#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/scene/element/StructElm.h"
#include "core/scene/mesh/DspObj.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/structure/walls/TrmPnl.h"
#include "model/elements/structure/walls/WalPlt.h"
#include "model/elements/structure/walls/WallDef.h"
#include "model/elements/structure/walls/WallJoin.h"

class CArchive;
class CAttach;
class CLinPnl;
class CModelContext;

// A wall (壁): a centre line on the main plane with a thickness.
//
// Its right face runs along the centre line at half the thickness to its right,
// its left face back along the other side, so that each face has the wall's
// body on its left. The network update (document/doc/WallRebuild.cpp) trims the
// faces where other walls and columns meet them and cuts them into panels
// between crossings: m_right and m_left hold those panels, m_startFace and
// m_endFace are the faces across the two ends, alive only while an end is free.
// Room formation traces these faces (TraceFaces) into loops.
class CWall : public CStructElm, public CDspObj {
 public:
  static constexpr uint8_t kRightSide = 1;
  static constexpr uint8_t kLeftSide = 0;
  // Pick codes: the body and the start and end handles.
  static constexpr int kHitBody = kTypeWalLin;
  static constexpr int kHitStart = kTypeWalH0;
  static constexpr int kHitEnd = kTypeWalH1;

  // An empty wall for the reader: no document.
  CWall();
  // A wall on the segment: it joins the current document's wall list and
  // takes its wall defaults.
  explicit CWall(const CLine2D& line);
  CWall(const CWall&) = delete;
  CWall& operator=(const CWall&) = delete;
  // Takes the wall off its document's list.
  ~CWall() override;

  // The centre lines of the live walls among these.
  static std::vector<const CLine2D*> LiveLines(const std::vector<CWall*>& walls);

  // Sets the centre line and puts both face lines back at half the
  // thickness from it, untrimmed.
  void SetLine(const CLine2D& line);
  // Takes the thickness of the settings and recomputes the face lines.
  void SetThickness(const CWallDef& def);
  // Takes the next wall number of the document and the name "壁-n".
  void AssignName();
  // Direction of the centre line in radians, [0, 2π); 0 for a zero-length line.
  double GetAngle() const;
  double GetLength() const { return m_line.GetLength(); }
  double GetThickness() const { return m_def.m_thickness; }
  // The box of the two face outlines; empty while the faces are not built.
  CBox3D GetFaceBox() const;
  // The half-thickness vector from the centre line to the right face.
  CVector2D GetRightOffset() const;
  // The face line of the side (1 right, 0 left) at half the thickness from
  // the centre line, before any join trims it.
  CLine2D GetUntrimmedFace(int side) const;

  CWalPlt& GetPlate(int side) { return side == kRightSide ? m_right : m_left; }
  const CWalPlt& GetPlate(int side) const { return side == kRightSide ? m_right : m_left; }
  CWallJoinList& GetCrossings(int side) { return side == kRightSide ? m_rightCross : m_leftCross; }
  const CWallJoinList& GetCrossings(int side) const { return side == kRightSide ? m_rightCross : m_leftCross; }

  // The joins. FindEndJoins(1) finds the right neighbours at both ends,
  // FindEndJoins(0) the left ones, among the walls near the ends; FindJoins
  // both passes, the columns at the ends and the end faces; FindAllCrossings
  // the walls (among those near the centre line) and columns along both
  // sides; BuildFaces trims the face lines and cuts them into panels.
  void FindEndJoins(int pass, const std::vector<CWall*>& near);
  void FindJoins();
  void FindCrossings(int side, const std::vector<CWall*>& near);
  // Whether the crossing wall's body covers a free end of this wall, which
  // then stops inside it: one of the other's faces meets the side's line
  // only out past that end, and the wall does not cross the other.
  bool EndsInside(int side, const CWallJoin& crossing) const;
  void FindAllCrossings();
  void BuildFaces();
  // The step for a wall that a tool created, moved, changed or deleted:
  // frees the old neighbours, finds the new joins and crossings and marks
  // the neighbours changed; a removed wall marks its faces removed and dies.
  // 0 for a dead wall.
  int UpdateJoins();
  // Marks changed, with their faces untrimmed, the walls that end on this
  // one or whose end joins still name it: a wall that meets it at a shallow
  // angle crosses none of its faces, so its crossing lists miss it, and left
  // as it was the wall would keep faces that the next rebuild around it cuts
  // anew.
  void MarkWallsEndingOnIt() const;
  // Marks changed, with their faces untrimmed, the walls whose crossings
  // named it and those whose centre lines cross its own: a wall's crossing
  // search may take up a wall that does not take it up in turn (one whose
  // end lies in the other's body), so its own crossing lists miss such a
  // wall, which a rebuild left alone would keep cut as before until the
  // next rebuild around it, an undo among them, cut it anew.
  void MarkWallsCrossingIt() const;
  // Marks changed the columns whose sides it meets or met where a column
  // cuts them around a wall (CColumn::IsMetBy): a wall that runs into a
  // column without ending at its centre names it in no join, and left as
  // they were the sides would be cut only by the column's next rebuild, an
  // undo among them.
  void MarkColumnsMeetingIt() const;
  // Panels in state 3 die and go to removed (state 0); panels in state 2 go
  // to added.
  void CollectRemoved(std::vector<CTreeElm*>& removed);
  void CollectAdded(std::vector<CTreeElm*>& added);
  // Clears the states of the end faces and the panels and the joined byte.
  void ClearFaceStates();

  // Runs trace on the start face, the end face, every panel of the right
  // side and every panel of the left side in that order; 0 as soon as one
  // trace fails. 1 at once for a dead wall.
  int TraceFaces(const std::function<int(CLinPnl*)>& trace);
  // Rebuilds the outlines of the end faces and every panel from the
  // sections; 0 for a dead wall.
  int BuildOutlines();
  // Re-places the attachments of every panel after the faces moved.
  void UpdateAttachPositions();
  // Appends the live placements its live faces carry: its sides' panels and
  // its free ends' faces.
  void CollectCarried(std::vector<CAttach*>& carried) const;

  // Display: the cap in normal drawing; the outline and handle squares in
  // highlight modes.
  void Draw(CRC* rc) override;
  // Sets the pick context's hit code (body 40, start 41, end 42) and names
  // the wall; the wall itself or null.
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override;
  // Rebuilds the cap over the panels' ceiling lines when the wall is dirty
  // or force is set.
  void Update(int force) override;

  // The wall record: name and display byte, thickness, centre line. Reading
  // takes the next wall number of the document without renaming the wall.
  void Write(CArchive& ar) const;
  void Read(CArchive& ar, CModelContext* doc);

  uint8_t m_joined = 0;   // joins rebuilt in the current network update
  uint8_t m_changed = 0;  // joins and faces to be rebuilt in the current update
  uint8_t m_removed = 0;  // deleted by a tool; the next update clears the alive byte
  CWallDef m_def;
  CLine2D m_line;  // centre line, main-plane coordinates
  CTrmPnl m_startFace;
  CTrmPnl m_endFace;
  CWalPlt m_right;
  CWalPlt m_left;
  CWallJoin m_startJoin;
  CWallJoin m_endJoin;
  CWallJoinList m_rightCross;
  CWallJoinList m_leftCross;

 private:
  void RebuildEndFace(CTrmPnl& face, const CWallJoin& join);
  void FindColumnAtEnd(CWallJoin& join);
  void FindColumnsInside(int side);
  // The intervals of one side between the crossings that cut it, in the
  // side's order; centre, when given, takes for each interval the
  // centre-line parameters where the cap meets the centre line at its start
  // and at its end (at the crossings that bound it, or the wall's ends).
  std::vector<CSideInterval> GetSideIntervals(int side, std::vector<CVector2D>* centre = nullptr) const;
  void BuildCap();
};
