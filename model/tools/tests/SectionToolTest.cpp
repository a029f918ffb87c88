#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/SlpFrm.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/tools/sections/SectionRecords.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

constexpr int kSlopeCeiling = 1;  // SlopeSelect's ceiling
constexpr int kSlopeFloor = 0;

class SectionToolTest : public ToolTest {
 protected:
  int EdgeAdd(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::SlopeEdgeAdd, event, x, y); }
  int EdgeMove(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::SlopeEdgeMove, event, x, y); }
  // The ceiling section replaced by a new one of the preset, selected.
  CSlp* CeilingOf(int preset) {
    COrvModelApp::SlopeSelect(doc, kSlopeCeiling);
    EXPECT_EQ(COrvModelApp::SlopeChange(preset), 1);
    return doc->m_ceilingSlp.get();
  }
  // The section selected with one of its edit lines picked.
  void PickLine(CSlp* section, CSlpEdg* line) {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = section->m_type;
    state.m_selSubKind = kSubKindSlpEdg;
    state.m_selection = {section, line};
    state.m_pickPoint = CVector3D(line->m_pos, 0.0, line->m_height);
  }
  // The line picked and moved to the typed place, committed: 1 when it moved.
  int TypeLineTo(CSlp* section, CSlpEdg* line, double pos) {
    PickLine(section, line);
    doc->m_gui.m_measureEntry = 1;  // the typed place
    EdgeMove(kToolBegin);
    doc->m_state.m_start.Set(CVector3D(pos, 0, 0));
    EdgeMove(kToolTyped);
    const int moved = EdgeMove(kToolCommit);
    doc->m_gui.m_measureEntry = 0;
    return moved;
  }
};

}  // namespace

TEST_F(SectionToolTest, EditLinesGoOnSteppedSectionsOnly) {
  COrvModelApp::SlopeSelect(doc, kSlopeCeiling);
  EXPECT_EQ(EdgeAdd(kToolBegin), 0);  // flat
  auto* stepped = static_cast<CZigSlp*>(CeilingOf(1));
  ASSERT_EQ(stepped->m_type, kTypeZigSlp);
  EXPECT_EQ(stepped->m_height, 2500.0);
  EXPECT_EQ(EdgeAdd(kToolBegin), 1);
  EXPECT_EQ(Text(), "【断面の編集線の追加】 ");
  EXPECT_EQ(EdgeAdd(kToolMove, 1234, 500), 1);
  EXPECT_EQ(EdgeAdd(kToolMove, 1240, 800), 0);  // the same snapped position
  EXPECT_EQ(EdgeAdd(kToolClick, 1234, 500), 1);
  EXPECT_EQ(static_cast<CSlpEdgAddRec*>(GetPendingRec())->m_position, 1200.0);
  EXPECT_EQ(EdgeAdd(kToolMove, 1240, 500), 0);
  EXPECT_EQ(EdgeAdd(kToolMove, 1300, 500), 1);
  ASSERT_NE(GetPendingRec(), nullptr);
  EXPECT_EQ(EdgeAdd(kToolCommit), 1);
  ASSERT_EQ(stepped->m_lines.GetLiveCount(), 3);
  EXPECT_EQ(stepped->m_lines.GetLive(1)->m_pos, 1300.0);
  EXPECT_EQ(stepped->m_lines.GetLive(1)->m_height, 2500.0);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の編集線の追加の取り消し】");
  EXPECT_EQ(stepped->m_lines.GetLiveCount(), 2);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【断面の編集線の追加のやり直し】");
  EXPECT_EQ(stepped->m_lines.GetLiveCount(), 3);
  EXPECT_TRUE(stepped->IsSoundMesh());

  // Too close to a line: refused with the text.
  EdgeAdd(kToolBegin);
  EdgeAdd(kToolClick, 5000, 0);
  EXPECT_EQ(Text(), "【断面の編集線の追加】 断面の編集線を追加できない場所です");
  EXPECT_EQ(GetPendingRec(), nullptr);
}

