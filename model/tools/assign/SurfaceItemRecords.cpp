/*
 * Undo records that put a material or pattern on a panel, or a material on the faces of a surface
 * shape. Each constructor shows the item at once, while the step is still pending. Do then offers
 * the record's copy to a list, which takes it or answers with an equal item it already has;
 * m_added remembers which. In the two panel records Undo and Redo serve pending and committed
 * steps alike, told apart by IsDone.
 */
#include "model/tools/assign/SurfaceItemRecords.h"

#include <utility>

#include "core/scene/attach/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/RoomFormation.h"

// Members are initialised in the order the class declares them, so m_pNewMtl has to stay declared
// before m_owned: it reads the pointer before the move empties the argument.
CMtlSetRec::CMtlSetRec(CContainer* panel, std::unique_ptr<CMaterial> material)
    : m_pOldMtl(panel->m_pMaterial),
      m_pOldTxt(panel->m_pTexture),
      m_pNewMtl(material.get()),
      m_pPanel(panel),
      m_owned(std::move(material)) {
  m_pNewMtl->SetAlive(true);
  Show(nullptr, true);
}

CMtlSetRec::~CMtlSetRec() {
  if (m_added != 0 && !m_pNewMtl->IsAlive() && m_pNewMtl->m_pDoc != nullptr) {
    // Comes before Release, whose result is dropped and takes the material with it; afterwards the
    // pointer would dangle.
    ForgetFreedFinish(*m_pNewMtl->m_pDoc, m_pNewMtl, nullptr);
    (void)m_pNewMtl->m_pDoc->m_materials.Release(m_pNewMtl);
  }
}

void CMtlSetRec::Show(CModelDoc* /*doc*/, bool shown) {
  const bool hadPattern = m_pOldTxt != nullptr;
  m_pPanel->m_pTexture = shown ? nullptr : m_pOldTxt;
  m_pPanel->m_pMaterial = shown ? m_pNewMtl : m_pOldMtl;
  // The mesh carries texture coordinates only while there is a pattern.
  if (hadPattern) m_pPanel->Update(1);
}

void CMtlSetRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  CMaterial* held = doc->m_materials.Add(m_owned, &m_added);
  if (m_added != 0) {
    held->m_pDoc = doc;
    doc->m_state.QueueAdd(held, 0);
  } else {
    // The list had an equal material, so the copy stays with the record, dead, and is freed with
    // it.
    m_owned->SetAlive(false);
  }
  m_pNewMtl = held;
  Show(doc, true);
}

int CMtlSetRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  // After a commit with m_added 0 neither condition holds: the material was in the list before
  // this step and stays alive.
  if (!IsDone() || m_added != 0) m_pNewMtl->SetAlive(false);
  if (IsDone() && m_added != 0) doc->m_state.QueueDelete(m_pNewMtl, 0);
  Show(doc, false);
  return 1;
}

int CMtlSetRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (!IsDone() || m_added != 0) m_pNewMtl->SetAlive(true);
  if (IsDone() && m_added != 0) doc->m_state.QueueAdd(m_pNewMtl, 0);
  Show(doc, true);
  return 1;
}

CTxtSetRec::CTxtSetRec(CModelDoc* doc, CContainer* panel, std::unique_ptr<CTexture> pattern)
    : m_pOldTxt(panel->m_pTexture), m_pNewTxt(pattern.get()), m_pPanel(panel) {
  m_pNewTxt->SetAlive(true);
  // The list owns the copy from here on. m_owned stays null, which tells TakeBack that there is a
  // copy to fetch.
  doc->m_textures.Append(std::move(pattern));
  Show(doc, true);
}

CTxtSetRec::~CTxtSetRec() {
  if (m_added != 0 && !m_pNewTxt->IsAlive() && m_pNewTxt->m_pDoc != nullptr) {
    ForgetFreedFinish(*m_pNewTxt->m_pDoc, nullptr, m_pNewTxt);
    (void)m_pNewTxt->m_pDoc->m_textures.Release(m_pNewTxt);
  }
}

void CTxtSetRec::Show(CModelDoc* /*doc*/, bool shown) {
  m_pPanel->m_pTexture = shown ? m_pNewTxt : m_pOldTxt;
  // Needed in both directions, since the panel has the new pattern either before or after the
  // switch.
  m_pPanel->Update(1);
}

void CTxtSetRec::TakeBack(CModelDoc* doc) {
  if (m_owned == nullptr) m_owned = doc->m_textures.Release(m_pNewTxt);
}

void CTxtSetRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  // The pending copy has to leave the list before Add searches it, or it could be found as its own
  // equal.
  TakeBack(doc);
  CTexture* held = doc->m_textures.Add(m_owned, &m_added);
  if (m_added != 0) {
    held->m_pDoc = doc;
    doc->m_state.QueueAdd(held, 0);
  } else {
    m_owned->SetAlive(false);
  }
  m_pNewTxt = held;
  Show(doc, true);
}

int CTxtSetRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  if (!IsDone()) {
    m_pNewTxt->SetAlive(false);
    TakeBack(doc);
  } else if (m_added != 0) {
    m_pNewTxt->SetAlive(false);
    doc->m_state.QueueDelete(m_pNewTxt, 0);
  }
  Show(doc, false);
  return 1;
}

int CTxtSetRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (!IsDone()) {
    m_pNewTxt->SetAlive(true);
    // Moving the copy back empties m_owned, so a later TakeBack fetches it again.
    if (m_owned != nullptr) doc->m_textures.Append(std::move(m_owned));
  } else if (m_added != 0) {
    m_pNewTxt->SetAlive(true);
    doc->m_state.QueueAdd(m_pNewTxt, 0);
  }
  Show(doc, true);
  return 1;
}

CShpMtlRec::CShpMtlRec(CParts* shape, std::unique_ptr<CMaterial> material)
    : m_pShape(shape), m_pNewMtl(material.get()), m_owned(std::move(material)) {
  m_pShape->GetAllShapes(&m_faces);
  // Kept at the same index as the face, so that mixed materials survive: with faces showing A and
  // B, undo gives A to the first and B to the second.
  for (const CPolygon* face : m_faces) m_oldMtls.push_back(face->m_pMaterial);
  m_pNewMtl->SetAlive(true);
  Show(true);
}

// Defined here because deleting m_owned needs the full CMaterial, which the header only declares.
CShpMtlRec::~CShpMtlRec() = default;

void CShpMtlRec::Show(bool shown) {
  for (size_t i = 0; i < m_faces.size(); ++i) m_faces[i]->m_pMaterial = shown ? m_pNewMtl : m_oldMtls[i];
}

void CShpMtlRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  // An equal material the shape has already is used instead of a copy.
  m_pNewMtl = m_pShape->m_materials.Add(m_owned, &m_added);
  Show(true);
}

// A material the step added to the shape's own list leaves the list with
// the step's undo, so that the shape is saved as it was, and comes back with
// its redo at the same place (the end).
int CShpMtlRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  // The faces let go of the material before the list does. A pending step has m_added 0 and ends
  // with this.
  Show(false);
  if (m_added != 0 && m_owned == nullptr) m_owned = m_pShape->m_materials.Release(m_pNewMtl);
  return 1;
}

int CShpMtlRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (m_added != 0 && m_owned != nullptr) m_pShape->m_materials.Append(std::move(m_owned));
  Show(true);
  return 1;
}
