/*
 * Draws, picks, adds and gathers the attachments of the edited part, working from each one's
 * placed outline. One signed sub-index links picking and drawing: HitTestAttach reports 0 for the
 * area, a negative number for a corner and a positive one for an edge, and DrawAttachOutline reads
 * the same code to mark what is under the pointer. Both get their outline from GetAttachOutline,
 * so an attachment without one is neither shown nor picked.
 */
#include "edit/draw/EditAttach.h"

#include <GL/gl.h>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/draw/EditGL.h"

namespace edt {

namespace {

// The corner or edge under the pointer while hovering, over the outline.
const CColor kMarkColor = CColor::Yellow;
const CColor kSecondMarkColor = CColor::Red;

bool IsPicked(const CAttach& attach) {
  return attach.CElement::IsAlive() && attach.m_kind != kAttachKindUnpicked && attach.m_pElm != nullptr &&
         attach.m_pElm->IsAlive();
}

}  // namespace

int GetAttachOutline(const CAttach& attach, CLoop3D& out) {
  if (attach.m_pElm == nullptr) return 0;
  const int type = attach.m_pElm->m_type;
  if (type != kTypePrt && type != kTypeLmp) return 0;
  if (attach.GetOutline(out) == 0) return 0;
  // HitTestAttach needs the normal for the drag factor of an edge.
  out.CalcNormal();
  return 1;
}

void DrawAttachOutline(const CAttach& attach, CRC* rc, int sub) {
  CLoop3D outline;
  if (!attach.CElement::IsAlive() || GetAttachOutline(attach, outline) == 0 || outline.points.empty()) return;
  const int mode = rc->highlightMode;
  rc->SetDrawMode(0);
  // Outside a highlight pass, as from DrawAttachments, the outline is drawn plainly and sub is
  // ignored.
  if (mode == 0) {
    const LineWidth width(kHoverLineWidth);
    SetColor(rc->highlightColor);
    DrawLineLoop(outline.points);
    return;
  }
  const bool selection = (mode & kHighlightSelected) != 0;
  const int n = outline.GetSize();
  // The limits keep an index beyond this outline from reading past its points; such a sub marks
  // nothing.
  const bool corner = !selection && sub < 0 && -sub <= n;
  const bool edge = !selection && sub > 0 && sub <= n;
  const LineWidth width(selection ? kSelectionLineWidth : kHoverLineWidth);
  // With a corner or edge marked, the whole outline takes the first mark colour and the marked
  // piece is drawn over it in the second.
  SetColor(corner || edge ? kMarkColor : rc->highlightColor);
  DrawLineLoop(outline.points);
  SetColor(kSecondMarkColor);
  if (corner) {
    const CVector3D& p = outline.points[static_cast<size_t>(-sub - 1)];
    glBegin(GL_POINTS);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
  } else if (edge) {
    // The remainder closes the loop: with 4 points, sub 4 runs from point 3 back to point 0.
    DrawLine(outline.points[static_cast<size_t>(sub - 1)], outline.points[static_cast<size_t>(sub % n)]);
  }
}

int HitTestAttach(const CAttach& attach, CPC* pc) {
  CLoop3D outline;
  if (!IsPicked(attach) || GetAttachOutline(attach, outline) == 0 || outline.points.empty()) return 0;
  const int n = outline.GetSize();
  const auto record = [&](int sub) {
    pc->hit = 1;
    pc->hitKind = sub;
    pc->hitType = attach.m_type;
    pc->hitElement = const_cast<CAttach*>(&attach);
    return 1;
  };
  // Corners are tried before edges and edges before the area. A corner also lies on two edges, so
  // the other order would hide it.
  if ((pc->attachFlags & kNoCornerOrEdge) == 0) {
    if (const CVector3D* vertex = outline.HitVertex(pc)) {
      pc->hitPoint = *vertex;
      // The index comes from the vertex's address within outline.points. Corner 0 becomes -1,
      // which keeps 0 free for the area.
      return record(-static_cast<int>(vertex - outline.points.data()) - 1);
    }
    for (int i = 0; i < n; ++i) {
      const CLine3D edge(outline.points[static_cast<size_t>(i)], outline.points[static_cast<size_t>((i + 1) % n)]);
      if (edge.HitTest(pc) == 0) continue;
      // Turning about the edge lifts the outline along its normal.
      SetDragFactor(pc, pc->hitPoint, outline.normal);
      return record(i + 1);
    }
  }
  if ((pc->attachFlags & kNoArea) == 0) {
    const uint8_t faces = pc->faceFlags;
    // Both sides count, so the area can be picked from behind. The caller's flags are put back
    // before returning, hit or not.
    pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    const int hit = outline.HitTest(pc);
    pc->faceFlags = faces;
    if (hit != 0) return record(0);
  }
  return 0;
}

// The first hit in list order wins, not the one nearest to the eye.
CAttach* PickAttach(const CParts& part, CPC* pc) {
  for (CAttach* attach : part.GetAttaches()) {
    if (attach != nullptr && HitTestAttach(*attach, pc) != 0) return attach;
  }
  return nullptr;
}

CAttach* AddAttach(CParts& part, CAttachElm* element, const CVector3D& point, const CVector3D& normal, bool* fits) {
  element->SetAttach(nullptr);
  element->SetAlive(true);
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(element, &part);
  attach->m_offset = CVector2D(point.x, point.y);
  attach->m_position = point;
  CAttach* added = attach.get();
  // The part owns the attachment from here, before it is placed. If Place fails it stays in the
  // part and is still returned, so the caller must check fits and remove it if unwanted.
  part.CAttachHolder::Add(std::move(attach));
  const int placed = added->Place(normal, point);
  if (fits != nullptr) *fits = placed != 0;
  return added;
}

void DrawAttachments(const CParts& part, CRC* rc) {
  for (const CAttach* attach : part.GetAttaches()) {
    if (attach != nullptr) DrawAttachOutline(*attach, rc, 0);
  }
}

// Entries already in out are kept.
void CollectAttachments(const CParts& part, const CElement* element, std::vector<CAttach*>* out) {
  if (!part.IsAlive() || out == nullptr) return;
  for (CAttach* attach : part.GetAttaches()) {
    if (attach != nullptr && attach->CElement::IsAlive() && attach->m_pElm == element) out->push_back(attach);
  }
}

}  // namespace edt
