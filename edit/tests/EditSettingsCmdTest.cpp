#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditDialogs.h"
#include "edit/doc/EditMng.h"
#include "edit/state/EditState.h"
#include "edit/tests/EditFixture.h"
#include "edit/tests/ScriptedDialogs.h"

namespace {

using edit_test::EditAppTest;
using edit_test::EditSettingsTest;

std::unique_ptr<CMaterial> Material(const std::string& name, float red) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  material->m_color = CColor(red, 0.5f, 0.5f);
  return material;
}

TEST_F(EditSettingsTest, MaterialChangeUndoRedoAndEqualSettings) {
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("box", {100, 100, 0}));
  CMaterial* wood = COrvEditApp::GetParts(doc)->m_materials[0];
  wood->m_color = CColor(0.2f, 0.5f, 0.5f);
  const CColor old = wood->m_color;
  // Settings equal to the current ones: no command, the element freed.
  EXPECT_EQ(COrvEditApp::OpenPrp(doc, wood, Material("wood", 0.2f).release()), 0);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);

  ASSERT_EQ(COrvEditApp::OpenPrp(doc, wood, Material("oak", 0.9f).release()), 1);
  EXPECT_EQ(wood->GetName(), "oak");
  EXPECT_FLOAT_EQ(wood->m_color.r, 0.9f);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【質感の設定変更】");
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_treeChanged, std::vector<CElement*>{wood});
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(wood->GetName(), "wood");
  EXPECT_FLOAT_EQ(wood->m_color.r, old.r);
  EXPECT_TRUE(wood->IsAlive());
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_FLOAT_EQ(wood->m_color.r, 0.9f);
}

// A lamp replaced by another (a library lamp dropped on it) takes the new
// name, and the tree is told to relabel it.
TEST_F(EditSettingsTest, ALampChangeRelabelsItsTreeNode) {
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("box", {100, 100, 0}));
  CLamp* lamp = parts_test::AddLamp(*COrvEditApp::GetParts(doc));
  lamp->GetTreeInfo()->SetName("upper");
  auto other = std::make_unique<CLamp>(*lamp);
  other->GetTreeInfo()->SetName("down");
  other->m_intensity = 2.0f;
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, lamp, other.release()), 1);
  EXPECT_EQ(lamp->GetTreeInfo()->GetName(), "down");
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_treeChanged, std::vector<CElement*>{lamp});
}

// Emptying the undo list (as the attach wizard's Finish does) frees the
// commands' own elements and leaves the confirmed settings in place.
TEST_F(EditSettingsTest, ClearingTheUndoListKeepsConfirmedSettings) {
  auto part = edit_test::MakeBoxPart("box", {100, 100, 0});
  CTexture* tile = parts_test::AddTexture(*part, "tile");
  CLamp* lamp = parts_test::AddLamp(*part);
  void* doc = COrvEditApp::New(std::move(part));
  CMaterial* wood = COrvEditApp::GetParts(doc)->m_materials[0];

  auto texture = std::make_unique<CTexture>();
  texture->SetName("stone");
  texture->m_width = 450.0;
  auto brighter = std::make_unique<CLamp>(*lamp);
  brighter->m_intensity = lamp->m_intensity + 100.0f;
  const float intensity = brighter->m_intensity;
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, wood, Material("oak", 0.9f).release()), 1);
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, tile, texture.release()), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【模様の設定変更】");
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, lamp, brighter.release()), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【光源の設定変更】");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【光源の設定変更の取り消し】");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【模様の設定変更の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【模様の設定変更やり直し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);

  COrvEditApp::FindDoc(doc)->ClearUndo();
  EXPECT_EQ(wood->GetName(), "oak");
  EXPECT_EQ(tile->GetName(), "stone");
  EXPECT_EQ(tile->m_width, 450.0);
  EXPECT_EQ(lamp->m_intensity, intensity);
  EXPECT_TRUE(tile->IsAlive());
}