// The guide's vertical step: the surface runs straight from line to line
// and level beyond the outermost ones, so a step up at 1800 takes a line at
// each edge of the riser and the outer line on the high side raised.
TEST_F(SectionToolTest, AVerticalStepTakesALineAtEachEdgeAndTheOuterLineRaised) {
  auto* stepped = static_cast<CZigSlp*>(CeilingOf(1));
  for (const CVector3D typed : {CVector3D(1800, 2500, 0), CVector3D(1810, 2800, 0)}) {
    EdgeAdd(kToolBegin);
    doc->m_state.m_start.Set(typed);
    EdgeAdd(kToolTyped);
    ASSERT_EQ(EdgeAdd(kToolCommit), 1);
  }
  // Raised only the near edge of the step: a slope down to the line at 5000.
  EXPECT_LT(stepped->GetZ({3000, 0}), 2700.0);
  CSlpEdg* outer = stepped->m_lines.GetLive(3);
  ASSERT_EQ(outer->m_pos, 5000.0);
  PickLine(stepped, outer);
  doc->m_state.m_sectionMode = 0;
  EdgeMove(kToolBegin);
  doc->m_state.m_start.Set(CVector3D(5000, 2800, 0));
  EdgeMove(kToolTyped);
  ASSERT_EQ(EdgeMove(kToolCommit), 1);
  const struct {
    double x;
    double z;
  } heights[] = {{-6000, 2500}, {0, 2500}, {1800, 2500}, {1810, 2800}, {3000, 2800}, {6000, 2800}};
  for (const auto& h : heights) EXPECT_NEAR(stepped->GetZ({h.x, 0}), h.z, 1e-6) << h.x;
}

// A typed height that takes a ceiling's new line down to the floor, or a
// floor's up to the ceiling, is refused with the reason; the line of a
// height typed on the way is taken back, so Enter adds nothing.
TEST_F(SectionToolTest, ATypedLineIsRefusedWhereCeilingAndFloorWouldMeet) {
  const struct {
    int which;
    double fine;
    double crossing;
  } cases[] = {{kSlopeCeiling, 2400.0, -100.0}, {kSlopeFloor, 100.0, 2600.0}};
  for (const auto& c : cases) {
    COrvModelApp::SlopeSelect(doc, c.which);
    ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
    auto* stepped = static_cast<CZigSlp*>(c.which == kSlopeCeiling ? doc->m_ceilingSlp.get() : doc->m_floorSlp.get());
    EdgeAdd(kToolBegin);
    doc->m_state.m_start.Set(CVector3D(1800, c.fine, 0));
    EdgeAdd(kToolTyped);
    ASSERT_NE(GetPendingRec(), nullptr) << c.which;
    doc->m_state.m_start.Set(CVector3D(1800, c.crossing, 0));
    EdgeAdd(kToolTyped);
    EXPECT_EQ(Text(), "【断面の編集線の追加】 天井と床が交わる高さには追加できません") << c.which;
    EXPECT_EQ(GetPendingRec(), nullptr) << c.which;
    EXPECT_EQ(EdgeAdd(kToolCommit), 0) << c.which;
    EXPECT_EQ(stepped->m_lines.GetLiveCount(), 2) << c.which;
  }
}

TEST_F(SectionToolTest, EditFrameSnapsToTheGrid) {
  auto* raised = static_cast<CUneSlp*>(CeilingOf(2));
  ASSERT_EQ(raised->m_type, kTypeUneSlp);
  EdgeAdd(kToolBegin);
  EXPECT_EQ(Text(), "【断面の編集枠の追加】 ");
  doc->m_state.m_start.Set(CVector3D(1234, -1250, 2500));
  EXPECT_EQ(EdgeAdd(kToolTyped), 1);
  EXPECT_EQ(EdgeAdd(kToolCommit), 1);
  ASSERT_EQ(raised->m_frames.GetSize(), 2);
  const CSlpFrm* frame = raised->m_frames[1];
  EXPECT_NEAR(frame->m_corners.corners[0].x, -1200, 1e-9);
  EXPECT_NEAR(frame->m_corners.corners[0].y, -1300, 1e-9);
  EXPECT_TRUE(raised->IsSoundMesh());
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の編集枠の追加の取り消し】");
  EXPECT_FALSE(frame->IsAlive());
  EXPECT_TRUE(raised->IsSoundMesh());
}

