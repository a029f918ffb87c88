#include <gtest/gtest.h>

#include <memory>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/props/DefPrpRec.h"
#include "model/props/MtlPrpRec.h"
#include "model/props/PrpDrivers.h"
#include "model/props/SrfPrpRec.h"
#include "model/props/TxtPrpRec.h"
#include "model/tests/WallDocFixture.h"

namespace {

class PrpRecTest : public WallTest {
 protected:
  // A document with the default materials, made active.
  void SetUp() override {
    WallTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
  }

  CMaterial* Target() { return doc->GetDefaultMaterial(CModelDoc::kMtlFloor); }

  std::unique_ptr<CMaterial> Edited(const CMaterial& from, float reflectance) {
    auto edited = std::make_unique<CMaterial>(from);
    edited->SetSample(nullptr);
    edited->m_reflectanceOn = 1;
    edited->m_reflectance = reflectance;
    edited->SetName("新しい床");
    return edited;
  }
};

// Renamed in its settings while chosen, an element's status text shows the new name.
TEST_F(PrpRecTest, ARenamedChosenElementShowsItsNewNameInTheStatusText) {
  CWall* wall = AddWall(0, 0, 3600, 0);
  RebuildAll({wall});
  doc->m_state.m_selection = {wall};
  doc->m_state.m_selType = wall->m_type;
  ApplyWallSettings(doc, wall, "東の壁", wall->m_def);
  EXPECT_NE(doc->m_state.m_statusText.find("名前=東の壁 "), std::string::npos) << doc->m_state.m_statusText;
}

TEST_F(PrpRecTest, MaterialChangeIsOneRecordWithItsTexts) {
  CMaterial* target = Target();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->CreateSample(12, 10), nullptr);
  const std::string oldName = target->GetName();
  const float oldReflectance = target->m_reflectance;
  auto edited = Edited(*target, 0.9f);
  ASSERT_NE(edited->CreateSample(6, 5), nullptr);
  const CBMP* editedSample = edited->GetSample();

  EXPECT_EQ(ChangeMaterial(doc, target, std::move(edited)), 1);
  ASSERT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(target->GetName(), "新しい床");
  EXPECT_EQ(target->m_reflectance, 0.9f);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定変更】");
  EXPECT_EQ(doc->m_state.m_info, 1);
  EXPECT_EQ(doc->m_state.m_modified, 1);
  EXPECT_EQ(doc->m_state.m_treeUpdateList, std::vector<CTreeElm*>{target});
  // The target shows the new sample through a picture of its own.
  ASSERT_NE(target->GetSample(), nullptr);
  EXPECT_NE(target->GetSample(), editedSample);
  EXPECT_EQ(target->GetSample()->m_pBits, editedSample->m_pBits);

  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(target->GetName(), oldName);
  EXPECT_EQ(target->m_reflectance, oldReflectance);
  EXPECT_TRUE(target->IsAlive());
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定変更の取り消し】");
  EXPECT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(target->m_reflectance, 0.9f);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定変更のやり直し】");
}

// A record that is thrown away leaves the model alone: a material edited,
// undone, then set through the defaults (which make no record and drop the
// steps to redo) keeps what the defaults gave it, through later edits and
// when every record goes; each picture is freed once.
TEST_F(PrpRecTest, DiscardedMaterialRecordsLeaveTheTargetAsItIsAndFreeEachPictureOnce) {
  CMaterial* target = Target();
  ASSERT_NE(target->CreateSample(8, 8), nullptr);
  ChangeMaterial(doc, target, Edited(*target, 0.2f));
  ChangeMaterial(doc, target, Edited(*target, 0.4f));
  COrvModelApp::Undo(doc);
  EXPECT_EQ(target->m_reflectance, 0.2f);
  ASSERT_EQ(doc->m_state.m_canRedo, 1);

  // The defaults dialog writes the material and marks the change.
  target->m_reflectance = 0.7f;
  MarkDefaultsChanged(doc, {target});
  EXPECT_EQ(doc->GetUndoCount(), 1) << "the undone record went";
  EXPECT_EQ(doc->m_state.m_canRedo, 0);
  EXPECT_EQ(COrvModelApp::Redo(doc), 0);
  EXPECT_EQ(target->m_reflectance, 0.7f);

  ChangeMaterial(doc, target, Edited(*target, 0.6f));
  COrvModelApp::Undo(doc);
  ChangeMaterial(doc, target, Edited(*target, 0.9f));
  EXPECT_EQ(target->m_reflectance, 0.9f) << "dropping the undone 0.6 left the target alone";
  doc->DropUndo(doc->GetUndoRec(0), 0);
  EXPECT_EQ(doc->GetUndoCount(), 0);
  EXPECT_EQ(target->m_reflectance, 0.9f);
}

