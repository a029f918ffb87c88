/*
 * Sets up a wall's end face as a panel that starts out dead, with the document's section material
 * if it finds a document.
 */
#include "model/elements/structure/walls/TrmPnl.h"

#include "model/context/ModelContext.h"
#include "model/elements/structure/walls/Wall.h"

CTrmPnl::CTrmPnl(CWall* wall, uint8_t side) : m_pWall(wall), m_side(side) {
  m_category = kCategoryPnl;
  m_type = kTypeTrmPnl;
  SetAlive(false);
  GetTreeInfo()->SetName(kSidePanelName);
  if (const CModelContext* doc = GetDoc()) m_pMaterial = DefaultMaterialOf(doc, CModelContext::kMtlSection);
}

CTreeElm* CTrmPnl::GetOwner(int kind) { return kind == kOwnerWall ? m_pWall : nullptr; }
