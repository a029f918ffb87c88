#include <gtest/gtest.h>

#include <memory>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/render/context/RenderContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "testing/BlockParts.h"
#include "testing/PickCamera.h"

namespace {

using edit_test::EditAppTest;

// Stand-ins for the tree items of the groups.
int g_treeItems[2];

// A part of two groups: a cabinet and, beside it, a shelf.
CEditMng* OpenCabinet() {
  block_part::Faces body;
  body.AddBox({0, 0, 0}, {600, 400, 900});
  std::unique_ptr<CParts> part = block_part::MakePart("cabinet", body);
  pgn_test::MeshData shelf = pgn_test::Square(1000, 0, 300, 500);
  pgn_test::MeshData door = pgn_test::Square(0, -10, 600, 0);
  parts_test::AddGroup(*part, shelf, part->m_materials[0]);
  parts_test::AddGroup(*part, door, part->m_materials[0]);
  return static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));
}

TEST_F(EditAppTest, SnapFramesThePartOrShowsOnlyTheSelectedGroup) {
  CEditMng* doc = OpenCabinet();
  CParts& part = *doc->GetParts();
  // The groups are shown in the element tree, which their display follows.
  for (int i = 0; i < part.m_groups.GetSize(); ++i)
    part.m_groups[i]->GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&g_treeItems[i]));
  CRC rc;
  pick_test::SetUpTopCamera(rc.camera, 400);
  // A lamp is no shape: nothing moves.
  CLamp* lamp = parts_test::AddLamp(part);
  doc->m_state.SetSelection(kTypeLmp, 0, lamp);
  const CVector3D before = rc.camera.m_target;
  EXPECT_EQ(COrvEditApp::Snap(doc, &rc, 1, 0), 0);
  EXPECT_TRUE(rc.camera.m_target.IsEqual(before));

  EXPECT_EQ(COrvEditApp::Snap(doc, &rc, 0, 0), 1);
  EXPECT_TRUE(rc.camera.m_target.IsEqual(part.GetBox().GetCenter()));

  CShapeGrp* shelf = part.m_groups[0];
  doc->m_state.SetSelection(kTypeGrp, 0, shelf);
  EXPECT_EQ(COrvEditApp::Snap(doc, &rc, 1, 0), 1);
  EXPECT_FALSE(shelf->IsHidden());
  EXPECT_TRUE(part.m_groups[1]->IsHidden());
  EXPECT_EQ(doc->m_state.m_selKind, 0);
  EXPECT_TRUE(rc.camera.m_target.IsEqual(CVector3D(1150, 150, 500)));

  // Animated over the whole part: the path ends on the fitted camera, with
  // the hidden groups shown again.
  CCamera fitted(rc.camera);
  fitted.Fit(part.GetBox());
  EXPECT_EQ(COrvEditApp::Snap(doc, &rc, 0, 1), 1);
  EXPECT_TRUE(rc.camera.m_target.IsEqual(fitted.m_target, 1e-6));
  EXPECT_TRUE(rc.camera.m_eye.IsEqual(fitted.m_eye, 1e-6));
  for (int i = 0; i < part.m_groups.GetSize(); ++i) EXPECT_FALSE(part.m_groups[i]->IsHidden()) << i;
}

}  // namespace
