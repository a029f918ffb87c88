#include "model/elements/faces/panels/PanelHandOver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/PreparedLoop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/faces/panels/RomPnl.h"

namespace {

// Which panels may stand in for one another.
enum class PanelKind { kNone, kSide, kFloor, kCeiling };

PanelKind KindOf(const CTreeElm* element) {
  // Floors and ceilings, the most asked about, first.
  if (const auto* surface = dynamic_cast<const CRomPnl*>(element)) {
    if (surface->IsFloor()) return PanelKind::kFloor;
    if (surface->IsCeiling()) return PanelKind::kCeiling;
    return PanelKind::kNone;
  }
  return dynamic_cast<const CLinPnl*>(element) != nullptr ? PanelKind::kSide : PanelKind::kNone;
}

// The live panels of the kind among the elements, rooms opened up into their
// panels, in order; `like` left out.
std::vector<CPanelBase*> Candidates(const std::vector<CTreeElm*>& elements, const CPanelBase& like) {
  const PanelKind kind = KindOf(&like);
  std::vector<CPanelBase*> found;
  if (kind == PanelKind::kNone) return found;
  const auto take = [&](CTreeElm* element) {
    auto* panel = dynamic_cast<CPanelBase*>(element);
    if (panel == nullptr || panel == &like || !panel->IsAlive() || KindOf(panel) != kind) return;
    if (std::find(found.begin(), found.end(), panel) == found.end()) found.push_back(panel);
  };
  for (CTreeElm* element : elements) {
    if (element == nullptr) continue;
    if (element->m_category != kCategoryRom) {
      take(element);
      continue;
    }
    std::vector<CContainer*> panels;
    if (const auto* room = dynamic_cast<const CPanelHolder*>(element)) room->GetHeldPanels(panels);
    for (CContainer* panel : panels) take(panel);
  }
  return found;
}

// The attachment is the panel's to hand over: its own byte and its element
// alive, whatever the panel's state. Beams leave with the face they hang on.
bool IsHandedOver(const CAttach* attach, const CPanelBase& from) {
  return attach->GetCarrier() == &from && attach->CElement::IsAlive() && attach->m_pElm != nullptr &&
         attach->m_pElm->IsAlive() && attach->IsNotBeam();
}

// The plan outline of what the attachment covers on the panel; empty when
// it covers nothing there.
std::vector<CVector2D> FootprintOf(const CAttach& attach, const CPanelBase& from) {
  std::vector<CVector2D> footprint;
  if (const CAtcLink* link = attach.GetLink(&from)) {
    for (const CVector3D& p : link->m_outline.points) footprint.emplace_back(p.x, p.y);
  }
  return footprint;
}

// The panels that hold part of the footprint, the one holding most first.
// The footprint is sampled on a grid over its box.
std::vector<CPanelBase*> RankByFootprint(const std::vector<CPanelBase*>& panels,
                                         const std::vector<CVector2D>& footprint) {
  if (footprint.size() < 3) return {};
  CLoop2D outline;
  outline.points = footprint;
  CBox2D box;
  for (const CVector2D& p : footprint) box.Extend(p);
  constexpr int kSamples = 8;
  std::vector<CVector2D> samples;
  for (int i = 0; i < kSamples; ++i) {
    for (int j = 0; j < kSamples; ++j) {
      const CVector2D p(box.min.x + (box.max.x - box.min.x) * (i + 0.5) / kSamples,
                        box.min.y + (box.max.y - box.min.y) * (j + 0.5) / kSamples);
      if (outline.IsInside(p, true)) samples.push_back(p);
    }
  }
  std::vector<std::pair<int, CPanelBase*>> held;
  for (CPanelBase* panel : panels) {
    if (panel->m_pOutline == nullptr) continue;
    const int count = static_cast<int>(std::count_if(samples.begin(), samples.end(), [&](const CVector2D& p) {
      return CoversPlace(*panel, CVector3D(p.x, p.y, 0.0));
    }));
    if (count > 0) held.emplace_back(count, panel);
  }
  std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<CPanelBase*> ranked;
  for (const auto& [count, panel] : held) ranked.push_back(panel);
  return ranked;
}

// Plan shifts that may bring the footprint inside the outline, shortest
// first: a push back across each edge it sticks out over and, at a corner,
// across two edges at once. None longer than the footprint is wide, so that
// a part is never carried far from where the designer put it.
std::vector<CVector2D> ShiftsInto(const CLoop2D& outline, const std::vector<CVector2D>& footprint) {
  struct Push {
    CVector2D inward;
    double depth;
  };
  std::vector<Push> pushes;
  CBox2D box;
  for (const CVector2D& p : footprint) box.Extend(p);
  const double reach = (box.max - box.min).GetLength();
  const double turn = outline.IsClockwise() ? -1.0 : 1.0;
  for (int i = 0; i < outline.GetSize(); ++i) {
    const CLine2D edge = outline.GetEdge(i);
    const CVector2D along = edge.end - edge.start;
    const double length = along.GetLength();
    if (length < kTolerance) continue;
    const CVector2D inward = CVector2D(-along.y, along.x) * (turn / length);
    // Only an edge the footprint reaches along its length pushes it.
    double depth = 0.0;
    double first = std::numeric_limits<double>::max();
    double last = -std::numeric_limits<double>::max();
    for (const CVector2D& p : footprint) {
      depth = std::max(depth, -(p - edge.start).Dot(inward));
      const double t = (p - edge.start).Dot(along) / length;
      first = std::min(first, t);
      last = std::max(last, t);
    }
    if (depth > kTolerance && last > 0.0 && first < length) pushes.push_back({inward, depth});
  }
  std::vector<CVector2D> shifts;
  for (size_t a = 0; a < pushes.size(); ++a) {
    shifts.push_back(pushes[a].inward * pushes[a].depth);
    for (size_t b = a + 1; b < pushes.size(); ++b) {
      const CVector2D& n = pushes[a].inward;
      const CVector2D& m = pushes[b].inward;
      const double det = n.x * m.y - n.y * m.x;
      if (std::fabs(det) < 1e-6) continue;
      const double p = pushes[a].depth;
      const double q = pushes[b].depth;
      shifts.emplace_back((p * m.y - q * n.y) / det, (n.x * q - m.x * p) / det);
    }
  }
  std::erase_if(shifts, [&](const CVector2D& s) { return s.GetLength() > reach; });
  std::stable_sort(shifts.begin(), shifts.end(),
                   [](const CVector2D& a, const CVector2D& b) { return a.LengthSq() < b.LengthSq(); });
  return shifts;
}

// The loop runs round its box alone: every edge lies along a side of the
// box (extra points on a side allowed). A point within the closed box is
// then inside it, edges included, and a point strictly inside the box
// farther than the tolerance from its sides is inside it without them.
bool IsBoxLoop(const std::vector<CVector2D>& points, const CBox2D& box) {
  if (points.size() < 4) return false;
  const auto onSide = [&](const CVector2D& p) {
    return p.x == box.min.x || p.x == box.max.x || p.y == box.min.y || p.y == box.max.y;
  };
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const CVector2D& a = points[i];
    const CVector2D& b = points[(i + 1) % points.size()];
    const bool alongX = a.y == b.y && (a.y == box.min.y || a.y == box.max.y);
    const bool alongY = a.x == b.x && (a.x == box.min.x || a.x == box.max.x);
    if (!onSide(a) || (!alongX && !alongY)) return false;
    area += a.Cross(b);
  }
  // Round the box once, and only once: no edge doubles back.
  const double boxArea = (box.max.x - box.min.x) * (box.max.y - box.min.y);
  return std::fabs(std::fabs(area) * 0.5 - boxArea) <= 1e-9 * boxArea;
}

