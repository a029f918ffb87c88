/*
 * Deletes an element by clearing its alive byte, so undo and redo flip that byte instead of
 * freeing or rebuilding anything. The constructor already hides the element and sets the status
 * text; Do then runs the base step and reports the removal to the tree. Undo and Redo share
 * SetAlive with the constructor, and for a projection it also switches the layers that use it on
 * the part's shapes.
 */
#include "edit/cmd/DelCmd.h"

#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "edit/doc/EditMng.h"

namespace {

// The values index the text tables below, so their order must match: kDelUndo is 1 and picks the
// second text.
enum DelStep { kDelDo, kDelUndo, kDelRedo };

constexpr const char* kInfoDeleteAttach[] = {"【設置の削除】", "【設置の削除の取り消し】", "【設置の削除のやり直し】"};
constexpr const char* kInfoDeleteProjection[] = {"【投影の削除】", "【投影の削除の取り消し】",
                                                 "【投影の削除のやり直し】"};

}  // namespace

CDelCmd::CDelCmd(CEditMng* doc, CElement* element) : m_type(element->m_type), m_element(element) {
  SetAlive(doc, false);
  doc->m_state.SetInfo(Text(kDelDo));
}

const char* CDelCmd::Text(int step) const {
  return m_type == kTypePrj ? kInfoDeleteProjection[step] : kInfoDeleteAttach[step];
}

void CDelCmd::SetAlive(CEditMng* doc, bool alive) {
  m_element->SetAlive(alive);
  // An attachment is finished here; only a projection has layers that must follow it.
  if (m_type != kTypePrj || doc->GetParts() == nullptr) return;
  // The layers on the projection are shown and hidden with it.
  const auto* projection = static_cast<const CProjection*>(m_element);
  std::vector<CPolygon*> shapes;
  doc->GetParts()->GetAllShapes(&shapes);
  for (CPolygon* shape : shapes) {
    CMultiTxtAry* layers = shape != nullptr ? shape->GetLayers() : nullptr;
    if (layers == nullptr || !layers->UsesProjection(projection)) continue;
    if (CMultiTxt* layer = layers->Find(projection, 0)) layer->SetAlive(alive);
    layers->SetCurrent();
  }
}

int CDelCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  doc->m_state.AddTreeRemoved(m_element, 0);
  return 1;
}

int CDelCmd::Undo(CEditMng* doc) {
  // When the base class returns 0, the element, the status text and the tree stay as they are.
  if (CEditCmd::Undo(doc) == 0) return 0;
  SetAlive(doc, true);
  doc->m_state.SetInfo(Text(kDelUndo));
  doc->m_state.AddTreeAdded(m_element, 0);
  return 1;
}

int CDelCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  SetAlive(doc, false);
  doc->m_state.SetInfo(Text(kDelRedo));
  doc->m_state.AddTreeRemoved(m_element, 0);
  return 1;
}