// A layer's texture made see-through and clamped uncovers the layers and the
// shape below it, and its layer covers only the faces it reaches: in the
// editor and in the copy of the part that goes back into the model. Undo
// covers them again.
TEST_F(EditSettingsTest, TextureMadeSeeThroughUncoversTheLayersBelowIt) {
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions;
  mesh.positions = {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {0, 500, 0}, {2000, 0, 0}, {2500, 0, 0}, {2500, 500, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {4, 3};
  mesh.indices = {0, 1, 2, 3, 4, 5, 6};
  auto part = std::make_unique<CParts>();
  CTexture* decal = parts_test::AddTexture(*part, "decal");
  decal->m_alphaOn = 1;
  CTexture* cover = parts_test::AddTexture(*part, "cover");
  CProjection* lower = parts_test::AddProjection(*part, kPrjKindPlane, decal);
  CProjection* upper = parts_test::AddProjection(*part, kPrjKindPlane, cover);
  lower->SetParams(1000, 1000);
  upper->SetParams(1000, 1000);
  CPolygon* shape = parts_test::AddShape(*part, mesh, parts_test::AddMaterial(*part, "wood"), {lower, upper});
  void* doc = COrvEditApp::New(std::move(part));
  const CMultiTxtAry* layers = shape->GetLayers();
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->GetFirstDrawn(), 1);
  ASSERT_FALSE(layers->IsBaseVisible());

  auto seeThrough = std::make_unique<CTexture>(*cover);
  seeThrough->m_alphaOn = 1;
  seeThrough->m_repeatOn = 0;
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, cover, seeThrough.release()), 1);
  EXPECT_EQ(layers->GetFirstDrawn(), 0);
  EXPECT_TRUE(layers->IsBaseVisible());
  // The image, 1000 mm wide about the origin, reaches the quad, not the triangle.
  EXPECT_EQ(layers->GetAt(1)->GetFaceFlags(), (std::vector<uint8_t>{1, 0}));
  const CParts copy(*COrvEditApp::GetParts(doc));
  ASSERT_NE(copy.m_shapes[0]->GetLayers(), nullptr);
  EXPECT_EQ(copy.m_shapes[0]->GetLayers()->GetSize(), 2);

  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(layers->GetFirstDrawn(), 1);
  EXPECT_FALSE(layers->IsBaseVisible());
  EXPECT_TRUE(layers->GetAt(1)->GetFaceFlags().empty());
}

TEST_F(EditSettingsTest, GroupDialogShowsMixedBitsAndKeepsThemPerShape) {
  auto part = std::make_unique<CParts>();
  auto group = std::make_unique<CShapeGrp>();
  group->SetParent(part.get());
  std::vector<CPolygon*> shapes;
  for (const uint8_t flags : {uint8_t{0x02}, uint8_t{0x06}}) {
    auto shape = pgn_test::MakePolygon(pgn_test::Square(0.0f, 0.0f, 100.0f));
    shape->m_pOwner = group.get();
    shape->m_attr.flags = flags;
    shapes.push_back(group->m_polygons.Add(std::move(shape)));
  }
  CShapeGrp* held = part->m_groups.Add(std::move(group));
  void* doc = COrvEditApp::New(std::move(part));

  dialogs.answer = [](edt::CShapeSettings& s) {
    s.checks[1] = 0;  // casts shadows again
    s.changed = true;
  };
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, held, nullptr), 1);
  EXPECT_EQ(dialogs.shown.checks[1], 1);
  EXPECT_EQ(dialogs.shown.checks[2], edt::CShapeSettings::kMixed);
  EXPECT_EQ(dialogs.shown.polygonCount, 2);
  // Bit 0 came with the opening (pattern auto-update); the mixed bit 2 is
  // left as each shape had it.
  EXPECT_EQ(shapes[0]->m_attr.flags, 0x01);
  EXPECT_EQ(shapes[1]->m_attr.flags, 0x05);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【形状の設定変更】");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shapes[0]->m_attr.flags, 0x03);
  EXPECT_EQ(shapes[1]->m_attr.flags, 0x07);

  // A dialog that reports no change, or Cancel, makes no command.
  dialogs.answer = nullptr;
  EXPECT_EQ(COrvEditApp::OpenPrp(doc, held, nullptr), 0);
  dialogs.ok = 0;
  EXPECT_EQ(COrvEditApp::OpenPrp(doc, shapes[0], held), 0);
}

