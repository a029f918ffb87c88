/*
 * Checks how OpenPrp decides what to do with an element it is asked to edit. Walls get a dialog,
 * placed parts are passed on to the parts editor through the document's state, and materials and
 * textures take an edited copy supplied by the caller. The remaining cases answer 0 without a
 * dialog, which an empty ModalScript confirms by reporting no problem.
 */
#include <gtest/gtest.h>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Texture.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/dialogs/tests/DialogFixture.h"

using namespace orv;

namespace {

using OpenPrpTest = DialogTest;

TEST_F(OpenPrpTest, WithoutAnElementTheFirstSelectedOneIsEdited) {
  ModalScript script;
  // Nothing is selected yet and no step is queued, so this call must end without a dialog.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, nullptr, nullptr), 0);
  CWall* wall = AddWall(0, 0, 4000, 0);
  doc->m_state.m_selection = {wall};
  script.Then("mdl::CWallDlg", [](DialogDriver& d) {
    d.Type(mdl::CWallDlg::kName, "選んだ壁");
    d.Click(IDOK);
  });
  COrvModelApp::OpenPrp(doc, nullptr, nullptr);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "選んだ壁");
  // The address of an int is no document and has to be turned down, even with a valid wall.
  int stranger = 0;
  EXPECT_EQ(COrvModelApp::OpenPrp(&stranger, wall, nullptr), 0);
}

TEST_F(OpenPrpTest, ElementsWithoutADialogAnswerZero) {
  ModalScript script;  // any dialog would be a problem
  CWall* wall = AddWall(0, 0, 4000, 0);
  EXPECT_EQ(wall->m_startFace.m_type, kTypeTrmPnl);
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &wall->m_startFace, nullptr), 0);
  // A bare element with just its type set will do, since the answer has to follow from the type.
  CElement outerRoom;
  outerRoom.m_type = kTypeRomOut;
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &outerRoom, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
}

TEST_F(OpenPrpTest, ADocumentBusyLoadingRunsNoDialog) {
  ModalScript script;  // any dialog would be a problem
  CWall* wall = AddWall(0, 0, 4000, 0);
  doc->m_busy = CModelDoc::kBusyLoading;
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, wall, nullptr), 0);
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefWall), 0);
  EXPECT_EQ(COrvModelApp::OpenEnv(doc), 0);
  doc->m_busy = 0;
  EXPECT_TRUE(script.Problems().empty());
}

TEST_F(OpenPrpTest, APlacedPartGoesToThePartsEditor) {
  CParts part;
  CAttach attach;
  attach.m_type = kTypePnlAtc;
  attach.m_pElm = &part;
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &attach, nullptr), 0);
  EXPECT_EQ(doc->m_state.m_pEditAttach, &attach);
  EXPECT_EQ(doc->m_state.m_pEditParts, &part);
  // The link to the part is cut before the two locals are destroyed.
  attach.m_pElm = nullptr;
}

TEST_F(OpenPrpTest, MaterialsAndTexturesTakeTheHostsEditedCopy) {
  CMaterial& material = Default(CModelDoc::kMtlCeiling);
  // Without an edited copy there is nothing to apply, so the answer is 0 and no undo record is
  // made, as the count of 2 at the end shows.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &material, nullptr), 0);
  auto* edited = new CMaterial(material);
  edited->m_emissionOn = 1;
  edited->m_emission = 300;
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &material, edited), 1);
  EXPECT_EQ(material.m_emission, 300);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定変更】");

  // The object given to Add is gone at the end of this statement, so the test works with the
  // returned pointer, the one in the document's list.
  CTexture* texture = doc->m_textures.Add(std::make_unique<CTexture>().get());
  auto* copy = new CTexture(*texture);
  copy->m_angle = 0.5;
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, texture, copy), 1);
  EXPECT_EQ(texture->m_angle, 0.5);
  EXPECT_EQ(doc->GetUndoCount(), 2);
}

}  // namespace
