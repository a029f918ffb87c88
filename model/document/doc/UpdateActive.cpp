/*
 * Brings the shown state of the document in line with the first selected element. UpdateActive
 * drops a selection that is no longer valid, blanks the measured values, replaces a selected panel
 * by its own plane and then, by type, fills in the points, angle and status text. Each case may
 * also choose the plane the element stands on, and a measuring axis on that plane is used at the
 * end to measure the element. The results go into m_state, and the texts are written by the
 * functions of StatusText.h.
 */
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/elements/measuring/axes/MeasureFromLine.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// Alive; a surface plane also needs a live surface.
bool IsValidSelection(const CElement* element) {
  if (element == nullptr || !element->IsAlive()) return false;
  if (element->m_type == kTypeWalPln || element->m_type == kTypeRomPln) {
    const CContainer* surface = static_cast<const CSurfacePln*>(element)->GetSurface();
    return surface != nullptr && surface->IsAlive();
  }
  return true;
}

COptVector3D PointOf(const CVector2D& p) { return COptVector3D(CVector3D(p), COptVector3D::kSet); }

// The surface's own plane, made for it when it has none yet.
CPln* OwnPlaneOf(CModelDoc* doc, CContainer* surface) {
  if (CPln* own = surface->GetPlane(1)) return own;
  std::unique_ptr<CSurfacePln> plane;
  // Plate panels get a wall plane; what else the caller lets through is a room panel, which gets a
  // room plane.
  if (surface->m_category == kCategoryPltPnl) {
    plane = std::make_unique<CWalPln>(surface);
  } else {
    plane = std::make_unique<CRomPln>(surface);
  }
  plane->m_pDoc = doc;
  // Ownership passes to the surface with SetOwnPlane, so the pointer returned is only borrowed.
  // The next call finds this plane through GetPlane(1) and makes no second one.
  CPln* made = plane.release();
  surface->SetOwnPlane(made);
  return made;
}

}  // namespace

