/*
 * Puts an edited copy of a part in place of the part that attachments refer to. Do hands the copy
 * to the holding part's children and redirects the attachments; Undo and Redo redirect them back
 * and forth and set the copy's alive byte, while the source stays untouched.
 */
#include "edit/cmd/WriteBackCmd.h"

#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoWriteBackUndo[] = "【設置部品の編集の取り消し】";
constexpr char kInfoWriteBackRedo[] = "【設置部品の編集のやり直し】";

}  // namespace

CWriteBackCmd::CWriteBackCmd(CAttach* attach, CParts* source, std::unique_ptr<CParts> edited)
    : m_attach(attach), m_source(source), m_edited(edited.get()), m_owned(std::move(edited)) {}

CWriteBackCmd::~CWriteBackCmd() {
  // A copy left undone is taken off the holding part again, whichever
  // attachments the command applied to.
  if (m_owned == nullptr && m_holder != nullptr && !m_edited->IsAlive() && m_holder->GetParts() != nullptr) {
    m_holder->GetParts()->m_children.DeletePtr(m_edited);
  }
}

// With m_attach set only that attachment changes; with null, each attachment of the part that
// places from is redirected.
void CWriteBackCmd::Switch(CEditMng* doc, CParts* from, CParts* to) {
  if (m_attach != nullptr) {
    m_attach->m_pElm = to;
  } else {
    for (CAttach* attach : doc->GetParts()->GetAttaches()) {
      if (attach->m_pElm == from) attach->m_pElm = to;
    }
  }
  doc->GetParts()->SetDirty(1);
  doc->UpdateStatus();
}

int CWriteBackCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  m_holder = doc;
  // This empties m_owned, which is how the destructor knows that the part holds the copy.
  doc->GetParts()->m_children.Append(std::move(m_owned));
  Switch(doc, m_source, m_edited);
  return 1;
}

int CWriteBackCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  m_edited->SetAlive(false);
  Switch(doc, m_edited, m_source);
  doc->m_state.SetInfo(kInfoWriteBackUndo);
  return 1;
}

int CWriteBackCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  m_edited->SetAlive(true);
  Switch(doc, m_source, m_edited);
  doc->m_state.SetInfo(kInfoWriteBackRedo);
  return 1;
}
