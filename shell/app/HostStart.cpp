#include "shell/app/HostStart.h"

#include "edit/dialogs/InstallEditDialogs.h"
#include "model/dialogs/ImgWiz.h"
#include "platform/dialogs/Backends.h"
#include "platform/dialogs/Modal.h"
#include "views/dialogs/ViewDialogs.h"
#include "views/module/OrvViewApp.h"

namespace {

bool& ModuleStarted() {
  static bool started = false;
  return started;
}

}  // namespace

void InstallHostDialogs() {
  orv::InstallDialogBackends();
  vw::InstallViewDialogs();
  mdl::InstallImgWiz();
  edt::InstallEditDialogs();
}

void SetHostDialogOwner(QWidget* owner) { orv::SetDialogOwner(owner); }

bool StartControlModule() {
  if (!ModuleStarted()) ModuleStarted() = theApp.InitInstance() != 0;
  return ModuleStarted();
}

void EndControlModule() {
  if (!ModuleStarted()) return;
  theApp.ExitInstance();
  ModuleStarted() = false;
}