// Opened for one shape, the dialog shows the shape's own levels, also those
// whose bit is off, and OK writes the sliders as they stand; the bits the
// dialog does not show and the identification byte stay.
TEST_F(EditSettingsTest, OneShapeDialogShowsAndWritesItsOwnLevels) {
  auto part = std::make_unique<CParts>();
  CPolygon* shape =
      parts_test::AddShape(*part, pgn_test::Square(0.0f, 0.0f, 100.0f), parts_test::AddMaterial(*part, "wood"));
  shape->m_attr.flags = 0x40;
  shape->m_attr.second = 3;
  shape->m_attr.SetLevel(-2);
  shape->m_attr.fourth = 7;
  void* doc = COrvEditApp::New(std::move(part));
  // The editor marks the shapes it takes in; that bit is not the dialog's.
  const uint8_t flags = shape->m_attr.flags;

  dialogs.answer = [](edt::CShapeSettings& s) {
    s.checks[3] = 1;   // 照明器具 ticked, its slider left where it stood
    s.meshSlider = 9;  // moved, though the dialog does not say so
  };
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, shape, nullptr), 1);
  EXPECT_EQ(dialogs.shown.lampSlider, 8);
  EXPECT_EQ(dialogs.shown.meshSlider, 3);
  EXPECT_EQ(dialogs.shown.checks[3], 0);
  EXPECT_EQ(shape->m_attr.flags, flags | 0x08);
  EXPECT_EQ(static_cast<int8_t>(shape->m_attr.second), 3);
  EXPECT_EQ(shape->m_attr.level, 4);
  EXPECT_EQ(shape->m_attr.fourth, 7);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shape->m_attr.flags, flags);
  EXPECT_EQ(shape->m_attr.level, -2);
}

TEST_F(EditSettingsTest, AutoTexCoordSwitchedOnIsUndoneToTheExactCoordinates) {
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kTexCoords;
  mesh.positions = {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {0, 500, 0}};
  mesh.texCoords = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
  mesh.normals = {{0, 0, 1}};
  mesh.corners = {4};
  mesh.indices = {0, 1, 2, 3};
  auto part = std::make_unique<CParts>();
  CPolygon* shape = parts_test::AddShape(*part, mesh, parts_test::AddMaterial(*part, "wood"));
  shape->m_pTexture = parts_test::AddTexture(*part, "tile");
  COrvState manual;
  manual.m_autoUpdatePattern = 0;
  COrvEditApp::SetOrvState(&manual);
  void* doc = COrvEditApp::New(std::move(part));
  const std::vector<CTexCoord> old = shape->m_texCoords;

  dialogs.answer = [](edt::CShapeSettings& s) { s.checks[0] = 1; };
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, shape, nullptr), 1);
  EXPECT_NE(shape->m_texCoords, old);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(shape->m_texCoords, old);
  EXPECT_EQ(shape->m_attr.flags & CPgnAttr::kAutoTexCoord, 0);
}

TEST_F(EditSettingsTest, WizardFinishEmptiesTheUndoListAndCancelKeepsIt) {
  void* doc = COrvEditApp::New(edit_test::MakeBoxPart("box", {100, 100, 50}));
  CMaterial* wood = COrvEditApp::GetParts(doc)->m_materials[0];
  ASSERT_EQ(COrvEditApp::OpenPrp(doc, wood, Material("oak", 0.9f).release()), 1);
  COrvEditApp::OpenAtcWiz(doc);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 1);
  dialogs.wizardResult = edt::kWizardFinish;
  COrvEditApp::OpenAtcWiz(doc);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_canUndo, 0);
  EXPECT_EQ(COrvEditApp::FindDoc(doc)->GetUndoSize(), 0);
  EXPECT_EQ(wood->GetName(), "oak");
}

}  // namespace