void CModelDoc::UpdateActive(int withPoints) {
  CModelState& state = m_state;
  if (!state.m_selection.empty() && !IsValidSelection(state.m_selection.front())) state.ClearSelection();
  if (!state.m_preselection.empty() && !IsValidSelection(state.m_preselection.front())) state.ClearSelection();
  state.m_valueChanged = 1;
  state.m_valueShown = 0;
  state.m_angleShown = 0;
  // Blanked before the early return below, so values of an earlier element do not stay when
  // nothing is selected.
  state.m_lengthValue = kNoValue;
  state.m_angleValue = kNoValue;
  ClearHighlights();
  if (state.m_selection.empty() || !state.m_selection.front()->IsAlive()) return;

  CElement* first = state.m_selection.front();
  CPln* plane = nullptr;
  if (first->m_category == kCategoryPltPnl || first->m_category == kCategoryRomPnl) {
    // From here on the plane itself is the selection. Its type is stored along with it because the
    // switch below goes by m_selType and casts without a check; the two must agree.
    plane = OwnPlaneOf(this, static_cast<CContainer*>(static_cast<CTreeElm*>(first)));
    state.m_selection.assign(1, plane);
    state.m_selType = plane->m_type;
    first = plane;
  }
  // Takes radians and stores degrees: a column turned by pi / 2 shows 90.
  const auto showAngle = [&state](double radians) {
    state.m_angleShown = 1;
    state.m_angleValue.Set(ToDegrees(radians));
    state.m_measureChanged = 1;
  };
  switch (state.m_selType) {
    case kTypeWal: {
      const auto* wall = static_cast<const CWall*>(first);
      if (withPoints) {
        state.m_start = PointOf(wall->m_line.start);
        state.m_end = PointOf(wall->m_line.end);
      }
      SetWallText(this, wall, 0);
      plane = &m_basPln;
      break;
    }
    case kTypeClm: {
      const auto* column = static_cast<const CColumn*>(first);
      showAngle(column->m_angle);
      if (withPoints) state.m_start = PointOf(column->m_center);
      SetColumnText(this, column, 0);
      plane = &m_basPln;
      break;
    }
    case kTypeBem: {
      const auto* beam = static_cast<const CBeam*>(first);
      // Without a carrier the plane stays null, and the measuring at the end is skipped.
      if (beam->m_pCarrier != nullptr) plane = beam->m_pCarrier->GetPlane(0);
      // Where the placement stands now: a move re-places it, not the position it was made at.
      CVector2D at = beam->m_pos;
      beam->GetPlanePosition(at);
      if (withPoints) state.m_start = PointOf(at);
      SetBeamText(this, beam, 0);
      break;
    }
    // Rooms choose no plane, so they are never measured from a line.
    case kTypeRomIn:
    case kTypeRomOut:
      SetRoomText(this, static_cast<const CRoom*>(first), 0);
      break;
    case kTypeRomPlt:
      // A plate without a section shows no angle and sets no text, but still uses the base plane.
      if (const CSlp* section = static_cast<const CRomPlt*>(first)->GetSlope(0)) {
        showAngle(section->GetAngle());
        SetSectionText(this, section, 0);
      }
      plane = &m_basPln;
      break;
    case kTypeBasPln:
    case kTypeWalPln:
    case kTypeRomPln:
      plane = static_cast<CPln*>(first);
      SetPlaneText(this, plane, 0);
      break;
    case kTypeAxsX:
    case kTypeAxsY: {
      const auto* line = static_cast<const CAxs*>(first);
      plane = line->m_pOwner;
      // A vertical or horizontal line is fixed by one number, so it fills the typed value; a free
      // line below fills both end points instead.
      if (withPoints) state.m_typedValue.Set(line->m_value);
      SetAxisText(this, line, 0);
      break;
    }
    case kTypeAxsFre: {
      const auto* line = static_cast<const CAxs*>(first);
      plane = line->m_pOwner;
      if (withPoints) {
        state.m_start = PointOf(line->GetLine().start);
        state.m_end = PointOf(line->GetLine().end);
      }
      SetAxisText(this, line, 0);
      break;
    }
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp: {
      const auto* section = static_cast<const CSlp*>(first);
      const bool edgePicked = state.m_selSubKind == kSubKindSlpEdg || state.m_selSubKind == kSubKindSlpFrm;
      // The edit line sits second in the selection, behind its section. The size is tested before
      // the index is used, and if the second entry is no edit line the section as a whole is
      // shown.
      if (edgePicked && state.m_selection.size() > 1 && state.m_selection[1]->m_type == kTypeSlpEdg) {
        const auto* line = static_cast<const CSlpEdg*>(state.m_selection[1]);
        // (position, height): the place the section tools take typed values from.
        state.m_start = COptVector3D(CVector3D(line->m_pos, line->m_height, 0.0), COptVector3D::kSet);
        SetSectionLineText(this, line, 0);
        plane = &m_basPln;
      } else {
        // Position 0 and the lowest height stand in when no line is picked. As with an edit line,
        // the start is set even when withPoints is 0.
        state.m_start = COptVector3D(CVector3D(0.0, section->GetMinHeight(), 0.0), COptVector3D::kSet);
        SetSectionText(this, section, 0);
      }
      showAngle(section->GetAngle());
      break;
    }
    case kTypePnlAtc: {
      auto* attach = static_cast<CAttach*>(first);
      if (auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier())) plane = carrier->GetPlane(0);
      showAngle(attach->m_angle);
      SetAttachText(this, attach, 0);
      break;
    }
    default:
      // Types without a case of their own clear the typed value and both points, but only when
      // points were asked for.
      if (withPoints) {
        state.m_typedValue = kNoValue;
        state.m_start = COptVector3D(COptVector3D::kUnset);
        state.m_end = COptVector3D(COptVector3D::kUnset);
      }
      break;
  }
  // Runs last because it needs the plane chosen above; for a panel, first is by now its plane.
  if (plane != nullptr && plane->m_pMsrAxis != nullptr) MeasureFromLine(*plane->m_pMsrAxis, this, first);
}