// A replaced surface's outline made ready for the samples of a new one:
// a box-shaped outline answers for the samples within its box and those
// well away from it by box tests alone; any other sample takes the full test.
class CoveringOutline {
 public:
  explicit CoveringOutline(const CLoop3D& outline) : m_loop(CLoop2D(outline)) {
    m_boxLoop = IsBoxLoop(CLoop2D(outline).points, m_loop.GetBox());
  }
  // CoversPlace of a floor or ceiling surface: its plan outline, edges included.
  bool Holds(const CVector2D& p) const {
    if (m_boxLoop) {
      const CBox2D& box = m_loop.GetBox();
      if (p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y) return true;
      const double reach = 2.0 * kTolerance;
      if (p.x < box.min.x - reach || p.x > box.max.x + reach || p.y < box.min.y - reach || p.y > box.max.y + reach) {
        return false;
      }
    }
    return m_loop.IsInside(p, true);
  }

 private:
  CPreparedLoop2D m_loop;
  bool m_boxLoop = false;
};

}  // namespace

bool CoversPlace(const CPanelBase& panel, const CVector3D& place) {
  const CVector2D plan(place.x, place.y);
  if (const auto* side = dynamic_cast<const CLinPnl*>(&panel)) return side->m_segment.IsNear(plan);
  const CLoop3D* outline = panel.m_pOutline.get();
  return outline != nullptr && outline->GetSize() > 0 && CLoop2D(*outline).IsInside(plan, true);
}

