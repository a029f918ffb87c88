#include "views/dialogs/ViewDialogs.h"

#include "views/dialogs/CamDlg.h"
#include "views/dialogs/OrvEnvPrp.h"
#include "views/dialogs/StgDlg.h"
#include "views/doc/CamGUI.h"

namespace vw {

void InstallViewDialogs() {
  CCamGUI::SetCameraDialog(RunCameraDialog);
  InstallStgDlg();
  InstallEnvironmentSheet();
}

}  // namespace vw
