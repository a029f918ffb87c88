#include <gtest/gtest.h>

#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "model/tests/ModelFixture.h"

namespace {

class PartsScaleTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewDoc();
    parts_test::SetFloorFootprint(part, 100);
    attach = std::make_unique<CAttach>();
    attach->SetElement(&part, floor.get());
    attach->Place(floor->loop.normal, {0, 0, 0});
    doc->m_state.m_selection = {attach.get()};
  }
  void TearDown() override {
    ModelTest::TearDown();
    attach.reset();
  }

  CModelDoc* doc = nullptr;
  std::unique_ptr<parts_test::Panel> floor = parts_test::Floor(5000);
  CParts part;
  std::unique_ptr<CAttach> attach;
};

TEST_F(PartsScaleTest, ScalesAreLimitedAndUndoable) {
  // A footprint that stays within the floor at the largest scale.
  parts_test::SetFloorFootprint(part, 1);
  attach->m_scale = 600;
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 2, 1), 1);
  EXPECT_EQ(attach->m_scale, 1000);
  ASSERT_EQ(doc->GetUndoCount(), 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(attach->m_scale, 600);
  EXPECT_EQ(doc->m_state.m_statusText, "【設置部品の拡大/縮小の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(attach->m_scale, 1000);
  EXPECT_EQ(doc->m_state.m_statusText, "【設置部品の拡大/縮小のやり直し】");
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 0, 0), 1);
  EXPECT_EQ(attach->m_scale, 0.001);
}

TEST_F(PartsScaleTest, AnUnchangedScaleOrNoPlacementMakesNoRecord) {
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 1, 1), 0);
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 1.0005, 0), 0);
  doc->m_state.m_selection.clear();
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 2, 0), 0);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(PartsScaleTest, APlacementThatCannotScaleMakesNoRecord) {
  // A part sunk into its surface keeps its size.
  part.m_fixing = CParts::kFixEmbedded;
  attach->SetElement(&part, floor.get());
  EXPECT_EQ(COrvModelApp::PartsScale(doc, 2, 0), 0);
  EXPECT_EQ(attach->m_scale, 1);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

// A placement turned many times over carries axes a rounding short of unit
// length, which still count as scale 1: scaling back would make them unit
// and change the saved bytes. Undo and redo of a scale give each frame back
// bit for bit.
TEST_F(PartsScaleTest, UndoAndRedoGiveTheFrameBackBitForBit) {
  for (int turn = 0; turn < 500; ++turn) attach->m_placement.RotateZ(0.0123);
  const CMatrix3D placed = attach->m_placement;
  ASSERT_EQ(COrvModelApp::PartsScale(doc, 1.5, 0), 1);
  const CMatrix3D scaled = attach->m_placement;
  COrvModelApp::Undo(doc);
  EXPECT_TRUE(attach->m_placement.IsEqual(placed)) << "undone";
  EXPECT_EQ(attach->m_scale, 1);
  COrvModelApp::Redo(doc);
  EXPECT_TRUE(attach->m_placement.IsEqual(scaled)) << "redone";
  EXPECT_EQ(attach->m_scale, 1.5);
}

}  // namespace
