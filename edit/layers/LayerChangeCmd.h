#pragma once

#include <memory>

#include "edit/doc/EditCmd.h"
#include "edit/layers/LayerList.h"

// A shape's texture layers reordered or deleted (the multi-texture dialog's
// result): undo applies the list as it was opened, redo the changed list.
class CLayerChangeCmd : public CEditCmd {
 public:
  CLayerChangeCmd(LayerList opened, LayerList changed);

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  // The deleted entries' projections, which leave the tree while the change is done.
  void MarkDeleted(CEditMng* doc, bool removed) const;

  LayerList m_opened;
  LayerList m_changed;
};

namespace edt {

// The same entries in the same order, deleted or not alike.
bool SameLayers(const LayerList& a, const LayerList& b);

// The change from the list as opened to the changed list, applied to the
// part; null when the lists hold the same entries.
std::unique_ptr<CLayerChangeCmd> MakeLayerChange(CEditMng* doc, const LayerList& opened, const LayerList& changed);

}  // namespace edt
