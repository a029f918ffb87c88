#include "views/dialogs/ViewDialogs.h"

#include <memory>

#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/ui/MessageBox.h"
#include "views/dialogs/CamDlg.h"
#include "views/dialogs/MtlDlg.h"
#include "views/dialogs/OrvEnvPrp.h"
#include "views/dialogs/StgDlg.h"
#include "views/dialogs/TxtDlg.h"
#include "views/doc/CamGUI.h"
#include "views/tree/ModelTreeCtrl.h"

namespace vw {

namespace {

// The element tree's settings of a material: an edited copy, null after Cancel.
std::unique_ptr<CMaterial> EditMaterial(const CMaterial& material) {
  CMtlDlg dialog(0, 0);
  dialog.SetData(material);
  if (dialog.DoModal() != orv::IDOK) return nullptr;
  auto edited = std::make_unique<CMaterial>(material);
  dialog.GetData(*edited);
  return edited;
}

std::unique_ptr<CTexture> EditTexture(CTexture& texture) {
  CTxtDlg dialog(0, 0, &texture);
  dialog.SetData(texture);
  if (dialog.DoModal() != orv::IDOK) return nullptr;
  auto edited = std::make_unique<CTexture>(texture);
  dialog.GetData(*edited);
  return edited;
}

}  // namespace

void InstallViewDialogs() {
  CCamGUI::SetCameraDialog(RunCameraDialog);
  InstallStgDlg();
  InstallEnvironmentSheet();
  CModelTreeCtrl::SetMaterialDialog(EditMaterial);
  CModelTreeCtrl::SetTextureDialog(EditTexture);
}

}  // namespace vw
