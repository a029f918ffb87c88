// How a wall finds what it meets at its ends and along its sides, and how
// its faces are trimmed and cut into panels from that.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "model/context/ModelContext.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/WallIndex.h"

namespace {

constexpr double kNoAngle = 1e10;
// Crossing parameters may lie this far outside [0, 1].
constexpr double kCrossSlack = 1e-10;

bool InCrossRange(double t) { return t >= -kCrossSlack && t <= 1.0 + kCrossSlack; }

// Both segments cross within the slack of their ends; u is the parameter on
// the other one.
bool CrossWithin(const CLine2D& a, const CLine2D& b, double* t, double* u) {
  double tt = 0.0;
  double uu = 0.0;
  if (!a.GetIntersectParam(&b, &tt, &uu) || !InCrossRange(tt) || !InCrossRange(uu)) return false;
  if (t != nullptr) *t = tt;
  if (u != nullptr) *u = uu;
  return true;
}

// The best neighbour at one end of the scan: the smallest angle wins, the
// earlier wall on a tie.
struct Best {
  double angle = kNoAngle;
  CWall* wall = nullptr;
  uint8_t direction = 1;

  void Offer(const CVector2D& at, const CVector2D& p, const CVector2D& q, CWall* candidate, uint8_t dir) {
    double a = 0.0;
    if (!at.GetAngleBetween(p, q, a)) return;
    if (a < angle) {
      angle = a;
      wall = candidate;
      direction = dir;
    }
  }
};

// Whether a wall whose end lies on the other wall's centre line meets the
// other's face that looks towards it, as the other's crossing search asks
// before it cuts that face: the face must cross the wall's centre line and
// one of its face lines. An end on the other's line but beyond where that
// face ends (within half a thickness of the other's end) meets no face: a
// join there would trim the wall's faces at a face that is not there and the
// loops around it would not close. Untrimmed lines on both sides, so that
// the answer does not depend on which wall a rebuild takes up first.
bool MeetsFaceAt(const CWall& wall, const CWall& other, const CVector2D& farEnd) {
  const CLine2D& line = other.m_line;
  const int side = (farEnd - line.start).Cross(line.end - line.start) > 0.0 ? CWall::kRightSide : CWall::kLeftSide;
  const CLine2D face = other.GetUntrimmedFace(side);
  if (!CrossWithin(face, wall.m_line, nullptr, nullptr)) return false;
  return CrossWithin(face, wall.GetUntrimmedFace(CWall::kRightSide), nullptr, nullptr) ||
         CrossWithin(face, wall.GetUntrimmedFace(CWall::kLeftSide), nullptr, nullptr);
}

// Marks the wall changed, its face lines back at their untrimmed place.
void MarkForRebuild(CWall* wall) {
  wall->m_changed = 1;
  wall->SetLine(wall->m_line);
}

// What a crossing takes of a wall's face: the face-line parameters where it
// begins and ends, in the order the face meets the crossing's faces, and
// the centre-line parameters where the cap meets the centre line at each.
struct FaceCut {
  double s1;
  double s2;
  double t1;
  double t2;
  bool wall;    // a wall crossing, no column taking part
  bool beyond;  // it may lie beyond the face's ends without cutting it (below)
};

// Whether the wall runs on through the other, its centre line crossing the
// other's clear of both its own ends.
bool RunsThrough(const CWall& wall, const CWall& other) {
  double u = 0.0;
  double t = 0.0;
  const double slack = kTolerance / std::max(wall.m_line.GetLength(), kTolerance);
  return other.m_line.GetIntersectParam(&wall.m_line, &t, &u) && InCrossRange(t) && u > slack && u < 1.0 - slack;
}

// A wall meeting another at a shallow angle takes a long stretch of its
// face, reaching over the crossings beside it, and a face trimmed at its
// end may begin beyond a crossing. Wall crossings whose cuts overlap along
// the face cut it as one, from where the first begins to where the last
// ends, and a wall crossing wholly beyond the face's trimmed end cuts
// nothing when it runs on through the wall the face ends against (its cut
// on each of the two merges there): no piece then runs on where a wall
// stands or off the face, so that what is left of the face bounds its room.
// Other cuts keep their ends, as the pieces they leave bound the loops
// traced between the walls' bodies.
void MergeWallCuts(std::vector<FaceCut>& cuts, double slack) {
  std::erase_if(cuts, [slack](const FaceCut& c) {
    return c.beyond && ((c.s1 < -slack && c.s2 < -slack) || (c.s1 > 1.0 + slack && c.s2 > 1.0 + slack));
  });
  const auto low = [](const FaceCut& c) { return c.s1 <= c.s2 ? std::pair{c.s1, c.t1} : std::pair{c.s2, c.t2}; };
  const auto high = [](const FaceCut& c) { return c.s1 <= c.s2 ? std::pair{c.s2, c.t2} : std::pair{c.s1, c.t1}; };
  const auto overlap = [&](const FaceCut& a, const FaceCut& b) {
    return std::min(high(a).first, high(b).first) - std::max(low(a).first, low(b).first) > slack;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < cuts.size() && !merged; ++i) {
      for (size_t k = i + 1; k < cuts.size() && !merged; ++k) {
        if (!cuts[i].wall || !cuts[k].wall || !overlap(cuts[i], cuts[k])) continue;
        const auto from = std::min(low(cuts[i]), low(cuts[k]));
        const auto to = std::max(high(cuts[i]), high(cuts[k]));
        cuts[i] = {from.first, to.first, from.second, to.second, true, false};
        cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(k));
        merged = true;
      }
    }
  }
}

}  // namespace