CPanelBase* FindCoveringPanel(const std::vector<CTreeElm*>& elements, const CPanelBase& like, const CVector3D& place) {
  for (CPanelBase* panel : Candidates(elements, like)) {
    if (CoversPlace(*panel, place)) return panel;
  }
  return nullptr;
}

const CPanelBase* FindReplacedSurface(const CPanelBase& made, const std::vector<const CPanelBase*>& replaced) {
  const auto* surface = dynamic_cast<const CRomPnl*>(&made);
  const PanelKind kind = KindOf(&made);
  if (surface == nullptr || kind == PanelKind::kNone || made.m_pOutline == nullptr) return nullptr;
  const CPreparedLoop2D outline{CLoop2D(*made.m_pOutline)};
  // Every sample lies within the new surface's box: a replaced surface whose
  // box does not meet it can hold none, and is not tested point by point.
  std::vector<std::pair<const CPanelBase*, CBox2D>> near;
  for (const CPanelBase* old : replaced) {
    if (old == nullptr || old == &made || old->m_pOutline == nullptr || old->m_pOutline->GetSize() == 0) continue;
    CBox2D reach;
    for (const CVector3D& p : old->m_pOutline->points) reach.Extend(CVector2D(p.x, p.y));
    if (reach.Meets(outline.GetBox(), kTolerance) && KindOf(old) == kind) near.emplace_back(old, reach);
  }
  if (near.empty()) return nullptr;
  // The place is sampled on a grid over the outline's box: the replaced
  // surface that holds the most samples covers the most of it. A place too
  // thin for the grid is stood for by its outline's centre.
  std::vector<CPreparedLoop2D> holes;
  for (const auto& hole : surface->m_holes) {
    if (hole != nullptr) holes.emplace_back(CLoop2D(*hole));
  }
  const CBox2D& box = outline.GetBox();
  constexpr int kSamples = 16;
  const auto sample = [&](int k) {
    return CVector2D(box.min.x + (box.max.x - box.min.x) * (k / kSamples + 0.5) / kSamples,
                     box.min.y + (box.max.y - box.min.y) * (k % kSamples + 0.5) / kSamples);
  };
  // Samples lie half a grid cell within the box: in a box-shaped place
  // without holes whose cells are wide enough, each is clear of its sides
  // and so in place.
  const double halfCell = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5 / kSamples;
  const bool wholeBox = holes.empty() && halfCell > 2.0 * kTolerance &&
                        IsBoxLoop(CLoop2D(*made.m_pOutline).points, box);
  const auto inPlace = [&](const CVector2D& p) {
    if (wholeBox) return true;
    return outline.IsInside(p, false) && std::none_of(holes.begin(), holes.end(), [&](const CPreparedLoop2D& hole) {
             return hole.IsInside(p, true);
           });
  };
  // A lone candidate is the one as soon as it holds a sample.
  if (near.size() == 1) {
    const CoveringOutline covering(*near.front().first->m_pOutline);
    bool sampled = false;
    for (int k = 0; k < kSamples * kSamples; ++k) {
      const CVector2D p = sample(k);
      if (!inPlace(p)) continue;
      if (covering.Holds(p)) return near.front().first;
      sampled = true;
    }
    return !sampled && covering.Holds(CLoop2D(*made.m_pOutline).GetCenter()) ? near.front().first : nullptr;
  }
  std::vector<CVector2D> samples;
  for (int k = 0; k < kSamples * kSamples; ++k) {
    if (const CVector2D p = sample(k); inPlace(p)) samples.push_back(p);
  }
  if (samples.empty()) samples.push_back(CLoop2D(*made.m_pOutline).GetCenter());
  // A candidate holds no more samples than lie within its box: the
  // candidates are tried from the largest such bound down, and the search
  // ends at a bound that cannot beat the best count (a neighbour that only
  // touches the place holds none).
  struct Candidate {
    const CPanelBase* surface;
    int bound;
    size_t order;  // in replaced: of equal counts, the first wins
  };
  std::vector<Candidate> candidates;
  for (const auto& entry : near) {
    const CBox2D& reach = entry.second;
    const int bound = static_cast<int>(std::count_if(samples.begin(), samples.end(), [&](const CVector2D& p) {
      return p.x >= reach.min.x - kTolerance && p.x <= reach.max.x + kTolerance && p.y >= reach.min.y - kTolerance &&
             p.y <= reach.max.y + kTolerance;
    }));
    if (bound > 0) candidates.push_back({entry.first, bound, candidates.size()});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
  const Candidate* best = nullptr;
  int most = 0;
  for (const Candidate& candidate : candidates) {
    if (candidate.bound < most) break;
    if (best != nullptr && candidate.bound == most && candidate.order > best->order) continue;
    const CoveringOutline covering(*candidate.surface->m_pOutline);
    const int held = static_cast<int>(
        std::count_if(samples.begin(), samples.end(), [&](const CVector2D& p) { return covering.Holds(p); }));
    if (held > most || (held == most && held > 0 && candidate.order < best->order)) {
      best = &candidate;
      most = held;
    }
  }
  return best != nullptr ? best->surface : nullptr;
}

int HandOverAttachments(CPanelBase& from, const std::vector<CTreeElm*>& elements, bool keepOld,
                        std::vector<CAttach*>* refused) {
  // Most panels carry nothing: the new panels are not opened up for them.
  const auto& carried = from.GetAttaches();
  if (std::none_of(carried.begin(), carried.end(), [&](const CAttach* a) { return IsHandedOver(a, from); })) return 0;
  const std::vector<CPanelBase*> targets = Candidates(elements, from);
  const bool surface = KindOf(&from) == PanelKind::kFloor || KindOf(&from) == PanelKind::kCeiling;
  int moved = 0;
  // A copy: new attachments join lists, refused ones leave them.
  const std::vector<CAttach*> attaches = from.GetAttaches();
  for (CAttach* attach : attaches) {
    if (!IsHandedOver(attach, from)) continue;
    const auto take = [&](CPanelBase* target, const CVector3D& point) {
      CAttach* made = target->TakeOverAttachment(*attach, point);
      if (made == nullptr) return false;
      if (made->CElement::IsAlive()) return true;
      delete made;
      return false;
    };
    bool taken = false;
    for (CPanelBase* target : targets) {
      if (CoversPlace(*target, attach->m_position) && take(target, attach->m_position)) {
        taken = true;
        break;
      }
    }
    // A floor or ceiling part whose footprint a new edge now crosses (a step
    // line drawn through a lamp) is not dropped: it goes onto the new surface
    // that holds most of its footprint, moved the least that puts it wholly
    // on that surface.
    if (!taken && surface) {
      const std::vector<CVector2D> footprint = FootprintOf(*attach, from);
      for (CPanelBase* target : RankByFootprint(targets, footprint)) {
        for (const CVector2D& shift : ShiftsInto(CLoop2D(*target->m_pOutline), footprint)) {
          const CVector3D point(attach->m_position.x + shift.x, attach->m_position.y + shift.y, attach->m_position.z);
          if (take(target, point)) {
            taken = true;
            break;
          }
        }
        if (taken) break;
      }
    }
    if (!taken) {
      if (refused != nullptr) refused->push_back(attach);
      continue;
    }
    ++moved;
    if (!keepOld) delete attach;
  }
  return moved;
}
