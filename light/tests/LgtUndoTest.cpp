/*
 * Drives the light app's drag, paste, undo and redo calls on a small document and checks what
 * reaches the panels, the material and texture lists, the status text and the calculation. A drag
 * is a run of AttachMtl or AttachTxt calls told apart by their last argument, while the highlight
 * in the document's state says which panel lies under the pointer. A drop or a paste that changes
 * something leaves one record in doc->commands, and Undo and Redo step through those records.
 * Tests that read reflected values or mirrors give a panel a mesh and call Prepare before the
 * first change, so that there is a calculation to follow the edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/scene/element/ElementType.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/LightEngineStart.h"

namespace lgt_undo_test {

// Phases of a drag, passed as the last argument of AttachMtl and AttachTxt. A drop turns the
// preview into a record, whereas kEnd takes the preview back and leaves no record. Several tests
// skip kStart, as an over call is enough to show a preview.
constexpr int kStart = 1;
constexpr int kOver = 4;
constexpr int kDrop = 8;
constexpr int kEnd = 99;

// Varies just the red channel; green and blue stay at 0.5. Two calls with the same arguments give
// separate objects that the document treats as equal, which the reuse and refusal tests depend on.
// Red is also the value that the calculation tests read back as reflect[0].
CMaterial Named(const std::string& name, float red) {
  CMaterial material;
  material.SetName(name);
  material.m_color = CColor(red, 0.5f, 0.5f);
  material.SetAlive(true);
  return material;
}

// A document with one room of two wall panels, both of the first of two materials.
class LgtUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLightEngine();
    handle = COrvLightApp::New();
    // The handle is the document behind a void pointer, so the tests can inspect the very object
    // that the app's calls work on.
    doc = static_cast<CLightDoc*>(handle);
    const CMaterial plaster = Named("漆喰", 0.9f);
    const CMaterial wood = Named("木", 0.4f);
    doc->materials.Add(&plaster);
    doc->materials.Add(&wood);
    CLgtRoom* room = doc->rooms.Append(std::make_unique<CLgtRoom>(doc, 0));
    // Looping by reference to the pointers fills the fixture's array. The room takes the panels
    // over through unique_ptr, so these pointers are good just as long as the document lives.
    for (CLgtPanel*& panel : panels) {
      panel = room->panels.Append(std::make_unique<CLgtPanel>(kTypeWalPnl));
      panel->room = room;
      // Points at the document's own entry and not at the local plaster, so later checks can
      // compare addresses with doc->materials[0].
      panel->SetMaterial(doc->materials[0]);
    }
  }
  // Exit destroys the open documents, so the tests need not delete theirs.
  void TearDown() override { COrvLightApp::Exit(); }

  // Sets what the next over call finds under the pointer. The type is given apart from the panel,
  // so a test can offer a real panel under a type that takes no material.
  void PointAt(CLgtPanel* panel, int type = kTypeWalPnl) {
    doc->state.highlightType = type;
    doc->state.highlight = {panel};
  }

  void* handle = nullptr;
  CLightDoc* doc = nullptr;
  CLgtPanel* panels[2] = {};
};

TEST_F(LgtUndoTest, AMaterialDragPreviewsUnderThePointerAndTheDropIsOneUndoableRecord) {
  CMaterial red = Named("赤", 1.0f);
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &red, nullptr, kStart), 1);
  EXPECT_EQ(doc->state.info, "【質感の設定】 ");

  PointAt(panels[0]);
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &red, nullptr, kOver), 1);
  // In the preview the panel points at the caller's own material, not at a copy. That object has
  // to outlive the preview, which ends when the drag moves on, drops or is given up.
  EXPECT_EQ(panels[0]->material, &red);
  EXPECT_EQ(doc->state.info, "【質感の設定】 名前=赤  ");
  PointAt(panels[1]);
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &red, nullptr, kOver), 1);
  EXPECT_EQ(panels[0]->material, doc->materials[0]) << "the first panel is back";
  // The highlight still names the second panel, so the drop lands there.
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &red, nullptr, kDrop), 1);

  ASSERT_EQ(doc->commands.size(), 1u);
  // The two materials of SetUp plus the copy made by the drop: the new one stands at index 2.
  ASSERT_EQ(doc->materials.GetSize(), 3);
  CMaterial* held = doc->materials[2];
  EXPECT_EQ(panels[1]->material, held) << "the document's own copy";
  EXPECT_EQ(held->IsEqual(&red), 1);
  EXPECT_EQ(doc->state.canUndo, 1);
  EXPECT_EQ(doc->state.modified, 1);

  EXPECT_EQ(COrvLightApp::Undo(handle), 1);
  EXPECT_EQ(panels[1]->material, doc->materials[0]);
  // Undo doesn't destroy the copy but marks it as not alive. Redo can therefore put the same
  // object back, which the address check after it confirms.
  EXPECT_FALSE(held->IsAlive());
  EXPECT_EQ(doc->state.info, "【質感の設定の取り消し】");
  EXPECT_EQ(doc->state.canRedo, 1);
  // There is one record, already undone, so a further undo has nothing to act on and returns 0.
  // The second redo below ends the same way.
  EXPECT_EQ(COrvLightApp::Undo(handle), 0);
  EXPECT_EQ(COrvLightApp::Redo(handle), 1);
  EXPECT_EQ(panels[1]->material, held);
  EXPECT_TRUE(held->IsAlive());
  EXPECT_EQ(doc->state.info, "【質感の設定のやり直し】");
  EXPECT_EQ(COrvLightApp::Redo(handle), 0);
}

TEST_F(LgtUndoTest, RefusedDropsAndEscapeLeaveTheStackAsItWas) {
  CMaterial same = Named("漆喰", 0.9f);
  PointAt(panels[0]);
  // Equality goes by content: this is a different object from the panel's plaster, yet it is
  // refused because name and colour match.
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &same, nullptr, kOver), 0);
  EXPECT_EQ(doc->state.info, "【質感の設定】 既に同じ質感が設定されています");
  PointAt(panels[0], kTypePrt);
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &same, nullptr, kOver), 0);
  EXPECT_EQ(doc->state.info, "【質感の設定】 質感を設定できない場所です");
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &same, nullptr, kDrop), 0);

  CMaterial red = Named("赤", 1.0f);
  PointAt(panels[0]);
  // Puts a real preview in place, so that the end call has something to take back.
  COrvLightApp::AttachMtl(handle, &red, nullptr, kOver);
  EXPECT_EQ(COrvLightApp::AttachMtl(handle, &red, nullptr, kEnd), 1);
  EXPECT_EQ(doc->state.info, "");
  EXPECT_EQ(panels[0]->material, doc->materials[0]);
  EXPECT_TRUE(doc->commands.empty());
  // A material that was previewed but not dropped adds nothing to the list.
  EXPECT_EQ(doc->materials.GetSize(), 2);
}

TEST_F(LgtUndoTest, AnEqualMaterialIsReusedAndANewRecordCutsTheRedoTail) {
  CMaterial wood = Named("木", 0.4f);
  PointAt(panels[0]);
  COrvLightApp::AttachMtl(handle, &wood, nullptr, kOver);
  COrvLightApp::AttachMtl(handle, &wood, nullptr, kDrop);
  EXPECT_EQ(doc->materials.GetSize(), 2) << "no new material";
  EXPECT_EQ(panels[0]->material, doc->materials[1]);
  // Named had set the flag, so it was the drop that cleared it. The dragged object's flag thus
  // tells the caller that an equal entry was used instead.
  EXPECT_FALSE(wood.IsAlive()) << "the dragged one was not taken";

  CMaterial red = Named("赤", 1.0f);
  PointAt(panels[1]);
  COrvLightApp::AttachMtl(handle, &red, nullptr, kOver);
  COrvLightApp::AttachMtl(handle, &red, nullptr, kDrop);
  ASSERT_EQ(doc->materials.GetSize(), 3);
  // Two records are on the stack and both are undone, so the next drop is recorded at the very
  // start. It cuts both and adds itself, giving one record. The list goes from plaster, wood, red
  // to plaster, wood, blue, which is three again with blue at index 2.
  COrvLightApp::Undo(handle);
  COrvLightApp::Undo(handle);

  CMaterial blue = Named("青", 0.1f);
  PointAt(panels[1]);
  COrvLightApp::AttachMtl(handle, &blue, nullptr, kOver);
  COrvLightApp::AttachMtl(handle, &blue, nullptr, kDrop);
  ASSERT_EQ(doc->commands.size(), 1u) << "both undone records were cut";
  EXPECT_EQ(doc->materials.GetSize(), 3) << "the red copy left with its record";
  EXPECT_EQ(doc->materials[2]->GetName(), "青");
  EXPECT_EQ(doc->state.canRedo, 0);
}

TEST_F(LgtUndoTest, ATextureDragDrawsAPreviewCopyAndTheDropAddsTheTextureOnce) {
  CTexture tiles;
  tiles.SetName("タイル");
  tiles.SetAlive(true);
  COrvLightApp::AttachTxt(handle, &tiles, nullptr, kStart);
  EXPECT_EQ(doc->state.info, "【模様の設定】 ");
  PointAt(panels[0]);
  EXPECT_EQ(COrvLightApp::AttachTxt(handle, &tiles, nullptr, kOver), 1);
  // Here the over call itself adds to the document's list, unlike a material preview, which points
  // at the caller's object. Giving up the drag must then take that entry out again, as the checks
  // after kEnd show.
  ASSERT_EQ(doc->textures.GetSize(), 1) << "the preview is drawn from the document's list";
  EXPECT_EQ(panels[0]->texture, doc->textures[0]);
  EXPECT_EQ(COrvLightApp::AttachTxt(handle, &tiles, nullptr, kEnd), 1);
  EXPECT_EQ(doc->textures.GetSize(), 0);
  EXPECT_EQ(panels[0]->texture, nullptr);

  PointAt(panels[0]);
  COrvLightApp::AttachTxt(handle, &tiles, nullptr, kOver);
  EXPECT_EQ(COrvLightApp::AttachTxt(handle, &tiles, nullptr, kDrop), 1);
  // Still one texture after preview and drop: the drop must not add a second copy beside the one
  // previewed.
  ASSERT_EQ(doc->textures.GetSize(), 1);
  EXPECT_EQ(panels[0]->texture, doc->textures[0]);
  EXPECT_EQ(panels[0]->material, doc->materials[0]) << "the material stays";
  PointAt(panels[0]);
  COrvLightApp::AttachTxt(handle, &tiles, nullptr, kOver);
  EXPECT_EQ(doc->state.info, "【模様の設定】 既に同じ模様が設定されています");
  COrvLightApp::Undo(handle);
  EXPECT_EQ(panels[0]->texture, nullptr);
  EXPECT_EQ(doc->state.info, "【模様の設定の取り消し】");
}

TEST_F(LgtUndoTest, PastesOntoAPanelAndOntoADocumentMaterialAreUndoable) {
  CMaterial red = Named("赤", 1.0f);
  ASSERT_EQ(COrvLightApp::Copy(handle, &red), 1);
  // With no data object, Paste reads what Copy has just put on the clipboard. Mode 5 answers
  // whether the paste would work and changes nothing; mode 0 carries it out.
  EXPECT_EQ(COrvLightApp::Paste(handle, nullptr, panels[0], nullptr, 5), 1);
  EXPECT_TRUE(doc->commands.empty()) << "mode 5 only tests";
  EXPECT_EQ(COrvLightApp::Paste(handle, nullptr, panels[0], nullptr, 0), 1);
  EXPECT_EQ(doc->state.info, "【質感の設定】 名前=赤  ");
  EXPECT_EQ(panels[0]->material->GetName(), "赤");
  EXPECT_EQ(COrvLightApp::Paste(handle, nullptr, panels[0], nullptr, 0), 0);
  EXPECT_EQ(doc->state.info, "【質感の設定】 既に同じ質感が設定されています");

  CMaterial* plaster = doc->materials[0];
  // The new values are handed over by raw pointer, and the test does not free them even when the
  // result is 0.
  EXPECT_EQ(COrvLightApp::Paste(handle, plaster, new CMaterial(Named("漆喰", 0.9f))), 0) << "nothing changes";
  // The change is made inside the existing entry. The address in plaster stays valid through undo
  // and redo, and just the values behind it go from 0.9 to 0.2 and back.
  EXPECT_EQ(COrvLightApp::Paste(handle, plaster, new CMaterial(Named("漆喰", 0.2f))), 1);
  EXPECT_FLOAT_EQ(plaster->m_color.r, 0.2f);
  EXPECT_EQ(doc->state.info, "【質感の設定変更】");
  COrvLightApp::Undo(handle);
  EXPECT_FLOAT_EQ(plaster->m_color.r, 0.9f);
  EXPECT_EQ(plaster->GetName(), "漆喰");
  EXPECT_EQ(doc->state.info, "【質感の設定変更の取り消し】");
  COrvLightApp::Redo(handle);
  EXPECT_FLOAT_EQ(plaster->m_color.r, 0.2f);
  EXPECT_EQ(doc->state.info, "【質感の設定変更のやり直し】");
}

// Clipboard data that holds the material and a texture "タイル".
struct MaterialAndTexture {
  explicit MaterialAndTexture(CMaterial material) {
    CTexture tiles;
    tiles.SetName("タイル");
    tiles.SetAlive(true);
    // The formats are registered by name, so these strings must match the ones under which the app
    // looks for materials and textures.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(orv::RegisterClipboardFormat("ORV_MTL")), material.GetGlobalData());
    source.CacheGlobalData(static_cast<CLIPFORMAT>(orv::RegisterClipboardFormat("ORV_TXT")), tiles.GetGlobalData());
    data.Attach(&source);
  }
  // Declared before data because members are destroyed in reverse order: data is attached to this
  // source and has to go first.
  COleDataSource source;
  COleDataObject data;
};

// Data that holds a material and a texture: the material is tried first,
// and the texture still goes on when the panel already has the material.
TEST_F(LgtUndoTest, APanelPasteTriesTheMaterialThenTheTexture) {
  // Equal to the material that SetUp gave the panel, so the material part of the first real paste
  // has nothing to do and the texture gets its turn.
  MaterialAndTexture clip(Named("漆喰", 0.9f));
  COleDataObject& data = clip.data;
  EXPECT_EQ(COrvLightApp::Paste(handle, &data, panels[0], nullptr, 5), 1);
  EXPECT_TRUE(doc->commands.empty());
  EXPECT_EQ(COrvLightApp::Paste(handle, &data, panels[0], nullptr, 0), 1);
  ASSERT_NE(panels[0]->texture, nullptr) << "the material was there already: the texture goes on";
  EXPECT_EQ(panels[0]->texture->GetName(), "タイル");
  EXPECT_EQ(doc->commands.size(), 1u);
  // The same data now gives another result. The material still equals the panel's, but the panel
  // bears a texture, and setting the material takes that off, so this counts as a change and makes
  // the second record.
  EXPECT_EQ(COrvLightApp::Paste(handle, &data, panels[0], nullptr, 0), 1) << "the material, over the texture";
  EXPECT_EQ(panels[0]->texture, nullptr);
  EXPECT_EQ(doc->commands.size(), 2u) << "the texture is tried only when the material did nothing";
}

// The sky and sun openings refuse a pasted material or texture, as a test and for real.
TEST_F(LgtUndoTest, SkyAndSunOpeningsRefuseAPaste) {
  // Red 0.2 differs from the panel's 0.9, so a refusal here can't come from the material being
  // there already.
  MaterialAndTexture clip(Named("漆喰", 0.2f));
  COleDataObject& data = clip.data;
  CMaterial* before = panels[1]->material;
  for (const int8_t type : {CLgtPanel::kTypeSkyOpening, CLgtPanel::kTypeSunOpening}) {
    panels[1]->m_type = type;
    // The unary plus turns the int8_t into an int, so that a failure prints a number and not a
    // character.
    for (const int mode : {5, 0}) EXPECT_EQ(COrvLightApp::Paste(handle, &data, panels[1], nullptr, mode), 0) << +type;
  }
  EXPECT_EQ(panels[1]->material, before);
  EXPECT_EQ(panels[1]->texture, nullptr);
  EXPECT_TRUE(doc->commands.empty());
}

TEST_F(LgtUndoTest, AMaterialChangeReachesTheCalculationAndItsMirrorsBothWays) {
  const CMaterial sky = Named("天空光", 0.0f);
  doc->materials.Add(&sky);
  panels[0]->mesh = std::make_unique<CLgtMsh>();
  CLgtMsh& mesh = *panels[0]->mesh;
  mesh.mtl = doc->materials[0];
  // One patch, 1000 by 1000, with its owner set back to the mesh. The panel's mesh and mtl have to
  // be in place before Prepare builds the calculation from them.
  mesh.AddPatch(CQuad3D({0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}, {0, 0, 1000}), nullptr)->owner = &mesh;
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  // Looks the record up afresh at every call, so each check sees the present state of the
  // calculation and not a value kept from before the edit.
  const auto reflect = [&] { return doc->clc->RecordOf(&mesh.patches[0])->reflect[0]; };
  EXPECT_FLOAT_EQ(reflect(), 0.9f);
  EXPECT_EQ(doc->mirrors.GetSize(), 0);

  CMaterial* plaster = doc->materials[0];
  auto glossy = std::make_unique<CMaterial>(Named("漆喰", 0.2f));
  glossy->m_reflectionOn = 1;
  glossy->m_reflection = 0.5f;
  ASSERT_EQ(COrvLightApp::Paste(handle, plaster, glossy.release()), 1);
  EXPECT_FLOAT_EQ(reflect(), 0.2f) << "the calculation takes the new colour";
  EXPECT_EQ(doc->mirrors.GetSize(), 1) << "the wall became a mirror";
  COrvLightApp::Undo(handle);
  EXPECT_FLOAT_EQ(reflect(), 0.9f);
  EXPECT_EQ(doc->mirrors.GetSize(), 0);
  COrvLightApp::Redo(handle);
  EXPECT_EQ(doc->mirrors.GetSize(), 1);
}

// Dropped on a lit panel, a material or texture changes what the panel
// reflects at once, in the preview, the drop, undo and redo; a glossy one
// makes the panel a mirror.
TEST_F(LgtUndoTest, ADropOnALitPanelReachesTheCalculationAndItsMirrors) {
  const CMaterial sky = Named("天空光", 0.0f);
  doc->materials.Add(&sky);
  panels[0]->mesh = std::make_unique<CLgtMsh>();
  CLgtMsh& mesh = *panels[0]->mesh;
  mesh.mtl = doc->materials[0];
  mesh.AddPatch(CQuad3D({0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}, {0, 0, 1000}), nullptr)->owner = &mesh;
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  const auto reflect = [&] { return doc->clc->RecordOf(&mesh.patches[0])->reflect[0]; };
  ASSERT_FLOAT_EQ(reflect(), 0.9f);

  CMaterial glossy = Named("鏡", 0.3f);
  glossy.m_reflectionOn = 1;
  glossy.m_reflection = 0.5f;
  COrvLightApp::AttachMtl(handle, &glossy, nullptr, kStart);
  PointAt(panels[0]);
  ASSERT_EQ(COrvLightApp::AttachMtl(handle, &glossy, nullptr, kOver), 1);
  EXPECT_FLOAT_EQ(reflect(), 0.3f) << "the preview";
  EXPECT_EQ(doc->mirrors.GetSize(), 1);
  // The second panel has no mesh, so while the preview rests there no mirror is counted and the
  // first panel is back at 0.9.
  PointAt(panels[1]);
  COrvLightApp::AttachMtl(handle, &glossy, nullptr, kOver);
  EXPECT_FLOAT_EQ(reflect(), 0.9f) << "the preview left the panel";
  EXPECT_EQ(doc->mirrors.GetSize(), 0);
  PointAt(panels[0]);
  COrvLightApp::AttachMtl(handle, &glossy, nullptr, kOver);
  ASSERT_EQ(COrvLightApp::AttachMtl(handle, &glossy, nullptr, kDrop), 1);
  EXPECT_FLOAT_EQ(reflect(), 0.3f);
  EXPECT_EQ(doc->mirrors.GetSize(), 1);
  COrvLightApp::Undo(handle);
  EXPECT_FLOAT_EQ(reflect(), 0.9f);
  EXPECT_EQ(doc->mirrors.GetSize(), 0);
  COrvLightApp::Redo(handle);
  EXPECT_FLOAT_EQ(reflect(), 0.3f);
  EXPECT_EQ(doc->mirrors.GetSize(), 1);

  CTexture tiles;
  tiles.SetName("タイル");
  tiles.m_color = CColor(0.6f, 0.6f, 0.6f);
  tiles.SetAlive(true);
  PointAt(panels[0]);
  COrvLightApp::AttachTxt(handle, &tiles, nullptr, kOver);
  EXPECT_FLOAT_EQ(reflect(), 0.6f) << "a textured panel reflects the texture's colour";
  ASSERT_EQ(COrvLightApp::AttachTxt(handle, &tiles, nullptr, kDrop), 1);
  EXPECT_FLOAT_EQ(reflect(), 0.6f);
  // Takes back just the texture record. The glossy material dropped earlier is still on the panel,
  // hence 0.3 and not 0.9.
  COrvLightApp::Undo(handle);
  EXPECT_FLOAT_EQ(reflect(), 0.3f);
}

TEST_F(LgtUndoTest, ATextureChangeSwapsPicturesAndUndoesWithItsOwnText) {
  CTexture tiles;
  tiles.SetName("タイル");
  tiles.SetAlive(true);
  auto before = std::make_unique<CBMP>();
  before->Create(2, 2);
  tiles.SetPicture(std::move(before));
  CTexture* target = doc->textures.Add(&tiles);
  // The picture's address is kept to show later that undo brings back this very picture and not a
  // copy of it.
  const CBMP* held = target->GetPicture();
  ASSERT_NE(held, nullptr);

  auto* values = new CTexture(*target);
  values->m_width = 500.0;
  values->m_gamma = 1.5;
  auto after = std::make_unique<CBMP>();
  after->Create(4, 4);
  // Taken before the move, since the unique_ptr is empty afterwards.
  const CBMP* afterPicture = after.get();
  values->SetPicture(std::move(after));
  EXPECT_EQ(COrvLightApp::Paste(handle, target, values), 1);
  EXPECT_EQ(target->m_width, 500.0);
  EXPECT_EQ(target->GetPicture(), afterPicture);
  EXPECT_EQ(doc->state.info, "【模様の設定変更】");
  COrvLightApp::Undo(handle);
  // The width was not set on tiles, so undo returns to the default size.
  EXPECT_EQ(target->m_width, CTexture::kDefaultSize);
  EXPECT_EQ(target->GetPicture(), held);
  // This text has no の before 取り消し, unlike the one for a material change, so the two can't be
  // built from one shared ending.
  EXPECT_EQ(doc->state.info, "【模様の設定変更取り消し】");
  COrvLightApp::Redo(handle);
  EXPECT_EQ(target->GetPicture(), afterPicture);
  EXPECT_EQ(doc->state.info, "【模様の設定変更のやり直し】");
}

TEST_F(LgtUndoTest, ATextureChangeMapsTheTextureAgainOnThePanelsThatUseIt) {
  CTexture tiles;
  tiles.SetName("タイル");
  tiles.SetAlive(true);
  tiles.m_sizeOn = 1;
  tiles.m_width = tiles.m_height = 1000.0;
  CTexture* target = doc->textures.Add(&tiles);
  const CMaterial sky = Named("天空光", 0.0f);
  doc->materials.Add(&sky);
  // A 2 m wall panel mapped in its own plane: the far corner lies two tiles along.
  panels[0]->mesh = std::make_unique<CLgtMsh>();
  CLgtMsh& mesh = *panels[0]->mesh;
  mesh.mtl = doc->materials[0];
  mesh.AddPatch(CQuad3D({0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}, {0, 2000, 0}), nullptr)->owner = &mesh;
  panels[0]->SetTexture(target);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  // Gives the largest u among the patch's corners, which is the number of tiles along the wall:
  // 2000 / 1000 = 2 at first, and 2000 / 500 = 4 once the width is halved.
  const auto farU = [&] {
    float most = 0.0f;
    for (const CLgtVtx& v : mesh.patches[0].vtx) most = std::max(most, v.u);
    return most;
  };
  EXPECT_FLOAT_EQ(farU(), 2.0f);

  auto* values = new CTexture(*target);
  values->m_width = 500.0;
  ASSERT_EQ(COrvLightApp::Paste(handle, target, values), 1);
  EXPECT_FLOAT_EQ(farU(), 4.0f) << "half as wide tiles, twice as many";
  COrvLightApp::Undo(handle);
  EXPECT_FLOAT_EQ(farU(), 2.0f);
}

}  // namespace lgt_undo_test
