#include <gtest/gtest.h>

#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/cmd/ShapeLookCmd.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/pick/SelectPick.h"
#include "edit/tests/EditFixture.h"
#include "testing/BlockParts.h"
#include "testing/PickCamera.h"

namespace {

using edit_test::EditAppTest;

constexpr int kViewSize = 400;
constexpr double kPixel = 5.0;  // mm per pixel: the view shows 2 m square

// A floor part 1000 x 500 x 200 centred on the origin, with a fixed range
// along x and a lamp on its top.
std::unique_ptr<CParts> MakeDesk() {
  block_part::Faces faces;
  faces.AddBox({-500, -250, 0}, {500, 250, 200});
  std::unique_ptr<CParts> part = block_part::MakePart("desk", faces);
  part->SetFixedRanges(0, std::make_unique<CFixedRangeList>(CFixedRangeList{{-100.0, 100.0}}));
  parts_test::AttachToPart(*part, *parts_test::AddLamp(*part), parts_test::Translation(300, 0, 200));
  return part;
}

class EditPickTest : public EditAppTest {
 protected:
  void SetUp() override {
    EditAppTest::SetUp();
    m_doc = static_cast<CEditMng*>(COrvEditApp::New(MakeDesk()));
    ASSERT_NE(m_doc, nullptr);
    m_state = &m_doc->m_state;
    pick_test::SetUpTopCamera(m_camera, kViewSize, kPixel);
  }

  // Picks at the world point (x, y) seen from above with the mask.
  int PickAt(double x, double y, int32_t mask, uint8_t attachFlags = 0) {
    CPC pc;
    pc.camera = &m_camera;
    pc.attachFlags = attachFlags;
    pc.SetPoint(static_cast<int>(kViewSize / 2 + x / kPixel), static_cast<int>(kViewSize / 2 - y / kPixel));
    m_state->m_pickMask = mask;
    return COrvEditApp::Select(m_doc, &pc);
  }

  CEditMng* m_doc = nullptr;
  CEditState* m_state = nullptr;
  CCamera m_camera;
};

TEST_F(EditPickTest, EachMarkerKindIsPickedByItsCategory) {
  m_state->m_dspSiz = m_state->m_dspStcX = m_state->m_dspPnl = 1;
  struct Case {
    const char* what;
    double x, y;
    int32_t mask;
    int kind;
    int sub;
    const CElement* element;
  };
  const CSizArw* arrowX = m_doc->m_sizeBox.GetArrow(0);
  const CStcBox* fixed = m_doc->m_fixedX.m_areas.at(0).get();
  const CAtcPnl* surface = &m_doc->m_attachSurface;
  // clang-format off
  const Case cases[] = {
      {"far half of the x arrow", 250, 0, edt::kPickSize, kTypeSizAX, 1, arrowX},
      {"near half of the x arrow", -250, 0, edt::kPickSize, kTypeSizAX, 0, arrowX},
      {"start face of the fixed area", -100, 100, edt::kPickFixed, kTypeStcBX, 0, fixed},
      {"end face of the fixed area", 100, 100, edt::kPickFixed, kTypeStcBX, 1, fixed},
      {"main surface beside the part", 700, 0, edt::kPickSurfaces, edt::kSelSurface, 0, surface},
      {"pickable panel beside the part", 700, 0, edt::kPickPanels, kTypeAtcPnl, 0, surface},
      {"shape of the part", -300, 100, edt::kPickShapes, kTypePgn, 0, m_doc->GetParts()->m_shapes[0]},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PickAt(c.x, c.y, c.mask), 1);
    EXPECT_EQ(m_state->m_selKind, c.kind);
    EXPECT_EQ(m_state->m_selSub, c.sub);
    ASSERT_EQ(m_state->m_selList.size(), 1u);
    EXPECT_EQ(m_state->m_selList[0], c.element);
  }
}

TEST_F(EditPickTest, AttachmentsTellCornersFromTheirArea) {
  const CAttach* lamp = m_doc->GetParts()->GetAttaches().at(0);
  // The lamp's square of side 100 around (300, 0) on the top.
  EXPECT_EQ(PickAt(350, 50, edt::kPickAttached), 1);
  EXPECT_EQ(m_state->m_selKind, kTypePrtAtc);
  EXPECT_EQ(m_state->m_selList.at(0), lamp);
  EXPECT_LT(m_state->m_selSub, 0);
  // Without corner and edge picking the same pointer takes the area.
  EXPECT_EQ(PickAt(348, 48, edt::kPickAttached), 1);
  EXPECT_LT(m_state->m_selSub, 0);
  EXPECT_EQ(PickAt(348, 48, edt::kPickAttached, edt::kNoCornerOrEdge), 1);
  EXPECT_EQ(m_state->m_selSub, 0);
  EXPECT_EQ(PickAt(300, 0, edt::kPickAttached), 1);
  EXPECT_EQ(m_state->m_selSub, 0);
  // An attachment whose element died is never hit.
  lamp->m_pElm->SetAlive(false);
  EXPECT_EQ(PickAt(300, 0, edt::kPickAttached), 0);
}

