/*
 * Drives the COrvEditApp placement commands for lamps, materials, texture layers and clipboard
 * data, and checks what they leave in the part, the edit state and the undo list. No real pointer
 * or view is involved: the tests write the hover or selection into CEditState themselves, then
 * send a drag as Begin, Drag and either Commit to keep it or End to drop it. The commands take
 * their target from that state, so it has to be set before the Drag event. Several tests go on to
 * undo, redo or run another command, since an undone object stays in the part until a later
 * command cuts it off. The last test calls FitProjection directly, without a document.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjFit.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "platform/os/Clipboard.h"

namespace {

using edit_test::EditAppTest;

// One value serves both as m_hoverKind, for the target of a drag, and as m_selKind, where a test
// selects the face before calling Reverse.
constexpr int kFaceHover = 9;

// A box part whose only face is hovered, as the pick leaves it.
void* OpenHoveredBox(CPolygon** shape) {
  // The document takes the part over, so the shape handed back is only borrowed and is read from
  // the document's part after New.
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("box", {1000, 600, 0}));
  *shape = COrvEditApp::GetParts(doc)->m_shapes[0];
  CEditState* state = COrvEditApp::GetState(doc);
  // Kind and list have to agree: a drag finds its target through both, and the tests below that
  // clear or change the hover set the two together.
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
  // Begin only opens the drag, Drag makes the pending placement and Commit keeps it. Each step has
  // to succeed before the next one means anything, hence ASSERT.
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventBegin), 1);
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventDrag), 1);
  // AttachLamp receives no hit point, so the expected position is the middle of the hovered 1000
  // by 600 face: 1000 / 2 = 500, 600 / 2 = 300, and z = 0.
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info,
            "【光源の設置】 名前=down : X=   500.000 : Y=   300.000 : Z=     0.000 ");
  ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventCommit), 1);
  ASSERT_EQ(part->m_lamps.GetSize(), 1);
  CAttach* attach = part->GetAttaches().back();
  // The placement has to refer to the part's own lamp. If it still pointed at the caller's local
  // lamp, it would dangle once that lamp goes out of scope.
  EXPECT_EQ(attach->m_pElm, part->m_lamps[0]);
  EXPECT_NE(attach->m_pElm, &library);
  EXPECT_EQ(attach->m_pending, 0);
  EXPECT_TRUE(library.IsAlive());

  // Undo marks the placement as not alive but keeps the object, so the pointer can still be read
  // here. It is not used again after the cut below, when the placement has left the part.
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_FALSE(attach->IsAlive());
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【光源の設置の取り消し】");
  // Another command cuts the undone placement off: the part is as before.
  COrvEditApp::GetState(doc)->m_selKind = kFaceHover;
  // Reverse needs a selected face to work on. It has to return 1, because a command that did
  // nothing would not show that a new command drops the undone one.
  COrvEditApp::GetState(doc)->m_selList = {shape};
  COrvEditApp::GetState(doc)->m_selPolys = {0};
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  EXPECT_EQ(part->m_lamps.GetSize(), 0);
  EXPECT_EQ(part->GetAttaches().size(), 0u);
}

// The same lamp placed twice: two placements of one lamp, which enters the
// tree once.
TEST_F(EditAppTest, TheSameLampPlacedTwiceIsHeldOnce) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  CLamp library;
  library.GetTreeInfo()->SetName("down");
  CEditState* state = COrvEditApp::GetState(doc);
  for (int k = 0; k < 2; ++k) {
    // Cleared on each pass, so that after the loop the list holds only what the second placement
    // added to the tree.
    state->m_treeAdded.clear();
    ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventBegin), 1);
    ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventDrag), 1);
    ASSERT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventCommit), 1);
  }
  ASSERT_EQ(part->m_lamps.GetSize(), 1);
  ASSERT_EQ(part->GetAttaches().size(), 2u);
  // Both placements share the one lamp at index 0, so the second commit must find the copy made by
  // the first instead of adding another.
  EXPECT_EQ(part->GetAttaches()[0]->m_pElm, part->m_lamps[0]);
  EXPECT_EQ(part->GetAttaches()[1]->m_pElm, part->m_lamps[0]);
  EXPECT_EQ(state->m_treeAdded, std::vector<CElement*>{part->GetAttaches()[1]}) << "the lamp is in the tree already";

  // Undoing the second placement leaves the lamp to the first.
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_TRUE(part->m_lamps[0]->IsAlive());
  // Index 1 is still valid after the undo: the undone placement stays in the list, not alive,
  // until another command cuts it off.
  EXPECT_FALSE(part->GetAttaches()[1]->IsAlive());
}

TEST_F(EditAppTest, ALeftPlacementIsCancelled) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CLamp library;
  COrvEditApp::AttachLamp(doc, &library, edt::kEventBegin);
  COrvEditApp::AttachLamp(doc, &library, edt::kEventDrag);
  // End without a Commit drops the pending placement. It returns 1 because there was one to drop;
  // a drag that never made anything gets 0 from End, as the texture layer test shows.
  EXPECT_EQ(COrvEditApp::AttachLamp(doc, &library, edt::kEventEnd), 1);
  // A cancel leaves the caller's lamp not alive, whereas after a commit it is alive, as the first
  // test checks.
  EXPECT_FALSE(library.IsAlive());
  EXPECT_EQ(COrvEditApp::GetParts(doc)->GetAttaches().size(), 0u);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);
}

TEST_F(EditAppTest, AMaterialDroppedOnAShapeReplacesItsTextureUntilUndone) {
  CPolygon* shape = nullptr;
  void* doc = OpenHoveredBox(&shape);
  CParts* part = COrvEditApp::GetParts(doc);
  CTexture* tile = parts_test::AddTexture(*part, "tile");
  // The shape gets a texture of its own so that the drop has something to take off and the undo
  // something to put back.
  shape->m_pTexture = tile;
  CMaterial* wood = shape->m_pMaterial;

  // A separate object with equal settings: the refusal below must come from comparing the
  // settings, since the pointers differ.
  CMaterial same(*wood);
  COrvEditApp::AttachMtl(doc, &same, edt::kEventBegin);
  // The texture is off during this drag, so the shape matches the dropped material in full. With
  // the tile on, the drop would still have a texture to remove, as the stone drop does further
  // down.
  shape->m_pTexture = nullptr;
  EXPECT_EQ(COrvEditApp::AttachMtl(doc, &same, edt::kEventDrag), 0);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定】 既に同じ質感が設定されています");
  shape->m_pTexture = tile;

  CMaterial stone;
  stone.SetName("stone");
  stone.m_color = CColor(0.3f, 0.3f, 0.3f);
  // The hover is set again after the refused drag. The stone then goes on within the drag begun
  // for the first material, without a Begin of its own.
  COrvEditApp::GetState(doc)->m_hoverList = {shape};
  COrvEditApp::GetState(doc)->m_hoverKind = kFaceHover;
  ASSERT_EQ(COrvEditApp::AttachMtl(doc, &stone, edt::kEventDrag), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定】 名前=stone  ");
  ASSERT_EQ(COrvEditApp::AttachMtl(doc, &stone, edt::kEventCommit), 1);
  EXPECT_EQ(shape->m_pTexture, nullptr);
  // The box's own material sits at index 0, so the copy of the dropped one is appended at index 1.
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
  // The source carries a part and a material at once, so the element passed to Paste decides which
  // of the two is used.
  source.CacheGlobalData(edit_test::kFormatPart, GetPartsGlobalData(*library));
  source.CacheGlobalData(edit_test::kFormatMaterial, brick.GetGlobalData());
  COleDataObject data;
  data.Attach(&source);

  // The last argument 5 only asks whether a paste is possible: it answers 1 while the placements
  // and the undo list stay empty. The calls with 0 carry the paste out.
  EXPECT_EQ(COrvEditApp::Paste(doc, &data, shape, nullptr, 5), 1);
  EXPECT_EQ(part->GetAttaches().size(), 0u);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);

  CMaterial* wood = part->m_materials[0];
  EXPECT_EQ(COrvEditApp::Paste(doc, &data, wood, nullptr, 5), 1);
  ASSERT_EQ(COrvEditApp::Paste(doc, &data, wood, nullptr, 0), 1);
  // The paste rewrites the material in place, so the same pointer now reads as brick. The shape
  // uses this material, which is why the last paste finds nothing left to change on it.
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
  // A pattern of no real size, turned: the projection takes its size from
  // the face and its turn from the texture.
  CTexture stone;
  stone.GetTreeInfo()->SetName("stone");
  stone.m_sizeOn = 0;
  stone.m_pixelWidth = 300;
  stone.m_pixelHeight = 300;
  stone.m_angle = 0.5;
  // Starts as not alive, so that the checks after End and after Commit can tell whether the
  // command put the flag back.
  stone.SetAlive(false);
  CPC pc;
  pc.hitPoint = CVector3D(500, 300, 0);
  pc.hitNormal = CVector3D(0, 0, 1);
  const auto hover = [&] {
    CEditState* state = COrvEditApp::GetState(doc);
    state->m_hoverKind = kFaceHover;
    state->m_hoverList = {shape};
  };
  // Moved over empty space: nothing is made and the selection stays.
  CEditState* state = COrvEditApp::GetState(doc);
  state->m_selKind = kFaceHover;
  state->m_selList = {shape};
  state->m_hoverKind = 0;
  state->m_hoverList.clear();
  // Reset after the selection is filled in by hand, so that a drag over empty space which touched
  // the selection would show up as 1.
  state->m_selChanged = 0;
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  EXPECT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag), 0);
  EXPECT_EQ(state->m_selList, (std::vector<CElement*>{shape}));
  EXPECT_EQ(state->m_selChanged, 0);
  EXPECT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventEnd), 0);
  // Moved over the face twice, then left: nothing stays behind.
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  // The second drag has to replace the pending layer of the first. If it stacked another one, the
  // layer count would be 2 on the second pass.
  for (int i = 0; i < 2; ++i) {
    hover();
    ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag), 1);
    ASSERT_NE(shape->GetLayers(), nullptr);
    EXPECT_EQ(shape->GetLayers()->GetSize(), 1);
  }
  EXPECT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventEnd), 1);
  // The shape had no layer set before the drag, so the cancel has to take away the set itself and
  // not just the layer in it.
  EXPECT_EQ(shape->GetLayers(), nullptr);
  EXPECT_EQ(part->m_projections.GetSize(), 0);
  EXPECT_FALSE(stone.IsAlive()) << "the texture shown while pending is the caller's again";

  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  hover();
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag);
  ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventCommit), 1);
  ASSERT_EQ(part->m_projections.GetSize(), 1);
  CProjection* projection = part->m_projections[0];
  EXPECT_EQ(projection->GetTexture(), part->m_textures[part->m_textures.GetSize() - 1]);
  EXPECT_NE(projection->GetTexture(), &stone);
  EXPECT_FALSE(stone.IsAlive()) << "the part holds a copy";
  EXPECT_TRUE(projection->GetMatrix().GetOrigin().IsEqual({500, 300, 0}));
  ASSERT_EQ(projection->GetKind(), kPrjKindPlane);
  const auto& plane = static_cast<const CPrjPlane&>(*projection);
  // Width and height are the 1000 by 600 extents of the face, not the 300 pixel pattern, as
  // m_sizeOn is 0. The depth is half the width, 1000 / 2 = 500.
  EXPECT_DOUBLE_EQ(plane.m_width, 1000.0);
  EXPECT_DOUBLE_EQ(plane.m_height, 600.0);
  EXPECT_DOUBLE_EQ(plane.m_depth, 500.0);
  EXPECT_DOUBLE_EQ(projection->m_angle, 0.5);
  EXPECT_EQ(projection->GetTreeInfo()->GetName(), "stone");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_FALSE(projection->IsAlive());
  // The layer set outlives the undo, but Find no longer returns the projection. Redo brings back
  // the same object, so the pointer taken after the commit stays good for both checks.
  EXPECT_EQ(shape->GetLayers()->Find(projection, 1), nullptr);
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_NE(shape->GetLayers()->Find(projection, 1), nullptr);

  // Undone and cut off by another command: no dead layer stays on the shape.
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  COrvEditApp::GetState(doc)->m_selKind = kFaceHover;
  COrvEditApp::GetState(doc)->m_selList = {shape};
  COrvEditApp::GetState(doc)->m_selPolys = {0};
  ASSERT_EQ(COrvEditApp::Reverse(doc), 1);
  // Either outcome will do, no layer set or an empty one, as long as the cut projection has no
  // layer left.
  EXPECT_TRUE(shape->GetLayers() == nullptr || shape->GetLayers()->GetSize() == 0);
}

// Shapes collected with the modifier all take the layer, through a projection
// fitted to the box of the shape under the pointer and placed where it was
// dropped, as the pointer showed it on that shape.
TEST_F(EditAppTest, ATextureLayerDropOnCollectedShapesFitsTheHoveredShape) {
  std::unique_ptr<CParts> made = edit_test::MakeBoxPart("box", {1000, 600, 0});
  CMaterial* wood = made->m_materials[0];
  // The second shape covers x from 2000 to 2400 and y from 0 to 400, so its centre is (2200, 200,
  // 0). It is added before New, while the test still owns the part.
  parts_test::AddShape(*made, pgn_test::Square(2000.0f, 0.0f, 400.0f), wood);
  void* doc = COrvEditApp::New(std::move(made));
  CParts* part = COrvEditApp::GetParts(doc);
  CPolygon* large = part->m_shapes[0];
  CPolygon* small = part->m_shapes[1];
  CTexture stone;
  stone.GetTreeInfo()->SetName("stone");
  stone.m_sizeOn = 0;
  stone.m_pixelWidth = 300;
  stone.m_pixelHeight = 300;
  stone.SetAlive(false);
  CPC pc;
  pc.pickMode = 0x04;  // the modifier held
  pc.hitNormal = CVector3D(0, 0, 1);
  CEditState* state = COrvEditApp::GetState(doc);
  COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
  // The order matters: the small shape comes last, so it is the one under the pointer at Commit,
  // and pc.hitPoint holds its centre.
  for (CPolygon* shape : {large, small}) {
    state->m_hoverKind = kFaceHover;
    state->m_hoverList = {shape};
    pc.hitPoint = shape->GetBox().GetCenter();
    ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag), 1);
  }
  ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventCommit), 1);
  ASSERT_EQ(part->m_projections.GetSize(), 1);
  CProjection* projection = part->m_projections[0];
  for (CPolygon* shape : {large, small}) EXPECT_NE(shape->GetLayers()->Find(projection, 1), nullptr);
  ASSERT_EQ(projection->GetKind(), kPrjKindPlane);
  const auto& plane = static_cast<const CPrjPlane&>(*projection);
  // 400 by 400 is the small shape alone. A fit around both shapes would have been 2400 wide and
  // 600 high, and one around the large shape 1000 by 600.
  EXPECT_DOUBLE_EQ(plane.m_width, 400.0);
  EXPECT_DOUBLE_EQ(plane.m_height, 400.0);
  EXPECT_TRUE(projection->GetMatrix().GetOrigin().IsEqual({2200, 200, 0}));
}

// A texture that asks for a fixed or a six-face projection gets one: the
// fixed one carries the texture and its name, the six-face one is fitted to
// the face and placed where it was dropped.
TEST_F(EditAppTest, ATextureLayerDropMakesTheProjectionTheTextureAsksFor) {
  struct Case {
    uint8_t asks;
    uint8_t kind;
  };
  // The third case sets both flags and expects the fixed kind, so the fixed request wins over the
  // cube. Each case opens its own document, so the projection count starts from zero.
  for (const Case c :
       {Case{CTexture::kAsksFixedProjection, kPrjKindFixed}, Case{CTexture::kAsksCubeProjection, kPrjKindCube},
        Case{CTexture::kAsksFixedProjection | CTexture::kAsksCubeProjection, kPrjKindFixed}}) {
    CPolygon* shape = nullptr;
    void* doc = OpenHoveredBox(&shape);
    CParts* part = COrvEditApp::GetParts(doc);
    CTexture stone;
    stone.GetTreeInfo()->SetName("stone");
    stone.m_lastOn = c.asks;
    stone.SetAlive(false);
    CPC pc;
    pc.hitPoint = CVector3D(500, 300, 0);
    pc.hitNormal = CVector3D(0, 0, 1);
    CEditState* state = COrvEditApp::GetState(doc);
    COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventBegin);
    state->m_hoverKind = kFaceHover;
    state->m_hoverList = {shape};
    ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventDrag), 1);
    ASSERT_EQ(COrvEditApp::AttachMT(doc, &stone, &pc, edt::kEventCommit), 1);
    ASSERT_EQ(part->m_projections.GetSize(), 1);
    const CProjection* projection = part->m_projections[0];
    // Converted to int because a uint8_t would be streamed as a character instead of a number.
    EXPECT_EQ(projection->GetKind(), c.kind) << int{c.asks};
    EXPECT_EQ(projection->GetTreeInfo()->GetName(), "stone");
    EXPECT_EQ(projection->GetTexture(), part->m_textures[part->m_textures.GetSize() - 1]);
    EXPECT_NE(shape->GetLayers()->Find(projection, 1), nullptr);
    if (c.kind == kPrjKindCube) EXPECT_TRUE(projection->GetMatrix().GetOrigin().IsEqual({500, 300, 0}));
  }
}

// Fitted around a box for a texture, each kind is named after the texture,
// turned by it, centred on the box with its axis across the thinnest extent,
// and sized from the pattern and the box.
TEST(PrjFitTest, EachKindIsFittedAroundTheBox) {
  CTexture tiles;
  tiles.GetTreeInfo()->SetName("tiles");
  tiles.m_sizeOn = 0;
  tiles.m_angle = 0.25;
  CBox3D box;
  box.Extend(CVector3D(0, 0, 0));
  // The box has no extent in z, so z is its thinnest direction and becomes the projection axis,
  // and its centre is (1000, 500, 0).
  box.Extend(CVector3D(2000, 1000, 0));
  for (const uint8_t kind : {kPrjKindPlane, kPrjKindCube, kPrjKindCylinder, kPrjKindSphere}) {
    std::unique_ptr<CProjection> made = FitProjection(kind, tiles, box);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), kind);
    // FitProjection refers to the caller's texture without copying it, so the texture has to
    // outlive the result. A committed drop, by contrast, ends up with the part's own copy.
    EXPECT_EQ(made->GetTexture(), &tiles);
    EXPECT_EQ(made->GetTreeInfo()->GetName(), "tiles");
    EXPECT_DOUBLE_EQ(made->m_angle, 0.25);
    EXPECT_TRUE(made->GetMatrix().GetOrigin().IsEqual({1000, 500, 0}));
    EXPECT_TRUE(made->GetMatrix().GetAxis(2).IsEqual({0, 0, 1}));
  }
  const auto plane = FitProjection(kPrjKindPlane, tiles, box);
  const auto& fitted = static_cast<const CPrjPlane&>(*plane);
  EXPECT_DOUBLE_EQ(fitted.m_width, 2000.0);
  EXPECT_DOUBLE_EQ(fitted.m_height, 1000.0);
  EXPECT_DOUBLE_EQ(fitted.m_depth, 1000.0);
  const auto cube = FitProjection(kPrjKindCube, tiles, box);
  EXPECT_NEAR(static_cast<const CPrjCube&>(*cube).m_threshold, 0.5235987755982988, 1e-12);
  // Half the longest side with a quarter added: 2000 * 0.5 * 1.25 = 1250.
  EXPECT_DOUBLE_EQ(cube->m_size, 2000.0 * 0.5 * 1.25);
  double a = 0.0;
  double b = 0.0;
  const auto cylinder = FitProjection(kPrjKindCylinder, tiles, box);
  // What the two values mean depends on the kind: for the cylinder an arc in radians and a height,
  // here the box's 1000 in y; for the sphere below, two angles.
  cylinder->GetParams(a, b);
  EXPECT_NEAR(a, std::numbers::pi, 1e-12);
  EXPECT_DOUBLE_EQ(b, 1000.0);
  EXPECT_DOUBLE_EQ(cylinder->m_size, 800.0);
  const auto sphere = FitProjection(kPrjKindSphere, tiles, box);
  sphere->GetParams(a, b);
  EXPECT_NEAR(a, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(b, std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(sphere->m_size, 800.0);
  // A pattern of real size keeps it; a tall thin box turns the axis to x.
  tiles.m_sizeOn = 1;
  tiles.m_width = 300;
  tiles.m_height = 300;
  CBox3D wall;
  wall.Extend(CVector3D(0, 0, 0));
  // The extents are 10, 3000 and 2400, so x is the thinnest and gives the axis. The width is still
  // the pattern's 300, not taken from the wall.
  wall.Extend(CVector3D(10, 3000, 2400));
  const auto onWall = FitProjection(kPrjKindPlane, tiles, wall);
  EXPECT_DOUBLE_EQ(static_cast<const CPrjPlane&>(*onWall).m_width, 300.0);
  EXPECT_TRUE(onWall->GetMatrix().GetAxis(2).IsEqual({1, 0, 0}));
  // The fixed kind is not fitted to a box and gives null, so a caller passing any kind has to
  // check the result.
  EXPECT_EQ(FitProjection(kPrjKindFixed, tiles, box), nullptr);
}

}  // namespace
