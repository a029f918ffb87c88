/*
 * Drives the material and pattern tools and the paste functions on the walls of a box room,
 * checking the panels, the document's lists, the undo count and the status text together. A drag
 * is played as event 1, then a pre-selected panel, then event 4 to show the result and event 8 to
 * commit it. The tools find their panel through the pre-selection, so it has to be set before
 * event 4.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/undo/PendingRec.h"
#include "model/tests/RoomBoxFixture.h"
#include "model/tools/assign/AssignTools.h"
#include "platform/io/ArchiveException.h"

namespace {

class AssignToolTest : public RoomBoxTest {
 protected:
  void SetUp() override {
    RoomBoxTest::SetUp();
    AddBox(4000, 3000);
    south = FindFace({0, 0}, {4000, 0});
    north = FindFace({0, 3000}, {4000, 3000});
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both walls
    // without checking them again.
    ASSERT_TRUE(south != nullptr && north != nullptr);
    red.GetTreeInfo()->SetName("赤");
    red.m_color = CColor(1.0f, 0.0f, 0.0f);
    tiles.GetTreeInfo()->SetName("タイル");
    bricks.GetTreeInfo()->SetName("レンガ");
  }

  // The host's pre-selection under the pointer.
  void Point(CContainer* panel) {
    // Type and list are set together so that they agree; null empties both, as when the pointer is
    // over no panel.
    doc->m_state.m_preType = panel != nullptr ? panel->m_type : 0;
    doc->m_state.m_preselection.clear();
    if (panel != nullptr) doc->m_state.m_preselection.push_back(panel);
  }
  // The answers are dropped, so a test using this must check the panel or the document to learn
  // whether the material was taken.
  void DropMaterial(CContainer* panel, const CMaterial& material) {
    AttachMaterialTool(doc, &material, 1);
    Point(panel);
    AttachMaterialTool(doc, &material, 4);
    AttachMaterialTool(doc, &material, 8);
  }

  CWalPnl* south = nullptr;
  CWalPnl* north = nullptr;
  CMaterial red;
  CTexture tiles;
  CTexture bricks;
};

TEST_F(AssignToolTest, DroppedMaterialJoinsTheDocumentAndUndoes) {
  CMaterial* before = south->m_pMaterial;
  const int materials = doc->m_materials.GetSize();
  ASSERT_EQ(AttachMaterialTool(doc, &red, 1), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定】 ");
  Point(south);
  ASSERT_EQ(AttachMaterialTool(doc, &red, 4), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定】 名前=赤  ");
  // Shown while dragged, but not yet in the document.
  EXPECT_TRUE(south->m_pMaterial->IsEqual(&red));
  EXPECT_EQ(doc->m_materials.GetSize(), materials);
  ASSERT_EQ(AttachMaterialTool(doc, &red, 8), 1);
  ASSERT_EQ(doc->m_materials.GetSize(), materials + 1);
  // The new material is last in the list, so the old count is its index: with two materials
  // before, it is at index 2.
  CMaterial* held = doc->m_materials[materials];
  EXPECT_EQ(south->m_pMaterial, held);
  // The document holds a copy, not the fixture's own object.
  EXPECT_NE(held, &red);
  EXPECT_EQ(held->m_pDoc, doc);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(south->m_pMaterial, before);
  // Undo only marks the material as dead. The object stays, so it can still be read here and redo
  // brings back the same pointer.
  EXPECT_FALSE(held->IsAlive());
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定の取り消し】");
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(south->m_pMaterial, held);
  EXPECT_TRUE(held->IsAlive());
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定のやり直し】");

  // Undone and replaced by another step: the material leaves the list.
  doc->Undo();
  // The new step drops the one that could be redone, and its material with it. One leaves and one
  // joins, so the count is the same as after the first drop. From here the old pointer serves only
  // as a value to look for.
  DropMaterial(north, CMaterial(red));
  EXPECT_EQ(doc->m_materials.GetSize(), materials + 1);
  EXPECT_EQ(doc->m_materials.GetIndex(held), -1);
}

TEST_F(AssignToolTest, AnEqualMaterialOfTheDocumentIsUsedAndAnEqualOneOnThePanelRefused) {
  DropMaterial(south, red);
  CMaterial* held = south->m_pMaterial;
  const int materials = doc->m_materials.GetSize();
  DropMaterial(north, red);
  // The comparison is by pointer: both walls share one object, which is why the list does not
  // grow.
  EXPECT_EQ(north->m_pMaterial, held);
  EXPECT_EQ(doc->m_materials.GetSize(), materials);
  doc->Undo();
  doc->Redo();
  EXPECT_EQ(doc->m_materials.GetSize(), materials);
  EXPECT_TRUE(held->IsAlive());

  const int records = doc->GetUndoCount();
  AttachMaterialTool(doc, &red, 1);
  Point(south);
  // The refusal comes while dragging, so event 8 finds nothing to commit and the undo count stays.
  EXPECT_EQ(AttachMaterialTool(doc, &red, 4), 0);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定】 既に同じ質感が設定されています");
  EXPECT_EQ(AttachMaterialTool(doc, &red, 8), 0);
  EXPECT_EQ(doc->GetUndoCount(), records);

  Point(nullptr);
  EXPECT_EQ(AttachMaterialTool(doc, &red, 4), 0);
  EXPECT_EQ(doc->m_state.m_statusText, "【質感の設定】 質感を設定できない場所です");
}

TEST_F(AssignToolTest, MaterialOnAPatternedPanelTakesThePatternAwayUntilUndone) {
  DropMaterial(south, red);
  CMaterial* material = south->m_pMaterial;
  AttachTextureTool(doc, &tiles, 1);
  Point(south);
  AttachTextureTool(doc, &tiles, 4);
  AttachTextureTool(doc, &tiles, 8);
  CTexture* pattern = south->m_pTexture;
  ASSERT_NE(pattern, nullptr);

  // The panel's own material is refused only while no pattern covers it.
  DropMaterial(south, *material);
  EXPECT_EQ(south->m_pTexture, nullptr);
  // A single undo brings back both pattern and material, so the drop must have recorded the two
  // changes as one step.
  doc->Undo();
  EXPECT_EQ(south->m_pTexture, pattern);
  EXPECT_EQ(south->m_pMaterial, material);
}

TEST_F(AssignToolTest, PatternMovedFromWallToWallLeavesNothingBehind) {
  const int textures = doc->m_textures.GetSize();
  AttachTextureTool(doc, &bricks, 1);
  Point(south);
  ASSERT_EQ(AttachTextureTool(doc, &bricks, 4), 1);
  EXPECT_NE(south->m_pTexture, nullptr);
  EXPECT_EQ(doc->m_textures.GetSize(), textures + 1);  // drawn from the list while dragged
  Point(north);
  // A second event 4 without a commit moves the pattern: the first wall loses it, and the list
  // stays one longer than at the start, not two.
  ASSERT_EQ(AttachTextureTool(doc, &bricks, 4), 1);
  EXPECT_EQ(south->m_pTexture, nullptr);
  EXPECT_NE(north->m_pTexture, nullptr);
  EXPECT_EQ(doc->m_textures.GetSize(), textures + 1);
  // Event 99 ends the drag uncommitted. The wall, the list and the status text are cleared and no
  // undo step remains.
  ASSERT_EQ(AttachTextureTool(doc, &bricks, 99), 1);
  EXPECT_EQ(north->m_pTexture, nullptr);
  EXPECT_EQ(doc->m_textures.GetSize(), textures);
  EXPECT_EQ(doc->m_state.m_statusText, "");
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(AssignToolTest, PasteSetsAtOnceAndRefusesDamagedData) {
  CMaterial* before = south->m_pMaterial;
  // With 5 as the last argument the call answers 1 but leaves the panel alone; with 0 the same
  // data is set at once.
  EXPECT_EQ(PasteMaterialOnPanel(doc, south, red.GetGlobalData(), 5), 1);
  EXPECT_EQ(south->m_pMaterial, before);
  ASSERT_EQ(PasteMaterialOnPanel(doc, south, red.GetGlobalData(), 0), 1);
  EXPECT_TRUE(south->m_pMaterial->IsEqual(&red));
  EXPECT_EQ(doc->GetUndoCount(), 1);
  // Pasting an equal material again answers 0 and adds no step, so the texture paste below brings
  // the count from 1 to 2.
  EXPECT_EQ(PasteMaterialOnPanel(doc, south, red.GetGlobalData(), 0), 0);

  ASSERT_EQ(PasteTextureOnPanel(doc, north, tiles.GetGlobalData(), 0), 1);
  EXPECT_TRUE(north->m_pTexture->IsEqual(&tiles));
  EXPECT_EQ(doc->GetUndoCount(), 2);

  // A block that does not read leaves the panel as it was.
  HGLOBAL damaged = red.GetGlobalData();
  // Cut to five bytes, the block ends before the material is read completely.
  damaged->resize(5);
  CMaterial* shown = north->m_pMaterial;
  EXPECT_THROW(PasteMaterialOnPanel(doc, north, damaged, 0), CArchiveException);
  // The same pointer and an unchanged undo count show that reading fails before the panel or the
  // history is touched.
  EXPECT_EQ(north->m_pMaterial, shown);
  EXPECT_EQ(doc->GetUndoCount(), 2);
}

}  // namespace
