/*
 * Turns an edit of a part's texture layers into an undoable command. MakeLayerChange applies the
 * changed list before it builds the command, so Do only reports the removed projections and sets
 * the message, while Undo and Redo apply a list themselves. The command holds its own copies of
 * both lists, but their entries point at the part's projections.
 */
#include "edit/layers/LayerChangeCmd.h"

#include <utility>

#include "core/scene/projection/Projection.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoLayerChange[] = "【ﾏﾙﾁﾃｸｽﾁｬの設定変更】";
constexpr char kInfoLayerChangeUndo[] = "【ﾏﾙﾁﾃｸｽﾁｬの設定変更の取り消し】";
constexpr char kInfoLayerChangeRedo[] = "【ﾏﾙﾁﾃｸｽﾁｬの設定変更のやり直し】";

}  // namespace

namespace edt {

// The image field is not compared, so lists that differ only there count as the same.
bool SameLayers(const LayerList& a, const LayerList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].projection != b[i].projection || a[i].deleted != b[i].deleted) return false;
  }
  return true;
}

std::unique_ptr<CLayerChangeCmd> MakeLayerChange(CEditMng* doc, const LayerList& opened, const LayerList& changed) {
  // The comparison comes before the apply, so an unchanged list touches nothing and yields no
  // command.
  if (doc == nullptr || doc->GetParts() == nullptr || SameLayers(opened, changed)) return nullptr;
  ApplyLayerList(*doc->GetParts(), changed);
  return std::make_unique<CLayerChangeCmd>(opened, changed);
}

}  // namespace edt

CLayerChangeCmd::CLayerChangeCmd(LayerList opened, LayerList changed)
    : m_opened(std::move(opened)), m_changed(std::move(changed)) {}

void CLayerChangeCmd::MarkDeleted(CEditMng* doc, bool removed) const {
  for (const LayerEntry& entry : m_changed) {
    if (entry.deleted == 0 || entry.projection == nullptr) continue;
    if (removed) {
      doc->m_state.AddTreeRemoved(entry.projection, 0);
    } else {
      doc->m_state.AddTreeAdded(entry.projection, 0);
    }
  }
}

int CLayerChangeCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  MarkDeleted(doc, true);
  doc->m_state.SetInfo(kInfoLayerChange);
  return 1;
}

int CLayerChangeCmd::Undo(CEditMng* doc) {
  // The list is applied whatever IsDone says; only the tree records and the message depend on it.
  ApplyLayerList(*doc->GetParts(), m_opened);
  if (IsDone()) {
    MarkDeleted(doc, false);
    doc->m_state.SetInfo(kInfoLayerChangeUndo);
  }
  return 1;
}

int CLayerChangeCmd::Redo(CEditMng* doc) {
  ApplyLayerList(*doc->GetParts(), m_changed);
  if (IsDone()) {
    MarkDeleted(doc, true);
    doc->m_state.SetInfo(kInfoLayerChangeRedo);
  }
  return 1;
}
