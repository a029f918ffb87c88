#include "model/elements/faces/panels/SidePlt.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/StructElm.h"
#include "model/elements/faces/panels/WalPnl.h"

namespace {

// One interval of the new cut: its plan segment, its distances from the
// reference point and the panel that takes it.
struct Piece {
  CLine2D segment;
  CVector2D distances;
  CWalPnl* panel = nullptr;
};

bool SameEnd(double a, double b) { return std::fabs(a - b) <= kTolerance; }

}  // namespace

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
    for (size_t i = 0; i < live.size(); ++i) {
      CWalPnl* panel = live[i];
      const bool startSame = SameEnd(panel->m_interval.x, pieces[i].distances.x);
      const bool endSame = SameEnd(panel->m_interval.y, pieces[i].distances.y);
      if (startSame && endSame) {
        panel->m_state = same;
      } else {
        panel->m_state = !startSame && !endSame ? CWalPnl::kStateMoved
                         : !startSame           ? CWalPnl::kStateStartMoved
                                                : CWalPnl::kStateEndMoved;
        m_changed = 1;
      }
      pieces[i].panel = panel;
    }
  } else {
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
        m_changed = 1;
      }
    }
  }

  for (Piece& piece : pieces) {
    if (piece.panel != nullptr) {
      // Matched panels follow the side's line, also when only the line moved.
      piece.panel->m_segment = piece.segment;
      piece.panel->m_interval = piece.distances;
      continue;
    }
    auto panel = std::make_unique<CWalPnl>(this, piece.segment, piece.distances);
    piece.panel = panel.get();
    const auto later = std::find_if(m_panels.begin(), m_panels.end(), [&piece](const auto& other) {
      return other->IsAlive() && other->m_interval.x > piece.distances.x;
    });
    m_panels.insert(later, std::move(panel));
  }
  for (const auto& panel : m_panels) {
    if (panel->IsAlive()) panel->m_dirty = 1;
  }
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
