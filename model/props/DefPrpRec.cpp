#include "model/props/DefPrpRec.h"

#include "model/columns/Column.h"
#include "model/doc/ModelDoc.h"
#include "model/walls/Wall.h"

namespace {

constexpr char kWallOperation[] = "壁の設定変更";
constexpr char kColumnOperation[] = "柱の設定変更";

// Applies the change, rebuilds the structure and commits the record, or
// undoes it when the rebuild refuses the change.
template <class Rec, class Element>
int CommitStructureChange(CModelDoc* doc, std::unique_ptr<Rec> rec, Element* element) {
  const std::vector<CElement*> changed{element};
  if (doc->ApplyLineMove(nullptr, changed, rec->m_removed, rec->m_added)) {
    doc->Commit(std::move(rec));
  } else {
    rec->Undo(doc);
  }
  return 1;
}

}  // namespace

template <class Element, class Def>
void CDefPrpRec<Element, Def>::RebuildAround(CModelDoc* doc, const std::vector<CElement*>& changed) {
  doc->RebuildAfterEdit(changed);
}

template class CDefPrpRec<CWall, CWallDef>;
template class CDefPrpRec<CColumn, CColumnDef>;

CWalPrpRec::CWalPrpRec(CWall* wall, const CWallDef& oldDef, const CWallDef& newDef)
    : CDefPrpRec(kWallOperation, wall, oldDef, newDef) {}

void CWalPrpRec::Apply(CWall* wall, const CWallDef& def) { wall->SetThickness(def); }

CClmPrpRec::CClmPrpRec(CColumn* column, const CColumnDef& oldDef, const CColumnDef& newDef)
    : CDefPrpRec(kColumnOperation, column, oldDef, newDef) {}

void CClmPrpRec::Apply(CColumn* column, const CColumnDef& def) {
  column->BuildOutline(def);
  column->SetPos(column->m_center, column->m_angle);
}

int ChangeWallDef(CModelDoc* doc, CWall* wall, const CWallDef& def) {
  if (wall->m_def.IsEqual(def)) return 0;
  auto rec = std::make_unique<CWalPrpRec>(wall, wall->m_def, def);
  wall->SetThickness(def);
  return CommitStructureChange(doc, std::move(rec), wall);
}

int ChangeColumnDef(CModelDoc* doc, CColumn* column, const CColumnDef& def) {
  if (column->m_def.IsEqual(def)) return 0;
  auto rec = std::make_unique<CClmPrpRec>(column, column->m_def, def);
  column->BuildOutline(def);
  return CommitStructureChange(doc, std::move(rec), column);
}
