/*
 * Makes an edit or paste of a document material undoable by copying values, not by replacing the
 * object: the target keeps its address, and Take writes the new or the saved values into it.
 * Dialog and paste both end in ChangeMaterial, which commits a record only for a real difference.
 * The target first changes in Do, when the record is committed.
 */
#include "model/props/MtlPrpRec.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"

CMtlPrpRec::CMtlPrpRec(CMaterial* target, std::unique_ptr<CMaterial> newValues)
    : CPrpRec("質感の設定変更"),
      m_pTarget(target),
      m_saved(std::make_unique<CMaterial>(*target)),
      m_new(std::move(newValues)) {
  // Set through m_new because newValues is empty after the move.
  m_new->m_pDoc = target->m_pDoc;
}

// Defined here, where CMaterial is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete.
CMtlPrpRec::~CMtlPrpRec() = default;

void CMtlPrpRec::Take(const CMaterial& values) {
  m_pTarget->CopyValues(values);
  // A copy, so the record keeps its own picture for the next undo or redo; without a sample the
  // target's is cleared.
  m_pTarget->SetSample(values.GetSample() != nullptr ? std::make_unique<CBMP>(*values.GetSample()) : nullptr);
}

void CMtlPrpRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_saved->SetAlive(false);
  m_new->SetAlive(true);
  Take(*m_new);
  ShowDone(doc);
  doc->m_state.QueueUpdate(m_pTarget, 0);
}

int CMtlPrpRec::Undo(CModelDoc* doc) {
  // A refused undo leaves before the target or the alive flags are touched.
  if (!CUndoRec::Undo(doc)) return 0;
  Take(*m_saved);
  m_pTarget->SetAlive(true);
  m_new->SetAlive(false);
  m_saved->SetAlive(true);
  doc->m_state.QueueUpdate(m_pTarget, 0);
  ShowUndone(doc);
  return 1;
}

int CMtlPrpRec::Redo(CModelDoc* doc) {
  if (!CUndoRec::Redo(doc)) return 0;
  Take(*m_new);
  m_pTarget->SetAlive(true);
  m_new->SetAlive(true);
  m_saved->SetAlive(false);
  doc->m_state.QueueUpdate(m_pTarget, 0);
  ShowRedone(doc);
  return 1;
}

int ChangeMaterial(CModelDoc* doc, CMaterial* material, std::unique_ptr<CMaterial> edited) {
  if (material->IsEqual(edited.get())) return 0;
  doc->Commit(std::make_unique<CMtlPrpRec>(material, std::move(edited)));
  return 1;
}

int OpenMaterialPrp(CModelDoc* doc, CMaterial* material, std::unique_ptr<CMaterial> edited) {
  if (edited == nullptr) return 0;
  return ChangeMaterial(doc, material, std::move(edited));
}

int PasteMaterial(CModelDoc* doc, CMaterial* material, const HGLOBAL& data, int mode) {
  if (!data || material == nullptr) return 0;
  // Answered before the data is read, so 1 here does not promise that the data can be read.
  if (mode == kPasteQuery) return 1;
  auto pasted = std::make_unique<CMaterial>();
  pasted->SetGlobalData(data);
  return ChangeMaterial(doc, material, std::move(pasted));
}
