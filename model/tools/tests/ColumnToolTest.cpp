/*
 * Drives the column tool through its exported event entry and checks creation, turning by a
 * corner, moving and typed input against the column's geometry, the status text and the undo
 * records. A test sends begin, then clicks, moves or typed values, then commit, which returns 1
 * when it leaves a record and 0 when there is nothing to keep. The editing tests first create a
 * column, then write its selection straight into the document state, so that the next begin takes
 * up that column instead of starting a new one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

class ColumnToolTest : public ToolTest {
 protected:
  int Column(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::Column, event, x, y); }

  // Move mode goes back to 0 first, since an earlier SelectColumn leaves it at 1. The result is
  // the last live column, which is the new one only if the click made it; the tests call this with
  // no column standing, so a failed creation gives null.
  CColumn* CreateColumn(double x, double y) {
    doc->m_gui.m_moveMode = 0;
    Column(kToolBegin);
    Column(kToolClick, x, y);
    Column(kToolCommit);
    return LiveColumns().empty() ? nullptr : LiveColumns().back();
  }
  // The column selected as a click on its body (43) or a corner (2) selects it.
  void SelectColumn(CColumn* column, int handle, const CVector3D& picked) {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = kTypeClm;
    state.m_selSubKind = handle;
    // The column is entered twice, as Select does when it picks a beam.
    state.m_selection = {column, column};
    state.m_pickPoint = picked;
    doc->m_gui.m_moveMode = 1;
  }
  double Degrees(const CColumn* column) const { return ToDegrees(column->m_angle); }
  void ExpectCentre(const CColumn* column, double x, double y) const {
    EXPECT_NEAR(column->m_center.x, x, 1e-9);
    EXPECT_NEAR(column->m_center.y, y, 1e-9);
  }
};

}  // namespace

// The wall runs up x = 0 from y = -2000 to 3000, a direction of 90 degrees, so the column clicked
// on it at (0, 1000) must take 90.
TEST_F(ColumnToolTest, AColumnOnAWallTurnsToItsDirection) {
  Wall(kToolBegin);
  Wall(kToolClick, 0, -2000);
  Wall(kToolMove, 0, 3000);
  Wall(kToolClick, 0, 3000);
  Wall(kToolEnd);
  EXPECT_EQ(Column(kToolBegin), 1);
  EXPECT_EQ(Text(), "【柱の作成】 ");
  Column(kToolClick, 0, 1000);
  EXPECT_EQ(Text(), "【柱の作成】 角度=90.000 ");
  EXPECT_EQ(Column(kToolCommit), 1);
  ASSERT_EQ(LiveColumns().size(), 1u);
  EXPECT_NEAR(Degrees(LiveColumns()[0]), 90.0, 1e-9);
  EXPECT_EQ(LiveColumns()[0]->GetTreeInfo()->GetName(), "柱-1");

  // Where a column stands no second one is made.
  Column(kToolBegin);
  Column(kToolClick, 0, 1000);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(Column(kToolCommit), 0);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【柱の作成の取り消し】");
  EXPECT_TRUE(LiveColumns().empty());
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【柱の作成のやり直し】");
  EXPECT_EQ(LiveColumns().size(), 1u);
}

TEST_F(ColumnToolTest, DraggingACornerTurnsInStepsOfFiveDegrees) {
  CColumn* column = CreateColumn(0, 0);
  ASSERT_NE(column, nullptr);
  const CVector3D corner = column->m_outline.points[1];  // (400, -400)
  SelectColumn(column, kHitKindPoint, corner);
  // Begin gives 0 when it takes up a selected column, 1 when it starts a creation.
  EXPECT_EQ(Column(kToolBegin), 0);
  // The expected turn is the pointer's direction from the centre less the corner's own: (0, 600)
  // lies at 90 degrees, and 90 - (-45) = 135.
  const struct {
    double x, y;
    double degrees;
  } cases[] = {// The corner lies at -45 degrees; (600, -400) at -33.7, rounded to a 10-degree turn.
               {400, 400, 90.0},
               {0, 600, 135.0},
               {600, -400, 10.0},
               {400, -400, 0.0}};
  for (const auto& c : cases) {
    Column(kToolMove, c.x, c.y);
    EXPECT_NEAR(Degrees(column), c.degrees, 1e-9) << c.x << " " << c.y;
    // remainder measures to the nearest multiple, so an angle a rounding below 90 still gives
    // nearly 0, where fmod would give nearly 5.
    EXPECT_NEAR(std::remainder(Degrees(column), 5.0), 0.0, 1e-9);
  }
  // Released where the angle is unchanged: no record.
  EXPECT_EQ(Column(kToolCommit), 0);
  // The one record is the column's creation.
  EXPECT_EQ(doc->GetUndoCount(), 1);

  SelectColumn(column, kHitKindPoint, corner);
  Column(kToolBegin);
  Column(kToolMove, 400, 400);
  EXPECT_EQ(Column(kToolCommit), 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【柱の回転の取り消し】");
  EXPECT_NEAR(Degrees(column), 0.0, 1e-9);
}

// 92.5 is no multiple of five, so the steps of a corner drag would show here as 90 or 95.
TEST_F(ColumnToolTest, TypedAngleInAngleModeIsTakenExactly) {
  CColumn* column = CreateColumn(0, 0);
  SelectColumn(column, CColumn::kHitBody, CVector3D());
  doc->m_gui.m_angleEntry = 1;
  Column(kToolBegin);
  doc->m_state.m_angleValue.Set(92.5);
  EXPECT_EQ(Column(kToolTyped), 1);
  EXPECT_EQ(doc->m_state.m_entryChanged, 1);
  EXPECT_EQ(Column(kToolCommit), 1);
  EXPECT_NEAR(Degrees(column), 92.5, 1e-9);
}

TEST_F(ColumnToolTest, MovingAColumnAndReleasingItOnItsOldCentre) {
  Wall(kToolBegin);
  Wall(kToolClick, 3000, -2000);
  Wall(kToolMove, 3000, 2000);
  Wall(kToolClick, 3000, 2000);
  Wall(kToolEnd);
  CColumn* column = CreateColumn(0, 0);
  SelectColumn(column, CColumn::kHitBody, CVector3D());
  EXPECT_EQ(Column(kToolBegin), 0);
  EXPECT_EQ(Column(kToolMove, -1000, 500), 1);
  ExpectCentre(column, -1000, 500);
  // On the wall it turns to it; back on its old centre the move is dropped.
  Column(kToolMove, 3000, 0);
  EXPECT_NEAR(Degrees(column), 90.0, 1e-9);
  Column(kToolMove, 0, 0);
  EXPECT_EQ(Column(kToolCommit), 0);
  // The two records are the wall and the column's creation.
  EXPECT_EQ(doc->GetUndoCount(), 2);

  SelectColumn(column, CColumn::kHitBody, CVector3D());
  Column(kToolBegin);
  Column(kToolMove, -1000, 500);
  EXPECT_EQ(Column(kToolCommit), 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【柱の移動の取り消し】");
  ExpectCentre(column, 0, 0);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【柱の移動のやり直し】");
  ExpectCentre(column, -1000, 500);
}

TEST_F(ColumnToolTest, TypedValuesPlaceAColumnAndATypedMeasureMovesItByTheDistance) {
  // A measuring line along x = -2000: the column is measured from it.
  doc->m_basPln.SetMeasureAxis(CLine2D({-2000, -5000}, {-2000, 5000}));
  const struct {
    const char* entry;
    bool measure;
    CVector2D typed;  // the typed point, or how much the typed measure grows
    CVector2D to;
  } cases[] = {
      {"values", false, {1500, -700}, {1500, -700}},
      {"values beyond the line", false, {-4000, 3000}, {-4000, 3000}},
      {"measure", true, {500, 0}, {500, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    CColumn* column = CreateColumn(0, 0);
    ASSERT_NE(column, nullptr);
    SelectColumn(column, CColumn::kHitBody, CVector3D());
    // Brings the shown length up to date for the selected column; it must run before the reading
    // below, as the typed measures are built on that number.
    doc->UpdateActive(1);
    const double shown = doc->m_state.m_lengthValue.value;
    doc->m_gui.m_valuesEntry = c.measure ? 0 : 1;
    doc->m_gui.m_measureEntry = c.measure ? 1 : 0;
    // Cleared in each pass, so that the check after typing can't be met by a flag left from the
    // case before.
    doc->m_state.m_entryChanged = 0;
    Column(kToolBegin);
    // Key by key: a value on the way, then the one entered, each rebuilding
    // the move from the column's old place.
    for (const double share : {0.5, 1.0}) {
      // The measure is typed as the shown length plus 250, then plus 500. The column must end at x
      // = 500, not at 750 as it would if the second entry added to the first.
      if (c.measure) {
        doc->m_state.m_lengthValue.Set(shown + share * c.typed.x);
      } else {
        doc->m_state.m_start = SetPoint(c.typed * share);
      }
      EXPECT_EQ(Column(kToolTyped), 1);
    }
    EXPECT_EQ(doc->m_state.m_entryChanged, 1);
    EXPECT_EQ(Column(kToolCommit), 1);
    ExpectCentre(column, c.to.x, c.to.y);
    doc->m_gui.m_valuesEntry = 0;
    doc->m_gui.m_measureEntry = 0;
    // The first undo takes back the move and the second the creation. The next pass creates its
    // column at (0, 0) again, and one still standing there would keep it from being made.
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ExpectCentre(column, 0, 0);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);  // the column's creation
  }
}
