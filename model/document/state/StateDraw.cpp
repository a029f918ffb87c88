/*
 * Draws the picked elements and the snap markers with immediate-mode OpenGL, and works out the box
 * of a picked element. Selection and pre-selection share DrawPicked: the caller sets the highlight
 * on the context, the type number chooses the cast and the drawing call, and the highlight goes
 * back to 0 afterwards. The type must therefore match the first element of the list, as most casts
 * are unchecked. The markers depend on the cursor's kind bits and are drawn in the coordinates of
 * the snap plane when there is one.
 */
#include <GL/gl.h>

#include <algorithm>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/MsrElm.h"
#include "model/document/state/ModelState.h"
#include "model/document/state/PickedBox.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// The highlight of wall and column handles, dimmed for the pre-selection.
constexpr int kHighlightPreselect = kHighlightDimmed;

CContainer* AsPanel(CElement* element) { return dynamic_cast<CContainer*>(element); }

// What the highlight of the element shows as picked within it: a handle
// corner of a wall, a column, a plate's section or a section, or for a picked
// section line the section itself, whose edges then show in the highlight.
const void* PickedPart(int type, int subKind, const void* item, const CElement* first) {
  switch (type) {
    case kTypeWal:
    case kTypeClm:
      return subKind == kSubKindHandle ? item : nullptr;
    case kTypeRomPlt:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      if (subKind == kSubKindHandle) return item;
      // With no item stored the section itself stands in, so the highlight still has a part to
      // show.
      if (subKind == kSubKindSlpLin) return item != nullptr ? item : first;
      return nullptr;
    default:
      return nullptr;
  }
}

// A section's picked edit line (the second element), in the highlight over
// the section's lines, which show plain: the line a drag or a typed value moves.
void DrawPickedLine(CRC* rc, int subKind, const std::vector<CElement*>& elements) {
  if (subKind != kSubKindSlpEdg || elements.size() < 2) return;
  if (auto* line = dynamic_cast<CSlpEdg*>(elements[1])) line->Draw(rc);
}

// Draws the selected or pre-selected element in the context's highlight.
void DrawPicked(CRC* rc, int type, int subKind, const void* item, const std::vector<CElement*>& elements,
                const CMatrix3D* snapPlane) {
  if (elements.empty()) return;
  CElement* first = elements.front();
  // Set for the length of this call only. The cases below leave by break, not return, so that the
  // reset at the end is reached and later drawing finds no stale part.
  rc->selectedPart = PickedPart(type, subKind, item, first);
  switch (type) {
    case kTypeWal:
    case kTypeClm:
    case kTypeBem:
      if (auto* shown = dynamic_cast<CDspObj*>(first)) shown->Draw(rc);
      break;
    case kTypeRomPlt: {
      auto* plate = static_cast<CRomPlt*>(first);
      // The live surfaces come first, then the plate's own drawing, and the picked edit line last,
      // so that it is laid over the lines it belongs to.
      for (CContainer* surface : plate->m_surfaces) {
        if (surface->IsAlive()) static_cast<CDspObj*>(surface)->Draw(rc);
      }
      plate->Draw(rc);
      DrawPickedLine(rc, subKind, elements);
      break;
    }
    case kTypeWalPnl:
      if (CContainer* panel = AsPanel(first)) {
        // A picked panel shows through its work plane; a panel without one draws nothing.
        if (CPln* plane = panel->GetWalPln()) plane->Draw(rc, 0);
      }
      break;
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      if (CContainer* panel = AsPanel(first)) {
        if (CPln* plane = panel->GetRomPln()) plane->Draw(rc, 0);
      }
      break;
    case kTypeBasPln:
    case kTypeWalPln:
    case kTypeRomPln:
      static_cast<CPln*>(first)->Draw(rc, 0);
      break;
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre: {
      auto* line = static_cast<CAxs*>(first);
      // The plane that owns the line is drawn with it, before it; a line without an owner is drawn
      // alone.
      if (line->m_pOwner != nullptr) line->m_pOwner->Draw(rc, 0);
      line->Draw(rc);
      break;
    }
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      static_cast<CSlp*>(first)->Draw(rc);
      DrawPickedLine(rc, subKind, elements);
      break;
    case kTypePnlAtc:
      static_cast<CAttach*>(first)->Draw(rc);
      break;
    case kTypeArw2D:
      // DrawSelection passes no snap plane, so this type shows only as a pre-selection, and only
      // after a snap has left a plane.
      if (snapPlane != nullptr) static_cast<CMsrElm*>(first)->Draw(rc, snapPlane);
      break;
    default:
      break;
  }
  rc->selectedPart = nullptr;
}

