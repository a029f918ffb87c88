/*
 * Registers functions that open the editing dialogs with the library lists, the camera control and
 * the element tree. The ones defined here share one path: load the dialog, run it modally and read
 * it back only after OK. The tree's editors return a new element for the caller to take over,
 * whereas the library's write into the element they were given.
 */
#include "views/dialogs/ViewDialogs.h"

#include <memory>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/ui/MessageBox.h"
#include "views/dialogs/CamDlg.h"
#include "views/dialogs/LmpDlg.h"
#include "views/dialogs/MtlDlg.h"
#include "views/dialogs/OrvEnvPrp.h"
#include "views/dialogs/StgDlg.h"
#include "views/dialogs/TxtDlg.h"
#include "views/doc/CamGUI.h"
#include "views/library/ItemDialogs.h"
#include "views/tree/ElmTreeCtrl.h"

namespace vw {

namespace {

// The element tree's settings of a material: an edited copy, null after Cancel.
std::unique_ptr<CMaterial> EditMaterial(const CMaterial& material) {
  CMtlDlg dialog(0, 0);
  dialog.SetData(material);
  if (dialog.DoModal() != orv::IDOK) return nullptr;
  // Copying the original first keeps whatever GetData does not write.
  auto edited = std::make_unique<CMaterial>(material);
  dialog.GetData(*edited);
  return edited;
}

std::unique_ptr<CLamp> EditLamp(const CLamp& lamp) {
  CLmpDlg dialog(0, 0);
  dialog.SetData(lamp);
  if (dialog.DoModal() != orv::IDOK) return nullptr;
  auto edited = std::make_unique<CLamp>(lamp);
  dialog.GetData(*edited);
  return edited;
}

std::unique_ptr<CTexture> EditTexture(CTexture& texture) {
  // The first 0 leaves "ﾘｽﾄに保存" disabled.
  CTxtDlg dialog(0, 0, &texture);
  dialog.SetData(texture);
  if (dialog.DoModal() != orv::IDOK) return nullptr;
  auto edited = std::make_unique<CTexture>(texture);
  dialog.GetData(*edited);
  return edited;
}

// A library list's dialog on an item, filled from it when asked, written
// back on OK.
template <class Dialog, class Element>
ItemDialogResult RunItemDialog(Dialog& dialog, bool fill, Element& element) {
  if (fill) dialog.SetData(element);
  const bool ok = dialog.DoModal() == orv::IDOK;
  if (ok) dialog.GetData(element);
  // The two results are independent: a user can save to the list and then cancel, which gives
  // false and true.
  return {ok, dialog.m_savedToList != 0};
}

ItemDialogs LibraryItemDialogs() {
  ItemDialogs dialogs;
  dialogs.material = [](int mode, CMaterial& material) {
    CMtlDlg dialog(mode, 0);
    // With mode 0 the dialog opens on its own defaults instead of the item's values, and OK writes
    // those into the item.
    return RunItemDialog(dialog, mode != 0, material);
  };
  dialogs.texture = [](int mode, CTexture& texture) {
    // The dialog is loaded from the texture it is made on.
    CTxtDlg dialog(mode, 0, &texture);
    return RunItemDialog(dialog, false, texture);
  };
  dialogs.lamp = [](int mode, CLamp& lamp) {
    CLmpDlg dialog(mode, 0);
    return RunItemDialog(dialog, mode != 0, lamp);
  };
  return dialogs;
}

}  // namespace

void InstallViewDialogs() {
  SetItemDialogs(LibraryItemDialogs());
  CCamGUI::SetCameraDialog(RunCameraDialog);
  InstallStgDlg();
  InstallEnvironmentSheet();
  CElmTreeCtrl::SetMaterialDialog(EditMaterial);
  CElmTreeCtrl::SetTextureDialog(EditTexture);
  CElmTreeCtrl::SetLampDialog(EditLamp);
}

}  // namespace vw
