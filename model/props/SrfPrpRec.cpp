/*
 * Records a change of a panel's mesh attributes as two whole copies, old and new, which undo and
 * redo assign back to the panel. ChangeSurface sets the panel itself before it commits, so Do only
 * reports.
 */
#include "model/props/SrfPrpRec.h"

#include <memory>

#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/PanelBase.h"

CSrfPrpRec::CSrfPrpRec(CPanelBase* panel, const CPgnAttr& oldAttr, const CPgnAttr& newAttr)
    : CPrpRec("面の設定変更"), m_pPanel(panel), m_old(oldAttr), m_new(newAttr) {}

void CSrfPrpRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  ShowDone(doc);
}

int CSrfPrpRec::Undo(CModelDoc* doc) {
  if (!CUndoRec::Undo(doc)) return 0;
  m_pPanel->m_attr = m_old;
  ShowUndone(doc);
  return 1;
}

int CSrfPrpRec::Redo(CModelDoc* doc) {
  if (!CUndoRec::Redo(doc)) return 0;
  m_pPanel->m_attr = m_new;
  ShowRedone(doc);
  return 1;
}

int ChangeSurface(CModelDoc* doc, CContainer* panel, const CPgnAttr& attr) {
  auto* modelPanel = dynamic_cast<CPanelBase*>(panel);
  // The cast also gives null for a null panel, so both cases end here.
  if (modelPanel == nullptr || modelPanel->m_attr.IsEqual(attr)) return 0;
  // Made before the assignment below, while the panel still has its old attributes.
  auto rec = std::make_unique<CSrfPrpRec>(modelPanel, modelPanel->m_attr, attr);
  modelPanel->m_attr = attr;
  doc->Commit(std::move(rec));
  return 1;
}
