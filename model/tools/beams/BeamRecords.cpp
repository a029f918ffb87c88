#include "model/tools/beams/BeamRecords.h"

#include "core/scene/attach/Attach.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tools/common/PanelPlacement.h"

CBemAddRec::~CBemAddRec() {
  // A face that was freed took the placement with it and cleared the beam's
  // pointer (a face that a later change added and another took away): the
  // beam is then the document's to free.
  if (m_pAttach == nullptr || m_pBeam->m_pAttach != m_pAttach || m_pAttach->CElement::IsAlive()) return;
  // The placement first: it leaves the lists of the panels it cut.
  delete m_pAttach;
  delete m_pBeam;
}

void CBemAddRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_pBeam->SetDefName();
  doc->m_state.QueueAdd(m_pBeam, 0);
  m_pAttach->m_outline = 0;
}

void CBemAddRec::SetAliveAll(CModelDoc* doc, bool alive) {
  m_pAttach->SetAlive(alive);
  m_pBeam->SetAlive(alive);
  m_pAttach->UpdatePanels(1);
  doc->UpdateRooms(0);
}

int CBemAddRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  if (IsDone()) doc->m_state.QueueDelete(m_pBeam, 0);
  SetAliveAll(doc, false);
  return 1;
}

int CBemAddRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (IsDone()) doc->m_state.QueueAdd(m_pBeam, 0);
  ListLastOnCarrier(m_pAttach);
  SetAliveAll(doc, true);
  return 1;
}

void CBemMovRec::PlaceBeam(CModelDoc* doc, CAttach* attach, CBeam* beam, const CVector3D& point,
                           const CVector2D& position) {
  SetPanelPoint(attach, point);
  attach->m_offset = position;
  beam->SetupAttach(attach, 0);
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
}

void CBemMovRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_pAttach->m_outline = 0;
}

int CBemMovRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  // A pending move taken back (a typed place where the beam stands, Escape)
  // leaves the beam drawn whole, as the file then keeps it.
  if (!IsDone()) m_pAttach->m_outline = 0;
  PlaceBeam(doc, m_pAttach, m_pBeam, m_oldPoint, m_oldPos);
  doc->UpdateActive(0);
  return 1;
}

int CBemMovRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  PlaceBeam(doc, m_pAttach, m_pBeam, m_newPoint, m_newPos);
  doc->UpdateActive(0);
  return 1;
}