// Only FindJoins sets the end joins, and tells the rebuild's index that it did.
void CWall::FindEndJoins(int pass, const std::vector<CWall*>& near) {
  const CVector2D r = pass ? m_line.start : m_line.end;
  const CVector2D q = pass ? m_line.end : m_line.start;
  Best atR;
  Best atQ;
  if (m_pDoc != nullptr) {
    for (CWall* other : near) {
      if (other == this || !other->IsAlive()) continue;
      const CVector2D& a = other->m_line.start;
      const CVector2D& b = other->m_line.end;
      if (r.IsEqual(a)) {
        atR.Offer(r, b, q, other, 0);
      } else if (r.IsEqual(b)) {
        atR.Offer(r, a, q, other, 1);
      } else if (q.IsEqual(a)) {
        atQ.Offer(q, r, b, other, 1);
      } else if (q.IsEqual(b)) {
        atQ.Offer(q, r, a, other, 0);
      } else if (std::fabs((q - r).Cross(b - a)) >= kTolerance) {
        if (other->m_line.IsOnLine(r)) {
          if (!MeetsFaceAt(*this, *other, q)) continue;
          atR.Offer(r, a, q, other, 1);
          atR.Offer(r, b, q, other, 0);
        } else if (other->m_line.IsOnLine(q)) {
          if (!MeetsFaceAt(*this, *other, r)) continue;
          atQ.Offer(q, r, a, other, 0);
          atQ.Offer(q, r, b, other, 1);
        }
      }
    }
  }
  if (pass) {
    m_startJoin.SetNeighbour(kRightSide, atR.wall, atR.direction);
    m_endJoin.SetNeighbour(kRightSide, atQ.wall, atQ.direction);
  } else {
    m_endJoin.SetNeighbour(kLeftSide, atR.wall, atR.direction);
    m_startJoin.SetNeighbour(kLeftSide, atQ.wall, atQ.direction);
  }
}

void CWall::FindColumnAtEnd(CWallJoin& join) {
  join.m_pColumn = nullptr;
  if (m_pDoc == nullptr) return;
  const CVector2D& end = join.m_end ? m_line.start : m_line.end;
  for (CColumn* column : m_pDoc->GetColumns()) {
    if (!column->IsAlive() || !column->m_center.IsEqual(end)) continue;
    for (const CClmPlt& plate : column->m_plates) {
      if (!m_line.Intersect(&plate.m_line)) continue;
      // The wall must fit the face it runs into.
      if (!m_right.m_line.Intersect(&plate.m_line) || !m_left.m_line.Intersect(&plate.m_line)) return;
      join.m_pColumn = column;
      join.m_dir[CWallJoin::kSlotColumn] = join.m_end;
      return;
    }
  }
}

void CWall::RebuildEndFace(CTrmPnl& face, const CWallJoin& join) {
  const CVector2D c = GetRightOffset();
  face.m_rightLine = m_line + c;
  face.m_leftLine = m_line - c;
  const CLine2D segment = join.m_end ? CLine2D(m_line.start - c, m_line.start + c)
                                     : CLine2D(m_line.end + c, m_line.end - c);
  face.m_visited = 0;
  // The face lives while its end is free: the loop traced round that end
  // runs over it, and left dead no room round a free end would close.
  const bool wasAlive = face.IsAlive();
  const bool moved = !face.m_segment.IsEqual(segment);
  if (join.IsFree()) {
    face.m_state = !wasAlive ? CTrmPnl::kStateNew : moved ? CTrmPnl::kStateMoved : CTrmPnl::kStateUnchanged;
    face.SetAlive(true);
  } else {
    face.m_state = wasAlive ? CTrmPnl::kStateRemoved : CTrmPnl::kStateUnchanged;
    face.SetAlive(false);
  }
  if (moved) {
    face.m_segment = segment;
    face.m_dirty = 1;
  }
  if (face.m_state != CTrmPnl::kStateUnchanged) m_changed = 1;
}

