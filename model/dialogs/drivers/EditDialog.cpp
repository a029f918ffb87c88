/*
 * Asks the user how an edited part is to be put back and passes the answer to ApplyEditedPart.
 * Missing input returns 1 and a dialog left without OK returns 0, both before anything is applied.
 */
#include "core/scene/parts/Parts.h"
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "model/document/doc/ModelDoc.h"
#include "model/parts/PartsEdit.h"
#include "platform/ui/DialogIds.h"

using namespace mdl;

int COrvModelApp::UpdateEdit(QWidget* /*parent*/, void* doc, CAttach* placement, CParts* oldPart, CParts* editedPart) {
  return Exports().Run(1, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr || oldPart == nullptr || editedPart == nullptr) return 1;
    CPrtEdtDlg dialog;
    dialog.m_showCheck = placement != nullptr;
    if (dialog.DoModal() != orv::IDOK) return 0;
    if (dialog.m_closed) return 1;
    // Applying to all is expressed by a null placement, the same value as in a call that came
    // without one.
    return ApplyEditedPart(found, dialog.m_applyToAll ? nullptr : placement, oldPart, *editedPart);
  });
}
