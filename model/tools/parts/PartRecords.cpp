/*
 * Undo records for putting a part on a surface and for moving or turning one that stands on a
 * panel or on another part. The placing record begins as a preview; its Do hands the part to the
 * document, or to the copy of the part that carries it, and from then on Undo and Redo hide and
 * show the result and queue the matching deletes and adds. The move and turn records keep old and
 * new values and place again from them, through PlaceAt on panels and PlaceOnPart on parts.
 */
#include "model/tools/parts/PartRecords.h"

#include <utility>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "model/document/doc/ModelDoc.h"
#include "model/tools/common/PanelPlacement.h"

CPrtAtcRec::CPrtAtcRec(CAttach* attach, CParts* part, std::unique_ptr<CParts> owned)
    : m_pPart(part), m_attach(attach), m_owned(std::move(owned)) {}

// The record owns whatever is not alive when it goes: after an Undo that is the placement, the
// carrier's copy and the added part. After Do or Redo they are alive and stay with the document.
CPrtAtcRec::~CPrtAtcRec() {
  CAttach* attach = m_attach.Get();
  if (attach != nullptr && !attach->CElement::IsAlive()) {
    // The part the placement showed must not keep it.
    auto* shown = dynamic_cast<CParts*>(attach->m_pElm);
    if (shown != nullptr && shown->GetAttach() == attach) shown->SetAttach(nullptr);
    // The placement first: it leaves the copy's list.
    delete attach;
  }
  if (m_pCarrierCopy != nullptr && !m_pCarrierCopy->IsAlive() && m_pCarrierCopy->m_pDoc != nullptr) {
    m_pCarrierCopy->m_pDoc->GetParts().DeletePtr(m_pCarrierCopy);
  }
  if (m_added != 0 && !m_pPart->IsAlive() && m_pPart->m_pDoc != nullptr) {
    m_pPart->m_pDoc->GetParts().DeletePtr(m_pPart);
  }
}

// The carrier's placement switches between the original part and its copy, so hiding brings the
// original back. The alive flags and this switch come before the box, panel and room updates,
// which have to see the new state.
void CPrtAtcRec::Show(CModelDoc* doc, bool shown) {
  if (m_pCarrierCopy != nullptr) {
    m_pCarrierCopy->SetAlive(shown);
    m_pCarrierAttach->m_pElm = shown ? m_pCarrierCopy : m_pCarrierPart;
  }
  CAttach* attach = m_attach.Get();
  if (attach != nullptr) attach->SetAlive(shown);
  if (m_added != 0) m_pPart->SetAlive(shown);
  if (m_pCarrierCopy != nullptr) m_pCarrierCopy->UpdateBox();
  if (attach != nullptr) attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  doc->UpdateActive(0);
}

void CPrtAtcRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  CAttach* attach = m_attach.Get();
  // Made: picks find the placement from now on.
  attach->m_pending = 0;
  CParts* shown = m_pPart;
  std::unique_ptr<CParts> candidate = m_owned != nullptr ? std::move(m_owned) : std::make_unique<CParts>(*shown);
  CParts* held = nullptr;
  if (m_pCarrierCopy != nullptr) {
    // On a placed part the part joins the copy's own child parts, with which
    // the copy is written, copied and drawn: the document's list would lose
    // it with the next copy and the next save.
    held = m_pCarrierCopy->m_children.Append(std::move(candidate));
    held->m_pDoc = doc;
    held->SetAlive(true);
    held->UpdateStretchBox();
  } else {
    // With m_added at 0 the part counts as one the document already had, so Undo, Redo and the
    // destructor leave it alone.
    held = doc->m_parts.Add(candidate, &m_added);
  }
  // The placement shows the document's part from now on; the given one is
  // the host's again.
  shown->SetAttach(nullptr);
  attach->m_pElm = held;
  held->SetAttach(attach);
  m_pPart = held;
  doc->m_state.QueueAdd(attach, 0);
  if (m_added != 0) {
    held->m_pDoc = doc;
    held->SetAlive(true);
    doc->m_state.QueueAdd(held, 0);
    held->UpdateStretchBox();
  }
}

// Deletes are queued only when IsDone() holds, to match the adds queued in Do; otherwise the
// preview is just hidden.
int CPrtAtcRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  if (IsDone()) {
    if (CAttach* attach = m_attach.Get()) doc->m_state.QueueDelete(attach, 0);
    if (m_added != 0) doc->m_state.QueueDelete(m_pPart, 0);
  }
  Show(doc, false);
  return 1;
}

int CPrtAtcRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  CAttach* attach = m_attach.Get();
  if (IsDone()) {
    if (attach != nullptr) doc->m_state.QueueAdd(attach, 0);
    if (m_added != 0) doc->m_state.QueueAdd(m_pPart, 0);
  }
  if (attach != nullptr) ListLastOnCarrier(attach);
  Show(doc, true);
  return 1;
}

namespace {

void PlaceAt(CModelDoc* doc, CAttach* attach, const CVector3D& point, double angle) {
  SetPanelPoint(attach, point);
  attach->m_angle = angle;
  PlaceHolds(doc, attach);
  doc->UpdateActive(0);
}

}  // namespace

void CPrtMovRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_pAttach->m_outline = 0;
}

int CPrtMovRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  PlaceAt(doc, m_pAttach, m_oldPoint, m_oldAngle);
  return 1;
}

int CPrtMovRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  PlaceAt(doc, m_pAttach, m_newPoint, m_newAngle);
  return 1;
}

void CPrtRotRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_pAttach->m_outline = 0;
}

// A turn restores the point along with the angle, since both are stored and either may differ.
int CPrtRotRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  PlaceAt(doc, m_pAttach, m_oldPoint, m_oldAngle);
  return 1;
}

int CPrtRotRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  PlaceAt(doc, m_pAttach, m_newPoint, m_newAngle);
  return 1;
}

// The point and the normal are in the carrying part's own frame, not the model's: on a carrier
// turned 90 degrees counterclockwise about Z, a drag of (100, 0, 0) in the model arrives here as a
// shift of (0, -100, 0). Without an outline the normal is Z.
void PlaceOnPart(CAttach* attach, const CVector3D& point) {
  CLoop3D outline;
  const CVector3D normal = attach->GetOutline(outline) != 0 ? outline.normal : CVector3D::AxisZ;
  attach->SetMatrix(normal, point);
}

int CPrtAtcMovRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  PlaceOnPart(m_pAttach, m_oldPoint);
  doc->UpdateActive(0);
  return 1;
}

int CPrtAtcMovRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  PlaceOnPart(m_pAttach, m_newPoint);
  doc->UpdateActive(0);
  return 1;
}

// The angle is set first because the placement's matrix is rebuilt with it; the point is kept as
// it stands.
int CPrtAtcRotRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  m_pAttach->m_angle = m_oldAngle;
  PlaceOnPart(m_pAttach, m_pAttach->GetPosition());
  doc->UpdateActive(0);
  return 1;
}

int CPrtAtcRotRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  m_pAttach->m_angle = m_newAngle;
  PlaceOnPart(m_pAttach, m_pAttach->GetPosition());
  doc->UpdateActive(0);
  return 1;
}