TEST_F(EditPickTest, CategoriesGoInOrderAndHiddenMarkersAreNeverPicked) {
  // The arrow wins over the face under it, which stays unselected.
  m_state->m_dspSiz = 1;
  EXPECT_EQ(PickAt(250, 0, edt::kPickSize | edt::kPickFaces), 1);
  EXPECT_EQ(m_state->m_selKind, kTypeSizAX);
  EXPECT_TRUE(m_state->m_selPolys.empty());
  // Hidden size box and fixed areas: the face below is taken instead.
  m_state->m_dspSiz = 0;
  EXPECT_EQ(PickAt(250, 0, edt::kPickSize | edt::kPickFixed | edt::kPickFaces), 1);
  EXPECT_EQ(m_state->m_selKind, edt::kSelFaces);
  EXPECT_EQ(PickAt(-100, 100, edt::kPickFixed), 0);
  EXPECT_EQ(m_state->m_selKind, 0);
}

TEST_F(EditPickTest, AFaceClickedTwiceLeavesTheSelectionAndAHoverKeepsIt) {
  EXPECT_EQ(PickAt(-300, 100, edt::kPickFaces), 1);
  EXPECT_EQ(m_state->m_selKind, edt::kSelFaces);
  ASSERT_EQ(m_state->m_selPolys.size(), 1u);
  EXPECT_EQ(m_state->m_info, "【編集ﾎﾟﾘｺﾞﾝ】 ﾎﾟﾘｺﾞﾝ数=1 ");

  EXPECT_EQ(PickAt(-300, 100, edt::kPickFaces | edt::kPickHover), 1);
  EXPECT_EQ(m_state->m_hoverKind, edt::kSelFaces);
  EXPECT_EQ(m_state->m_selPolys.size(), 1u);

  EXPECT_EQ(PickAt(-300, 100, edt::kPickFaces), 0);
  EXPECT_EQ(m_state->m_selKind, 0);
  EXPECT_TRUE(m_state->m_selList.empty());
}

TEST_F(EditPickTest, ShapesOfAPartAttachedToTheEditedPartAreNotShapesOfIt) {
  block_part::Faces faces;
  faces.AddBox({-50, -50, 0}, {50, 50, 100});
  CParts* child = parts_test::AddChild(*m_doc->GetParts(), block_part::MakePart("box", faces));
  parts_test::AttachToPart(*m_doc->GetParts(), *child, parts_test::Translation(-300, 0, 200));
  child->UpdateBox();
  m_doc->GetParts()->UpdateBox();
  EXPECT_EQ(PickAt(-300, 0, edt::kPickShapes), 0);
  EXPECT_EQ(m_state->m_selKind, 0);
  EXPECT_EQ(PickAt(-300, 200, edt::kPickShapes), 1);
  EXPECT_EQ(m_state->m_selKind, kTypePgn);
}

// A projection is found under the pointer through the layers of the shapes,
// unless its layer's texture is reflection-mapped: such a layer follows the
// view, and its projection has nothing to grip. The selected projection is
// tested first, with its handles.
TEST_F(EditAppTest, ProjectionsArePickedByTheirLayersAndTheSelectedOneByItsHandles) {
  auto part = std::make_unique<CParts>();
  CTexture* texture = parts_test::AddTexture(*part, "tile");
  CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
  projection->SetParams(400.0, 200.0);
  parts_test::AddShape(*part, pgn_test::Square(-500.0f, -500.0f, 1000.0f), nullptr, {projection});
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));
  CEditState& state = doc->m_state;
  CCamera camera;
  pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
  auto pick = [&](int32_t mask) {
    CPC pc;
    pc.camera = &camera;
    pc.refSnap = 0;
    pc.SetPoint(kViewSize / 2, kViewSize / 2);
    state.m_pickMask = mask;
    const int result = COrvEditApp::Select(doc, &pc);
    EXPECT_EQ(pc.hitObject, nullptr);
    return result;
  };
  for (uint8_t reflection : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "reflection " << int{reflection});
    texture->m_reflectionOn = reflection;
    state.ClearSelection();
    EXPECT_EQ(pick(edt::kPickProjections), reflection == 0 ? 1 : 0);
    EXPECT_EQ(state.m_selKind, reflection == 0 ? kTypePrj : 0);
  }
  // Selected, its centre is a handle of its own.
  state.SetSelection(kTypePrj, 0, projection);
  EXPECT_EQ(pick(edt::kPickProjections | edt::kPickHover), 1);
  EXPECT_EQ(state.m_hoverKind, kTypePrj);
  EXPECT_EQ(state.m_hoverSub, kPrjHitCentre);
}