void CWall::FindJoins() {
  if (m_pDoc != nullptr) {
    if (const CWallIndex* index = m_pDoc->GetWallIndex()) index->NoteJoinsFound(this);
  }
  // Both passes look at the walls near the two ends.
  std::vector<CWall*> scratch;
  const std::vector<CWall*>& near =
      m_pDoc != nullptr ? WallsNear(*m_pDoc, {PointBox(m_line.start), PointBox(m_line.end)}, scratch) : scratch;
  FindEndJoins(1, near);
  FindEndJoins(0, near);
  FindColumnAtEnd(m_startJoin);
  FindColumnAtEnd(m_endJoin);
  RebuildEndFace(m_startFace, m_startJoin);
  RebuildEndFace(m_endFace, m_endJoin);
}

void CWall::FindCrossings(int side, const std::vector<CWall*>& near) {
  CWallJoinList& list = GetCrossings(side);
  list.Clear();
  if (m_pDoc == nullptr) return;
  const CLine2D& face = GetPlate(side).m_line;
  for (CWall* other : near) {
    if (other == this || !other->IsAlive()) continue;
    if (m_startJoin.IsMember(other) || m_endJoin.IsMember(other)) continue;
    double t = 0.0;
    double u = 0.0;
    double uFace = 0.0;
    if (!CrossWithin(m_line, other->m_line, &t, &u)) continue;
    if (!CrossWithin(face, other->m_line, nullptr, &uFace)) continue;
    // The other wall's untrimmed faces: whether a rebuild took it up before
    // this one, and trimmed them at its ends, must not decide the crossing.
    if (!CrossWithin(face, other->GetUntrimmedFace(kRightSide), nullptr, nullptr) &&
        !CrossWithin(face, other->GetUntrimmedFace(kLeftSide), nullptr, nullptr)) {
      continue;
    }
    CWallJoin join = CWallJoin::Crossing(static_cast<uint8_t>(side), t);
    join.m_pCross = other;
    join.m_dir[CWallJoin::kSlotCross] = u < uFace ? 1 : 0;
    if (EndsInside(side, join)) continue;
    for (CColumn* column : m_pDoc->GetColumns()) {
      const bool passes = column->HidesCrossing(*this, *other);
      if (!passes && !column->HidesCrossing(*other, *this)) continue;
      join.m_pCovering = column;
      join.m_hidden = passes ? 0 : 1;
      break;
    }
    list.Add(join, true);
  }
}

bool CWall::EndsInside(int side, const CWallJoin& crossing) const {
  const std::optional<CLine2D> first = crossing.GetFace(kRightSide, this);
  const std::optional<CLine2D> second = crossing.GetFace(kLeftSide, this);
  const CLine2D& face = GetPlate(side).m_line;
  double s1 = 0.0;
  double s2 = 0.0;
  if (!first || !second || !face.IntersectLine(&*first, nullptr, &s1) || !face.IntersectLine(&*second, nullptr, &s2)) {
    return false;
  }
  // The left face runs from the wall's end to its start.
  const bool freeStart = (side == kRightSide ? m_startJoin : m_endJoin).IsFree();
  const bool freeEnd = (side == kRightSide ? m_endJoin : m_startJoin).IsFree();
  return (freeStart && std::min(s1, s2) < 0.0) || (freeEnd && std::max(s1, s2) > 1.0);
}

void CWall::FindColumnsInside(int side) {
  if (m_pDoc == nullptr) return;
  CWallJoinList& list = GetCrossings(side);
  for (CColumn* column : m_pDoc->GetColumns()) {
    if (!column->IsAlive()) continue;
    double t = 0.0;
    if (!m_line.IsOnLine(column->m_center, &t) || t < CColumn::kInsideLow || t > CColumn::kInsideHigh) continue;
    // A column on the line that the wall does not pass through ends the search.
    if (column->CountSidesCrossedBy(*this) != CColumn::kSidesCrossedInside) return;
    CWallJoin join = CWallJoin::Crossing(static_cast<uint8_t>(side), t);
    join.m_pColumn = column;
    list.Add(join, false);
  }
}

