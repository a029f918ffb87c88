// How a beam meets the wall it stands on, the faces at its ends, the
// ceiling and the floor: the links of its placement and its face outlines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachHolder.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// Farther than any face of a room.
constexpr double kFar = 1e10;
// How far past its ends a side edge of a perpendicular beam may still meet
// the opposite face, as a fraction of that face.
constexpr double kEdgeSlack = 1e-10;
// The side edges of a perpendicular beam.
constexpr size_t kEdgeCount = 4;

CVector3D At(const CVector2D& p, double z) { return {p.x, p.y, z}; }

// The points, as a loop with its normal.
CLoop3D MakeLoop(std::vector<CVector3D> points) {
  CLoop3D loop;
  loop.points = std::move(points);
  loop.CalcNormal();
  return loop;
}

const CVector3D& Point(const CAtcLink* link, size_t i) { return link->m_outline.points[i]; }

// Lists the attachment with the target's attachment list once.
void ListOnce(CTreeElm* target, CAttach* attach) {
  CAttachHolder* holder = CAttachHolder::Of(target);
  if (holder == nullptr) return;
  const auto& listed = holder->GetAttaches();
  if (std::find(listed.begin(), listed.end(), attach) == listed.end()) holder->Add(attach);
}

// The links of one set-up in order: with fresh every link is new; otherwise
// the existing links are taken again and new ones appended past the end.
class LinkCursor {
 public:
  LinkCursor(CAttach* attach, int fresh) : m_attach(attach), m_fresh(fresh != 0) {}

  CAtcLink* Next() {
    const auto& links = m_attach->GetLinks();
    CAtcLink* link = m_next < links.size() ? links[m_next].get() : m_attach->AddLink(std::make_unique<CAtcLink>());
    ++m_next;
    return link;
  }
  // Points the link at the target. A reused link keeps the target lists
  // right: the attachment leaves a previous target it no longer links (whose
  // mesh then loses the hole) and joins a new one. A fresh set-up lists its
  // targets once every link is built.
  void SetTarget(CAtcLink* link, CTreeElm* target) {
    CTreeElm* previous = link->GetTarget();
    link->SetTarget(target);
    if (m_fresh || previous == target) return;
    if (previous != nullptr && !IsLinked(previous)) {
      if (CAttachHolder* holder = CAttachHolder::Of(previous); holder != nullptr && holder->Remove(m_attach) != 0) {
        if (CDspObj* shown = CDspObj::Of(previous)) shown->Update(1);
      }
    }
    if (target != nullptr) ListOnce(target, m_attach);
  }

 private:
  bool IsLinked(const CTreeElm* element) const {
    if (element == m_attach->GetCarrier()) return true;
    const auto& links = m_attach->GetLinks();
    return std::any_of(links.begin(), links.end(),
                       [element](const auto& link) { return link->GetTarget() == element; });
  }

  CAttach* m_attach;
  bool m_fresh;
  size_t m_next = 0;
};

// What every step of the set-up reads.
struct BeamFrame {
  double w = 0.0;
  double h = 0.0;
  double a = 0.0;
  double b = 0.0;
  double z = 0.0;  // height of the placement point
  CVector2D p;     // plan of the placement point
  CVector2D s;     // carrier line, forward orientation
  CVector2D e;
  CVector2D u;  // its unit direction
  CVector2D n;  // u turned towards the room
  const CLinPnl* carrier = nullptr;
  const CRoom* room = nullptr;
};

CVector2D Ccw(const CVector2D& v) { return {-v.y, v.x}; }

// Where the carrier stands in the room's loops: the faces before and after
// it. Both null when it is in none.
void FindNeighbours(const BeamFrame& f, const CLinPnl*& before, const CLinPnl*& after) {
  before = nullptr;
  after = nullptr;
  for (int l = 0; l < f.room->GetLoopCount(); ++l) {
    const CRomLop* loop = f.room->GetLoop(l);
    const int count = loop->GetCount();
    for (int i = 0; i < count; ++i) {
      if (loop->GetPnl(i) != f.carrier) continue;
      before = loop->GetPnl((i + count - 1) % count);
      after = loop->GetPnl((i + 1) % count);
      return;
    }
  }
}

CLine2D ForwardSegment(const CLinPnl* face) { return CLine2D(face->m_segment, face->m_forward); }

// The steps of one set-up, in the order they take links.
class BeamBuilder {
 public:
  BeamBuilder(CBeam& beam, CAttach* attach, int fresh) : m_beam(beam), m_attach(attach), m_cursor(attach, fresh) {
    const CBeamDef& def = beam.m_def;
    m_f.w = def.m_width;
    m_f.h = def.m_height;
    m_f.a = def.m_offsetA;
    m_f.b = def.m_offsetB;
    m_f.z = attach->GetPosition().z;
    m_f.p = {attach->GetPosition().x, attach->GetPosition().y};
    m_f.carrier = dynamic_cast<const CLinPnl*>(beam.m_pCarrier);
    if (m_f.carrier != nullptr) {
      const CLine2D line = ForwardSegment(m_f.carrier);
      m_f.s = line.start;
      m_f.e = line.end;
      m_f.u = line.GetDirection();
      m_f.n = Ccw(m_f.u);
      m_f.room = m_f.carrier->m_pRoom;
    }
  }

