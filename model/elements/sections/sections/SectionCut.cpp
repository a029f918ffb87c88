// Cutting a section's faces to a room's loops: the faces' outlines and the
// room's loops are chains of segments with their crossings listed along
// each segment; every piece is walked out from a crossing, turning at each
// crossing onto whichever chain leads into the face (after Weiler and
// Atherton).
#include "model/elements/sections/sections/SectionCut.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Crossings of lines whose direction vectors' cross product is smaller than
// this count as parallel.
constexpr double kParallel = 0.001;
// A crossing this close to the start of a room segment lies on the room's vertex.
constexpr double kAtVertex = 1e-9;
// Points this close to a line lie on it.
constexpr double kOnLine = 0.001;
// Interior probes stand inside a loop by this fraction of the edge they are
// taken from (far enough for the point test not to take them for points on
// the edge), and by at least the least distance.
constexpr double kProbeFraction = 1e-4;
constexpr double kProbe = 0.01;

// Which side of the line through a the point lies: > 0 left, < 0 right, 0 on it.
int SideOf(const CVector2D& a, const CVector2D& direction, const CVector2D& p) {
  CVector2D unit = direction;
  unit.Normalize();
  const double d = unit.Cross(p - a);
  return d > kOnLine ? 1 : d < -kOnLine ? -1 : 0;
}

// A point just inside a loop that runs anticlockwise (or, with clockwise,
// the other way): beside the middle of its first edge that is not too short.
bool InteriorProbe(const std::vector<CVector2D>& points, bool clockwise, CVector2D& probe) {
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& a = points[i];
    const CVector2D& b = points[(i + 1) % n];
    CVector2D d = b - a;
    const double length = d.Normalize();
    if (length < 10.0 * kProbe) continue;
    CVector2D inward(-d.y, d.x);
    if (clockwise) inward = -inward;
    probe = (a + b) * 0.5 + inward * std::max(kProbe, kProbeFraction * length);
    return true;
  }
  return false;
}

struct CCutSeg;

// A crossing of a face segment and a room segment.
struct CCutPnt {
  CVector2D point;
  bool visited = false;
  bool start = false;       // the crossing the current walk began at
  CCutSeg* cont = nullptr;  // the segment the walk follows after it
  CCutSeg* other = nullptr;
  double tCont = 0.0;   // parameter on cont
  double tOther = 0.0;  // parameter on other

  double ParamOn(const CCutSeg* seg) const { return seg == cont ? tCont : tOther; }
};

// One directed segment of a loop with its crossings in ascending parameter.
struct CCutSeg {
  CLine2D line;
  bool inside = false;
  CCutSeg* next = nullptr;
  std::vector<CCutPnt*> crossings;

  void Insert(CCutPnt* crossing) {
    const double t = crossing->ParamOn(this);
    const auto at =
        std::find_if(crossings.begin(), crossings.end(), [&](const CCutPnt* held) { return held->ParamOn(this) > t; });
    crossings.insert(at, crossing);
  }
};

// A closed chain of segments.
class CCutLop {
 public:
  // Segment i from point i to point i + 1, or backwards from point (n - i)
  // mod n to point n - i - 1.
  CCutLop(const std::vector<CVector2D>& points, bool backwards) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t from = backwards ? (n - i) % n : i;
      const size_t to = backwards ? n - i - 1 : (i + 1) % n;
      Add(CLine2D(points[from], points[to]));
    }
    Close();
  }
  explicit CCutLop(const CQuad3D& quad) {
    for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
      const CVector3D& a = quad.corners[static_cast<size_t>(i)];
      const CVector3D& b = quad.corners[static_cast<size_t>((i + 1) % CQuad3D::kCornerCount)];
      Add(CLine2D(a, b));
    }
    Close();
  }

  const std::vector<std::unique_ptr<CCutSeg>>& Segs() const { return m_segs; }
  std::vector<CVector2D> StartPoints() const {
    std::vector<CVector2D> points;
    points.reserve(m_segs.size());
    for (const auto& seg : m_segs) points.push_back(seg->line.start);
    return points;
  }
  bool AllInside() const {
    return std::all_of(m_segs.begin(), m_segs.end(), [](const auto& seg) { return seg->inside; });
  }
  void ClearCrossings() {
    for (auto& seg : m_segs) seg->crossings.clear();
  }
  // The point test on the segments' start points; a point on a vertex or an
  // edge is outside.
  bool IsInside(const CVector2D& p) const {
    CLoop2D loop;
    loop.points = StartPoints();
    return loop.IsInside(p, false);
  }

 private:
  void Add(const CLine2D& line) {
    auto seg = std::make_unique<CCutSeg>();
    seg->line = line;
    m_segs.push_back(std::move(seg));
  }
  void Close() {
    for (size_t i = 0; i < m_segs.size(); ++i) m_segs[i]->next = m_segs[(i + 1) % m_segs.size()].get();
  }

  std::vector<std::unique_ptr<CCutSeg>> m_segs;
};