void CWall::FindAllCrossings() {
  // Both sides look at the walls near the centre line.
  std::vector<CWall*> scratch;
  const std::vector<CWall*>& near = m_pDoc != nullptr ? WallsNear(*m_pDoc, {LineBox(m_line)}, scratch) : scratch;
  FindCrossings(kRightSide, near);
  FindCrossings(kLeftSide, near);
  FindColumnsInside(kRightSide);
  FindColumnsInside(kLeftSide);
}

std::vector<CSideInterval> CWall::GetSideIntervals(int side, std::vector<CVector2D>* centre) const {
  const CLine2D& face = GetPlate(side).m_line;
  const auto& joins = GetCrossings(side).GetJoins();
  std::vector<FaceCut> cuts;
  const auto cut = [&](const CWallJoin& join) {
    double s1 = 0.0;
    double s2 = 0.0;
    if (join.m_pCovering != nullptr) {
      // Hidden in a column: the column's cut of this wall covers it, or this
      // wall passes through the column and its face runs up to the sides.
      if (join.m_hidden || !join.m_pCovering->ClipToOutline(face, s1, s2)) return;
    } else {
      const std::optional<CLine2D> first = join.GetFace(kRightSide, this);
      const std::optional<CLine2D> second = join.GetFace(kLeftSide, this);
      if (!first || !second) return;
      if (!face.IntersectLine(&*first, nullptr, &s1) || !face.IntersectLine(&*second, nullptr, &s2)) return;
    }
    const bool wall = join.m_pCovering == nullptr && join.m_pColumn == nullptr && join.m_pCross != nullptr;
    // The end join the face's start, or its end, is trimmed against.
    const CWallJoin& before = side == kRightSide ? m_startJoin : m_endJoin;
    const CWallJoin& after = side == kRightSide ? m_endJoin : m_startJoin;
    const CWallJoin& end = s1 < 0.0 ? before : after;
    const auto through = [&](const CWall* other) {
      return other != nullptr && other != this && RunsThrough(*join.m_pCross, *other);
    };
    const bool beyond = wall && RunsThrough(*join.m_pCross, *this) && (through(end.m_pRight) || through(end.m_pLeft));
    cuts.push_back({s1, s2, join.m_t, join.m_t, wall, beyond});
  };
  if (side == kRightSide) {
    for (const auto& join : joins) cut(*join);
  } else {
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) cut(**it);
  }
  MergeWallCuts(cuts, kTolerance / std::max(face.GetLength(), kTolerance));
  std::vector<CSideInterval> intervals;
  // The left face runs from the wall's end to its start.
  const bool freeStart = (side == kRightSide ? m_startJoin : m_endJoin).IsFree();
  const bool freeEnd = (side == kRightSide ? m_endJoin : m_startJoin).IsFree();
  double start = 0.0;
  double startAt = side == kRightSide ? 0.0 : 1.0;
  if (centre != nullptr) centre->clear();
  for (const FaceCut& c : cuts) {
    // Two junctions that overlap leave a piece between them that runs
    // backwards, and the rooms are traced through it, out past a face's
    // start trimmed at a corner too. Out past a free end it is no part of
    // the face: the other wall's body covers this one's end there.
    if (c.s1 >= start || c.s1 >= 0.0 || !freeStart) {
      intervals.push_back({start, c.s1});
      if (centre != nullptr) centre->emplace_back(startAt, c.t1);
    }
    start = c.s2;
    startAt = c.t2;
  }
  // Likewise past a free end: the last piece before the cut ends the face.
  if (start <= 1.0 || !freeEnd) {
    intervals.push_back({start, 1.0});
    if (centre != nullptr) centre->emplace_back(startAt, side == kRightSide ? 1.0 : 0.0);
  }
  return intervals;
}

void CWall::BuildFaces() {
  const auto trim = [this](CVector2D& end, const CLine2D& line, const CWallJoin& join, int which) {
    const std::optional<CLine2D> face = join.GetFace(which, this);
    CVector2D at;
    if (face && line.IntersectLine(&*face, &at)) end = at;
  };
  CLine2D right = m_right.m_line;
  trim(right.start, m_right.m_line, m_startJoin, kRightSide);
  trim(right.end, m_right.m_line, m_endJoin, kRightSide);
  CLine2D left = m_left.m_line;
  trim(left.start, m_left.m_line, m_endJoin, kLeftSide);
  trim(left.end, m_left.m_line, m_startJoin, kLeftSide);
  m_right.m_line = right;
  m_left.m_line = left;
  m_right.SetSegments(GetSideIntervals(kRightSide), m_joined);
  m_left.SetSegments(GetSideIntervals(kLeftSide), m_joined);
  m_dirty = 1;
}