  // The footprint on the carrier, in the placement's frame (x against u, y up).
  void Footprint() {
    m_footprint = m_cursor.Next();
    m_footprint->m_cut = 1;
    m_footprint->m_required = 1;
    m_cursor.SetTarget(m_footprint, m_beam.m_pCarrier);
    const double hw = m_f.w / 2.0;
    const double hh = m_f.h / 2.0;
    std::vector<CVector3D> local;
    if (m_beam.m_kind == CBeam::kHorizontal) {
      const double half = m_f.carrier != nullptr ? m_f.carrier->m_segment.GetLength() / 2.0 : 0.0;
      local = {{-half, -(hh + m_f.b), 0}, {half, -(hh + m_f.b), 0}, {half, hh + m_f.a, 0}, {-half, hh + m_f.a, 0}};
    } else {
      local = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw + m_f.b, hh, 0}, {-(hw + m_f.a), hh, 0}};
    }
    for (CVector3D& point : local) point = m_attach->m_placement.Transform(point);
    m_footprint->m_outline = MakeLoop(std::move(local));
  }

  // The ends of a horizontal beam cut into the faces before and after the
  // carrier, up to the front line; without a room there are none.
  void HorizontalEnds() {
    if (m_f.room == nullptr || m_f.carrier == nullptr) return;
    const CLinPnl* before = nullptr;
    const CLinPnl* after = nullptr;
    FindNeighbours(m_f, before, after);
    m_end1 = m_cursor.Next();
    m_end2 = m_cursor.Next();
    for (CAtcLink* end : {m_end1, m_end2}) {
      end->m_cut = 1;
      end->m_required = 1;
    }
    CVector2D q1;
    CVector2D q2;
    const CLine2D front(m_f.s + m_f.n * m_f.w, m_f.e + m_f.n * m_f.w);
    const bool crossed = before != nullptr && after != nullptr && front.IntersectLine(&before->m_segment, &q1) != 0 &&
                         front.IntersectLine(&after->m_segment, &q2) != 0;
    m_cursor.SetTarget(m_end1, crossed ? const_cast<CLinPnl*>(before) : nullptr);
    m_cursor.SetTarget(m_end2, crossed ? const_cast<CLinPnl*>(after) : nullptr);
    m_end1->m_outline = CLoop3D();
    m_end2->m_outline = CLoop3D();
    if (!crossed) return;
    const double top = m_f.z + m_f.h / 2.0;
    const double bottom = m_f.z - m_f.h / 2.0;
    m_end1->m_outline = MakeLoop({At(m_f.s, top + m_f.a), At(q1, top), At(q1, bottom), At(m_f.s, bottom - m_f.b)});
    m_end2->m_outline = MakeLoop({At(m_f.e, top + m_f.a), At(q2, top), At(q2, bottom), At(m_f.e, bottom - m_f.b)});
    m_beam.SetFaceOutline(CBeam::kFaceFront, {Point(m_end1, 1), Point(m_end2, 1), Point(m_end2, 2), Point(m_end1, 2)});
    m_capsPossible = true;
  }

  // The far end of a perpendicular beam cuts into the nearest face across
  // the room that its axis meets and that all four side edges reach.
  void FarEnd() {
    m_end1 = m_cursor.Next();
    m_end1->m_cut = 1;
    m_end1->m_required = 1;
    const double hw = m_f.w / 2.0;
    const CVector2D half = m_f.u * hw;
    const CVector2D d = Ccw(half);
    CLine2D chosenLine;
    CLinPnl* chosen = FindOpposite(half, d, chosenLine);
    std::vector<CVector2D> corners;
    if (chosen != nullptr) {
      const CVector2D through[] = {m_f.p + half, m_f.p - half, m_f.p - m_f.u * (hw + m_f.b),
                                   m_f.p + m_f.u * (hw + m_f.a)};
      for (const CVector2D& start : through) {
        const CLine2D edge(start, start + d);
        CVector2D crossing;
        double t = 0.0;
        if (chosenLine.IntersectLine(&edge, &crossing, &t) == 0 || t < -kEdgeSlack || t > 1.0 + kEdgeSlack) break;
        corners.push_back(crossing);
      }
    }
    const bool reached = corners.size() == kEdgeCount;
    m_cursor.SetTarget(m_end1, reached ? chosen : nullptr);
    m_end1->m_outline = CLoop3D();
    if (!reached) return;
    const double top = m_f.z + m_f.h / 2.0;
    const double bottom = m_f.z - m_f.h / 2.0;
    m_end1->m_outline =
        MakeLoop({At(corners[0], bottom), At(corners[1], bottom), At(corners[2], top), At(corners[3], top)});
    m_beam.SetFaceOutline(CBeam::kFaceFront,
                          {Point(m_footprint, 0), Point(m_end1, 0), Point(m_end1, 3), Point(m_footprint, 3)});
    m_beam.SetFaceOutline(CBeam::kFaceSideB,
                          {Point(m_footprint, 2), Point(m_end1, 2), Point(m_end1, 1), Point(m_footprint, 1)});
    m_capsPossible = true;
  }

  // The top face lies on a ceiling surface when one holds it, and cuts it;
  // likewise the bottom face on a floor surface.
  void Cap(bool top) {
    CAtcLink* cap = m_cursor.Next();
    cap->m_cut = 1;
    cap->m_required = 0;
    cap->m_outline = CLoop3D();
    CContainer* target = nullptr;
    if (m_capsPossible) {
      std::vector<CVector3D> points;
      if (m_beam.m_kind == CBeam::kHorizontal) {
        points = top ? std::vector<CVector3D>{Point(m_end1, 0), Point(m_end2, 0), Point(m_end2, 1), Point(m_end1, 1)}
                     : std::vector<CVector3D>{Point(m_end1, 2), Point(m_end2, 2), Point(m_end2, 3), Point(m_end1, 3)};
      } else {
        points = top ? std::vector<CVector3D>{Point(m_footprint, 3), Point(m_end1, 3), Point(m_end1, 2),
                                              Point(m_footprint, 2)}
                     : std::vector<CVector3D>{Point(m_footprint, 1), Point(m_end1, 1), Point(m_end1, 0),
                                              Point(m_footprint, 0)};
      }
      cap->m_outline = MakeLoop(points);
      target = FindSurface(top ? m_f.room->m_ceiling : m_f.room->m_floor, cap->m_outline);
      m_beam.SetFaceOutline(top ? CBeam::kFaceTop : CBeam::kFaceBottom, std::move(points));
    }
    m_cursor.SetTarget(cap, target);
  }

 private:
  // The nearest face of the room's loops, other than the carrier, that the
  // axis through P along d meets ahead within the face; ties go to the later face.
  CLinPnl* FindOpposite(const CVector2D& half, const CVector2D& d, CLine2D& chosenLine) const {
    if (m_f.room == nullptr) return nullptr;
    const CLine2D axis(m_f.p, m_f.p + d);
    CLinPnl* chosen = nullptr;
    double best = kFar;
    for (int l = 0; l < m_f.room->GetLoopCount(); ++l) {
      const CRomLop* loop = m_f.room->GetLoop(l);
      for (int i = 0; i < loop->GetCount(); ++i) {
        CLinPnl* face = loop->GetPnl(i);
        if (face == nullptr || face == m_f.carrier) continue;
        const CLine2D segment = ForwardSegment(face);
        if (half.Dot(segment.GetDirection()) > 0.0) continue;
        CVector2D crossing;
        double t = 0.0;
        if (segment.IntersectLine(&axis, &crossing, &t) == 0 || t < 0.0 || t > 1.0) continue;
        const CVector2D c = crossing - m_f.p;
        if (c.Dot(d) < 0.0 || c.GetLength() > best) continue;
        best = c.GetLength();
        chosen = face;
        chosenLine = segment;
      }
    }
    return chosen;
  }

  // The first live surface of the plate whose outline holds the loop flat on it.
  static CContainer* FindSurface(const CRomPlt& plate, const CLoop3D& loop) {
    for (CContainer* surface : plate.m_surfaces) {
      const CLoop3D* outline = surface->IsAlive() ? surface->GetOutline() : nullptr;
      if (outline != nullptr && outline->ContainsPoints(loop.points)) return surface;
    }
    return nullptr;
  }

  CBeam& m_beam;
  CAttach* m_attach;
  LinkCursor m_cursor;
  BeamFrame m_f;
  CAtcLink* m_footprint = nullptr;
  CAtcLink* m_end1 = nullptr;
  CAtcLink* m_end2 = nullptr;
  bool m_capsPossible = false;  // the ends were built, so the caps can be
};

}  // namespace

int CBeam::SetupAttach(CAttach* attach, int fresh) {
  m_pAttach = attach;
  if (attach == nullptr) return 1;
  // The panel that places the beam carries it: after undo or redo the face
  // that is alive again.
  if (auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier())) m_pCarrier = carrier;
  if (fresh != 0) attach->ClearLinks();
  BeamBuilder builder(*this, attach, fresh);
  builder.Footprint();
  for (int i = 0; i < kFaceCount; ++i) SetFaceOutline(i, {});
  if (m_kind == kHorizontal) {
    builder.HorizontalEnds();
  } else {
    builder.FarEnd();
  }
  builder.Cap(true);
  builder.Cap(false);

  GetPlanePosition(m_pos);
  Update(1);
  if (IsAlive()) {
    for (const auto& face : m_faces) {
      if (face->IsAlive()) face->UpdateAttachPositions();
    }
  }
  // A fresh placement joins the lists of its targets once it is built.
  if (fresh != 0) {
    for (const auto& link : attach->GetLinks()) {
      if (link->GetTarget() != nullptr) ListOnce(link->GetTarget(), attach);
    }
  }
  return 1;
}