// The room's loops: loop 0 the boundary, the others islands.
class CCutLopAry {
 public:
  CCutLopAry(const std::vector<CLoop2D>& loops, bool islandsBackwards) {
    for (size_t i = 0; i < loops.size(); ++i) {
      m_loops.push_back(std::make_unique<CCutLop>(loops[i].points, islandsBackwards && i > 0));
    }
  }

  const std::vector<std::unique_ptr<CCutLop>>& Loops() const { return m_loops; }

  void ClearCrossings() {
    for (auto& loop : m_loops) loop->ClearCrossings();
  }

  // The boundary passes through the face edge at the start of segment k:
  // the nearest points before and after it off the edge's line lie on
  // opposite sides of it.
  static bool PassesThrough(const CCutLop& loop, size_t k, const CLine2D& edge) {
    const auto& segs = loop.Segs();
    const size_t n = segs.size();
    const CVector2D direction = edge.GetVector();
    int before = 0;
    for (size_t i = 1; i <= n && before == 0; ++i)
      before = SideOf(edge.start, direction, segs[(k + n - i) % n]->line.start);
    int after = 0;
    for (size_t i = 0; i < n && after == 0; ++i) after = SideOf(edge.start, direction, segs[(k + i) % n]->line.end);
    return before * after < 0;
  }

  // Inside the boundary and inside no island.
  bool IsInside(const CVector2D& p) const {
    if (m_loops.empty() || !m_loops[0]->IsInside(p)) return false;
    return std::none_of(m_loops.begin() + 1, m_loops.end(), [&](const auto& loop) { return loop->IsInside(p); });
  }

  // Marks every segment whose start lies inside the quadrilateral; whether any does.
  bool MarkInsideQuad(const CQuad3D& quad) {
    const CQuad2D plan(quad);
    bool any = false;
    for (auto& loop : m_loops) {
      for (const auto& seg : loop->Segs()) {
        seg->inside = plan.IsInside(seg->line.start);
        any = any || seg->inside;
      }
    }
    return any;
  }

  // The crossings of the face's segments with the loops' segments, listed
  // on both. Strict at both ends of a face segment, closed at the start and
  // open at the end of a room segment, so a room vertex on a face edge counts
  // once; and there only when the room's boundary passes through the edge,
  // not when it touches it from one side.
  std::vector<std::unique_ptr<CCutPnt>> Intersect(CCutLop& face) {
    std::vector<std::unique_ptr<CCutPnt>> found;
    for (const auto& f : face.Segs()) {
      const CVector2D fd = f->line.GetVector();
      for (auto& loop : m_loops) {
        const auto& segs = loop->Segs();
        for (size_t k = 0; k < segs.size(); ++k) {
          const auto& s = segs[k];
          const CVector2D sd = s->line.GetVector();
          const double det = fd.Cross(sd);
          if (std::fabs(det) < kParallel) continue;
          const CVector2D w = s->line.start - f->line.start;
          const double t = w.Cross(sd) / det;
          const double u = w.Cross(fd) / det;
          if (!(t > 0.0 && t < 1.0 && u >= 0.0 && u < 1.0)) continue;
          if (u < kAtVertex && !PassesThrough(*loop, k, f->line)) continue;
          auto crossing = std::make_unique<CCutPnt>();
          crossing->point = f->line.GetPoint(t);
          if (det > 0.0) {  // the room's boundary turns into the face
            crossing->cont = s.get();
            crossing->tCont = u;
            crossing->other = f.get();
            crossing->tOther = t;
          } else {
            crossing->cont = f.get();
            crossing->tCont = t;
            crossing->other = s.get();
            crossing->tOther = u;
          }
          f->Insert(crossing.get());
          s->Insert(crossing.get());
          found.push_back(std::move(crossing));
        }
      }
    }
    return found;
  }

 private:
  std::vector<std::unique_ptr<CCutLop>> m_loops;
};

// Builds a loop at the heights of a face's plane, points appended for a
// floor and put in front for a ceiling, so ceiling loops run the other way.
class LoopBuilder {
 public:
  LoopBuilder(const CQuad3D& quad, bool ceiling) : m_quad(quad), m_ceiling(ceiling) {}

