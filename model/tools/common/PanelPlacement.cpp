/*
 * Puts placements on their carrying panels and tests whether they fit there. The footprint test
 * brings the panel's outline and the placement's footprint into the outline's own plane, then
 * looks for outline corners inside the footprint and for crossing edges. The other functions set a
 * placement's point and offset, or its order in the carrier's list.
 */
#include "model/tools/common/PanelPlacement.h"

#include <cmath>
#include <memory>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/parts/PlaceOnPanel.h"

namespace {

constexpr int kTriangleCorners = 3;

// The segment's ends lie on either side of the line, each farther than the
// tolerance: a segment that only touches the line does not cross it.
bool Straddles(const CLine2D& line, const CLine2D& segment) {
  // The distances are signed by side: ends at 5 and -3 straddle the line, ends at 5 and 0 only
  // touch it.
  const double a = line.GetDistance(segment.start);
  const double b = line.GetDistance(segment.end);
  return (a > kTolerance && b < -kTolerance) || (a < -kTolerance && b > kTolerance);
}

// The point lies inside the loop, farther than the tolerance from its edges.
bool WellInside(const CLoop2D& loop, const CVector2D& p) {
  if (!loop.IsInside(p, false)) return false;
  for (int i = 0; i < loop.GetSize(); ++i) {
    if (std::fabs(loop.GetEdge(i).GetDistance(p, 1)) <= kTolerance) return false;
  }
  return true;
}

}  // namespace

// The links are checked only once PlaceOnPanel has succeeded, as they are to hold at the new
// place.
bool PlaceHolds(CModelDoc* doc, CAttach* attach) { return PlaceOnPanel(doc, attach) != 0 && attach->CheckLinks() != 0; }

bool KeepsOutlineOut(const CAttach& attach, CContainer& panel) {
  if (panel.m_type != kTypeFlrPnl && panel.m_type != kTypeCelPnl) return true;
  const CLoop3D* outline = panel.GetOutline();
  const CAtcLink* link = attach.GetLink(&panel);
  // With no outline, no link to this panel or fewer than three footprint corners there is nothing
  // to compare, and the placement passes.
  if (outline == nullptr || link == nullptr || link->m_outline.GetSize() < kTriangleCorners) return true;
  const std::unique_ptr<CMatrix3D> frame = outline->CreateMatrix();
  if (frame == nullptr) return true;
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  const CLoop2D footprint(link->m_outline, &toOwn);
  const CLoop2D own(*outline, &toOwn);
  for (int i = 0; i < own.GetSize(); ++i) {
    if (WellInside(footprint, own.points[static_cast<size_t>(i)])) return false;
    const CLine2D edge = own.GetEdge(i);
    for (int j = 0; j < footprint.GetSize(); ++j) {
      const CLine2D side = footprint.GetEdge(j);
      // Each test runs against an endless line, so both are needed: one alone would also report
      // edges that meet only where one is extended. This catches a notch that runs right through
      // the footprint and leaves no corner inside.
      if (Straddles(edge, side) && Straddles(side, edge)) return false;
    }
  }
  return true;
}

void ListLastOnCarrier(CAttach* attach) {
  CAttachHolder* carrier = attach->GetCarrierHolder();
  // Added again only if it was really removed, so a placement the carrier does not list stays
  // unlisted.
  if (carrier != nullptr && carrier->Remove(attach) != 0) carrier->Add(attach);
}

void SetPanelPoint(CAttach* attach, const CVector3D& point) {
  attach->SetPosition(point);
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (carrier == nullptr) return;
  if (auto* side = dynamic_cast<CLinPnl*>(carrier)) {
    attach->m_offset = side->GetAttachPos(point);
    if (auto* onSide = dynamic_cast<CPnlAtc*>(attach)) {
      // The end position is worked out from the new offset and half the side's length, so the
      // offset must be set first.
      onSide->m_endPos = CPnlAtc::EndPosition(attach->m_offset, side->m_segment.GetLength() / 2.0);
    }
  } else if (carrier->m_type == kTypeBemPnl) {
    // On other panels, or without a plane, the point changes but the offset stays as it was.
    if (const CPln* plane = carrier->GetPlane(0)) attach->m_offset = plane->ToPlane(point);
  }
}