// A part whose layers on one projection lie under the view's centre, and a
// pick of projections there.
class LayerPickTest : public EditAppTest {
 protected:
  void SetUp() override {
    EditAppTest::SetUp();
    m_part = std::make_unique<CParts>();
    CTexture* texture = parts_test::AddTexture(*m_part, "tile");
    m_projection = parts_test::AddProjection(*m_part, kPrjKindPlane, texture);
    m_projection->SetParams(400.0, 200.0);
    pick_test::SetUpTopCamera(m_camera, kViewSize, kPixel);
  }
  void Open() { m_doc = static_cast<CEditMng*>(COrvEditApp::New(std::move(m_part))); }
  int Pick() {
    CPC pc;
    pc.camera = &m_camera;
    pc.refSnap = 0;
    pc.SetPoint(kViewSize / 2, kViewSize / 2);
    m_doc->m_state.ClearSelection();
    m_doc->m_state.m_pickMask = edt::kPickProjections;
    return COrvEditApp::Select(m_doc, &pc);
  }

  const pgn_test::MeshData m_square = pgn_test::Square(-500.0f, -500.0f, 1000.0f);
  std::unique_ptr<CParts> m_part;
  CProjection* m_projection = nullptr;
  CEditMng* m_doc = nullptr;
  CCamera m_camera;
};

// A shape given a plain texture hides its layers while their projection
// lives on for undo: a hidden layer is not gripped.
TEST_F(LayerPickTest, ALayerHiddenByAPlainTextureHoldsNoProjection) {
  CPolygon* shape = parts_test::AddShape(*m_part, m_square, nullptr, {m_projection});
  Open();
  ASSERT_EQ(Pick(), 1);
  CTexture plain;
  plain.SetName("plain");
  std::unique_ptr<CShapeLookCmd> look = CShapeLookCmd::MakeTexture(m_doc, shape, &plain);
  ASSERT_NE(look, nullptr);
  look.release()->Do(m_doc);  // the undo list takes it
  ASSERT_TRUE(m_projection->IsAlive());
  EXPECT_EQ(Pick(), 0) << "hidden by the texture";
  ASSERT_EQ(m_doc->Undo(), 1);
  EXPECT_EQ(Pick(), 1) << "shown again by undo";
  ASSERT_EQ(m_doc->Redo(), 1);
  EXPECT_EQ(Pick(), 0) << "hidden again by redo";
}

// A deleted group is not asked, nor the groups beneath it; a hidden group's
// own shapes answer for no projection, a group beneath it still does.
TEST_F(LayerPickTest, DeletedGroupsAndTheShapesOfHiddenGroupsHoldNoProjection) {
  CShapeGrp* group = parts_test::AddGroup(m_part->m_groups, m_part.get(), m_square, nullptr, {m_projection});
  CShapeGrp* inner = parts_test::AddGroup(group->m_children, group, m_square, nullptr, {m_projection});
  Open();
  inner->SetAlive(false);
  EXPECT_EQ(Pick(), 1) << "a shown group";
  group->SetAlive(false);
  inner->SetAlive(true);
  EXPECT_EQ(Pick(), 0) << "a deleted group and the group beneath it";
  group->SetAlive(true);
  group->GetTreeInfo()->SetHidden();
  inner->SetAlive(false);
  EXPECT_EQ(Pick(), 0) << "a hidden group's own shape";
  inner->SetAlive(true);
  EXPECT_EQ(Pick(), 1) << "a shown group beneath a hidden one";
}

TEST_F(EditAppTest, APartWithoutAFullStoredOutlineRestsOnItsBox) {
  // No outline, and one of two points: the main surface is the box's bottom.
  for (int points : {0, 2}) {
    block_part::Faces faces;
    faces.AddBox({0, 0, 0}, {400, 300, 700});
    std::unique_ptr<CParts> part = block_part::MakePart("shelf", faces);
    if (points > 0) {
      auto loop = std::make_unique<CLoop3D>();
      loop->points = {{0, 0, 0}, {400, 0, 0}};
      part->m_attachLoops.push_back(std::move(loop));
    }
    auto* doc = static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));
    ASSERT_NE(doc, nullptr);
    const CQuad3D& quad = doc->m_attachSurface.m_quad;
    const CVector3D expected[] = {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(quad.corners[i].IsEqual(expected[i])) << points << " points, corner " << i;
    // The part stores the surface it rests on.
    const CLoop3D* stored = doc->GetParts()->GetAttachLoopAt(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetSize(), 4);
    COrvEditApp::Delete(doc);
  }
}

}  // namespace
