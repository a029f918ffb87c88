#include <gtest/gtest.h>

#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/MultiTxtAry.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "platform/os/Clipboard.h"

namespace {

using edit_test::EditAppTest;

constexpr int kFaceHover = 9;

// A box part whose only face is hovered, as the pick leaves it.
void* OpenHoveredBox(CPolygon** shape) {
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("box", {1000, 600, 0}));
  *shape = COrvEditApp::GetParts(doc)->m_shapes[0];
  CEditState* state = COrvEditApp::GetState(doc);
  state->m_hoverKind = kFaceHover;
  state->m_hoverSub = 0;
  state->m_hoverList = {*shape};
  return doc;
}

TEST_F(EditAppTest, ALampPlacedOnAFaceIsCopiedInAndUndoneOut) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  CLamp library;
  library.GetTreeInfo()->SetName("down");
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventBegin), 1);
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventDrag), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info,
            "【光源の設置】 名前=down : X=   500.000 : Y=   300.000 : Z=     0.000 ");
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventCommit), 1);
  ASSERT_EQ(part->m_lamps.GetSize(), 1);
  CAttach* attach = part->GetAttaches().back();
  EXPECT_EQ(attach->m_pElm, part->m_lamps[0]);
  EXPECT_NE(attach->m_pElm, &library);
  EXPECT_EQ(attach->m_pending, 0);
  EXPECT_TRUE(library.IsAlive());

  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_FALSE(attach->IsAlive());
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【光源の設置の取り消し】");
  // Another command cuts the undone placement off: the part is as before.
  COrvEditApp::GetState(doc)->m_selKind = kFaceHover;
  COrvEditApp::GetState(doc)->m_selList = {shape};
  COrvEditApp::GetState(doc)->m_selPolys = {0};
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  EXPECT_EQ(part->m_lamps.GetSize(), 0);
  EXPECT_EQ(part->GetAttaches().size(), 0u);
}

TEST_F(EditAppTest, ALeftPlacementIsCancelled) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CLamp library;
  COrvEditApp::AttachLamp(doc, &library, edt::kEventBegin);
  COrvEditApp::AttachLamp(doc, &library, edt::kEventDrag);
  EXPECT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventEnd), 1);
  EXPECT_FALSE(library.IsAlive());
  EXPECT_EQ(COrvEditApp::GetParts(doc)->GetAttaches().size(), 0u);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);
}

TEST_F(EditAppTest, AMaterialDroppedOnAShapeReplacesItsTextureUntilUndone) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  CTexture* tile = parts_test::AddTexture(*part, "tile");
  shape->m_pTexture = tile;
  CMaterial* wood = shape->m_pMaterial;

  CMaterial same(*wood);
  COrvEditApp::AttachMtl(doc, &same, edt::kEventBegin);
  shape->m_pTexture = nullptr;
  EXPECT_EQ(COrvEditApp::AttachMtl(doc, &same, edt::kEventDrag), 0);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定】 既に同じ質感が設定されています");
  shape->m_pTexture = tile;

  CMaterial stone;
  stone.SetName("stone");
  stone.m_color = CColor(0.3f, 0.3f, 0.3f);
  COrvEditApp::GetState(doc)->m_hoverList = {shape};
  COrvEditApp::GetState(doc)->m_hoverKind = kFaceHover;
  ASSERT_EQ(COrvEditApp::AttachMtl(doc, &stone, edt::kEventDrag), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定】 名前=stone  ");
  ASSERT_EQ(COrvEditApp::AttachMtl(doc, &stone, edt::kEventCommit), 1);
  EXPECT_EQ(shape->m_pTexture, nullptr);
  EXPECT_EQ(shape->m_pMaterial, part->m_materials[1]);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shape->m_pTexture, tile);
  EXPECT_EQ(shape->m_pMaterial, wood);
}

TEST_F(EditAppTest, PasteTestModeAnswersWithoutChangingAndSettingsPaste) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  auto library = edit_test::MakeBoxPart("chair", {400, 400, 450});
  CMaterial brick;
  brick.SetName("brick");
  brick.m_color = CColor(0.7f, 0.2f, 0.1f);
  COleDataSource source;
  source.CacheGlobalData(edit_test::kFormatPart, GetPartsGlobalData(*library));
  source.CacheGlobalData(edit_test::kFormatMaterial, brick.GetGlobalData());
  COleDataObject data;
  data.Attach(&source);

  EXPECT_EQ(COrvEditApp::Paste(doc, &data, shape, nullptr, 5), 1);
  EXPECT_EQ(part->GetAttaches().size(), 0u);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);

  CMaterial* wood = part->m_materials[0];
  EXPECT_EQ(COrvEditApp::Paste(doc, &data, wood, nullptr, 5), 1);
  ASSERT_EQ(COrvEditApp::Paste(doc, &data, wood, nullptr, 0), 1);
  EXPECT_EQ(wood->GetName(), "brick");
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定変更】");
  // Without a pick on the part the pasted part has nowhere to go, and the
  // shape already has the pasted material's settings: nothing is pasted.
  ASSERT_EQ(COrvEditApp::Paste(doc, &data, shape, nullptr, 0), 0);
}

}  // namespace

namespace {

TEST_F(EditAppTest, ATextureLayerDropAddsAProjectionAndACancelLeavesNone) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  CTexture stone;
  stone.GetTreeInfo()->SetName("stone");
  CPC pc;
  pc.hitPoint = CVector3D(500, 300, 0);
  pc.hitNormal = CVector3D(0, 0, 1);
  const auto hover = [&] {
    CEditState* state = COrvEditApp::GetState(doc);
    state->m_hoverKind = kFaceHover;
    state->m_hoverList = {shape};
  };
  // Moved over the face twice, then left: nothing stays behind.
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  for (int i = 0; i < 2; ++i) {
    hover();
    ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag), 1);
    ASSERT_NE(shape->GetLayers(), nullptr);
    EXPECT_EQ(shape->GetLayers()->GetSize(), 1);
  }
  EXPECT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventEnd), 1);
  EXPECT_EQ(shape->GetLayers(), nullptr);
  EXPECT_EQ(part->m_projections.GetSize(), 0);

  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  hover();
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag);
  ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventCommit), 1);
  ASSERT_EQ(part->m_projections.GetSize(), 1);
  CProjection* projection = part->m_projections[0];
  EXPECT_EQ(projection->GetTexture(), part->m_textures[part->m_textures.GetSize() - 1]);
  EXPECT_NE(projection->GetTexture(), &stone);
  EXPECT_TRUE(projection->GetMatrix().GetOrigin().IsEqual({500, 300, 0}));
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_FALSE(projection->IsAlive());
  EXPECT_EQ(shape->GetLayers()->Find(projection, 1), nullptr);
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_NE(shape->GetLayers()->Find(projection, 1), nullptr);
}

}  // namespace
