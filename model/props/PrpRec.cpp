#include "model/props/PrpRec.h"

#include "core/scene/element/TreeElm.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "platform/ui/FieldCheck.h"

void CPrpRec::ShowDone(CModelDoc* doc) const { doc->m_state.SetStatusText("【" + m_operation + "】"); }

void CPrpRec::ShowUndone(CModelDoc* doc) const { SetToolText(doc, m_operation, kToolTextUndone); }

void CPrpRec::ShowRedone(CModelDoc* doc) const { SetToolText(doc, m_operation, kToolTextRedone); }

bool RenameElement(CModelDoc* doc, CTreeElm* element, const std::string& name) {
  // A name of blanks would show as an empty label: it is no name.
  if (orv::IsBlankText(name) || element->GetTreeInfo()->GetName() == name) return false;
  element->GetTreeInfo()->SetName(name);
  doc->NoteUnrecordedChange();
  doc->m_state.m_treeDisplay.push_back(element);
  doc->m_state.m_treeRebuild = 1;
  // The status text of the chosen element shows its new name.
  const std::vector<CElement*>& selection = doc->m_state.m_selection;
  if (!selection.empty() && selection.front() == element) doc->UpdateActive(0);
  return true;
}