// A rename alone in a settings dialog makes no record, but the document is
// changed: it is marked modified, so that closing asks to save it, and the
// steps to redo go, so that none brings an older state back over the name.
// An empty name keeps the old one.
TEST_F(PrpRecTest, ARenameAloneIsSavedKeepsAnEmptyNameOutAndDropsTheStepsToRedo) {
  CWall* wall = AddWall(0, 0, 3600, 0);
  RebuildAll({wall});
  wall->GetTreeInfo()->SetName("南の壁");
  ChangeMaterial(doc, Target(), Edited(*Target(), 0.2f));
  COrvModelApp::Undo(doc);
  doc->m_state.m_modified = 0;

  EXPECT_EQ(ApplyWallSettings(doc, wall, "", wall->m_def), 0);
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "南の壁");
  EXPECT_EQ(doc->m_state.m_modified, 0);
  EXPECT_EQ(doc->m_state.m_canRedo, 1);

  EXPECT_EQ(ApplyWallSettings(doc, wall, "東の壁", wall->m_def), 0);
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "東の壁");
  EXPECT_EQ(doc->m_state.m_modified, 1);
  EXPECT_EQ(doc->GetUndoCount(), 0);
  EXPECT_EQ(doc->m_state.m_canRedo, 0);
  EXPECT_EQ(COrvModelApp::Redo(doc), 0);
  EXPECT_EQ(COrvModelApp::Undo(doc), 0);
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "東の壁");
}

TEST_F(PrpRecTest, UnchangedMaterialsMakeNoRecordAndPasteAsksFirst) {
  CMaterial* target = Target();
  auto same = std::make_unique<CMaterial>(*target);
  EXPECT_EQ(ChangeMaterial(doc, target, std::move(same)), 0);
  EXPECT_EQ(OpenMaterialPrp(doc, target, nullptr), 0);

  CMaterial source(*target);
  HGLOBAL data = source.GetGlobalData();
  EXPECT_EQ(PasteMaterial(doc, target, data, kPasteQuery), 1);
  EXPECT_EQ(PasteMaterial(doc, target, data, 1), 0);  // equal data
  EXPECT_EQ(PasteMaterial(doc, target, HGLOBAL{}, 1), 0);
  EXPECT_EQ(PasteMaterial(doc, nullptr, data, 1), 0);
  source.m_highlightOn = 1;
  source.m_highlight = 0.5f;
  EXPECT_EQ(PasteMaterial(doc, target, source.GetGlobalData(), 1), 1);
  EXPECT_EQ(target->m_highlight, 0.5f);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(PrpRecTest, TextureChangeHandsPicturesOverWithoutCorrectingThemAgain) {
  CTexture* target = doc->m_textures.Add(std::make_unique<CTexture>().get());
  target->m_pDoc = doc;
  auto picture = std::make_unique<CBMP>();
  ASSERT_TRUE(picture->Create(4, 4));
  picture->m_pBits.assign(picture->m_pBits.size(), 100);
  target->SetPicture(std::make_unique<CBMP>(*picture));
  const std::vector<uint8_t> oldPixels = target->GetPicture()->m_pBits;

  auto edited = std::make_unique<CTexture>(*target);
  edited->m_width = 450.0;
  edited->GetPicture()->m_pBits.assign(edited->GetPicture()->m_pBits.size(), 200);
  edited->m_gamma = 1.4;
  const std::vector<uint8_t> newPixels = edited->GetPicture()->m_pBits;
  EXPECT_EQ(OpenTexturePrp(doc, target, std::move(edited)), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【模様の設定変更】");
  EXPECT_EQ(target->m_width, 450.0);
  EXPECT_EQ(target->m_gamma, 1.0);
  EXPECT_EQ(target->GetPicture()->m_pBits, newPixels);
  for (int round = 0; round < 2; ++round) {
    COrvModelApp::Undo(doc);
    EXPECT_EQ(target->m_width, CTexture::kDefaultSize);
    EXPECT_EQ(target->GetPicture()->m_pBits, oldPixels);
    EXPECT_EQ(doc->m_state.m_statusText, "【模様の設定変更の取り消し】");
    COrvModelApp::Redo(doc);
    EXPECT_EQ(target->GetPicture()->m_pBits, newPixels);
    EXPECT_EQ(doc->m_state.m_statusText, "【模様の設定変更のやり直し】");
  }
  EXPECT_EQ(PasteTexture(doc, target, HGLOBAL{}, 1), 0);
  EXPECT_EQ(PasteTexture(doc, target, target->GetGlobalData(), kPasteQuery), 1);
}

TEST_F(PrpRecTest, SurfaceChangeSwapsTheMeshAttributes) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  RebuildAll({wall});
  const std::vector<CWalPnl*> panels = LivePanels(wall->m_right);
  ASSERT_FALSE(panels.empty());
  CWalPnl* panel = panels.front();
  CPgnAttr attr = panel->m_attr;
  EXPECT_EQ(ChangeSurface(doc, panel, attr), 0);
  attr.SetMeshDivision(1);
  attr.SetLevel(3);
  EXPECT_EQ(ChangeSurface(doc, panel, attr), 1);
  EXPECT_EQ(panel->m_attr.IsEqual(attr), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【面の設定変更】");
  COrvModelApp::Undo(doc);
  EXPECT_EQ(panel->m_attr.level, 0);
  EXPECT_EQ(panel->m_attr.flags & CPgnAttr::kMeshDivision, 0);
  EXPECT_EQ(doc->m_state.m_statusText, "【面の設定変更の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(panel->m_attr.level, 3);
  // Elements that are not panels of the model take nothing.
  EXPECT_EQ(ChangeSurface(doc, nullptr, attr), 0);
}

TEST_F(PrpRecTest, EqualWallAndColumnSettingsMakeNoRecord) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  CColumn* column = AddColumn(2000, 2000);
  EXPECT_EQ(ChangeWallDef(doc, wall, wall->m_def), 0);
  EXPECT_EQ(ChangeColumnDef(doc, column, column->m_def), 0);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

}  // namespace
