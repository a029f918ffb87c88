/*
 * Installs the dialogs of the engines and views, and starts and stops the two control modules in a
 * fixed order. StartControlModule and EndControlModule share one flag, so a started pair is not
 * started again and is shut down once. The part-edit question goes to the editor's installer as a
 * function, which ties the editor to the modelling module's dialog.
 */
#include "shell/app/HostStart.h"

#include "edit/dialogs/InstallEditDialogs.h"
#include "light/dialogs/InstallLightDialogs.h"
#include "model/dialogs/ImgWiz.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "platform/dialogs/Backends.h"
#include "platform/dialogs/Modal.h"
#include "player/desktop/app/PlayerApp.h"
#include "views/dialogs/ViewDialogs.h"
#include "views/module/OrvViewApp.h"

namespace {

bool& ModuleStarted() {
  static bool started = false;
  return started;
}

// The modelling module's question whether an edited placed part is applied
// to this placement or every one, asked for the parts editor.
int RunPartEditConfirm(void* parent, edt::CEditConfirm& confirm) {
  mdl::CPrtEdtDlg dialog(static_cast<QWidget*>(parent));
  dialog.m_showCheck = confirm.showApplyToAll;
  // An answer other than OK leaves the result fields of confirm as they were.
  if (dialog.DoModal() != orv::IDOK) return 0;
  confirm.applyToAll = dialog.m_applyToAll;
  confirm.closed = dialog.m_closed;
  return 1;
}

}  // namespace

void InstallHostDialogs() {
  orv::InstallDialogBackends();
  vw::InstallViewDialogs();
  mdl::InstallImgWiz();
  edt::InstallEditDialogs(RunPartEditConfirm);
  lgt::InstallLightDialogs();
}

void SetHostDialogOwner(QWidget* owner) { orv::SetDialogOwner(owner); }

bool StartControlModule() {
  if (!ModuleStarted()) {
    kvv::PlayerApp().InitInstance();
    ModuleStarted() = theApp.InitInstance() != 0;
  }
  return ModuleStarted();
}

void EndControlModule() {
  if (!ModuleStarted()) return;
  // Shut down in the reverse of the start order.
  theApp.ExitInstance();
  kvv::PlayerApp().ExitInstance();
  ModuleStarted() = false;
}