void CWall::MarkWallsEndingOnIt() const {
  if (m_pDoc == nullptr) return;
  // Those that met it where it stood before the change. A mark touches the
  // marked wall alone and a second one changes nothing, so the walls are
  // taken in any order and more than once.
  std::vector<CWall*> naming;
  for (CWall* other : WallsNaming(*m_pDoc, *this, naming)) {
    if (!other->m_startJoin.IsMember(this) && !other->m_endJoin.IsMember(this)) continue;
    if (other != this && other->IsAlive()) MarkForRebuild(other);
  }
  // Those that end on it where it stands now.
  std::vector<CWall*> near;
  for (CWall* other : WallsNear(*m_pDoc, {LineBox(m_line)}, near)) {
    if (other == this || !other->IsAlive()) continue;
    if (m_line.IsOnLine(other->m_line.start) || m_line.IsOnLine(other->m_line.end)) MarkForRebuild(other);
  }
}

void CWall::MarkWallsCrossingIt() const {
  if (m_pDoc == nullptr) return;
  // Those whose crossings named it where it stood before the change.
  std::vector<CWall*> naming;
  for (CWall* other : WallsNaming(*m_pDoc, *this, naming)) {
    if (other == this || !other->IsAlive()) continue;
    for (int side : {kRightSide, kLeftSide}) {
      const auto& joins = other->GetCrossings(side).GetJoins();
      if (std::any_of(joins.begin(), joins.end(), [this](const auto& join) { return join->m_pCross == this; })) {
        MarkForRebuild(other);
      }
    }
  }
  // Those whose centre lines cross its own where it stands now: their
  // crossing search may take it up.
  std::vector<CWall*> near;
  for (CWall* other : WallsNear(*m_pDoc, {LineBox(m_line)}, near)) {
    if (other == this || !other->IsAlive()) continue;
    if (CrossWithin(m_line, other->m_line, nullptr, nullptr)) MarkForRebuild(other);
  }
}

void CWall::MarkColumnsMeetingIt() const {
  if (m_pDoc == nullptr) return;
  for (CColumn* column : m_pDoc->GetColumns()) {
    if (column->IsMetBy(*this)) column->m_changed = 1;
  }
}

int CWall::UpdateJoins() {
  const auto markOld = [this] {
    m_startJoin.MarkChanged();
    m_endJoin.MarkChanged();
    m_rightCross.MarkChanged();
    m_leftCross.MarkChanged();
    MarkWallsEndingOnIt();
    MarkWallsCrossingIt();
    MarkColumnsMeetingIt();
  };
  if (!IsAlive()) {
    // A wall that an undo took out directly still frees its neighbours.
    markOld();
    return 0;
  }
  markOld();
  if (!m_removed) {
    // Joins and crossings are found on the untrimmed faces, as for a wall
    // just drawn: faces trimmed at an earlier join miss a wall that ends on
    // the part cut away, and its undo would not free that wall.
    SetLine(m_line);
    FindJoins();
    m_startJoin.MarkChanged();
    m_endJoin.MarkChanged();
    FindAllCrossings();
    m_rightCross.MarkChanged();
    m_leftCross.MarkChanged();
    for (CTrmPnl* face : {&m_startFace, &m_endFace}) {
      if (face->IsAlive()) face->Update(1);
    }
  }
  m_changed = 1;
  m_joined = 1;
  if (m_removed) {
    m_startFace.m_state = CTrmPnl::kStateRemoved;
    m_endFace.m_state = CTrmPnl::kStateRemoved;
    m_right.SetStates(CWalPnl::kStateRemoved);
    m_left.SetStates(CWalPnl::kStateRemoved);
    markOld();
    SetAlive(false);
  }
  return 1;
}

void CWall::CollectRemoved(std::vector<CTreeElm*>& removed) {
  m_right.CollectRemoved(removed);
  m_left.CollectRemoved(removed);
}

void CWall::CollectAdded(std::vector<CTreeElm*>& added) {
  m_right.CollectAdded(added);
  m_left.CollectAdded(added);
}

void CWall::ClearFaceStates() {
  m_startFace.m_state = CTrmPnl::kStateCleared;
  m_endFace.m_state = CTrmPnl::kStateCleared;
  m_right.ClearStates();
  m_left.ClearStates();
  m_joined = 0;
}