  void Add(const CVector2D& p) {
    const CVector3D point(p.x, p.y, m_quad.GetZ(p));
    if (m_ceiling) {
      m_loop.points.insert(m_loop.points.begin(), point);
    } else {
      m_loop.points.push_back(point);
    }
  }
  void AddAll(const std::vector<CVector2D>& points) {
    for (const CVector2D& p : points) Add(p);
  }
  CLoop3D Take() {
    m_loop.CalcNormal();
    return std::move(m_loop);
  }

 private:
  const CQuad3D& m_quad;
  bool m_ceiling;
  CLoop3D m_loop;
};

// Walks every piece of a face out of the crossings on its segments.
class Walker {
 public:
  Walker(const CQuad3D& quad, bool ceiling, size_t stepLimit)
      : m_quad(quad), m_ceiling(ceiling), m_stepLimit(stepLimit) {}

  void Trace(CCutLop& face, CCutGrpAry& result) {
    for (const auto& seg : face.Segs()) {
      // A walk marks crossings visited but never adds or removes any.
      for (CCutPnt* crossing : seg->crossings) {
        if (crossing->visited) continue;
        crossing->start = true;
        LoopBuilder loop(m_quad, m_ceiling);
        const bool closed = Walk(crossing, loop);
        crossing->start = false;
        if (closed) result.AddGroup(loop.Take());
      }
    }
  }

 private:
  // From a crossing until the walk comes back to a visited crossing or its
  // start. A walk that runs past the step limit (damaged, numerically
  // inconsistent crossings) is dropped instead of running on.
  bool Walk(CCutPnt* crossing, LoopBuilder& loop) {
    CCutPnt* at = crossing;
    CCutSeg* seg = nullptr;
    for (size_t step = 0; step < m_stepLimit; ++step) {
      if (at != nullptr) {
        if (at->visited) return true;
        at->visited = true;
        loop.Add(at->point);
        const std::vector<CCutPnt*>& list = at->cont->crossings;
        const auto here = std::find(list.begin(), list.end(), at);
        if (here != list.end() && here + 1 != list.end()) {
          at = *(here + 1);
        } else {
          seg = at->cont->next;
          at = nullptr;
        }
        continue;
      }
      loop.Add(seg->line.start);
      CCutPnt* next = nullptr;
      bool stop = false;
      for (CCutPnt* c : seg->crossings) {
        if (c->start) {
          stop = true;
          break;
        }
        if (!c->visited) {
          next = c;
          break;
        }
      }
      if (stop) return true;
      if (next != nullptr) {
        at = next;
      } else {
        seg = seg->next;
      }
    }
    return false;
  }

  const CQuad3D& m_quad;
  bool m_ceiling;
  size_t m_stepLimit;
};

// The loop at the heights of the quad's plane, reversed for a ceiling.
CLoop3D LoopOnQuad(const CQuad3D& quad, const std::vector<CVector2D>& points, bool ceiling) {
  LoopBuilder loop(quad, ceiling);
  loop.AddAll(points);
  return loop.Take();
}

// Islands wholly inside the face become holes of every group so far whose
// outline holds all their points.
void AddIslandHoles(const CCutLopAry& room, const CQuad3D& quad, bool ceiling, CCutGrpAry& result) {
  const auto& loops = room.Loops();
  for (size_t i = 1; i < loops.size(); ++i) {
    if (!loops[i]->AllInside()) continue;
    const std::vector<CVector2D> island = loops[i]->StartPoints();
    for (CLoop3DAry& group : result.m_groups) {
      if (group.IsEmpty() || group[0]->GetSize() == 0) continue;
      const CLoop2D outline(*group[0]);
      const bool holds =
          std::all_of(island.begin(), island.end(), [&](const CVector2D& p) { return outline.IsInside(p, false); });
      if (holds) group.Add(LoopOnQuad(quad, island, ceiling));
    }
  }
}

// The step limit of one walk: every segment start and crossing at most a few times over.
size_t StepLimit(const CCutLopAry& room, const CCutLop& face, size_t crossings) {
  size_t segs = face.Segs().size();
  for (const auto& loop : room.Loops()) segs += loop->Segs().size();
  return 4 * (segs + crossings) + 16;
}

