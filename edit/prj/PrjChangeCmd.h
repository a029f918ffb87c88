#pragma once

#include <memory>
#include <vector>

#include "edit/doc/EditCmd.h"

class CPolygon;
class CProjection;

// A projection of the part replaced by a new one with other settings (the
// projection sheet's result): the new one takes the old one's place in the
// part's array, in the layers that used it and in a selection of it. The
// command holds whichever of the two is out of the part.
class CPrjChangeCmd : public CEditCmd {
 public:
  CPrjChangeCmd(CEditMng* doc, CProjection* old, std::unique_ptr<CProjection> replacement);
  ~CPrjChangeCmd() override;

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  // Puts `to` where `from` is and takes `from` out into m_held.
  void Replace(CEditMng* doc, CProjection* from, CProjection* to);
  void MoveTreeItem(CProjection* from, CProjection* to);

  CProjection* m_old;
  CProjection* m_new;
  std::unique_ptr<CProjection> m_held;
  std::vector<CPolygon*> m_shapes;  // with a layer on the projection
};

namespace edt {

// The command of a projection sheet's change, applied; null (and the new
// projection freed) when it changes nothing.
std::unique_ptr<CPrjChangeCmd> MakeProjectionChange(CEditMng* doc, CProjection* old,
                                                    std::unique_ptr<CProjection> replacement);

}  // namespace edt
