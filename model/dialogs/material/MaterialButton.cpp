/*
 * Links a material, its rendered sample and the button that shows it. A dialog takes a copy with
 * CopyOfMaterial, changes it through EditMaterialOnButton and writes it back with StoreMaterial,
 * so the default keeps its values until then.
 */
#include "model/dialogs/material/MaterialButton.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MtlDlg.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/ui/DialogIds.h"

namespace mdl {

void ShowMaterialSample(CSampleButton& button, CMaterial& material, QSize size) {
  const CBMP* sample = material.CreateSample(size.width(), size.height());
  if (sample == nullptr || !sample->HasPixels()) {
    button.SetPicture({});
  } else {
    button.SetPicture(orv::ImageFromDib(*sample->m_pInfoHeader, sample->m_pBits.data()));
  }
  button.repaint();
}

bool EditMaterialOnButton(CSampleButton& button, CMaterial& material, QSize size) {
  CMtlDlg dialog;
  dialog.SetData(material);
  if (dialog.DoModal() != orv::IDOK) return false;
  dialog.GetData(material);
  ShowMaterialSample(button, material, size);
  return true;
}

std::unique_ptr<CMaterial> CopyOfMaterial(const CMaterial* material) {
  return material != nullptr ? std::make_unique<CMaterial>(*material) : std::make_unique<CMaterial>();
}

void StoreMaterial(CMaterial* target, const CMaterial& copy) {
  if (target == nullptr) return;
  target->CopyValues(copy);
  // The values have just been replaced, so a sample made from the former ones must not stay with
  // the target.
  target->SetSample(nullptr);
}

}  // namespace mdl