void Line(const CVector3D& a, const CVector3D& b) {
  glVertex3d(a.x, a.y, a.z);
  glVertex3d(b.x, b.y, b.z);
}

}  // namespace

void CModelState::DrawSelection(CRC* rc) {
  if (m_selType == 0) return;
  rc->SetHighlight(kHighlightSelected);
  rc->SetDrawMode(0);
  DrawPicked(rc, m_selType, m_selSubKind, m_selItem, m_selection, nullptr);
  rc->SetHighlight(0);
}

void CModelState::DrawPreselection(CRC* rc) {
  if (m_preType == 0) return;
  // The grey applies while the host's current command is one of the listed ones, for instance 209;
  // any other command gets the dimmed highlight.
  const bool gray = std::find(std::begin(kCmdGrayPreselect), std::end(kCmdGrayPreselect), m_command) !=
                    std::end(kCmdGrayPreselect);
  rc->SetHighlight(gray ? kHighlightGray : kHighlightPreselect);
  rc->SetDrawMode(0);
  DrawPicked(rc, m_preType, m_preSubKind, m_preItem, m_preselection, m_pSnapPlane);
  // The pointer over the selected section drew its lines plainly again: the
  // picked one shows in the selection's colour still.
  if (!m_selection.empty() && !m_preselection.empty() && m_preselection.front() == m_selection.front()) {
    rc->SetHighlight(kHighlightSelected);
    // Takes the selection's sub-kind and elements, not those of the pre-selection, and draws
    // nothing unless an edit line is the picked sub-item.
    DrawPickedLine(rc, m_selSubKind, m_selection);
  }
  rc->SetHighlight(0);
}

void CModelState::DrawToolFeedback(CRC* rc) {
  const uint8_t marks = m_cursor.kind;
  if (!(marks & kMarkDraw) || m_pDoc == nullptr) return;
  // The cursor point and the marker offsets below are then in plane coordinates. The push has to
  // come before glBegin, as GL allows no matrix or line width changes between glBegin and glEnd.
  if (m_pSnapPlane != nullptr) m_pSnapPlane->PushGL();
  const double g = m_dispGridSpacing;
  const CVector3D c = m_cursor.point;
  rc->SetDrawMode(0);
  glLineWidth(2.0f);
  glBegin(GL_LINES);
  if (marks & kMarkAxes) {
    // Each arm starts at the cursor and is two display grid steps long: 1000 for a spacing of 500.
    glColor3fv(CColor::Red);
    Line(c, c + CVector3D(2 * g, 0.0, 0.0));
    glColor3fv(CColor::Green);
    Line(c, c + CVector3D(0.0, 2 * g, 0.0));
    glColor3fv(CColor::Blue);
    Line(c, c + CVector3D(0.0, 0.0, 2 * g));
  }
  // The mask holds two bits and either one is enough. With a spacing of 1000 the half side is 750,
  // which gives a square of 1500 around the cursor.
  if (marks & kMarkSquare) {
    const double h = 0.75 * g;
    const CVector3D a = c + CVector3D(-h, -h, 0.0);
    const CVector3D b = c + CVector3D(h, -h, 0.0);
    const CVector3D d = c + CVector3D(h, h, 0.0);
    const CVector3D e = c + CVector3D(-h, h, 0.0);
    glColor3fv(CColor::Yellow);
    Line(a, b);
    Line(b, d);
    Line(d, e);
    Line(e, a);
  }
  if (marks & kMarkDirection) {
    // Reaches to both sides of the cursor; the length scales with m_snapDir, so a unit direction
    // gives a line of 2.5 grid steps.
    const CVector3D v = m_snapDir * (1.25 * g);
    glColor3fv(CColor::Cyan);
    Line(c - v, c + v);
  }
  if (marks & kMarkCross) {
    // Longer than the square's half side of 0.75 steps, so the arms stand out by half a step when
    // both markers are shown.
    const double h = 1.25 * g;
    glColor3fv(CColor::Magenta);
    Line(c + CVector3D(-h, 0.0, 0.0), c + CVector3D(h, 0.0, 0.0));
    Line(c + CVector3D(0.0, -h, 0.0), c + CVector3D(0.0, h, 0.0));
  }
  glEnd();
  glLineWidth(1.0f);
  // Pops under the same condition as the push above, which keeps the matrix stack balanced;
  // m_pSnapPlane must not change in between.
  if (m_pSnapPlane != nullptr) CMatrix3D::PopGL();
}

