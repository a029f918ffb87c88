/*
 * Checks that installing the view dialogs gives the element tree a working material dialog, by
 * taking out the installed hook and calling it with a material while a scripted user answers OK,
 * then Cancel.
 */
#include "views/dialogs/ViewDialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/ui/MessageBox.h"
#include "views/dialogs/MtlDlg.h"
#include "views/doc/CamGUI.h"
#include "views/model/ModelViewGUI.h"
#include "views/tree/ElmTreeCtrl.h"

namespace vw {
namespace {

using namespace orv;

// The element tree's settings of a material open the material dialog: OK
// gives the edited copy, Cancel nothing.
TEST(ViewDialogsTest, TheTreeEditsMaterialsInTheMaterialDialog) {
  InstallViewDialogs();
  // Setting an empty hook returns the installed one, which is kept here and called directly. The
  // other hooks are emptied too, so that they do not stay set after this test.
  const CElmTreeCtrl::MaterialDialog dialog = CElmTreeCtrl::SetMaterialDialog({});
  CElmTreeCtrl::SetTextureDialog({});
  ASSERT_TRUE(CElmTreeCtrl::SetLampDialog({}));
  CCamGUI::SetCameraDialog({});
  CModelViewGUI::SetStageDialog({});
  ASSERT_TRUE(dialog);

  CMaterial material;
  material.SetName("内壁");
  ModalScript script;
  script.Then("vw::CMtlDlg", [](DialogDriver& d) {
    d.Type(CMtlDlg::kName, "漆喰");
    d.Click(IDOK);
  });
  std::unique_ptr<CMaterial> edited = dialog(material);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->GetName(), "漆喰");
  EXPECT_EQ(material.GetName(), "内壁");

  script.Then("vw::CMtlDlg", [](DialogDriver& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(dialog(material), nullptr);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace
}  // namespace vw
