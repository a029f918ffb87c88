#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/dialogs/settings/EnvDlg.h"
#include "model/doc/ModelDoc.h"
#include "platform/DialogIds.h"

using namespace mdl;

int COrvModelApp::OpenEnv(void* doc) {
  return Guarded(0, [&] {
    CModelDoc* found = FindDocHandle(doc);
    if (found == nullptr) return 0;
    CEnvDlg dialog;
    dialog.SetData(found->m_state);
    if (dialog.DoModal() == orv::IDOK) dialog.GetData(found->m_state);
    return 1;
  });
}

int COrvModelApp::OpenDef(void* doc, int kind) {
  return Guarded(0, [&] {
    CModelDoc* found = FindDocHandle(doc);
    if (found == nullptr) return 0;
    switch (kind) {
      default: break;
    }
    return 1;
  });
}