CBox3D PickedBox(int type, const std::vector<CElement*>& elements) {
  CBox3D box;
  // An empty list, a dead element or a type without a case falls through to the untouched box.
  CElement* first = elements.empty() ? nullptr : elements.front();
  if (first != nullptr && first->IsAlive()) {
    switch (type) {
      case kTypeWal:
        box = static_cast<const CWall*>(first)->GetFaceBox();
        break;
      case kTypeClm:
        box = static_cast<const CColumn*>(first)->GetSideBox();
        break;
      case kTypeBem:
        box = static_cast<const CBeam*>(first)->GetFaceBox();
        break;
      case kTypeRomIn:
      case kTypeRomOut:
        box = static_cast<const CRoom*>(first)->GetBox();
        break;
      case kTypeRomPlt:
        for (CContainer* surface : static_cast<const CRomPlt*>(first)->m_surfaces) {
          // The outlines of all surfaces add up in one box; a surface without an outline adds
          // nothing.
          if (const CLoop3D* outline = surface->GetOutline()) outline->ExtendBox(box);
        }
        break;
      case kTypeWalPnl:
      case kTypeBemPnl:
      case kTypeFlrPnl:
      case kTypeCelPnl:
        if (CContainer* panel = AsPanel(first)) box = panel->m_box;
        break;
      case kTypeBasPln: {
        const auto* plane = static_cast<const CPln*>(first);
        // Two opposite corners are enough to span the rectangle, which lies at height 0.
        box.Extend(CVector3D(plane->m_xmin, plane->m_ymin, 0.0));
        box.Extend(CVector3D(plane->m_xmax, plane->m_ymax, 0.0));
        break;
      }
      case kTypeWalPln:
      case kTypeRomPln:
        if (CContainer* surface = static_cast<const CPln*>(first)->GetSurface()) box = surface->m_box;
        break;
      case kTypeAxsX:
      case kTypeAxsY:
      case kTypeAxsFre: {
        const auto* line = static_cast<const CAxs*>(first);
        if (line->m_pOwner != nullptr) {
          // The line's ends are kept in its owner's coordinates, so without an owner they can't be
          // placed in the world and the box stays empty.
          box.Extend(line->m_pOwner->ToWorld(line->GetLine().start));
          box.Extend(line->m_pOwner->ToWorld(line->GetLine().end));
        }
        break;
      }
      case kTypePnlAtc: {
        auto* attach = static_cast<CAttach*>(first);
        // The attached element's box is taken through the placement of this attachment. The cast
        // also gives null for a missing element, which leaves the box empty.
        if (auto* shown = dynamic_cast<CDspObj*>(attach->m_pElm)) box.Extend(shown->m_box, &attach->m_placement);
        break;
      }
      default:
        break;
    }
  }
  return box;
}
