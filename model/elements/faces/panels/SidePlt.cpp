#include "model/elements/faces/panels/SidePlt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/StructElm.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/elements/faces/panels/WalPnl.h"

namespace {

// One interval of the new cut: its plan segment, its distances from the
// reference point and the panel that takes it.
struct Piece {
  CLine2D segment;
  CVector2D distances;
  CWalPnl* panel = nullptr;
  bool made = false;  // a new panel, not one the side had
};

bool SameEnd(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// How far two intervals of distances along the side overlap (0 when apart).
double Overlap(const CVector2D& a, const CVector2D& b) {
  const double from = std::max(std::min(a.x, a.y), std::min(b.x, b.y));
  const double to = std::min(std::max(a.x, a.y), std::max(b.x, b.y));
  return std::max(0.0, to - from);
}

// Whether the panel still wears the finish of a panel it replaced: one that
// stood where it stands, dead now, wearing the same material and pattern.
bool WearsInheritedFinish(const std::vector<std::unique_ptr<CWalPnl>>& panels, const CWalPnl& panel) {
  return std::any_of(panels.begin(), panels.end(), [&panel](const auto& other) {
    return !other->IsAlive() && Overlap(other->m_interval, panel.m_interval) > kTolerance &&
           other->m_pMaterial == panel.m_pMaterial && other->m_pTexture == panel.m_pTexture;
  });
}

// Whether what a dead panel wore is still the document's: a material or a
// pattern that an undone step had added is dead, and goes with that step
// when a new edit drops the redo tail.
bool WearsLiveItems(const CWalPnl& panel) {
  return panel.m_pMaterial != nullptr && panel.m_pMaterial->IsAlive() &&
         (panel.m_pTexture == nullptr || panel.m_pTexture->IsAlive());
}

// The panel whose finish a new piece takes: of the panels this cut removed,
// the one that covered most of the interval, of those a designer finished
// when there is one (panels that join where a wall went wear what was given
// to any of them, not the home's default of a larger one). When that one
// only wore what it took over from an earlier cut, a panel of that earlier
// cut that stood on just this interval gives its own: a wall deleted and
// drawn again gives each piece back what it wore.
const CWalPnl* Predecessor(const std::vector<std::unique_ptr<CWalPnl>>& panels, const std::vector<CWalPnl*>& removed,
                           const CVector2D& interval) {
  const CWalPnl* best = nullptr;
  double most = kTolerance;
  bool designed = false;
  for (const CWalPnl* panel : removed) {
    const double overlap = Overlap(panel->m_interval, interval);
    if (overlap <= kTolerance) continue;
    const bool given = panel->WearsDesignedFinish();
    if ((given && !designed) || (given == designed && overlap > most)) {
      most = overlap;
      best = panel;
      designed = given;
    }
  }
  if (best == nullptr || !WearsInheritedFinish(panels, *best)) return best;
  for (const auto& panel : panels) {
    if (!panel->IsAlive() && SameEnd(panel->m_interval.x, interval.x) && SameEnd(panel->m_interval.y, interval.y) &&
        WearsLiveItems(*panel)) {
      return panel.get();
    }
  }
  return best;
}

}  // namespace

std::vector<CSideInterval> CutOut(const std::vector<CSideInterval>& pieces, std::vector<CSideInterval> cuts) {
  for (CSideInterval& cut : cuts) {
    if (cut.start > cut.end) std::swap(cut.start, cut.end);
  }
  std::stable_sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  std::vector<CSideInterval> left;
  for (const CSideInterval& piece : pieces) {
    const auto meets = [&piece](const CSideInterval& cut) { return cut.end > piece.start && cut.start < piece.end; };
    // A piece no cut meets stays as it is.
    if (std::none_of(cuts.begin(), cuts.end(), meets)) {
      left.push_back(piece);
      continue;
    }
    double start = piece.start;
    for (const CSideInterval& cut : cuts) {
      if (!meets(cut)) continue;
      if (cut.start > start) left.push_back({start, cut.start});
      start = std::max(start, cut.end);
    }
    if (start < piece.end) left.push_back({start, piece.end});
  }
  return left;
}

CSidePlt::CSidePlt(CStructElm* owner, uint8_t index) : m_pOwner(owner), m_index(index) {
  m_category = kCategoryPlt;
  SetAlive(true);
}

CSidePlt::~CSidePlt() = default;

CStructElm* CSidePlt::GetWall() const {
  return m_pOwner != nullptr && m_pOwner->m_type == kTypeWal ? m_pOwner : nullptr;
}

CStructElm* CSidePlt::GetColumn() const {
  return m_pOwner != nullptr && m_pOwner->m_type == kTypeClm ? m_pOwner : nullptr;
}

void CSidePlt::SetSegments(const std::vector<CSideInterval>& intervals, int match) {
  const CVector2D dir = m_line.GetDirection();
  std::vector<Piece> pieces;
  pieces.reserve(intervals.size());
  for (const CSideInterval& interval : intervals) {
    const CVector2D a = m_line.GetPoint(interval.start);
    const CVector2D b = m_line.GetPoint(interval.end);
    pieces.push_back({{a, b}, {(a - m_ref).Dot(dir), (b - m_ref).Dot(dir)}});
  }
  std::vector<CWalPnl*> live;
  for (const auto& panel : m_panels) {
    if (panel->IsAlive()) live.push_back(panel.get());
  }
  const uint8_t same = match ? CWalPnl::kStateMatched : CWalPnl::kStateUnchanged;

  if (pieces.size() == live.size()) {
    // Matched in order of where they start along the side, the order new
    // panels are inserted in. The intervals are not always in that order: a
    // junction inside another (a wall crossing through a column in the wall)
    // leaves a piece that runs backwards and starts after the next one.
    // Paired by place in the lists, the panels made for those pieces would
    // swap on the next rebuild, the edit's redo, each then bounding the
    // other's room.
    std::vector<Piece*> along;
    for (Piece& piece : pieces) along.push_back(&piece);
    std::stable_sort(along.begin(), along.end(),
                     [](const Piece* a, const Piece* b) { return a->distances.x < b->distances.x; });
    std::stable_sort(live.begin(), live.end(),
                     [](const CWalPnl* a, const CWalPnl* b) { return a->m_interval.x < b->m_interval.x; });
    for (size_t i = 0; i < live.size(); ++i) {
      CWalPnl* panel = live[i];
      Piece& piece = *along[i];
      const bool startSame = SameEnd(panel->m_interval.x, piece.distances.x);
      const bool endSame = SameEnd(panel->m_interval.y, piece.distances.y);
      if (startSame && endSame) {
        panel->m_state = same;
      } else {
        panel->m_state = !startSame && !endSame ? CWalPnl::kStateMoved
                         : !startSame           ? CWalPnl::kStateStartMoved
                                                : CWalPnl::kStateEndMoved;
        m_changed = 1;
      }
      piece.panel = panel;
    }
  } else {
    std::vector<CWalPnl*> removed;
    for (CWalPnl* panel : live) {
      const auto equal = std::find_if(pieces.begin(), pieces.end(), [panel](const Piece& piece) {
        return piece.panel == nullptr && SameEnd(panel->m_interval.x, piece.distances.x) &&
               SameEnd(panel->m_interval.y, piece.distances.y);
      });
      if (equal != pieces.end()) {
        panel->m_state = same;
        equal->panel = panel;
      } else {
        panel->m_state = CWalPnl::kStateRemoved;
        // Brought back by an undo, it builds its mesh anew.
        panel->m_dirty = 1;
        m_changed = 1;
        removed.push_back(panel);
      }
    }
    // A junction that came or went cuts the side anew: each new piece
    // keeps the finish of the panel it was part of, so that a wall nobody
    // edited keeps its finishes.
    for (Piece& piece : pieces) {
      if (piece.panel != nullptr) continue;
      const CWalPnl* old = Predecessor(m_panels, removed, piece.distances);
      piece.panel = AddPanel(piece.segment, piece.distances);
      piece.made = true;
      if (old != nullptr) piece.panel->TakeFinishOf(*old);
    }
  }

  for (Piece& piece : pieces) {
    CWalPnl* panel = piece.panel;
    // A panel that stayed where it was keeps its mesh: a rebuild would make
    // the same one, its outline being made anew only where it differs. What
    // it carries has its openings' meshes made again when placed, and takes
    // its texture from the panel's mesh build.
    const bool stays = !piece.made && panel->m_segment.start == piece.segment.start &&
                       panel->m_segment.end == piece.segment.end && panel->GetAttaches().empty();
    if (!stays) panel->m_dirty = 1;
    if (piece.made) continue;
    // Matched panels follow the side's line, also when only the line moved.
    panel->m_segment = piece.segment;
    panel->m_interval = piece.distances;
  }
}

CWalPnl* CSidePlt::AddPanel(const CLine2D& segment, const CVector2D& distances) {
  auto panel = std::make_unique<CWalPnl>(this, segment, distances);
  CWalPnl* made = panel.get();
  const auto later = std::find_if(m_panels.begin(), m_panels.end(), [&distances](const auto& other) {
    return other->IsAlive() && other->m_interval.x > distances.x;
  });
  m_panels.insert(later, std::move(panel));
  return made;
}

void CSidePlt::ClearStates() {
  for (const auto& panel : m_panels) {
    if (panel->IsAlive() && panel->m_state != CWalPnl::kStateCleared && panel->m_state != CWalPnl::kStateRemoved) {
      panel->m_state = CWalPnl::kStateCleared;
    }
  }
  m_changed = 0;
}

void CSidePlt::SetStates(uint8_t state) {
  for (const auto& panel : m_panels) {
    if (panel->IsAlive()) panel->m_state = state;
  }
}

void CSidePlt::CollectRemoved(std::vector<CTreeElm*>& removed) {
  for (const auto& panel : m_panels) {
    if (!panel->IsAlive() || panel->m_state != CWalPnl::kStateRemoved) continue;
    panel->m_state = CWalPnl::kStateCleared;
    panel->SetAlive(false);
    removed.push_back(panel.get());
  }
}

void CSidePlt::CollectAdded(std::vector<CTreeElm*>& added) {
  for (const auto& panel : m_panels) {
    if (panel->IsAlive() && panel->m_state == CWalPnl::kStateNew) added.push_back(panel.get());
  }
}

int CSidePlt::RemovePanel(const CWalPnl* panel) {
  const auto at = std::find_if(m_panels.begin(), m_panels.end(), [panel](const auto& p) { return p.get() == panel; });
  if (at == m_panels.end()) return 0;
  (void)at->release();
  m_panels.erase(at);
  return 1;
}

void CSidePlt::GetOutlines(std::vector<const CLoop3D*>& outlines, std::vector<int>& ceilingCounts) const {
  for (const auto& panel : m_panels) {
    if (!panel->IsAlive() || panel->m_pOutline == nullptr) continue;
    outlines.push_back(panel->m_pOutline.get());
    ceilingCounts.push_back(panel->GetCeilingCount());
  }
}

CBox3D CSidePlt::GetBox() const {
  CBox3D box;
  for (const auto& panel : m_panels) {
    if (panel->IsAlive() && panel->m_pOutline != nullptr) panel->m_pOutline->ExtendBox(box);
  }
  return box;
}

void CSidePlt::DrawAll(CRC* rc) {
  for (const auto& panel : m_panels) panel->Draw(rc);
}

int CSidePlt::GetLiveCount() const {
  return static_cast<int>(
      std::count_if(m_panels.begin(), m_panels.end(), [](const auto& panel) { return panel->IsAlive(); }));
}

CWalPnl* CSidePlt::GetFirstLive() const {
  for (const auto& panel : m_panels) {
    if (panel->IsAlive()) return panel.get();
  }
  return nullptr;
}
