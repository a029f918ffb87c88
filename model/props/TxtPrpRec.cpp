/*
 * Makes an edit or paste of a document texture undoable. The target stays the same object and
 * takes values and pictures from one of two copies the record owns, so panels that point to it
 * need no new pointer, only a new mesh. Do, Undo and Redo all fill the target first, then rebuild
 * those panels and queue the tree update. Dialog and paste meet in ChangeTexture.
 */
#include "model/props/TxtPrpRec.h"

#include <vector>

#include "core/scene/attach/Container.h"
#include "core/scene/surface/Texture.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/MtlPrpRec.h"

namespace {

std::unique_ptr<CBMP> CopyOf(const CBMP* picture) {
  return picture != nullptr ? std::make_unique<CBMP>(*picture) : nullptr;
}

}  // namespace

// m_gamma reads m_new, since newValues is already empty by then; m_new must therefore stay
// declared before m_gamma, and newValues must not be null.
CTxtPrpRec::CTxtPrpRec(CTexture* target, std::unique_ptr<CTexture> newValues)
    : CPrpRec("模様の設定変更"),
      m_pTarget(target),
      m_saved(std::make_unique<CTexture>(*target)),
      m_new(std::move(newValues)),
      m_gamma(m_new->m_gamma) {
  m_new->m_pDoc = target->m_pDoc;
}

CTxtPrpRec::~CTxtPrpRec() = default;

// Copies the pictures instead of moving them, so the record can hand them over again at each later
// undo or redo.
void CTxtPrpRec::Take(const CTexture& values) {
  m_pTarget->CopyValues(values);
  m_pTarget->SetPicture(CopyOf(values.GetPicture()));
  m_pTarget->SetPreview(CopyOf(values.GetPreview()));
}

void CTxtPrpRec::RebuildPanels(CModelDoc* doc) const {
  std::vector<CContainer*> panels;
  doc->CollectPanels(panels, 0);
  for (CContainer* panel : panels) {
    // Compared by address, not by values: a panel with an equal but different texture is left
    // alone.
    if (panel->m_pTexture == m_pTarget) panel->Update(1);
  }
}

void CTxtPrpRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_saved->SetAlive(false);
  m_new->SetAlive(true);
  Take(*m_new);
  ShowDone(doc);
  doc->m_state.QueueUpdate(m_pTarget, 0);
  RebuildPanels(doc);
}

int CTxtPrpRec::Undo(CModelDoc* doc) {
  // On refusal nothing has changed yet, so no panel needs rebuilding.
  if (!CUndoRec::Undo(doc)) return 0;
  Take(*m_saved);
  m_pTarget->SetAlive(true);
  m_new->SetAlive(false);
  m_saved->SetAlive(true);
  // Comes after Take, so the meshes are built from the restored values.
  RebuildPanels(doc);
  ShowUndone(doc);
  doc->m_state.QueueUpdate(m_pTarget, 0);
  return 1;
}

int CTxtPrpRec::Redo(CModelDoc* doc) {
  if (!CUndoRec::Redo(doc)) return 0;
  Take(*m_new);
  m_pTarget->SetAlive(true);
  m_new->SetAlive(true);
  m_saved->SetAlive(false);
  RebuildPanels(doc);
  ShowRedone(doc);
  doc->m_state.QueueUpdate(m_pTarget, 0);
  return 1;
}

int ChangeTexture(CModelDoc* doc, CTexture* texture, std::unique_ptr<CTexture> edited) {
  if (texture->IsEqual(edited.get())) return 0;
  doc->Commit(std::make_unique<CTxtPrpRec>(texture, std::move(edited)));
  return 1;
}

int OpenTexturePrp(CModelDoc* doc, CTexture* texture, std::unique_ptr<CTexture> edited) {
  if (edited == nullptr) return 0;
  return ChangeTexture(doc, texture, std::move(edited));
}

int PasteTexture(CModelDoc* doc, CTexture* texture, const HGLOBAL& data, int mode) {
  if (!data || texture == nullptr) return 0;
  if (mode == kPasteQuery) return 1;
  auto pasted = std::make_unique<CTexture>();
  // Read into a fresh texture, so the target is untouched until ChangeTexture has compared the
  // two.
  pasted->SetGlobalData(data);
  return ChangeTexture(doc, texture, std::move(pasted));
}
