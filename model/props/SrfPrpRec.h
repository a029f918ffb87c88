#pragma once

#include "core/scene/mesh/PgnAttr.h"
#include "model/props/PrpRec.h"

class CContainer;
class CPanelBase;

// 【面の設定変更】: a panel's mesh attributes (the light calculation's own
// mesh division and its fineness) before and after the change.
class CSrfPrpRec : public CPrpRec {
 public:
  CSrfPrpRec(CPanelBase* panel, const CPgnAttr& oldAttr, const CPgnAttr& newAttr);

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CPanelBase* m_pPanel;  // not owned
  CPgnAttr m_old;
  CPgnAttr m_new;
};

// The panel takes the attributes as one undoable record; 0 when they equal
// its own or the element is not a model panel.
int ChangeSurface(CModelDoc* doc, CContainer* panel, const CPgnAttr& attr);
