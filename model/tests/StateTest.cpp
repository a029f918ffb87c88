/*
 * Checks the state a document keeps while it is edited: the queues of tree changes, the selection,
 * and the status text and values that describe it. Most tests select an element, run an update or
 * clear the selection, then read the results back from the state. An update can itself change the
 * selection, dropping a dead element or putting a panel's plane in the panel's place.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "model/tests/TestPanel.h"

namespace {

class StateTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewPlanDoc();
  }

  // Sets the selection and its type together, since the state holds them separately. The previous
  // selection is overwritten without ClearSelection, so a surface plane in it is not freed here.
  void Select(CElement* element) {
    doc->m_state.m_selection.assign(1, element);
    doc->m_state.m_selType = element->m_type;
  }

  CModelDoc* doc = nullptr;
};

}  // namespace

TEST_F(StateTest, TreeQueuesNeedAnOpenBatchAndTheirCategory) {
  CModelState& state = doc->m_state;
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  EXPECT_EQ(state.QueueAdd(wall, 0), 0);  // no batch open
  state.ResetTreeLists();
  // A category other than 0 must match the element's own: the wall is refused as a room and
  // accepted as structure, while 0 lets it through unchecked.
  EXPECT_EQ(state.QueueDelete(wall, kCategoryRom), 0);
  EXPECT_EQ(state.QueueDelete(wall, kCategoryStr), 1);
  EXPECT_EQ(state.QueueDelete(wall, 0), 1);  // queued again
  EXPECT_EQ(state.m_treeDelete.size(), 2u);
  state.m_treeUpdate = 0;  // the host took the batch
  EXPECT_EQ(state.QueueAdd(wall, 0), 0);
  EXPECT_TRUE(state.m_treeAdd.empty());
  // The display list is not part of the batch, so opening a new one empties the other queue but
  // keeps this entry.
  state.m_treeDisplay.push_back(wall);
  state.ResetTreeLists();
  EXPECT_TRUE(state.m_treeDelete.empty());
  EXPECT_EQ(state.m_treeDisplay.size(), 1u);
}

TEST_F(StateTest, ClearingTheSelectionFreesASurfacePlaneWithoutLines) {
  TestPanel panel(-2000, 2000, 0, 2400);
  panel.m_plane = new CWalPln(&panel);
  Select(panel.m_plane);
  doc->m_state.ClearSelection();
  // The panel's pointer must be reset along with the plane, because the panel deletes whatever
  // plane it still holds when it is destroyed.
  EXPECT_EQ(panel.m_plane, nullptr);
  EXPECT_EQ(doc->m_state.m_selType, 0);
  EXPECT_EQ(doc->m_state.m_selectionChanged, 1);
  // With a line on it, or as the document's shared plane, it stays.
  panel.m_plane = new CWalPln(&panel);
  panel.m_plane->AddAxisX(0);
  Select(panel.m_plane);
  doc->m_state.ClearSelection();
  EXPECT_NE(panel.m_plane, nullptr);
  // This plane is a member of the document and must never be deleted on its own.
  Select(&doc->m_walPln);
  doc->m_state.ClearSelection();
}

TEST_F(StateTest, NothingSelectedAndNoRoomsGiveTheEmptyBox) {
  const CBox3D box = COrvModelApp::GetActiveBB(doc);
  // The empty box is inside out, its minimum above its maximum, so the first point added to such a
  // box sets both.
  EXPECT_EQ(box.min.x, 1e10);
  EXPECT_EQ(box.max.z, -1e10);
  Select(&doc->m_basPln);
  const CBox3D planeBox = COrvModelApp::GetActiveBB(doc);
  EXPECT_EQ(planeBox.min, CVector3D(-10000, -10000, 0));
  EXPECT_EQ(planeBox.max, CVector3D(10000, 10000, 0));
}

TEST_F(StateTest, AWallTextShowsThicknessLengthAndAngle) {
  auto* wall = new CWall(CLine2D({0, 0}, {3000, 4000}));
  Select(wall);
  EXPECT_EQ(COrvModelApp::UpdateActive(doc, 1), 1);
  // The line from (0, 0) to (3000, 4000) gives the length 5000 and the angle atan(4/3), 53.130
  // degrees.
  EXPECT_EQ(doc->m_state.m_statusText, "【壁】 名前=壁 : 厚さ=150.000 : 長さ=5000.000 : 角度=53.130 ");
  EXPECT_EQ(doc->m_state.m_info, 1);
  EXPECT_TRUE(doc->m_state.m_end.point.IsEqual({3000, 4000, 0}));
  EXPECT_EQ(doc->m_state.m_valueChanged, 1);
}

TEST_F(StateTest, ADeadSelectionIsDroppedAndTheTextStays) {
  auto* column = new CColumn(CVector2D(0, 0), nullptr);
  Select(column);
  doc->UpdateActive(0);
  EXPECT_EQ(doc->m_state.m_statusText, "【柱】 名前=柱 : 角度=0.000 ");
  EXPECT_EQ(doc->m_state.m_angleShown, 1);
  column->SetAlive(false);
  // Reset so that the 1 expected below can only come from dropping the dead column.
  doc->m_state.m_selectionChanged = 0;
  doc->UpdateActive(0);
  EXPECT_TRUE(doc->m_state.m_selection.empty());
  EXPECT_EQ(doc->m_state.m_selectionChanged, 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【柱】 名前=柱 : 角度=0.000 ");
  EXPECT_EQ(doc->m_state.m_angleShown, 0);
}

TEST_F(StateTest, CommonSectionsAndReferenceLinesDescribeThemselves) {
  COrvModelApp::SlopeSelect(doc, 1);
  // rfind from position 0 tests only how the text begins, leaving the heights after it open.
  EXPECT_EQ(doc->m_state.m_statusText.rfind("【天井の断面の初期値】 種類=平面 : 最小の高さ=", 0), 0u);
  EXPECT_EQ(doc->m_state.m_angleShown, 1);
  Select(doc->m_basPln.AddAxisY(-3000));
  doc->UpdateActive(1);
  EXPECT_EQ(doc->m_state.m_statusText, "【基準線】 種類=横の基準線 ");
  EXPECT_EQ(doc->m_state.m_typedValue.value, -3000.0);
  // The kind follows from how the line was added, not from its direction: this one runs straight
  // up at 90 degrees and is still described as diagonal.
  Select(doc->m_basPln.AddAxisFree({{0, 0}, {0, 1000}}));
  doc->UpdateActive(1);
  EXPECT_EQ(doc->m_state.m_statusText, "【基準線】 種類=斜めの基準線 : 長さ=1000.000 : 角度=90.000 ");
}

TEST_F(StateTest, ASelectedPanelStandsForItsOwnPlane) {
  TestPanel panel(-2000, 2000, 0, 2400);
  Select(&panel);
  doc->UpdateActive(0);
  // The update gave the panel a plane and selected that instead. Its size is the panel's, 4000
  // from -2000 to 2000 and 2400 high.
  ASSERT_NE(panel.m_plane, nullptr);
  EXPECT_EQ(doc->m_state.m_selType, kTypeWalPln);
  EXPECT_EQ(doc->m_state.m_selection.front(), panel.m_plane);
  EXPECT_EQ(panel.m_plane->m_pDoc, doc);
  EXPECT_EQ(doc->m_state.m_statusText, "【作業平面】 対象=壁面 : 幅=  4000.000 : 奥行=  2400.000 ");
  doc->m_state.ClearSelection();
  EXPECT_EQ(panel.m_plane, nullptr);
}