TEST_F(SectionToolTest, CeilingOnlyShapesAreRefusedForTheFloor) {
  CSlp* floor = doc->m_floorSlp.get();
  COrvModelApp::SlopeSelect(doc, kSlopeFloor);
  EXPECT_EQ(COrvModelApp::SlopeChange(3), 0);
  EXPECT_EQ(Text(), "【断面の変更】 天井の断面以外では設定できないﾀｲﾌﾟの断面です");
  EXPECT_EQ(doc->m_floorSlp.get(), floor);
  EXPECT_EQ(doc->GetUndoCount(), 0);

  CSlp* flat = doc->m_ceilingSlp.get();
  CSlp* vault = CeilingOf(3);
  EXPECT_EQ(vault->m_type, kTypeZigSlp);
  EXPECT_EQ(doc->m_state.m_selection.front(), vault);
  EXPECT_EQ(doc->m_state.m_command2, 1);  // stepped
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の変更の取り消し】");
  EXPECT_EQ(doc->m_ceilingSlp.get(), flat);
  EXPECT_TRUE(flat->IsAlive());
  COrvModelApp::Redo(doc);
  EXPECT_EQ(doc->m_ceilingSlp.get(), vault);
}

TEST_F(SectionToolTest, EditLineMovesAlongTheSectionOrUp) {
  auto* stepped = static_cast<CZigSlp*>(CeilingOf(1));
  CSlpEdg* line = stepped->m_lines.GetLive(1);  // at 5000
  PickLine(stepped, line);
  doc->m_gui.m_measureEntry = 1;  // the typed place
  EXPECT_EQ(EdgeMove(kToolBegin), 0);
  doc->m_state.m_start.Set(CVector3D(4000, 0, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(line->m_pos, 4000.0);
  // Undone while pending: no undo text.
  CancelPendingRec(doc);
  EXPECT_EQ(Text().find("取り消し"), std::string::npos);
  EXPECT_EQ(line->m_pos, 5000.0);
  doc->m_state.m_start.Set(CVector3D(4000, 0, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(EdgeMove(kToolCommit), 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の編集線の移動の取り消し】");
  EXPECT_EQ(line->m_pos, 5000.0);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【断面の編集線の移動のやり直し】");
  // Past a neighbouring line: refused, and the status bar says why.
  doc->m_state.m_start.Set(CVector3D(-6000, 0, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(line->m_pos, 4000.0);
  EXPECT_EQ(Text(), "【断面の編集線の移動】 隣の編集線を越えて移動することはできません");
  CancelPendingRec(doc);

  // Height: the line cannot reach down to the floor.
  doc->m_gui.m_measureEntry = 0;
  doc->m_state.m_sectionMode = 0;
  PickLine(stepped, line);
  const double height = line->m_height;
  EdgeMove(kToolBegin);
  doc->m_state.m_start.Set(CVector3D(4000, 2800, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(line->m_height, 2800.0);
  // A refused height takes back the move of the one typed on the way.
  doc->m_state.m_start.Set(CVector3D(4000, -10, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(line->m_height, height);
  EXPECT_EQ(Text(), "【断面の編集線の移動】 天井と床が交わる高さには移動できません");
  EXPECT_EQ(EdgeMove(kToolCommit), 0);
}

// A line moved, then a line added where it stood and both undone: the
// added line lies dead in the moved one's way back, which it neither stops
// nor leaves out of order; redo takes both back again.
TEST_F(SectionToolTest, AMoveUndoneGoesBackPastALineAddedAfterIt) {
  auto* stepped = static_cast<CZigSlp*>(CeilingOf(1));
  CSlpEdg* line = stepped->m_lines.GetLive(1);  // at 5000
  ASSERT_EQ(TypeLineTo(stepped, line, 4000), 1);
  COrvModelApp::SlopeSelect(doc, kSlopeCeiling);
  EdgeAdd(kToolBegin);
  EdgeAdd(kToolClick, 4500, 0);
  ASSERT_EQ(EdgeAdd(kToolCommit), 1);
  EdgeAdd(kToolCancel);
  CSlpEdg* added = stepped->m_lines.GetLive(2);
  ASSERT_EQ(added->m_pos, 4500.0);

  const auto positions = [stepped] {
    std::vector<double> at;
    for (int i = 0; i < stepped->m_lines.GetSize(); ++i) at.push_back(stepped->m_lines[i]->m_pos);
    return at;
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_FALSE(added->IsAlive());
    EXPECT_EQ(line->m_pos, 5000.0);
    EXPECT_EQ(line->m_pEdge->m_start->x, 5000.0);
    EXPECT_EQ(positions(), (std::vector<double>{-5000.0, 4500.0, 5000.0}));
    EXPECT_TRUE(stepped->IsSoundMesh());
    // The dead line still bounds the one beside it.
    double low = 0.0;
    double high = 0.0;
    stepped->m_lines.GetPosRange(line, low, high);
    EXPECT_EQ(low, 4510.0);

    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_TRUE(added->IsAlive());
    EXPECT_EQ(line->m_pos, 4000.0);
    EXPECT_EQ(positions(), (std::vector<double>{-5000.0, 4000.0, 4500.0}));
    EXPECT_TRUE(stepped->IsSoundMesh());
  }
}

// A frame whose side was moved comes back there when its deletion is undone.
TEST_F(SectionToolTest, ADeletedFrameComesBackWhereItsSideWasMoved) {
  auto* raised = static_cast<CUneSlp*>(CeilingOf(2));
  ASSERT_EQ(raised->m_frames.GetSize(), 1);
  CSlpFrm* frame = raised->m_frames[0];
  CSlpEdg* right = frame->m_lines[CSlpFrm::kRight];
  ASSERT_EQ(TypeLineTo(raised, right, 6000), 1);
  ASSERT_EQ(right->m_pos, 6000.0);

  PickLine(raised, right);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  EXPECT_FALSE(frame->IsAlive());
  for (int step = 0; step < 2; ++step) {
    COrvModelApp::Undo(doc);
    ASSERT_TRUE(frame->IsAlive());
    EXPECT_TRUE(raised->IsSoundMesh());
    EXPECT_EQ(right->m_pEdge->m_start->x, 6000.0);
    EXPECT_EQ(right->m_pEdge->m_end->x, 6000.0);
    COrvModelApp::Redo(doc);
    EXPECT_FALSE(frame->IsAlive());
  }
}

TEST_F(SectionToolTest, AngleToolTurnsInStepsOfFiveDegrees) {
  CSlp* section = CeilingOf(1);
  CModelState& state = doc->m_state;
  state.m_selSubKind = kSubKindHandle;
  state.m_pickPoint = CVector3D(1000, 0, 2500);
  EXPECT_EQ(EdgeMove(kToolBegin), 0);
  for (const auto& [x, y] : {std::pair{1000.0, 230.0}, {0.0, 1000.0}, {-700.0, -800.0}}) {
    EdgeMove(kToolMove, x, y);
    const double degrees = ToDegrees(section->GetAngle());
    EXPECT_NEAR(std::remainder(degrees, 5.0), 0.0, 1e-9) << x << " " << y;
  }
  EdgeMove(kToolMove, 0, 1000);
  EXPECT_NEAR(ToDegrees(section->GetAngle()), 90.0, 1e-9);
  EXPECT_EQ(EdgeMove(kToolCommit), 0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の角度の変更の取り消し】");
  EXPECT_NEAR(section->GetAngle(), 0.0, 1e-12);
}

TEST_F(SectionToolTest, HeightToolRaisesTheWholeSection) {
  CSlp* section = CeilingOf(1);
  CModelState& state = doc->m_state;
  state.m_selSubKind = kSubKindSlpLin;
  EXPECT_EQ(EdgeMove(kToolBegin), 0);
  EXPECT_EQ(state.m_start.point.y, 2500.0);
  state.m_start.Set(CVector3D(0, 2700, 0));
  EdgeMove(kToolTyped);
  EXPECT_EQ(EdgeMove(kToolCommit), 0);
  EXPECT_EQ(section->GetMinHeight(), 2700.0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【断面の高さの変更の取り消し】");
  EXPECT_EQ(section->GetMinHeight(), 2500.0);
}
