/*
 * Writes an edited part back to its source after the user confirms. The result is 0 when the
 * confirmation is cancelled or there are no dialogs, and 1 otherwise, even if nothing was written.
 */
#include <memory>

#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditDialogs.h"
#include "edit/app/ExportGuard.h"
#include "edit/cmd/WriteBackCmd.h"
#include "edit/doc/EditMng.h"
#include "platform/os/Time.h"

int COrvEditApp::UpdateEdit(void* parent, void* doc, CAttach* attach, CParts* source, CParts* edited) {
  return edt::Exports().Run(1, [&] {
    CEditMng* holder = FindDoc(doc);
    if (holder == nullptr || holder->GetParts() == nullptr || source == nullptr || edited == nullptr) return 1;
    edt::IEditDialogs* dialogs = edt::GetEditDialogs();
    edt::CEditConfirm confirm;
    confirm.showApplyToAll = attach != nullptr ? 1 : 0;
    if (dialogs == nullptr || dialogs->RunEditConfirm(parent, confirm) == 0) return 0;
    if (confirm.closed != 0) return 1;
    // The command owns this copy, so the caller keeps edited. Time, smoothing and box are set
    // before the move, which empties the pointer.
    auto copy = std::make_unique<CParts>(*edited);
    copy->m_time = CTime::GetCurrentTime();
    copy->SetSmooth(1);
    copy->UpdateBox();
    (new CWriteBackCmd(confirm.applyToAll != 0 ? nullptr : attach, source, std::move(copy)))->Do(holder);
    holder->m_state.m_redraw = 1;
    return 1;
  });
}