// Drops the groups from `first` on whose outline does not lie in the room:
// walks led astray where the room only touches the face's edges.
void DropStrayGroups(const CCutLopAry& room, bool ceiling, size_t first, CCutGrpAry& result) {
  for (size_t i = result.m_groups.size(); i-- > first;) {
    std::vector<CVector2D> points;
    for (const CVector3D& p : result.m_groups[i][0]->points) points.emplace_back(p.x, p.y);
    CVector2D probe;
    if (InteriorProbe(points, ceiling, probe) && room.IsInside(probe)) continue;
    result.m_groups.erase(result.m_groups.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CutFace(CCutLopAry& room, const CQuad3D& quad, bool ceiling, CCutGrpAry& result) {
  CCutLop face(quad);
  room.ClearCrossings();
  bool cornerInRoom = false;
  for (const auto& seg : face.Segs()) {
    seg->inside = room.IsInside(seg->line.start);
    cornerInRoom = cornerInRoom || seg->inside;
  }
  room.MarkInsideQuad(quad);
  const std::vector<std::unique_ptr<CCutPnt>> crossings = room.Intersect(face);
  if (!crossings.empty()) {
    const size_t first = result.m_groups.size();
    Walker(quad, ceiling, StepLimit(room, face, crossings.size())).Trace(face, result);
    DropStrayGroups(room, ceiling, first, result);
    AddIslandHoles(room, quad, ceiling, result);
    room.ClearCrossings();  // the crossing records go with this face
    return;
  }
  // Without crossings the room and the face lie inside one another or
  // apart. Points on each other's edges decide nothing, points just inside
  // them do.
  const auto& loops = room.Loops();
  CVector2D probe;
  if (!cornerInRoom && InteriorProbe(face.StartPoints(), false, probe)) cornerInRoom = room.IsInside(probe);
  const bool boundaryInFace = InteriorProbe(loops[0]->StartPoints(), false, probe) ? CQuad2D(quad).IsInside(probe)
                                                                                   : loops[0]->AllInside();
  const bool islandInFace = std::any_of(loops.begin() + 1, loops.end(), [](const auto& island) {
    return std::any_of(island->Segs().begin(), island->Segs().end(), [](const auto& seg) { return seg->inside; });
  });
  const std::vector<CVector2D> corners = face.StartPoints();
  if (cornerInRoom) {
    // The face lies in the room, with the islands that lie wholly in it as holes.
    CLoop3DAry& group = result.AddGroup(LoopOnQuad(quad, corners, ceiling));
    if (boundaryInFace || islandInFace) {
      for (size_t i = 1; i < loops.size(); ++i) {
        if (loops[i]->AllInside()) group.Add(LoopOnQuad(quad, loops[i]->StartPoints(), ceiling));
      }
    }
  } else if (boundaryInFace) {
    // The whole room lies in this one face.
    CLoop3DAry& group = result.AddGroup(LoopOnQuad(quad, loops[0]->StartPoints(), ceiling));
    for (size_t i = 1; i < loops.size(); ++i) group.Add(LoopOnQuad(quad, loops[i]->StartPoints(), ceiling));
  }
}

// All the loops at one height, as the cut of a flat section makes them.
std::unique_ptr<CCutGrpAry> LevelGroup(const CCutLopAry& room, double height, bool ceiling) {
  auto result = std::make_unique<CCutGrpAry>();
  const CQuad3D level(CVector3D(0.0, 0.0, height), CVector3D(1.0, 0.0, height), CVector3D(1.0, 1.0, height),
                      CVector3D(0.0, 1.0, height));
  const auto& loops = room.Loops();
  for (size_t i = 0; i < loops.size(); ++i) {
    CLoop3D loop = LoopOnQuad(level, loops[i]->StartPoints(), ceiling);
    if (i == 0) {
      result->AddGroup(loop);
    } else {
      result->m_groups.back().Add(loop);
    }
  }
  result->Clean();
  return result;
}

}  // namespace

CLoop3DAry& CCutGrpAry::AddGroup(const CLoop3D& loop) {
  CLoop3DAry& group = m_groups.emplace_back();
  group.Add(loop);
  return group;
}

void CCutGrpAry::Clean() {
  for (CLoop3DAry& group : m_groups) {
    for (int i = 0; i < group.GetSize(); ++i) group[i]->RemoveDuplicates();
  }
}

std::unique_ptr<CCutGrpAry> CutFlat(const std::vector<CLoop2D>& loops, double height, bool ceiling) {
  return LevelGroup(CCutLopAry(loops, true), height, ceiling);
}

std::unique_ptr<CCutGrpAry> CutFaces(const std::vector<CLoop2D>& loops, const std::vector<CQuad3D>& faces,
                                     double height, bool ceiling) {
  CCutLopAry room(loops, false);
  if (faces.empty()) return LevelGroup(room, height, ceiling);
  if (room.Loops().empty()) return nullptr;
  auto result = std::make_unique<CCutGrpAry>();
  for (const CQuad3D& quad : faces) CutFace(room, quad, ceiling, *result);
  if (result->IsEmpty()) return nullptr;
  result->Clean();
  return result;
}
