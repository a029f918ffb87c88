// Every edit a designer makes to a finished home changes what it aims at
// and nothing else: after the edit, after undo and redo, and in the saved
// and reopened file. Undo gives the saved bytes back, and redo the bytes
// the edit saved (but for the last bit of a number that a part carried away
// and back comes home with). Each edit goes the way the windows send it: a drag
// as the view's tool events, values typed into the toolbar's fields, a
// dialog's fields and its OK, a paste or a drop on the scene tree's item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/dialogs/material/MtlDlg.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "model/dialogs/settings/beams/BeamDlg.h"
#include "model/dialogs/settings/columns/ColumnDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/dialogs/tests/EditRoutes.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/state/StatusText.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/parts/PartTools.h"
#include "model/tools/tests/DressedHome.h"
#include "model/tools/tests/HomeCensus.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/os/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "testing/BlockParts.h"

using namespace orv;

namespace {

using home::Snapshot;

class EditInvarianceTest;

// What an edit must have done: an entry of the snapshot whose key begins
// so holds the text after the edit (an empty text: no such entry is left),
// and differs from what it held before.
struct Aim {
  std::string key;
  std::string holds;
};

// One edit: what it aims at (the snapshot's keys that begin so may change),
// what of that it must keep (those keys stay, whatever their values), what
// it must have done, how many undo steps it makes, and the edit itself, made
// the way the windows make it. A room renamed by the edit is compared under
// its new name.
struct Edit {
  const char* id;
  void (EditInvarianceTest::*make)();
  std::vector<std::string> aimed;
  std::vector<std::string> kept;
  std::vector<Aim> aims;
  int steps = 1;
  std::pair<std::string, std::string> renamed = {};
};

void PrintTo(const Edit& edit, std::ostream* os) { *os << edit.id; }

class EditInvarianceTest : public EditRoutesTest, public testing::WithParamInterface<Edit> {
 public:
  // A part on floors with a box shape of its footprint, 500 high.
  static std::unique_ptr<CParts> SolidFloorPart(const char* name, double width, double depth) {
    block_part::Faces faces;
    const auto w = static_cast<float>(width / 2);
    const auto d = static_cast<float>(depth / 2);
    faces.AddBox({-w, -d, 0.0f}, {w, d, 500.0f});
    std::unique_ptr<CParts> part = block_part::MakePart(name, faces);
    part->m_carrierKind = CParts::kCarrierFloor;
    auto footprint = std::make_unique<CLoop3D>();
    footprint->points = {{-w, -d, 0}, {w, -d, 0}, {w, d, 0}, {-w, d, 0}};
    footprint->CalcNormal();
    part->m_attachLoops.push_back(std::move(footprint));
    part->UpdateBox();
    return part;
  }
  // Walls. The inner wall across the home moved north by its fields and by
  // a drag (to the south it would cut the living room's beam; far enough
  // not to snap back onto its old line).
  void MoveWallByFields() {
    ASSERT_EQ(PressSelect(kFilterWalls, {4500, 3000, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selSubKind, CWall::kHitBody);
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 1, 3300), Coordinate(&CModelState::m_end, 1, 3300)}, true);
  }
  void DragWall() {
    ASSERT_EQ(PressSelect(kFilterWalls, {4500, 3000, 0}), 1);
    Drag(COrvModelApp::Wall, {{4500, 3200, 0}, {4500, 3500, 0}}, true);
  }
  // The wall between the living room and the kitchen dragged east by its
  // middle: the living room's south face, which carries the beam, grows
  // under it.
  void DragWallBesideABeam() {
    ASSERT_EQ(PressSelect(kFilterWalls, {6000, 3000, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("東通り壁"));
    Drag(COrvModelApp::Wall, {{6000, 3000, 0}, {6400, 3000, 0}}, true);
  }
  // The kitchen's corner wall moved in by its end fields, its ends staying
  // on the walls beside it.
  void MoveAngledWallByFields() {
    ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 7000), Coordinate(&CModelState::m_end, 1, 2000)}, true);
  }
  // The kitchen's corner wall dragged across onto the column's centre: its
  // line runs along the column's diagonal, through two corners, and the
  // kitchen opens to the yard, its lamp and table leaving with it. The
  // column's sides stay whole beside the wall, with the kitchen's finish.
  void DragAngledWallOntoTheColumn() {
    ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    Drag(COrvModelApp::Wall, {{8250, 750, 0}, {7500, 1500, 0}}, true);
  }
  // The kitchen's corner wall typed out into the yard, then back by its
  // fields to stand 50 off its old line: the east wall's free end now lies
  // on its centre line, but beyond the end of its face, within half a
  // thickness of its end. No face meets the east wall there; it stays free,
  // as the file's rebuild finds it.
  void TypeAngledWallBackBesideItsCorner() {
    ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 8200), Coordinate(&CModelState::m_start, 1, -700),
          Coordinate(&CModelState::m_end, 0, 9700), Coordinate(&CModelState::m_end, 1, 800)},
         true);
    ASSERT_EQ(PressSelect(kFilterWalls, {8950, 50, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 7550), Coordinate(&CModelState::m_start, 1, 50),
          Coordinate(&CModelState::m_end, 0, 9050), Coordinate(&CModelState::m_end, 1, 1550)},
         true);
  }
  // The south wall typed 700 north, the kitchen's column dragged onto its
  // end and the corner wall typed 600 out, far end first: the corner wall
  // now crosses the south wall's untrimmed faces beside the column, where
  // the south wall's faces end at the column. The edit cuts the faces at
  // that crossing as reading the file does.
  void TypeAngledWallAcrossTheSouthWallBesideTheColumn() {
    ASSERT_EQ(PressSelect(kFilterWalls, {2000, 0, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("南壁"));
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 0), Coordinate(&CModelState::m_start, 1, 700),
          Coordinate(&CModelState::m_end, 0, 7500), Coordinate(&CModelState::m_end, 1, 700)},
         true);
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Drag(COrvModelApp::Column, {{7550, 1550, 0}, {7200, 700, 0}}, true);
    ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    const double across = 600 / std::sqrt(2.0);
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_end, 0, 9000 - across), Coordinate(&CModelState::m_end, 1, 1500 + across),
          Coordinate(&CModelState::m_start, 0, 7500 - across), Coordinate(&CModelState::m_start, 1, across)},
         true);
  }
  // The corner wall's far end dragged up the east wall.
  void DragWallEnd() {
    ASSERT_EQ(PressSelect(kFilterWalls, {8960, 1460, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selSubKind, CWall::kHitEnd);
    Drag(COrvModelApp::Wall, {{9000, 1700, 0}, {9000, 2000, 0}}, true);
  }
  // The children's room's north wall turned down by its east end onto the
  // wall beside it, the room still closed: its window turns with it.
  void DragWallEndOffItsLine() {
    ASSERT_EQ(PressSelect(kFilterWalls, {2960, 6000, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("子供部屋北壁"));
    ASSERT_EQ(doc->m_state.m_selSubKind, CWall::kHitEnd);
    Drag(COrvModelApp::Wall, {{2960, 6000, 0}, {3000, 5500, 0}}, true);
  }
  // A short wall drawn into the children's room from the middle wall where
  // its door stands: no part of the cut face holds the door, which leaves
  // with the wall drawn, as the status bar says.
  void DrawWallThroughADoor() {
    DrawWall({1600, 2950}, {1600, 3850});
    EXPECT_NE(committedText.find("個の部品は新しい面に収まらないため外しました"), std::string::npos) << committedText;
  }
  // The same door met from the bedroom's side, which it cuts through: a wall
  // drawn across the bedroom onto the middle wall where the door stands. Its
  // other end meets the south wall where the front door cuts through, which
  // leaves as well.
  void DrawWallOntoTheFarSideOfADoor() {
    DrawWall({1600, -25}, {1600, 3025});
    EXPECT_NE(committedText.find("2 個の部品は新しい面に収まらないため外しました"), std::string::npos) << committedText;
  }
  // The kitchen and the children's room each cut in two, then the middle
  // wall dragged south off the foot of the children's room's new wall,
  // which joins the two rooms it parted: the outer room's face at the
  // middle wall's end passes through an inner room on the way and takes the
  // inner-wall default there; undone, it is the outer room's again with the
  // outer-wall default.
  void DragWallJoiningRooms() {
    DrawWall({6875, -25}, {6875, 3025});
    DrawWall({2275, 2975}, {2275, 6025});
    ASSERT_EQ(PressSelect(kFilterWalls, {4500, 3000, 0}), 1);
    Drag(COrvModelApp::Wall, {{4500, 3000, 0}, {4500, 2700, 0}}, true);
    EXPECT_NE(Text().find("部屋を結合しました"), std::string::npos) << Text();
  }
  // A wall drawn on the south wall's line, continuing it.
  void AddWallOnAWallsLine() { DrawWall({-1000, 0}, {0, 0}); }
  // A wall drawn across the living room, leaving the larger part with the
  // sofa, the lamp and the beam.
  void DrawWallAcrossARoom() { DrawWall({5200, 0}, {5200, 3000}); }
  // A free wall south of the house, then one through the south wall ending
  // inside the kitchen: the kitchen's ceiling is cut round its end into a
  // narrow notch, whose turns cancel out.
  void DrawWallEndingInTheKitchen() {
    DrawWall({3900, -1600}, {5600, -1600});
    DrawWall({7400, -2300}, {7400, 1100});
  }
  // A wall drawn from inside the children's room out through its north
  // wall, then a wall from the west wall onto its foot, which closes a
  // corner of the room: the first wall is rebuilt while the outer room keeps
  // its free end, and the corner forms a room of its own, which takes the
  // window, as reading the file forms it.
  void DrawWallClosingACornerOntoAWallsFoot() {
    DrawWall({2400, 5000}, {2400, 7000});
    DrawWall({0, 5000}, {2400, 5000});
  }
  // The children's room's north wall dragged off the walls it closed, the
  // south wall dragged in, that drag undone and redone, then a wall drawn
  // across the living room onto the walls beside it: the wall stands, as it
  // does in a home without those edits, though the walls it meets now have
  // free ends that the outer room keeps.
  void DrawAWallAfterUndoingAndRedoingADrag() {
    ASSERT_EQ(PressSelect(kFilterWalls, {1500, 6000, 0}), 1);
    Drag(COrvModelApp::Wall, {{1500, 6000, 0}, {1500, 7000, 0}}, true);
    ASSERT_EQ(PressSelect(kFilterWalls, {3750, 0, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("南壁"));
    Drag(COrvModelApp::Wall, {{3750, 0, 0}, {3750, 400, 0}}, true);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    const int undoIndex = doc->m_undoIndex;
    DrawWall({2975, 1875}, {6025, 1875});
    EXPECT_EQ(doc->m_undoIndex, undoIndex + 1) << committedText;
  }
  // A wall drawn across the living room and dragged to stand by the south
  // wall, closing a narrow room there; then the south wall's east end typed
  // north, which turns the wall across the living room: its face, carried
  // from the narrow room (open to the yard now), is longer there than the
  // living room's own face in the larger part, which the living room goes
  // on in with its name and what it holds.
  void TurnTheSouthWallAcrossARoomCutBesideIt() {
    DrawWall({2975, 1175}, {6025, 1175});
    ASSERT_EQ(PressSelect(kFilterWalls, {4500, 1175, 0}), 1);
    Drag(COrvModelApp::Wall, {{4500, 1175, 0}, {4500, 200, 0}}, true);
    ASSERT_EQ(PressSelect(kFilterWalls, {3750, 0, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("南壁"));
    Type(COrvModelApp::Wall, kTypedPoints, {Coordinate(&CModelState::m_end, 1, 1000)}, true);
  }
  // The study's north wall deleted and drawn again where it stood: the
  // study, open to the yard, is dropped with its furniture and lamp, which
  // the status bar says, and forms again as a new room.
  void DeleteWallAndDrawItAgain() {
    ASSERT_EQ(PressSelect(kFilterWalls, {7500, 6000, 0}), 1);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    EXPECT_NE(Text().find("書斎"), std::string::npos) << "the status bar names the dropped room: " << Text();
    DrawWall({9000, 6000}, {6000, 6000});
  }
  // The kitchen's column typed onto the corner wall, through whose outer
  // face it stands out into the yard; then the study's north wall deleted
  // and drawn again: the outer room forms again past the column, and its
  // face on the south wall keeps the front door.
  void DeleteWallAndDrawItAgainBesideAColumnInAWall() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 8000), Coordinate(&CModelState::m_start, 1, 800)}, true);
    ASSERT_NO_FATAL_FAILURE(DeleteWallAndDrawItAgain());
  }
  // The wall between the living room and the kitchen, which closes the
  // study against the yard, deleted and drawn again where it stood: the
  // faces it met along their length are cut as before and wear again what
  // each piece wore.
  // The sloped part of the bedroom's raised ceiling along its east side
  // finished apart, then a wall drawn across the bedroom along the raised
  // part's edge: the sloped part lies wholly in the new room east of it,
  // which takes its finish, as the status bar says.
  void DrawWallLeavingACeilingStepApart() {
    CMaterial timber;
    timber.GetTreeInfo()->SetName("白木");
    CRomPnl* east = CeilingSurfaceAt(Room("寝室"), 2800, 1000);
    ASSERT_NE(east, nullptr);
    Drop(east, timber);
    DrawWall({2000, 0}, {2000, 3000});
    EXPECT_NE(committedText.find("分かれた部屋へ床・天井の仕上げが移りました: 寝室の天井。元に戻すと戻ります。"),
              std::string::npos)
        << committedText;
  }
  void DeleteInnerWallAndDrawItAgain() {
    ASSERT_EQ(PressSelect(kFilterWalls, {6000, 1500, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("東通り壁"));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    DrawWall({6000, 6000}, {6000, 0});
  }
  // A short wall drawn into the yard from the middle wall cuts the middle
  // wall's yard face in two; the narrower piece, or both, given a finish of
  // their own; the short wall deleted again joins the pieces into one face.
  void FinishTheYardFaceCutByAShortWallAndDeleteIt(bool bothPieces) {
    DrawWall({5000, 3000}, {5000, 4500});
    CMaterial plaster;
    plaster.GetTreeInfo()->SetName("漆喰");
    Drop(YardFaceOfTheMiddleWallAt(5500), plaster);
    if (bothPieces) {
      CMaterial boards;
      boards.GetTreeInfo()->SetName("板張り");
      Drop(YardFaceOfTheMiddleWallAt(4000), boards);
    }
    ASSERT_EQ(PressSelect(kFilterWalls, {5000, 4000, 0}), 1);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // The designed finish of the narrower piece goes on in the joined face
  // rather than the home's default of the wider one.
  void DeleteAWallBesideAFinishedFace() { FinishTheYardFaceCutByAShortWallAndDeleteIt(false); }
  // Two finishes meet: the joined face wears the wider piece's, and the
  // status bar says which wall's face lost one.
  void DeleteAWallBetweenTwoFinishedFaces() {
    FinishTheYardFaceCutByAShortWallAndDeleteIt(true);
    EXPECT_NE(Text().find("つながった壁面の仕上げを外しました: 中通り壁。元に戻すと戻ります。"), std::string::npos)
        << Text();
  }
  // A short wall drawn into the yard, its free end given a finish, then a
  // wall drawn across that end: the end face is covered, and the status bar
  // says its finish went.
  void CoverAFinishedWallEnd() {
    DrawWall({5000, 3000}, {5000, 4500});
    CWall* stub = doc->GetWalls().back();
    ASSERT_TRUE(stub->m_endFace.IsAlive());
    ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(&stub->m_endFace));
    ASSERT_TRUE(stub->m_endFace.WearsDesignedFinish());
    DrawWall({4500, 4500}, {5500, 4500});
    EXPECT_FALSE(stub->m_endFace.IsAlive());
    EXPECT_TRUE(committedText.ends_with(" ふさがった壁の端の面の仕上げを外しました: " + stub->GetTreeInfo()->GetName() +
                                        "。元に戻すと戻ります。"))
        << committedText;
  }
  // A wall drawn into the yard and another across it just short of its west
  // end, the stub's face west of the crossing finished, then the crossing
  // wall dragged onto the stub's end: the stub goes under its body with the
  // finish, and the status bar says so.
  void CoverAFinishedStubPastACrossing() {
    DrawWall({1000, -3500}, {3000, -3500});
    CWall* wall = doc->GetWalls().back();
    DrawWall({1100, -2500}, {1100, -4500});
    CWalPnl* stub = nullptr;
    for (const auto& panel : wall->m_right.GetPanels()) {
      if (panel->IsAlive() && std::max(panel->m_segment.start.x, panel->m_segment.end.x) < 1100) stub = panel.get();
    }
    ASSERT_NE(stub, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(stub));
    ASSERT_TRUE(stub->WearsDesignedFinish());
    ASSERT_EQ(PressSelect(kFilterWalls, {1100, -2800, 0}), 1);
    Drag(COrvModelApp::Wall, {{1100, -2800, 0}, {1000, -2800, 0}}, true);
    EXPECT_NE(
        Text().find("つながった壁面の仕上げを外しました: " + wall->GetTreeInfo()->GetName() + "。元に戻すと戻ります。"),
        std::string::npos)
        << Text();
  }
  CLinPnl* YardFaceOfTheMiddleWallAt(double x) const {
    CWall* wall = WallNamed("中通り壁");
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        const CLine2D& s = panel->m_segment;
        if (panel->IsAlive() && s.start.y > 3000 && std::min(s.start.x, s.end.x) < x &&
            std::max(s.start.x, s.end.x) > x) {
          return panel.get();
        }
      }
    }
    ADD_FAILURE() << "no yard face of the middle wall at " << x;
    return nullptr;
  }
  // A wall drawn across the kitchen through the side of its column, which
  // stands off the wall's line and so does not join it.
  void DrawWallIntoAColumn() { DrawWall({7675, 0}, {7675, 3000}); }
  // The kitchen's column dragged into the corner wall, where it stands
  // turned with the wall; then a wall drawn across the corner wall inside
  // the column, off its centre: the new wall's faces end at the column's
  // sides, and no room runs round in a loop that crosses itself.
  void DrawWallAcrossAWallInsideItsColumn() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Drag(COrvModelApp::Column, {{7550, 1550, 0}, {8300, 800, 0}}, true);
    const CColumn* column = doc->m_columns.front();
    ASSERT_TRUE(column->m_center.IsEqual({8250, 750})) << column->m_center.x << "," << column->m_center.y;
    ASSERT_NEAR(std::fabs(std::remainder(column->m_angle, std::numbers::pi / 2)), std::numbers::pi / 4, 1e-9)
        << "turned with the wall";
    DrawWall({8400, -1000}, {8400, 2500});
    for (const CRoom* room : doc->m_rooms) {
      if (!room->IsAlive()) continue;
      for (int l = 0; l < room->GetLoopCount(); ++l) {
        EXPECT_FALSE(CrossesItself(*room->GetLoop(l))) << room->GetTreeInfo()->GetName() << " loop " << l;
      }
    }
    const CWall* drawn = doc->m_walls.back();
    for (const CWalPlt* side : {&drawn->m_right, &drawn->m_left}) {
      for (const auto& panel : side->GetPanels()) {
        if (!panel->IsAlive()) continue;
        for (const CVector2D& end : {panel->m_segment.start, panel->m_segment.end}) {
          constexpr double kApart = 0.01;  // an end on a side is not inside
          double from = 0.0;
          double to = 0.0;
          const bool within = column->ClipToOutline({end, end + CVector2D(1, 0)}, from, to) && from < -kApart &&
                              to > kApart;
          EXPECT_FALSE(within) << "a face of the new wall ends inside the column";
        }
      }
    }
  }
  // Two sides of the loop that are not neighbours cross or touch.
  static bool CrossesItself(const CRomLop& loop) {
    const int n = loop.GetCount();
    for (int i = 0; i < n; ++i) {
      const CLine2D a(*loop.GetPoint(i), *loop.GetPoint((i + 1) % n));
      for (int j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;
        const CLine2D b(*loop.GetPoint(j), *loop.GetPoint((j + 1) % n));
        if (a.Intersect(&b)) return true;
      }
    }
    return false;
  }
  // The thickness in the wall's dialog.
  void ThickenWall() {
    ASSERT_EQ(PressSelect(kFilterWalls, {4500, 3000, 0}), 1);
    Dialog("mdl::CWallDlg", [](DialogDriver& d) { d.Type(mdl::CWallDlg::kThickness, "200"); });
  }
  // Walls stand as high as the ceilings: the common ceiling raised by its
  // typed height.
  void RaiseWalls() {
    COrvModelApp::SlopeSelect(doc, 1);
    doc->m_state.m_selSubKind = kSubKindSectionLine;
    Type(COrvModelApp::SlopeEdgeMove, kTypedPoints, {Coordinate(&CModelState::m_start, 1, 2700)}, false);
  }

  // Columns: added by a click, resized in the dialog, moved by a drag, turned
  // by a typed angle, deleted.
  void AddColumn() { StandColumn(1500, 4500); }
  void StandColumn(double x, double y) {
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolMove, x, y);
    Send(COrvModelApp::Column, kToolClick, x, y);
    Send(COrvModelApp::Column, kToolCommit, x, y);
    // What the status bar says once the column stands, before the tool goes.
    committedText = Text();
    Send(COrvModelApp::Column, kToolCancel);
  }
  // Makes the edit: it either leaves the saved bytes as they were or makes
  // one undo step that gives them back, and its redo the edited ones.
  void ExpectUndoStepOrNoChange(const std::function<void()>& edit) {
    const std::vector<uint8_t> saved = Save();
    const int undoIndex = doc->m_undoIndex;
    ASSERT_NO_FATAL_FAILURE(edit());
    const std::vector<uint8_t> edited = Save();
    if (doc->m_undoIndex == undoIndex) {
      EXPECT_EQ(BytesApart(saved, edited), "") << "changed the home without an undo step";
      return;
    }
    ASSERT_EQ(doc->m_undoIndex, undoIndex + 1);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(BytesApart(saved, Save()), "");
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(BytesApart(edited, Save()), "");
  }
  // The bedroom's north strip walled off under its raised ceiling, a column
  // stood on that wall, then a wall drawn across the bedroom through the
  // column west of its centre: the faces that wall cuts from the first one
  // overlap the column's, which leaves a piece between them running
  // backwards. Redone, every face stands where the edit left it, as high as
  // the sloping ceiling over it.
  void DrawWallThroughAColumnInAWall() {
    DrawWall({0, 2400}, {3000, 2400});
    StandColumn(2400, 2400);
    DrawWall({2300, 0}, {2300, 3000});
  }
  // The kitchen cut in two, a lamp hung in its western part and a column
  // stood there with its west side on the line of the wall beside it; then
  // the south wall typed north onto the column. The room traced round the
  // column crosses itself where the column stands over the wall's face:
  // its ceiling still faces down and the lamp hangs as it hung.
  void MoveWallOntoAColumnOverAWallsFace() {
    DrawWall({7475, -25}, {7475, 3025});
    extra.push_back(CeilingLamp("照明-追加"));
    CRomPnl* ceiling = CeilingSurfaceAt(RoomAt(6700, 2000), 6700, 2000);
    ASSERT_NE(ceiling, nullptr);
    ASSERT_NE(DropOn(extra.back().get(), ceiling, {6700, 2000, CeilingHeight(ceiling)}), nullptr);
    StandColumn(6400, 900);
    ASSERT_EQ(PressSelect(kFilterWalls, {2000, 0, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("南壁"));
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 1, 900), Coordinate(&CModelState::m_end, 1, 900)}, true);
  }
  // A column stood in the living room where it cuts into the beam that
  // spans the room: the beam no longer fits under the ceiling and leaves
  // with the column, as the status bar says while the tool runs.
  void AddColumnIntoABeam() {
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolMove, 4175, 1875);
    Send(COrvModelApp::Column, kToolClick, 4175, 1875);
    ASSERT_EQ(Send(COrvModelApp::Column, kToolCommit, 4175, 1875), 1);
    EXPECT_TRUE(Text().ends_with(std::string("1") + kPartsLeftOutText)) << Text();
    Send(COrvModelApp::Column, kToolCancel);
  }
  // The selected column's four sides typed into its dialog, then OK.
  void ColumnSidesInDialog(const char* side) {
    Dialog("mdl::CColumnDlg", [side](DialogDriver& d) {
      for (int id :
           {mdl::CColumnDlg::kSideA, mdl::CColumnDlg::kSideB, mdl::CColumnDlg::kSideC, mdl::CColumnDlg::kSideD}) {
        d.Type(id, side);
      }
    });
  }
  void ResizeColumn() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    ColumnSidesInDialog("450");
  }
  void MoveColumn() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Drag(COrvModelApp::Column, {{7300, 1400, 0}, {7000, 1200, 0}}, true);
  }
  void TurnColumn() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, 30)}, true);
  }
  void DeleteColumn() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }

  // Beams: added by a typed place on the bedroom's south face, resized in
  // the dialog, moved along the living room's south face by typed values
  // (the face's own x runs west), deleted.
  void AddBeam() { ASSERT_NE(TypeBeam(Room("寝室"), 1200, 2100), nullptr); }
  // A window dropped on the living room's south face, then a beam hung from
  // that face: redone, the beam is listed after the window again, as the
  // file had it.
  void AddBeamBesideADroppedWindow() {
    PlaceOnWall(window.get(), "居間", "南壁", {5200, 0}, 900);
    ASSERT_NE(TypeBeam(Room("居間"), 3400, 2100), nullptr);
  }
  void ResizeBeam() {
    ASSERT_EQ(PressSelect(kFilterBeams, {4500, 1500, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selType, kTypeBem);
    Dialog("mdl::CBeamDlg", [](DialogDriver& d) {
      d.Type(mdl::CBeamDlg::kWidth, "200");
      d.Type(mdl::CBeamDlg::kHeight, "400");
    });
  }
  void MoveBeam() {
    ASSERT_EQ(PressSelect(kFilterBeams, {4500, 1500, 0}), 1);
    const double along = doc->m_state.m_start.point.x;
    Type(COrvModelApp::Beam, kTypedPoints, {Coordinate(&CModelState::m_start, 0, along - 500)}, true);
  }
  // A beam hung from the kitchen's column across to the middle wall, then the
  // angled wall deleted: the kitchen opens to the yard, and the beam, with
  // nothing to reach to, leaves with the room (as reading the file would
  // drop it), which the status bar says.
  void DeleteWallUnderABeamOnAColumn() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn());
    ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("斜め壁"));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    EXPECT_NE(Text().find("個の部品は新しい面に収まらないため外しました"), std::string::npos) << Text();
  }
  // The beam from the middle of the kitchen's column's north face across to
  // the middle wall, 2000 up.
  void HangBeamOnTheKitchenColumn(double along = 0) { HangBeamOnTheColumnIn("台所", along); }
  void HangBeamOnTheColumnIn(const char* room, double along = 0) {
    CLinPnl* face = ColumnNorthFaceIn(room);
    ASSERT_NE(face, nullptr);
    HangBeamOn(face, along);
  }
  void HangBeamOn(CLinPnl* face, double along = 0) {
    SelectElement(kTypeWalPnl, face);
    doc->m_state.m_command = 209;
    Send(COrvModelApp::Beam, kToolBegin);
    const CVector2D middle = face->m_segment.GetPoint(0.5) + CVector2D(along, 0);
    doc->m_state.m_start = SetPoint(face->GetWalPln()->ToPlane({middle.x, middle.y, 2000}));
    Send(COrvModelApp::Beam, kToolTyped);
    ASSERT_EQ(Send(COrvModelApp::Beam, kToolCommit), 1) << Text();
    doc->m_state.ClearSelection();
  }
  // The live placements of the beam on the column's faces.
  static int PlacementsOn(const CColumn& column, const CBeam* beam) {
    int placed = 0;
    for (const CClmPlt& plate : column.m_plates) {
      for (const auto& panel : plate.GetPanels()) {
        if (!panel->IsAlive()) continue;
        for (const CAttach* attach : panel->GetAttaches()) {
          placed += attach->GetCarrier() == panel.get() && attach->m_pElm == beam && attach->IsAlive() ? 1 : 0;
        }
      }
    }
    return placed;
  }
  // Undo of the edit gives the beam back its one placement, on `face`, and
  // the bytes `before`; its redo leaves it `after` placements and the bytes
  // `edited`.
  void ExpectUndoRedoPlacesTheBeam(const CColumn& column, const CBeam* beam, const CLinPnl* face,
                                   const std::vector<uint8_t>& before, const std::vector<uint8_t>& edited, int after) {
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(PlacementsOn(column, beam), 1);
    EXPECT_EQ(beam->m_pCarrier, face);
    EXPECT_EQ(BytesApart(before, Save()), "");
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(PlacementsOn(column, beam), after);
    EXPECT_EQ(BytesApart(edited, Save()), "");
  }
  // A shelf `width` wide hung 1200 high on the face, at `along` of its length.
  CAttach* HangShelf(CLinPnl* face, const char* name, double width, double along) {
    extra.push_back(WallPart(name, width, 300, CParts::kFixOnSurface));
    const CVector2D at = face->m_segment.GetPoint(along);
    return DropOn(extra.back().get(), face, {at.x, at.y, 1200});
  }
  // The column's live face whose line `where` picks.
  static CLinPnl* LiveColumnFace(const CColumn& column, const std::function<bool(const CLine2D&)>& where) {
    for (const CClmPlt& plate : column.m_plates) {
      for (const auto& panel : plate.GetPanels()) {
        if (panel->IsAlive() && where(panel->m_segment)) return panel.get();
      }
    }
    return nullptr;
  }
  // A room 3000 by 4200 with a wall from its north wall down to `end`.
  void DrawRoomWithAWallFromTheNorthEndingAt(const CVector2D& end) {
    for (const auto& [from, to] : {std::pair{CVector2D(0, 0), CVector2D(3000, 0)},
                                   {{3000, 0}, {3000, 4200}},
                                   {{3000, 4200}, {0, 4200}},
                                   {{0, 4200}, {0, 0}},
                                   {end, {end.x, 4200}}}) {
      DrawWall(from, to);
    }
  }
  CLinPnl* KitchenColumnNorthFace() { return ColumnNorthFaceIn("台所"); }
  CLinPnl* ColumnNorthFaceIn(const char* room) {
    const double centre = doc->m_columns.front()->m_center.y;
    for (CLinPnl* candidate : Faces(Room(room))) {
      if (OwnerName(candidate) == "柱-1" && candidate->m_segment.start.y > centre &&
          candidate->m_segment.end.y > centre) {
        return candidate;
      }
    }
    return nullptr;
  }
  // An 800-wide shelf on the kitchen column's north face, then the column
  // made thinner in its dialog (sides 350, faces 700 wide): the face no
  // longer holds the shelf, which leaves with the change, said after the
  // dialog's own text, as reading the file would drop it; undoing the
  // change alone puts the shelf back as it stood, the saved bytes again.
  void ThinAColumnUnderAShelf() {
    CLinPnl* face = KitchenColumnNorthFace();
    ASSERT_NE(face, nullptr);
    extra.push_back(WallPart("マイ棚", 800, 300, CParts::kFixOnSurface));
    const CVector2D middle = face->m_segment.GetPoint(0.5);
    ASSERT_NE(DropOn(extra.back().get(), face, {middle.x, middle.y, 1200}), nullptr);
    const std::vector<uint8_t> shelved = Save();
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    ColumnSidesInDialog("350");
    doc->m_state.ClearSelection();
    const std::string told = std::string("1") + kPartsLeftOutText;
    EXPECT_TRUE(Text().ends_with(told) && Text().size() > told.size()) << Text();
    const std::vector<uint8_t> thinned = Save();
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(BytesApart(shelved, Save()), "") << "undoing the thinner column brings the shelf back";
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(BytesApart(thinned, Save()), "");
  }
  // The beam hung 250 east of the middle of the kitchen column's north face,
  // then the column made thinner in its dialog (sides 250): the face no
  // longer holds the beam, whose place now lies on the line of the column's
  // east face. It leaves with the change from the north face, said, and
  // undoing the change alone hangs it back where it hung.
  void ThinAColumnUnderABeam() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn(250));
    const std::vector<uint8_t> hung = Save();
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    ColumnSidesInDialog("250");
    doc->m_state.ClearSelection();
    EXPECT_TRUE(Text().ends_with(std::string("1") + kPartsLeftOutText)) << Text();
    const std::vector<uint8_t> thinned = Save();
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(BytesApart(hung, Save()), "") << "undoing the thinner column hangs the beam back";
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(BytesApart(thinned, Save()), "");
  }
  // The kitchen's column, carrying that beam, moved 300 west by a drag in
  // the plan and by its typed place: the beam goes along on the column's
  // face, as long as before.
  void DragColumnUnderABeam() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn());
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Drag(COrvModelApp::Column, {{7450, 1500, 0}, {7350, 1500, 0}, {7200, 1500, 0}}, true);
  }
  void MoveColumnUnderABeamByItsPlace() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn());
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints, {Coordinate(&CModelState::m_start, 0, 7200)}, true);
  }
  // The column, carrying the beam 200 east of its face's middle, typed onto
  // the middle wall east of the study's door: standing in the wall it turns
  // to the wall's direction, a half turn, and the beam stays on the side
  // facing north, moved as the column's centre, now spanning the study.
  void MoveColumnUnderABeamOntoAWall() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn(200));
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 8000), Coordinate(&CModelState::m_start, 1, 3000)}, true);
  }
  // The column, carrying the beam 50 west of its face's middle, typed onto
  // the children's room's east wall: standing in it the column turns a
  // quarter, and the wall meets the side now facing north where the beam's
  // place went. The beam goes onto that side's face in the children's room,
  // in from its end by the wall by half its width so that it stands whole
  // on the face, and spans that room northwards; it does not go round with
  // its old side to face the yard.
  void MoveColumnUnderABeamIntoAWallAcrossItsFace() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn(-50));
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 3000), Coordinate(&CModelState::m_start, 1, 4500)}, true);
    ExpectNoRoomsJoined();
  }
  // The kitchen's column typed into the wall between the kitchen and the
  // living room, north of the doorway: both rooms only change their
  // outlines, and the column's faces go over to the living room with it,
  // which joins no rooms.
  void MoveColumnIntoAWallBetweenRooms() {
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 6000), Coordinate(&CModelState::m_start, 1, 2400)}, true);
    ExpectNoRoomsJoined();
  }
  // The kitchen's column, carrying the beam 50 west of its face's middle,
  // typed into the wall to the living room south of its doorway: the wall
  // cuts its north side in two, and the beam goes onto the side's face in
  // the living room. A second beam hung on that side's face in the kitchen,
  // then the column dragged 600 east out of the wall: both faces go, and
  // both beams leave with the move, said, as a move has always let them; the
  // move's record gives back only the placements the faces held, so a beam
  // set onto a new face would outlive its undo.
  void DragColumnUnderABeamOutOfAWall() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn(-50));
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, 6000), Coordinate(&CModelState::m_start, 1, 600)}, true);
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn());
    ASSERT_EQ(PressSelect(kFilterColumns, {6000, 600, 0}), 1);
    Drag(COrvModelApp::Column, {{6050, 650, 0}, {6600, 600, 0}}, true);
    EXPECT_NE(Text().find(kPartsLeftOutText), std::string::npos) << Text();
  }
  void ExpectNoRoomsJoined() { EXPECT_EQ(Text().find("部屋を結合しました"), std::string::npos) << Text(); }
  // The column carrying the beam on the middle wall, then turned a further
  // quarter by its typed angle: the wall now crosses the sides it met
  // whole, so every side is cut anew and the faces it had go, the one the
  // beam stood on too. The beam turns with its side, now facing west, onto
  // the side's face in the study, brought in from the wall so that it
  // stands whole on it. Undo brings the old faces back with what they
  // carried, redo takes them again.
  void TurnColumnInAWallUnderABeam() { TurnColumnInAWallUnderABeamTo(270); }
  // Turned 60 degrees instead, the wall cuts the beam's side clear of its
  // place: the beam turns on with the side to the same spot of it.
  void TurnColumnInAWallUnderABeamASixth() { TurnColumnInAWallUnderABeamTo(240); }
  void TurnColumnInAWallUnderABeamTo(double degrees) {
    ASSERT_NO_FATAL_FAILURE(MoveColumnUnderABeamOntoAWall());
    ASSERT_EQ(PressSelect(kFilterColumns, {8000, 3000, 0}), 1);
    Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, degrees)}, true);
    EXPECT_EQ(Text().find(kPartsLeftOutText), std::string::npos) << Text();
  }
  // The column carrying that beam turned 30 degrees by its typed angle: the
  // beam turns along, from the same spot of the same face.
  void TurnColumnUnderABeam() {
    ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn());
    ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
    Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, 30)}, true);
  }
  // Moved along its face, then the same place typed again: the second Enter
  // changes nothing and leaves the beam drawn whole, not as the outline of a
  // beam being moved, which the file would keep.
  void MoveBeamTwiceToOnePlace() {
    ASSERT_NO_FATAL_FAILURE(MoveBeam());
    ASSERT_EQ(PressSelect(kFilterBeams, {5000, 1500, 0}), 1);
    const double along = doc->m_state.m_start.point.x;
    EXPECT_EQ(Type(COrvModelApp::Beam, kTypedPoints, {Coordinate(&CModelState::m_start, 0, along)}, true), 0);
  }
  void DeleteBeam() {
    ASSERT_EQ(PressSelect(kFilterBeams, {4500, 1500, 0}), 1);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // The living room's south window deleted, then its ceiling raised: the
  // rebuild sets up again the beam listed before the window on that face,
  // and undoing both gives the face its list back in the saved order.
  void DeleteWindowBesideABeamThenRaiseTheCeiling() {
    SelectElement(kTypePnlAtc, PlacedOn("窓", "居間", "南壁"));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    ASSERT_NO_FATAL_FAILURE(CeilingFlatToRaised());
  }

  // Sections: a room's own section changed in shape by the toolbar's
  // section command, its edit lines moved, added and deleted, its frames
  // added and deleted, its angle typed; the common sections changed.
  void CeilingFlatToRaised() { ChangeCeiling("居間", 2); }
  void CeilingRaisedToStepped() { ChangeCeiling("寝室", 1); }
  void MoveSteppedEditLine() {
    auto* stepped = static_cast<CZigSlp*>(Room("子供部屋")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(stepped->m_type, kTypeZigSlp);
    ASSERT_EQ(MoveEditLine(stepped->m_lines.GetLive(1), kAlong, -600), 1);
  }
  void RaiseFrameHeight() {
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(raised->m_type, kTypeUneSlp);
    ASSERT_EQ(MoveEditLine(raised->m_xLines.GetLive(2), kUp, 200), 1);  // the inner frame's line at x = 2000
  }
  void AddEditLine() {
    SelectElement(kTypeRomPlt, &Room("子供部屋")->m_ceiling);
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
                 {Coordinate(&CModelState::m_start, 0, 500), Coordinate(&CModelState::m_start, 1, 2600)});
  }
  void DeleteEditLine() {
    auto* stepped = static_cast<CZigSlp*>(Room("子供部屋")->m_ceiling.m_pSlp.get());
    SelectEditLine(stepped->m_lines.GetLive(1));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // The children's stepped ceiling given a line, a pattern dropped on the
  // narrow side of it, then the section made flat: one surface is left, it
  // keeps one of the two patterns, and the status bar says the other left.
  void FlattenSectionUnderTwoPatterns() {
    ASSERT_NO_FATAL_FAILURE(AddEditLine());
    ASSERT_EQ(LiveSurfaces(Room("子供部屋")->m_ceiling).size(), 2u);
    CContainer* narrow = CeilingSurfaceAt(Room("子供部屋"), 250, 4500);
    ASSERT_NE(narrow, nullptr);
    CTexture pattern;
    pattern.GetTreeInfo()->SetName("細柄");
    Drop(narrow, pattern);
    SelectElement(kTypeRomPlt, &Room("子供部屋")->m_ceiling);
    ASSERT_EQ(COrvModelApp::SlopeChange(0), 1) << Text();
    ASSERT_EQ(LiveSurfaces(Room("子供部屋")->m_ceiling).size(), 1u);
    EXPECT_NE(Text().find("床・天井の仕上げを外しました: 子供部屋の天井。元に戻すと戻ります。"), std::string::npos)
        << Text();
  }
  void AddFrame() {
    SelectElement(kTypeRomPlt, &Room("寝室")->m_ceiling);
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
                 {Coordinate(&CModelState::m_start, 0, 1000), Coordinate(&CModelState::m_start, 1, 1000),
                  Coordinate(&CModelState::m_start, 2, 2700)});
  }
  // A click on the raised ceiling's centre line, which the grid takes onto
  // it, would make a frame of no depth whose lines the file cannot hold
  // apart: refused, as the status bar says; a click beside it adds one.
  void ClickFramesOnTheCentreLineAndBesideIt() {
    SelectElement(kTypeRomPlt, &Room("寝室")->m_ceiling);
    // The text the click leaves, before the commit writes the tool's own.
    const auto click = [this](double x, double y) {
      Send(COrvModelApp::SlopeEdgeAdd, kToolBegin);
      Send(COrvModelApp::SlopeEdgeAdd, kToolMove, x, y);
      Send(COrvModelApp::SlopeEdgeAdd, kToolClick, x, y);
      const std::string said = Text();
      Send(COrvModelApp::SlopeEdgeAdd, kToolCommit, x, y);
      return said;
    };
    const int undoIndex = doc->m_undoIndex;
    const std::string said = click(1000, 20);
    EXPECT_EQ(doc->m_undoIndex, undoIndex) << said;
    EXPECT_NE(said.find("断面の編集枠を追加できない場所です"), std::string::npos) << said;
    click(1000, 1000);
    Send(COrvModelApp::SlopeEdgeAdd, kToolCancel);
  }
  void DeleteFrame() {
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    SelectEditLine(raised->m_xLines.GetLive(2));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // The bedroom's outer frame, added before the inner one, deleted: its
  // undo puts the frame's mesh back before the inner frame's, where the
  // file had it.
  void DeleteFrameAroundAnother() {
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    SelectEditLine(raised->m_xLines.GetLive(0));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // A free wall drawn from the yard into the bedroom, its end short of the
  // wall beyond: the bedroom's floor and ceiling are cut round it.
  void DrawWallIntoTheBedroom() { DrawWall({-1000, 750}, {2900, 750}); }
  // The copy of the sofa on the bedroom's floor.
  CAttach* BedroomSofa() const {
    for (CContainer* surface : LiveSurfaces(Room("寝室")->m_floor)) {
      for (CAttach* a : surface->GetAttaches()) {
        if (a->CElement::IsAlive() && a->m_pElm->GetTreeInfo()->GetName() == "ソファ") return a;
      }
    }
    return nullptr;
  }
  // A copy of the sofa pasted on the bedroom's floor across that wall's
  // line, its middle south of it, before the wall is drawn: the floor cut
  // round the wall keeps it where it stands, its corners on the floor either
  // side of the wall, which it reaches across. A paste, move, turn or size
  // that puts it across the wall is refused.
  void PasteASofaOverTheWallsLine() {
    SelectPlaced("ソファ");
    ASSERT_EQ(COrvModelApp::Copy(doc, Placed("ソファ")), 1);
    ASSERT_EQ(PasteOnFloorAt(Room("寝室"), 1000, 600), 1) << Text();
    ASSERT_NE(BedroomSofa(), nullptr);
  }
  // The home saved and read again with that sofa's place moved 200 north,
  // its middle in the wall: no edit stands it there any more (a paste there
  // is refused, a move or a size is judged by that middle, and a cut anew
  // moves it off the wall or leaves it out), but a file can.
  void ReadWithTheSofaInTheWall() {
    std::vector<uint8_t> bytes = Save();
    int moved = 0;
    for (size_t at = 0; at + 3 * sizeof(double) <= bytes.size(); ++at) {
      double p[3];
      std::memcpy(p, bytes.data() + at, sizeof p);
      if (p[0] != 1000 || std::fabs(p[1] - 600) > 1e-6 || p[2] != 0) continue;
      p[1] = 800;
      std::memcpy(bytes.data() + at, p, sizeof p);
      ++moved;
    }
    ASSERT_GT(moved, 0);
    CModelDoc* opened = Reopen(bytes);
    ASSERT_NE(opened, nullptr);
    COrvModelApp::Delete(doc);
    doc = opened;
    COrvModelApp::ActivateDoc(doc);
    ASSERT_NE(BedroomSofa(), nullptr);
    ASSERT_EQ(BedroomSofa()->m_position.y, 800);
  }
  // A copy of the sofa reaching across that wall, then an edit line of the
  // bedroom's raised ceiling deleted: only the ceiling is cut again, and the
  // sofa stays where it stood.
  void DeleteACeilingLineOverASofaAcrossAWall() {
    ASSERT_NO_FATAL_FAILURE(PasteASofaOverTheWallsLine());
    ASSERT_NO_FATAL_FAILURE(DrawWallIntoTheBedroom());
    ASSERT_NO_FATAL_FAILURE(DeleteFrame());
    EXPECT_EQ(Text().find(kPartsLeftOutText), std::string::npos) << Text();
  }
  void TurnSection() {
    SelectElement(kTypeRomPlt, &Room("子供部屋")->m_ceiling);
    COrvModelApp::UpdateActive(doc, 1);
    Type(COrvModelApp::SlopeEdgeMove, kTypedAngle, {Number(&CModelState::m_angleValue, 90)}, false);
  }
  // The children's stepped ceiling given a line, a pattern dropped on the
  // narrow side of it, then the section turned a quarter: the line runs the
  // other way, no new surface lies mostly where the pattern lay, and the
  // pattern goes onto the one that covers most of its old place, while the
  // other keeps the room's own.
  void TurnSectionUnderAPatternOnPartOfIt() {
    ASSERT_NO_FATAL_FAILURE(AddEditLine());
    ASSERT_EQ(LiveSurfaces(Room("子供部屋")->m_ceiling).size(), 2u);
    CRomPnl* narrow = CeilingSurfaceAt(Room("子供部屋"), 250, 4500);
    ASSERT_NE(narrow, nullptr);
    CTexture pattern;
    pattern.GetTreeInfo()->SetName("細柄");
    Drop(narrow, pattern);
    ASSERT_NO_FATAL_FAILURE(TurnSection());
  }
  void CommonCeilingStepped() {
    COrvModelApp::SlopeSelect(doc, 1);
    ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
  }
  // The stepped common ceiling given a line at its middle and brought down
  // to 1500 at its east end, then the middle line deleted: the ceiling
  // slopes down over the whole home, and the status bar says which parts
  // left after the section's own text, which the deletion leaves chosen.
  void DeleteAnEditLineThatHeldTheCeilingUp() {
    ASSERT_NO_FATAL_FAILURE(CommonCeilingStepped());
    doc->m_state.ClearSelection();
    COrvModelApp::SlopeSelect(doc, 1);
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
                 {Coordinate(&CModelState::m_start, 0, 0), Coordinate(&CModelState::m_start, 1, 2500)});
    auto* stepped = static_cast<CZigSlp*>(doc->m_ceilingSlp.get());
    ASSERT_EQ(stepped->m_lines.GetLiveCount(), 3);
    ASSERT_EQ(MoveEditLine(stepped->m_lines.GetLive(2), kUp, -1000), 1);
    SelectEditLine(stepped->m_lines.GetLive(1));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    EXPECT_TRUE(Text().starts_with("【天井の断面の初期値】")) << Text();
    EXPECT_TRUE(Text().ends_with(std::string("2") + kPartsLeftOutText)) << Text();
  }
  // An edit line typed into the stepped common ceiling that brings it down
  // to 1500 over the bedroom's west window: the window leaves, and the
  // status bar says so once Enter made the line, before the tool goes off.
  void EditLineTypedOverAWindow() {
    ASSERT_NO_FATAL_FAILURE(CommonCeilingStepped());
    doc->m_state.ClearSelection();
    COrvModelApp::SlopeSelect(doc, 1);
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
                 {Coordinate(&CModelState::m_start, 0, -3000), Coordinate(&CModelState::m_start, 1, 1500)});
    EXPECT_TRUE(committedText.ends_with(std::string("1") + kPartsLeftOutText)) << committedText;
  }
  // The common floor or ceiling made a stepped one, and its line at the
  // home's east side raised by a typed height: west of the line the surface
  // slopes up to it, east of it it stands higher.
  void FloorEditLineRaised() { RaiseCommonEditLine(0); }
  void CeilingEditLineRaised() { RaiseCommonEditLine(1); }
  void RaiseCommonEditLine(int which, double rise = 200) {
    ASSERT_EQ(COrvModelApp::SlopeSelect(doc, which), 1);
    ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
    auto* stepped = static_cast<CZigSlp*>(which == 0 ? doc->m_floorSlp.get() : doc->m_ceilingSlp.get());
    ASSERT_EQ(stepped->m_type, kTypeZigSlp);
    ASSERT_EQ(MoveEditLine(stepped->m_lines.GetLive(1), kUp, rise), 1);
  }
  void CommonFloorRaised() {
    COrvModelApp::SlopeSelect(doc, 0);
    doc->m_state.m_selSubKind = kSubKindSectionLine;
    const double floor = doc->m_floorSlp->GetMinHeight();
    Type(COrvModelApp::SlopeEdgeMove, kTypedPoints, {Coordinate(&CModelState::m_start, 1, floor + 100)}, false);
  }

  // A reference line under the east walls, dragged with the walls on it.
  void MoveReferenceLine() {
    ASSERT_EQ(PressSelect(kFilterAxes, {9000, -2000, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selType, kTypeAxsX);
    const uint8_t snap = doc->m_state.m_snapAxisX;
    doc->m_state.m_snapAxisX = 0;  // as the view does while a vertical line moves
    Drag(COrvModelApp::AxisMovX, {{9150, -2000, 0}, {9300, -2000, 0}}, false);
    doc->m_state.m_snapAxisX = snap;
  }

  // Placed parts. The sofa dragged over the floor in the plan with Shift
  // held, so that it keeps its angle; turned by a typed angle; resized in
  // the part window and applied back; deleted; copied and pasted where the
  // pointer rests; a new part dropped on a floor and a lamp on a ceiling.
  void MovePart() {
    SelectPlaced("ソファ");
    pc.faceFlags = CPC::kBackFaces;
    Drag(COrvModelApp::Parts, {{4200, 1200, 0}, {4000, 1500, 0}}, false);
  }
  void TurnPart() {
    SelectPlaced("ソファ");
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, 90)}, false);
  }
  void ResizePart() { ASSERT_EQ(ApplyEdited(Placed("ソファ"), 1500, 0), 1); }
  // The kitchen's table made 1700 square reaches under the walls round it,
  // where reading the file would drop it: refused, with a word; 1200 fits.
  void ResizePartBeyondItsFloor() {
    EXPECT_EQ(ApplyEdited(Placed("食卓"), 1700, 0), 0);
    EXPECT_NE(Text().find("収まりません"), std::string::npos) << Text();
    ASSERT_EQ(ApplyEdited(Placed("食卓"), 1200, 0), 1);
  }
  // The sofa's footprint made 0 wide has no area to stand on: refused, with
  // a word (taken, it kept the old frame and its next drag, refused, moved
  // it without an undo step); 1500 fits.
  void ResizePartToNoFootprint() {
    EXPECT_EQ(ApplyEdited(Placed("ソファ"), 0, 0), 0);
    EXPECT_NE(Text().find("収まりません"), std::string::npos) << Text();
    ASSERT_EQ(ApplyEdited(Placed("ソファ"), 1500, 0), 1);
  }
  // The sofa scaled twice its size reaches under the south wall, where
  // reading the file would drop it: refused; half as large again it fits.
  void ScalePart() {
    SelectPlaced("ソファ");
    EXPECT_EQ(COrvModelApp::PartsScale(doc, 2, 0), 0);
    ASSERT_EQ(COrvModelApp::PartsScale(doc, 1.5, 0), 1);
  }
  void DeletePart() {
    SelectPlaced("ベッド");
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  void CopyAndPastePart() {
    SelectPlaced("ソファ");
    ASSERT_EQ(COrvModelApp::Copy(doc, Placed("ソファ")), 1);
    ASSERT_EQ(PasteOnFloorAt(Room("書斎"), 7500, 4500), 1) << Text();
  }
  void PastePartAfterASectionChange() {
    SelectPlaced("ソファ");
    ASSERT_EQ(COrvModelApp::Copy(doc, Placed("ソファ")), 1);
    TreeItems tree(*doc);
    ASSERT_NO_FATAL_FAILURE(CommonFloorRaised());
    tree.Apply(doc->m_state);
    // The tree's paste onto the study's floor item.
    CContainer* item = tree.ItemOf(Room("書斎")->m_floor);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(COrvModelApp::Paste(doc, nullptr, item, nullptr, kPasteUndoable), 1) << Text();
  }
  // The common floor raised, which sets the windows on their walls anew, then
  // the study's lamp pasted on the living room's south face beside its window.
  void PasteLampOnAWallAfterTheFloorRose() {
    SelectPlaced("照明-書斎");
    ASSERT_EQ(COrvModelApp::Copy(doc, Placed("照明-書斎")), 1);
    ASSERT_NO_FATAL_FAILURE(CommonFloorRaised());
    ASSERT_EQ(COrvModelApp::Paste(doc, nullptr, FaceOf("居間", "南壁"), nullptr, kPasteUndoable), 1) << Text();
  }
  // A pendant (a ceiling part that hangs) dropped on the living room's face
  // of the middle wall, turned by a typed angle, that wall thickened, which
  // sets what its faces carry anew, and the pendant turned again: it stands
  // out of the face as it was dropped, not hanging flat against it, and
  // keeps each turn.
  void TurnAPendantOnAWallAroundAWallRebuild() {
    extra.push_back(Block("ペンダント", 400, CParts::kCarrierCeiling));
    extra.back()->m_placeFlags = CParts::kPlaceHanging;
    CAttach* pendant = DropOn(extra.back().get(), FaceOf("居間", "中通り壁"), {3500, 3000 - kHalfWall, 1500});
    ASSERT_NE(pendant, nullptr);
    const auto turn = [&](double degrees) {
      SelectElement(kTypePnlAtc, pendant);
      Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, degrees)}, false);
    };
    turn(30);
    ASSERT_NO_FATAL_FAILURE(ThickenWall());
    turn(60);
  }
  // The common ceiling sloped steeply by its raised line and a pendant
  // dropped on the living room's sloping ceiling; null when that failed.
  CAttach* HangAPendantUnderASlope() {
    RaiseCommonEditLine(1, 2000);
    if (HasFatalFailure()) return nullptr;
    extra.push_back(Block("ペンダント", 400, CParts::kCarrierCeiling));
    extra.back()->m_placeFlags = CParts::kPlaceHanging;
    CRomPnl* ceiling = CeilingSurfaceAt(Room("居間"), 3500, 1500);
    return ceiling != nullptr ? DropOn(extra.back().get(), ceiling, {3500, 1500, CeilingHeight(ceiling)}) : nullptr;
  }
  // The pendant under the slope turned by a typed angle, then the middle
  // wall thickened, which forms the rooms' ceilings anew: the pendant hangs
  // plumb from the slope wherever it is placed from, and keeps its turn.
  void TurnAPendantOnASlopedCeilingBeforeARebuild() {
    CAttach* pendant = HangAPendantUnderASlope();
    ASSERT_NE(pendant, nullptr);
    SelectElement(kTypePnlAtc, pendant);
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, 30)}, false);
    ASSERT_NO_FATAL_FAILURE(ThickenWall());
  }
  // A room's lamp turned by a typed angle, then the ceiling made to slope
  // under it, by a new shape and by an edit line clicked beside the lamp:
  // the lamp stands on the slope turned by the same angle about it, so its
  // heading on the plan follows the slope. The judge of a designer's edits
  // takes that as what the designer gave, and the lamp as standing where
  // its ceiling now puts it.
  void TurnALampThenSlopeItsCeiling(const char* room, double degrees, const std::function<void()>& slope) {
    const std::string lamp = std::string("照明-") + room;
    SelectPlaced(lamp);
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, degrees)}, false);
    const Snapshot turned = Snap();
    ASSERT_NO_FATAL_FAILURE(slope());
    const Snapshot sloped = Snap();
    const std::string key = "設置:" + lamp + " 天井:" + room + "#0";
    ASSERT_TRUE(turned.contains(key) && sloped.contains(key)) << home::Differences(turned, sloped, nullptr);
    const auto heading = [](const std::string& value) {
      const size_t at = value.find(" 向き=");
      return value.substr(at, value.find(' ', at + 1) - at);
    };
    EXPECT_NE(heading(turned.at(key)), heading(sloped.at(key))) << "the ceiling under the lamp slopes";
    EXPECT_EQ(home::Lost(home::Count(turned), home::Count(sloped), {{room}}, Text()), "");
  }
  // The children's room's lamp, east of the room's middle, under the ceiling
  // made a vault, which slopes down from the middle to the east.
  void TurnALampThenVaultItsCeiling() {
    TurnALampThenSlopeItsCeiling("子供部屋", 60, [this] { ChangeCeiling("子供部屋", 3); });
  }
  // The same vault, then an edit line clicked on its slope west of the lamp,
  // which cuts the ceiling again and sets the lamp on it anew.
  void TurnALampThenVaultItsCeilingAndClickAnEditLine() {
    TurnALampThenSlopeItsCeiling("子供部屋", 60, [this] {
      ChangeCeiling("子供部屋", 3);
      ClickIntoCeiling("子供部屋", 1200, 4500);
    });
  }
  // An edit line or frame clicked into the room's stepped or raised ceiling
  // by the section's add tool, which is then switched off.
  void ClickIntoCeiling(const char* room, double x, double y) {
    SelectElement(kTypeRomPlt, &Room(room)->m_ceiling);
    Send(COrvModelApp::SlopeEdgeAdd, kToolBegin);
    Send(COrvModelApp::SlopeEdgeAdd, kToolMove, x, y);
    Send(COrvModelApp::SlopeEdgeAdd, kToolClick, x, y);
    ASSERT_EQ(Send(COrvModelApp::SlopeEdgeAdd, kToolCommit, x, y), 1) << Text();
    // What the status bar says once the change is made: switching the tool
    // off empties it.
    committedText = Text();
    Send(COrvModelApp::SlopeEdgeAdd, kToolCancel);
  }
  // The bedroom's lamp turned by 60 degrees, then a frame clicked into its
  // raised ceiling whose corner comes under the lamp: the turned lamp crosses
  // the new frame's edge and the band's corner line, and fits (turned) on
  // the flat band beside them, a little moved; it does not leave.
  void TurnALampThenClickAFrameUnderIt() {
    SelectPlaced("照明-寝室");
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, 60)}, false);
    ASSERT_NO_FATAL_FAILURE(ClickIntoCeiling("寝室", 800, 800));
    EXPECT_EQ(committedText, "【断面の編集枠の追加】 ");
  }
  // The children's room's lamp turned by 60 degrees, then edit lines clicked
  // into its stepped ceiling on both sides of it, closer each time, until no
  // strip is wide enough for it: it leaves with the last line, and the
  // status bar says so after the tool's own text.
  void TurnALampThenHemItInWithEditLines() {
    SelectPlaced("照明-子供部屋");
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, 60)}, false);
    for (double x : {1300.0, 2500.0, 1700.0}) {
      ASSERT_NO_FATAL_FAILURE(ClickIntoCeiling("子供部屋", x, 4500));
      ASSERT_EQ(Snap().count("個数:照明-子供部屋"), 1u) << x;
    }
    ASSERT_NO_FATAL_FAILURE(ClickIntoCeiling("子供部屋", 2100, 4500));
    EXPECT_EQ(committedText, std::string("【断面の編集線の追加】 1") + kPartsLeftOutText);
  }
  // Edit lines clicked into the children's stepped ceiling 500 apart, the
  // lamp in the strip between two of them; then the section turned to 135
  // degrees: the strips cross the lamp slantwise, none is wide enough for
  // it, and it leaves with the turn, which the status bar says after the
  // section's own text.
  void HemALampInThenTurnTheSection() {
    for (double x : {1150.0, 2650.0, 1650.0, 2150.0}) ASSERT_NO_FATAL_FAILURE(ClickIntoCeiling("子供部屋", x, 4500));
    ASSERT_EQ(Snap().count("個数:照明-子供部屋"), 1u);
    SelectElement(kTypeRomPlt, &Room("子供部屋")->m_ceiling);
    COrvModelApp::UpdateActive(doc, 1);
    Type(COrvModelApp::SlopeEdgeMove, kTypedAngle, {Number(&CModelState::m_angleValue, 135)}, false);
    EXPECT_TRUE(Text().starts_with("【天井の断面】 ")) << Text();
    EXPECT_TRUE(Text().ends_with(std::string(" 1") + kPartsLeftOutText)) << Text();
  }
  // A second lamp of the bedroom's lamp's name dropped on the sloping band
  // of its raised ceiling, then the inner frame's line at y = 2000 moved
  // along by 600: the first lamp follows its ceiling down, the band under
  // the second narrows, no new surface holds it and it leaves, which the
  // status bar says after the edit line's own text.
  void DropALampThenMoveAnEditLineAlongUnderIt() {
    extra.push_back(CeilingLamp("照明-寝室"));
    CRomPnl* band = CeilingSurfaceAt(Room("寝室"), 2462.5, 1268.8);
    ASSERT_NE(band, nullptr);
    ASSERT_NE(DropOn(extra.back().get(), band, {2462.5, 1268.8, CeilingHeight(band)}), nullptr);
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(raised->m_type, kTypeUneSlp);
    ASSERT_EQ(MoveEditLine(raised->m_yLines.GetLive(2), kAlong, 600), 1);
    EXPECT_TRUE(Text().starts_with("【断面の編集線】 ")) << Text();
    EXPECT_TRUE(Text().ends_with(std::string(" 1") + kPartsLeftOutText)) << Text();
  }
  void DropPartOnFloor() {
    extra.push_back(Block("椅子", 500, CParts::kCarrierFloor));
    ASSERT_NE(DropOn(extra.back().get(), FirstSurface(Room("居間")->m_floor), {3700, 2200, 0}), nullptr);
  }
  // A chair dropped on the living room's floor, then a raised panel drawn
  // beside it: redone, the chair is listed again before the panel, where
  // the file had it.
  void DrawRaisedPanelBesideADroppedPart() {
    ASSERT_NO_FATAL_FAILURE(DropPartOnFloor());
    ASSERT_NO_FATAL_FAILURE(DrawRaisedPanelOnTheLivingRoomFloor());
  }
  // A raised panel 500 square drawn on the living room's floor by its corners.
  void DrawRaisedPanelOnTheLivingRoomFloor() {
    SelectElement(kTypeFlrPnl, FirstSurface(Room("居間")->m_floor));
    // The kind chosen for the drawing only: a setting no undo step holds.
    const int8_t kind = doc->m_holDef.m_kind;
    doc->m_holDef.m_kind = CHolDef::kProtrude;
    Send(COrvModelApp::DrawRect, kToolBegin);
    Send(COrvModelApp::DrawRect, kToolMove, 4000, 500);
    ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 4000, 500), 1);
    Send(COrvModelApp::DrawRect, kToolMove, 4500, 1000);
    ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 4500, 1000), 1);
    Send(COrvModelApp::DrawRect, kToolCancel);
    doc->m_holDef.m_kind = kind;
    doc->m_state.ClearSelection();
  }
  // A raised panel drawn on the living room's floor, copied onto the tree's
  // item of its south wall, and the one on the floor deleted: the copy on
  // the wall places the same shape, which stays for it when the history
  // and the home are let go.
  void DeleteARaisedPanelWhoseCopyStandsOnAWall() {
    ASSERT_NO_FATAL_FAILURE(DrawRaisedPanelOnTheLivingRoomFloor());
    CAttach* drawn = Placed("加工面-1");
    ASSERT_NE(drawn, nullptr);
    SelectElement(kTypePnlAtc, drawn);
    COrvModelApp::Copy(doc, drawn);
    ASSERT_EQ(COrvModelApp::Paste(doc, nullptr, FaceOf("居間", "南壁"), nullptr, kPasteUndoable), 1);
    SelectElement(kTypePnlAtc, drawn);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }
  // The common ceiling raised, which sets the sofa on its floor anew; the
  // sofa chosen; the raise undone, which takes that placement away while it
  // is chosen; a chair dropped, which drops the raise for good: the choice
  // lets go of what goes with it, and the views read the choice again.
  void DropAPartAfterUndoingAChangeThatPlacedTheChosenOne() {
    ASSERT_NO_FATAL_FAILURE(RaiseWalls());
    SelectPlaced("ソファ");
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_NO_FATAL_FAILURE(DropPartOnFloor());
    COrvModelApp::UpdateActive(doc, 1);
  }
  // A wall drawn across the living room, which forms it anew; its new
  // ceiling chosen; the wall undone, which takes that room away while its
  // ceiling is chosen; a chair dropped, which drops the wall for good with
  // the room and the ceiling inside it.
  void DropAPartAfterUndoingTheWallThatMadeTheChosenCeiling() {
    ASSERT_NO_FATAL_FAILURE(DrawWallAcrossARoom());
    SelectElement(kTypeRomPlt, &Room("居間")->m_ceiling);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_NO_FATAL_FAILURE(DropPartOnFloor());
    COrvModelApp::UpdateActive(doc, 1);
  }
  // A wall drawn across the children's room, which forms it anew with a
  // stepped ceiling of its own; an edit line of that ceiling chosen; the
  // wall undone; a chair dropped, which drops the wall for good with the
  // room, its section and the line.
  void DropAPartAfterUndoingTheWallThatRemadeTheChosenEditLinesRoom() {
    DrawWall({1800, 3000}, {1800, 6000});
    auto* stepped = dynamic_cast<CZigSlp*>(Room("子供部屋")->m_ceiling.m_pSlp.get());
    ASSERT_NE(stepped, nullptr);
    SelectEditLine(stepped->m_lines.GetLive(1));
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_NO_FATAL_FAILURE(DropPartOnFloor());
    COrvModelApp::UpdateActive(doc, 1);
  }
  // A column stood in the children's room, which forms the room anew and
  // hands its lamp to the new ceiling; that lamp chosen; the column undone;
  // a lamp dropped in the study, which drops the column for good with the
  // room, its ceiling and the placement on it.
  void DropALampAfterUndoingTheColumnThatRemadeTheChosenLampsRoom() {
    ASSERT_NO_FATAL_FAILURE(AddColumn());
    SelectPlaced("照明-子供部屋");
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_NO_FATAL_FAILURE(DropLampOnCeiling());
    COrvModelApp::UpdateActive(doc, 1);
  }
  void DropLampOnCeiling() {
    extra.push_back(CeilingLamp("照明-追加"));
    CRomPnl* ceiling = CeilingSurfaceAt(Room("書斎"), 7000, 4000);
    ASSERT_NE(ceiling, nullptr);
    ASSERT_NE(DropOn(extra.back().get(), ceiling, {7000, 4000, CeilingHeight(ceiling)}), nullptr);
  }
  // Doors and windows resized in the part window and moved along their
  // walls in a view that faces the wall.
  void ResizeDoor() { ASSERT_EQ(ApplyEdited(PlacedOn("ドア", "寝室", "西通り壁"), 1000, 2100), 1); }
  void ResizeWindow() { ASSERT_EQ(ApplyEdited(PlacedOn("窓", "台所", "斜め壁"), 1500, 1200), 1); }
  void MoveDoorAlongItsWall() {
    LookAtFace("寝室", "西通り壁");
    SelectElement(kTypePnlAtc, PlacedOn("ドア", "寝室", "西通り壁"));
    Drag(COrvModelApp::Parts, {{2925, 1400, 0}, {2925, 1200, 0}}, false);
  }
  void MoveWindowAlongItsWall() {
    LookAtFace("台所", "斜め壁");
    SelectElement(kTypePnlAtc, PlacedOn("窓", "台所", "斜め壁"));
    const CVector2D at = OnFace(FaceOf("台所", "斜め壁"), {8250, 750});
    const CVector2D to = OnFace(FaceOf("台所", "斜め壁"), {8450, 950});
    Drag(COrvModelApp::Parts, {{at.x, at.y, 900}, {to.x, to.y, 900}}, false);
  }

  // Rooms: the living room's settings and name in its dialog, the name in
  // the tree.
  void ChangeRoomSettings() {
    SelectElement(kTypeRomIn, Room("居間"));
    Dialog("mdl::CRoomDlg", [](DialogDriver& d) {
      d.Type(mdl::CRoomDlg::kSkirtingHeight, "50");
      d.Click(mdl::CRoomDlg::kCorniceOn);
    });
  }
  // The living room given a flat ceiling of its own, the common ceiling
  // made a half circle springing at 1500, then the room's ceiling switched
  // back to the common one in its dialog: the beam on its south wall and the
  // window under it no longer fit under the ceiling and leave, as the status
  // bar says; undo puts them back.
  void SwitchCeilingToACommonSectionBelowABeam() {
    ASSERT_NO_FATAL_FAILURE(ChangeCeiling("居間", 0));
    COrvModelApp::SlopeSelect(doc, 1);
    ASSERT_EQ(COrvModelApp::SlopeChange(5), 1);
    SelectElement(kTypeRomIn, Room("居間"));
    Dialog("mdl::CRoomDlg", [](DialogDriver& d) { d.Click(mdl::CRoomDlg::kCeilingCommon); });
    EXPECT_EQ(Text(), std::string("【部屋の設定変更】 2") + kPartsLeftOutText);
  }
  void RenameRoomInItsDialog() {
    SelectElement(kTypeRomIn, Room("居間"));
    Dialog("mdl::CRoomDlg", [](DialogDriver& d) { d.Type(mdl::CRoomDlg::kName, "客間"); });
  }
  // The tree's label edit: the name, the document marked modified, the
  // selection's text again.
  void RenameRoomInTheTree() {
    Room("居間")->GetTreeInfo()->SetName("客間");
    doc->m_state.m_modified = 1;
    COrvModelApp::UpdateActive(doc, 0);
  }

  // Finishes: a material and a pattern dropped on a surface in a view, a
  // material of the list edited in its dialog, a material dropped on the
  // tree's ceiling item after the ceiling's section changed.
  void DropMaterial() {
    CMaterial plaster;
    plaster.GetTreeInfo()->SetName("漆喰");
    plaster.m_color = CColor(0.95f, 0.93f, 0.9f);
    Drop(FaceOf("居間", "南壁"), plaster);
  }
  void DropTexture() {
    CTexture tiles;
    tiles.GetTreeInfo()->SetName("タイル");
    Drop(FirstSurface(Room("台所")->m_floor), tiles);
  }
  void EditMaterial() {
    CMaterial* material = Listed("床-居間");
    ASSERT_NE(material, nullptr);
    mdl::CMtlDlg dialog;
    dialog.SetData(*material);
    ModalScript script;
    script.Then("mdl::CMtlDlg", [](DialogDriver& d) {
      if (!d.Checked(mdl::CMtlDlg::kHighlightOn)) d.Click(mdl::CMtlDlg::kHighlightOn);
      d.Type(mdl::CMtlDlg::kHighlight, "40");
      d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty());
    auto edited = std::make_unique<CMaterial>(*material);
    dialog.GetData(*edited);
    ASSERT_EQ(COrvModelApp::OpenPrp(doc, material, edited.release()), 1);
  }
  void DropMaterialOnTreeCeilingAfterASectionChange() {
    TreeItems tree(*doc);
    ASSERT_NO_FATAL_FAILURE(ChangeCeiling("居間", 1));
    tree.Apply(doc->m_state);
    CContainer* item = tree.ItemOf(Room("居間")->m_ceiling);
    ASSERT_NE(item, nullptr);
    DropPlasterOnTreeItem(item);
  }
  // A plaster material dropped on the scene tree's item of the surface.
  void DropPlasterOnTreeItem(CContainer* item) {
    CMaterial plaster;
    plaster.GetTreeInfo()->SetName("漆喰");
    COleDataSource source;
    COleDataObject data;
    data.Attach(&source);
    source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[1]), plaster.GetGlobalData());
    ASSERT_EQ(COrvModelApp::Paste(doc, &data, item, nullptr, kPasteUndoable), 1);
  }
  CAttach* PasteAPartOnAStubEnd(double width = 100, double along = 0);
  void ExpectKeptOrTakenOutTold(CAttach* placed, bool holds, const std::string& told,
                                const std::vector<uint8_t>& saved);
};

// How the entries under the aim's key fell short of it; empty when met.
std::string Missed(const Aim& aim, const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> was;
  std::vector<std::string> is;
  for (const auto& [key, value] : before) {
    if (home::Matches(key, aim.key)) was.push_back(key + " " + value);
  }
  for (const auto& [key, value] : after) {
    if (home::Matches(key, aim.key)) is.push_back(key + " " + value);
  }
  const bool met = aim.holds.empty() ? is.empty() : std::any_of(is.begin(), is.end(), [&](const std::string& entry) {
    return entry.find(aim.holds) != std::string::npos;
  });
  if (met && was != is) return "";
  std::string text = "  " + aim.key + " should hold \"" + aim.holds + "\" and change\n";
  for (const std::string& entry : was) text += "    was: " + entry + "\n";
  for (const std::string& entry : is) text += "    is:  " + entry + "\n";
  return text;
}

TEST_P(EditInvarianceTest, WhatTheEditDidNotAimAtStaysThroughUndoRedoAndTheFile) {
  const Edit& edit = GetParam();
  ASSERT_FALSE(edit.aims.empty()) << "a row says what its edit must do";
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  const Snapshot before = Snap();
  const std::vector<uint8_t> saved = Save();
  const int undoIndex = doc->m_undoIndex;

  ASSERT_NO_FATAL_FAILURE((this->*edit.make)());
  ASSERT_EQ(doc->m_undoIndex - undoIndex, edit.steps) << "undo steps of the edit: " << Text();
  EXPECT_EQ(doc->m_state.m_modified, 1) << "the edit marks the home modified";
  const Snapshot after = Snap();
  const std::string unaimed = home::Differences(home::Renamed(before, edit.renamed), after, &edit.aimed);
  EXPECT_TRUE(unaimed.empty()) << "the edit changed what it did not aim at:\n" << unaimed;
  for (const Aim& aim : edit.aims) {
    const std::string missed = Missed(aim, before, after);
    EXPECT_TRUE(missed.empty()) << "the edit missed its aim:\n" << missed;
  }
  const std::string vanished = home::Vanished(home::Renamed(before, edit.renamed), after, edit.kept);
  EXPECT_TRUE(vanished.empty()) << "the edit dropped what it may only move:\n" << vanished;
  const std::vector<uint8_t> edited = Save();

  if (edit.steps > 0) {
    for (int i = 0; i < edit.steps; ++i) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    const std::string undone = home::Differences(before, Snap(), nullptr);
    EXPECT_TRUE(undone.empty()) << "undo:\n" << undone;
    EXPECT_EQ(BytesApart(saved, Save()), "") << "undo gives the saved bytes back";
    for (int i = 0; i < edit.steps; ++i) ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    const std::string redone = home::Differences(after, Snap(), nullptr);
    EXPECT_TRUE(redone.empty()) << "redo:\n" << redone;
    EXPECT_EQ(BytesApart(edited, Save()), "") << "redo gives the edited bytes back";
  }

  CModelDoc* reopened = Reopen(edited);
  ASSERT_NE(reopened, nullptr);
  const std::string read = home::Differences(after, home::SnapOf(*reopened), nullptr);
  EXPECT_TRUE(read.empty()) << "saved and reopened:\n" << read;
  const std::vector<uint8_t> again = Save(*reopened);
  EXPECT_TRUE(again == edited) << "the reopened home saves other bytes: " << BytesApart(edited, again);
}

// The judge of a designer's edits lets a lamp's heading on the plan follow
// its sloping ceiling, but not a placement that stands off its surface: a
// lamp tilted off its ceiling's normal, one turned other than its angle
// gives, a pendant standing on the slope's normal instead of hanging plumb.
// The byte judge takes a number written a rounding apart for the same
// number, also where the rounded bytes of two neighbouring numbers make one
// stretch (a frame term of -1.4e-16 read back as -0.0 beside one rounded in
// its last bit), and nothing else.
TEST(ByteJudgeTest, TakesRoundingsOfNumbersAndNothingElse) {
  const auto bytes = [](std::initializer_list<double> numbers) {
    std::vector<uint8_t> out{0x7f};  // the numbers lie off an 8-byte boundary, as in the file
    for (const double number : numbers) {
      uint8_t raw[sizeof number];
      std::memcpy(raw, &number, sizeof number);
      out.insert(out.end(), raw, raw + sizeof number);
    }
    return out;
  };
  // A tiny negative number whose two lowest bytes are 0, as -0.0's are.
  uint64_t tinyBits = 0;
  const double tinyFull = -1.4210854715202004e-16;
  std::memcpy(&tinyBits, &tinyFull, sizeof tinyBits);
  tinyBits &= ~uint64_t{0xffff};
  double tiny = 0;
  std::memcpy(&tiny, &tinyBits, sizeof tiny);
  const double cosine = -0.96399261820607374;
  const double cosineRounded = std::nextafter(cosine, 0.0);
  const struct {
    const char* name;
    std::vector<uint8_t> was, is;
    bool same;
  } cases[] = {
      {"the last bit of one number", bytes({5, cosine, 7}), bytes({5, cosineRounded, 7}), true},
      {"two neighbours rounded", bytes({5, tiny, cosine, 7}), bytes({5, -0.0, cosineRounded, 7}), true},
      {"a number changed", bytes({5, 1.0, 7}), bytes({5, 2.0, 7}), false},
      {"a neighbour of a rounded one changed", bytes({5, tiny, cosine, 7}), bytes({5, -0.0, 0.5, 7}), false},
      {"another length", bytes({5, 7}), bytes({5, 7, 9}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(BytesApart(c.was, c.is).empty(), c.same) << c.name;
}

TEST_F(EditInvarianceTest, TheJudgeFailsAPlacementThatStandsOffItsSurface) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  CAttach* pendant = HangAPendantUnderASlope();
  ASSERT_NE(pendant, nullptr);
  // The document's part, which the drop may have taken in place of the dropped one.
  auto* hanging = static_cast<CParts*>(pendant->m_pElm);
  CAttach* lamp = Placed("照明-居間");
  const home::Census given = home::Count(Snap());
  const auto normalOf = [](CAttach* a) { return static_cast<CContainer*>(a->GetCarrier())->GetOutline()->normal; };
  ASSERT_LT(normalOf(lamp).Dot({0, 0, -1}), 0.99) << "the living room's ceiling slopes";
  const struct {
    const char* what;
    CAttach* placed;
    std::function<void()> misplace;
  } cases[] = {
      {"lamp tilted off its ceiling", lamp,
       [&] {
         lamp->SetMatrix({0, 0, -1}, lamp->GetPosition());
       }},
      {"lamp turned other than its angle", lamp,
       [&] {
         lamp->m_angle += 0.5;
         lamp->SetMatrix(normalOf(lamp), lamp->GetPosition());
         lamp->m_angle -= 0.5;
       }},
      {"pendant on the slope's normal", pendant,
       [&] {
         hanging->m_placeFlags = 0;
         pendant->SetMatrix(normalOf(pendant), pendant->GetPosition());
         hanging->m_placeFlags = CParts::kPlaceHanging;
       }},
  };
  for (const auto& c : cases) {
    const std::string name = c.placed->m_pElm->GetTreeInfo()->GetName();
    c.misplace();
    EXPECT_NE(home::Lost(given, home::Count(Snap()), {}, "").find("placement of " + name + " lost or changed"),
              std::string::npos)
        << c.what;
    c.placed->SetMatrix(normalOf(c.placed), c.placed->GetPosition());
    EXPECT_EQ(home::Lost(given, home::Count(Snap()), {}, ""), "") << c.what << ", placed again";
  }
}

// The judge lets a placement leave a room the edit aims at only when the
// status bar says so.
TEST_F(EditInvarianceTest, TheJudgeFailsAPlacementThatLeavesAnAimedRoomUntold) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const home::Census given = home::Count(Snap());
  CAttach* lamp = Placed("照明-居間");
  ASSERT_NE(lamp, nullptr);
  lamp->SetAlive(false);
  const home::Census left = home::Count(Snap());
  const home::Targets room = {{"居間"}};
  EXPECT_NE(home::Lost(given, left, room, "【断面の編集線の追加】 ").find("placement of 照明-居間 lost"),
            std::string::npos);
  EXPECT_EQ(home::Lost(given, left, room, std::string("【断面の編集線の追加】 1") + kPartsLeftOutText), "");
  lamp->SetAlive(true);
}

// The home itself: every surface carries the finish it was given, and the
// file keeps all of it.
TEST_F(DressedHomeTest, TheDressedHomeCarriesItsFinishesIntoItsFile) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const Snapshot home = Snap();
  for (const auto& [key, value] : home) {
    const bool room = !key.starts_with("面:外/");
    if (key.starts_with("面:") && room) EXPECT_NE(value.find("質感=壁-"), std::string::npos) << key;
    if (key.starts_with("床:")) EXPECT_NE(value.find("模様=床柄-"), std::string::npos) << key;
    if (key.starts_with("天井:")) EXPECT_NE(value.find("模様=天井柄-"), std::string::npos) << key;
  }
  for (const RoomPlan& r : kRooms) {
    EXPECT_EQ(home.count(std::string("設置:照明-") + r.name + " 天井:" + r.name + "#0"), 1u) << r.name;
  }
  EXPECT_NE(home.at("面:居間/南壁#0").find("作業平面=[19@1000.0]"), std::string::npos);
  EXPECT_NE(home.at("面:書斎/東壁#0").find("属性=16/2"), std::string::npos);
  EXPECT_NE(home.at("面:台所/斜め壁#0").find("質感=壁-斜め壁-台所"), std::string::npos);
  EXPECT_EQ(home.count("設置:窓 面:台所/斜め壁#0"), 1u);
  EXPECT_EQ(home.count("下絵"), 1u);
  const std::vector<uint8_t> saved = Save();
  CModelDoc* reopened = Reopen(saved);
  const std::string read = home::Differences(home, home::SnapOf(*reopened), nullptr);
  EXPECT_TRUE(read.empty()) << read;
  // The floor shows the underlay through it in the reopened home too.
  EXPECT_TRUE(Save(*reopened) == saved) << BytesApart(saved, Save(*reopened));
}

// A room that leaves with a finished face is told though it bears the
// name every room is made with and holds nothing else: the inside of a new
// home's only room when the wall that wears the finish inside it is
// deleted, and the outside of a home whose last wall, finished outside, is
// deleted. Undo gives the finish and the saved bytes back. (Walls left
// standing keep their faces and finishes in the outer room formed around
// them: no room is told then.)
TEST_F(EditInvarianceTest, ARoomThatLeavesWithAFinishedFaceIsTold) {
  for (const bool outer : {false, true}) {
    SCOPED_TRACE(outer ? "outside" : "inside");
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    DrawWall({1000, 3600}, {1000, 0});
    if (!outer) {
      DrawWall({1000, 0}, {7200, 0});
      DrawWall({7200, 0}, {7200, 3600});
      DrawWall({7200, 3600}, {1000, 3600});
      ASSERT_EQ(InnerRooms().size(), 1u);
    }
    CWall* west = FindWall(1000, 3600, 1000, 0);
    ASSERT_NE(west, nullptr);
    CLinPnl* finished = nullptr;
    for (const CWalPlt* plate : {&west->m_right, &west->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive() && panel->m_pRoom != nullptr && panel->m_pRoom->IsOuter() == outer) finished = panel.get();
      }
    }
    ASSERT_NE(finished, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(finished));
    const std::vector<uint8_t> saved = Save();
    const Snapshot before = Snap();

    ASSERT_EQ(PressSelect(kFilterWalls, {1000, 2000, 0}), 1);
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    EXPECT_TRUE(InnerRooms().empty());
    const std::string told = std::string("壁が閉じなくなった部屋を外しました: ") + (outer ? "外壁" : "部屋");
    EXPECT_NE(Text().find(told + "。元に戻すと戻ります。"), std::string::npos) << Text();

    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
    EXPECT_EQ(BytesApart(saved, Save()), "");
  }
}

// A store room left open to the yard by its wall moved into the room
// beside it leaves, which the status bar says, though the wall's face it
// wore went along into a part of that room, which goes on as that room:
// the store room never stood there. Undo brings it back.
TEST_F(EditInvarianceTest, ARoomLeftOpenByItsWallDraggedIntoTheRoomBesideIsTold) {
  const struct {
    const char* what;
    std::function<void()> build;
    CVector2D store;
    std::function<void()> edit;
    const char* kept;
  } cases[] = {
      // Two walls across the west room of a home of two cut the store room
      // off along the south wall and a room above it; the south wall is
      // dragged north across that room.
      {"the south wall dragged across the room above",
       [&] {
         DrawRoom(0, 0, 7200, 3000);
         DrawWall({3000, 0}, {3000, 3000});
         DrawWall({0, 1500}, {3000, 1500});
         DrawWall({0, 800}, {3000, 800});
       },
       {1500, 400},
       [&] {
         ASSERT_EQ(PressSelect(kFilterWalls, {3600, 0, 0}), 1);
         Drag(COrvModelApp::Wall, {{3600, 0, 0}, {3600, 1100, 0}}, true);
         ASSERT_NE(FindWall(0, 1100, 7200, 1100), nullptr);
       },
       nullptr},
      // A wall drawn across the living room and dragged beside the south
      // wall cuts the store room off; the south wall's east end typed north
      // turns the wall across the living room.
      {"the south wall turned across the living room",
       [&] {
         ASSERT_NO_FATAL_FAILURE(BuildRowHome());
         DrawWall({2975, 1175}, {6025, 1175});
         ASSERT_EQ(PressSelect(kFilterWalls, {4500, 1175, 0}), 1);
         Drag(COrvModelApp::Wall, {{4500, 1175, 0}, {4500, 200, 0}}, true);
       },
       {4500, 100},
       [&] {
         ASSERT_EQ(PressSelect(kFilterWalls, {3750, 0, 0}), 1);
         ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("南壁"));
         Type(COrvModelApp::Wall, kTypedPoints, {Coordinate(&CModelState::m_end, 1, 1000)}, true);
       },
       "居間"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    ASSERT_NO_FATAL_FAILURE(c.build());
    CRoom* store = RoomAt(c.store.x, c.store.y);
    ASSERT_NE(store, nullptr);
    ApplyRoomSettings(doc, store, "納戸", store->m_def);
    ASSERT_EQ(store->GetTreeInfo()->GetName(), "納戸");
    const std::vector<uint8_t> saved = Save();
    const Snapshot before = Snap();

    ASSERT_NO_FATAL_FAILURE(c.edit());
    const home::Census after = home::Count(Snap());
    EXPECT_FALSE(after.rooms.contains("納戸"));
    if (c.kept != nullptr) EXPECT_TRUE(after.rooms.contains(c.kept)) << RoomNames();
    const size_t dropped = Text().find("壁が閉じなくなった部屋を外しました: ");
    EXPECT_NE(dropped, std::string::npos) << Text();
    EXPECT_NE(Text().find("納戸", dropped), std::string::npos) << Text();

    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
    EXPECT_EQ(BytesApart(saved, Save()), "");
  }
}

// A room's name goes on only in a new room that stands where the room
// stood; a room whose name does not go on is told. A wall typed far off
// carries faces of the store room along into a room elsewhere: the store's
// own wall typed across the yard's end of a run of walls, closing a new
// room there (the store, open to the yard, leaves, as told); a wall
// standing into the store typed into the living room, where its faces
// outweigh what the store keeps (the store goes on around the wall's old
// place, and the living room in its own). Undo gives the saved bytes back.
TEST_F(EditInvarianceTest, ARoomsNameGoesOnOnlyWhereItStood) {
  const struct {
    const char* what;
    std::function<void()> build;
    CVector2D wall;
    std::vector<Field> line;
    CVector2D elsewhere;
  } cases[] = {
      {"its wall closing walls in the yard",
       [&] {
         DrawWalls({{-2000, 0}, {-5000, 0}, {-5000, 3000}, {-2000, 3000}});
       },
       {3000, 1500},
       {Coordinate(&CModelState::m_start, 0, -2000), Coordinate(&CModelState::m_end, 0, -2000)},
       {-3500, 1500}},
      {"a wall standing into it typed into another room",
       [&] {
         DrawWall({3000, 1500}, {1000, 1500});
         DrawRoom(4000, -9000, 8000, -1000);
         ApplyRoomSettings(doc, RoomAt(6000, -5000), "居間", RoomAt(6000, -5000)->m_def);
       },
       {2000, 1500},
       {Coordinate(&CModelState::m_end, 0, 6000), Coordinate(&CModelState::m_end, 1, -8500),
        Coordinate(&CModelState::m_start, 0, 6000), Coordinate(&CModelState::m_start, 1, -1000)},
       {5000, -5000}},
  };
  const auto overlap = [](const CBox3D& a, const CBox3D& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    DrawRoom(0, 0, 3000, 3000);
    ASSERT_NO_FATAL_FAILURE(c.build());
    CRoom* store = RoomAt(500, 500);
    ASSERT_NE(store, nullptr);
    ApplyRoomSettings(doc, store, "納戸", store->m_def);
    std::map<std::string, CBox3D> stood;
    for (CRoom* room : InnerRooms()) stood[room->GetTreeInfo()->GetName()] = room->GetBox();
    const std::vector<uint8_t> saved = Save();
    const Snapshot before = Snap();

    ASSERT_EQ(PressSelect(kFilterWalls, {c.wall.x, c.wall.y, 0}), 1);
    ASSERT_EQ(Type(COrvModelApp::Wall, kTypedPoints, c.line, true), 1);
    ASSERT_NE(RoomAt(c.elsewhere.x, c.elsewhere.y), nullptr) << "the faces went into a room elsewhere";
    for (const auto& [name, place] : stood) {
      const CRoom* named = Room(name);
      if (named == nullptr) {
        EXPECT_TRUE(home::Names(Text(), name)) << name << " gone without a word: " << Text();
      } else {
        EXPECT_TRUE(overlap(named->GetBox(), place)) << name << " went on where it never stood: " << RoomNames();
      }
    }

    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
    EXPECT_EQ(BytesApart(saved, Save()), "");
  }
}

// A window set from outside in a room's east wall, and a wall standing
// into the room from its north wall typed onto the east wall's line across
// the window, where no room holds its faces; the east wall deleted, the
// window goes onto that wall's face there, which stays. Undone, the
// deletion takes it off that face again, so that the wall which the next
// undo moves back into the room carries no window: the home and the bytes
// are those saved before the move, and redo gives the edited bytes back.
TEST_F(EditInvarianceTest, AWindowHandedOntoAFaceThatStaysLeavesItOnUndo) {
  COrvModelApp::Delete(doc);
  doc = NewDoc(1);
  DrawWall({3000, -4500}, {6000, -4500});
  DrawWall({6000, -4500}, {6000, 4500});
  DrawWall({6000, 4500}, {3000, 4500});
  DrawWall({3000, 4500}, {3000, -4500});
  DrawWall({5300, 4500}, {5300, 0});
  ASSERT_EQ(InnerRooms().size(), 1u);
  CLinPnl* east = nullptr;
  for (CRoom* room : doc->m_rooms) {
    if (!room->IsAlive() || !room->IsOuter()) continue;
    for (CLinPnl* face : Faces(room)) {
      if (face->m_segment.start.x > 6000 && face->m_segment.end.x > 6000) east = face;
    }
  }
  ASSERT_NE(east, nullptr);
  extra.push_back(WallPart("窓", 1280, 1000, CParts::kFixThroughWall));
  const CVector2D at = OnFace(east, {6000, 1900});
  ASSERT_NE(DropOn(extra.back().get(), east, {at.x, at.y, 900}), nullptr);
  const Snapshot before = Snap();
  const std::vector<uint8_t> saved = Save();

  ASSERT_EQ(PressSelect(kFilterWalls, {5300, 2250, 0}), 1);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 1, 4250), Coordinate(&CModelState::m_end, 1, -250),
        Coordinate(&CModelState::m_start, 0, 6000), Coordinate(&CModelState::m_end, 0, 6000)},
       true);
  ASSERT_NE(FindWall(6000, 4250, 6000, -250), nullptr) << Text();
  ASSERT_EQ(PressSelect(kFilterWalls, {6000, -3000, 0}), 1);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  ASSERT_EQ(FindWall(6000, -4500, 6000, 4500), nullptr);
  EXPECT_EQ(Snap().count("個数:窓"), 1u) << Text();
  const std::vector<uint8_t> edited = Save();

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A wall drawn from a middle wall at a shallow angle lies along the middle
// wall's face over a crossing wall beside its foot, and leaves that face
// only a little way before the next crossing wall. The patterned face
// between the two crossings goes on, shortened to the narrow corner left
// there, with its pattern and in a room; no face of the middle wall stands
// where the new wall does. Undo and redo give back the saved bytes.
TEST_F(EditInvarianceTest, AShallowWallOverACrossingKeepsTheFinishOfTheFaceItLeaves) {
  COrvModelApp::Delete(doc);
  doc = NewDoc(1);
  DrawWall({0, 0}, {6000, 0});
  DrawWall({6000, 0}, {6000, 6000});
  DrawWall({6000, 6000}, {0, 6000});
  DrawWall({0, 6000}, {0, 0});
  DrawWall({6000, 3000}, {0, 3000});
  DrawWall({3000, 6000}, {3000, 0});
  DrawWall({4200, 6000}, {4200, 0});
  ASSERT_EQ(InnerRooms().size(), 6u);
  CWall* middle = FindWall(6000, 3000, 0, 3000);
  ASSERT_NE(middle, nullptr);
  // The middle wall's north faces, west to east, each as its plan extent.
  const auto northFaces = [middle] {
    std::vector<std::pair<CVector2D, const CWalPnl*>> faces;
    for (const CWalPlt* plate : {&middle->m_right, &middle->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        const CLine2D& s = panel->m_segment;
        if (panel->IsAlive() && s.start.y > 3000) {
          faces.push_back({{std::min(s.start.x, s.end.x), std::max(s.start.x, s.end.x)}, panel.get()});
        }
      }
    }
    std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    return faces;
  };
  ASSERT_EQ(northFaces().size(), 3u);
  CTexture stone;
  stone.GetTreeInfo()->SetName("石目");
  Drop(const_cast<CWalPnl*>(northFaces()[1].second), stone);
  const Snapshot before = Snap();
  const std::vector<uint8_t> saved = Save();

  // Its south face leaves the middle wall's north face at x 3977.3, its
  // north face at x 1497.7.
  DrawWall({1500, 3000}, {4800, 3200});
  ASSERT_NE(FindWall(1500, 3000, 4800, 3200), nullptr) << Text();
  EXPECT_EQ(home::Lost(home::Count(before), home::Count(Snap()), {}, Text()), "");
  const auto faces = northFaces();
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_NEAR(faces[0].first.y, 1497.7, 1.0);
  EXPECT_NEAR(faces[1].first.x, 3977.3, 1.0);
  EXPECT_NEAR(faces[1].first.y, 4125.0, 1.0);
  const CWalPnl* corner = faces[1].second;
  ASSERT_NE(corner->m_pTexture, nullptr);
  EXPECT_EQ(corner->m_pTexture->GetTreeInfo()->GetName(), "石目");
  ASSERT_NE(corner->m_pRoom, nullptr);
  EXPECT_TRUE(corner->m_pRoom->IsAlive());
  const std::vector<uint8_t> edited = Save();

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A home of four walls with a stub wall from its north wall, and a part of
// the width pasted on the face across the stub's free end: on the face's
// item, or with `along` by Ctrl+V with the pointer over the face that far
// from its middle, seen from the room in front of it.
CAttach* EditInvarianceTest::PasteAPartOnAStubEnd(double width, double along) {
  COrvModelApp::Delete(doc);
  doc = NewDoc(1);
  DrawWall({0, -4500}, {6000, -4500});
  DrawWall({6000, -4500}, {6000, 4500});
  DrawWall({6000, 4500}, {0, 4500});
  DrawWall({0, 4500}, {0, -4500});
  DrawWall({3000, 4500}, {3000, 1000});
  CWall* stub = FindWall(3000, 4500, 3000, 1000);
  if (stub == nullptr) return nullptr;
  CLinPnl* end = &stub->m_endFace;
  if (!end->IsAlive()) return nullptr;
  CLinPnl* east = nullptr;
  for (CRoom* room : InnerRooms()) {
    for (CLinPnl* face : Faces(room)) {
      if (face->m_segment.start.x > 5000 && face->m_segment.end.x > 5000) east = face;
    }
  }
  if (east == nullptr) return nullptr;
  extra.push_back(WallPart("札", width, 200, CParts::kFixOnSurface));
  const CVector2D on = OnFace(east, {6000, 0});
  CAttach* first = DropOn(extra.back().get(), east, {on.x, on.y, 1200});
  if (first == nullptr) return nullptr;
  SelectElement(kTypePnlAtc, first);
  COrvModelApp::Copy(doc, first);
  if (along == 0) {
    COrvModelApp::Paste(doc, nullptr, end, nullptr, kPasteUndoable);
  } else {
    // A grid fine enough for the pasted point to be the pointer's.
    doc->m_state.m_gridSpacing = 10;
    const CVector3D at(end->m_segment.GetPoint(0.5).x + along, end->m_segment.start.y, 1200);
    CCamera facing;
    facing.m_perspective = 0;
    facing.m_halfHeight = 0.5 * kViewSize * kPixel;
    pick_test::Aim(facing, at - CVector3D(0.0, 3000.0, 0.0), at, {0.0, 0.0, 1.0}, kViewSize);
    CPC keys = pc;
    keys.camera = &facing;
    keys.point = pick_test::Window(facing, at);
    COrvModelApp::Paste(doc, nullptr, end, &keys, kPasteAtPoint);
  }
  CAttach* placed = nullptr;
  for (CAttach* a : end->GetAttaches()) {
    if (a->CElement::IsAlive()) placed = a;
  }
  return placed;
}

// After an edit that keeps the placed part or takes it out: the part stays
// exactly when it holds, the status text tells of the one taken out, undo
// puts it back with the saved bytes and redo takes it out again with the
// edited ones.
void EditInvarianceTest::ExpectKeptOrTakenOutTold(CAttach* placed, bool holds, const std::string& told,
                                                  const std::vector<uint8_t>& saved) {
  EXPECT_EQ(placed->CElement::IsAlive(), holds);
  EXPECT_EQ(told.ends_with(std::string(" 1") + kPartsLeftOutText), !holds) << told;
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(placed->IsAlive());
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(placed->CElement::IsAlive(), holds);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The stub moved along its end face's line by its fields, and dragged by its
// middle (a little south too, or the pointer snaps back to its old middle),
// carries the part on that face along: it keeps its offset from the face's
// middle, as a part on a wall's side does. Undo and redo give back the saved
// bytes.
TEST_F(EditInvarianceTest, AWallMovedAlongItsEndFaceCarriesThePartOnIt) {
  struct Move {
    const char* name;
    std::function<void()> move;
    double endY;  // of the stub's free end after the move
  };
  const std::vector<Move> moves = {
      {"typed",
       [this] {
         Type(COrvModelApp::Wall, kTypedPoints,
              {Coordinate(&CModelState::m_start, 0, 3500), Coordinate(&CModelState::m_end, 0, 3500)}, true);
       },
       1000},
      {"dragged",
       [this] {
         Drag(COrvModelApp::Wall, {{3200, 2700, 0}, {3500, 2700, 0}}, true);
       },
       950},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    CAttach* placed = PasteAPartOnAStubEnd();
    ASSERT_NE(placed, nullptr);
    const CVector2D offset = placed->m_offset;
    const std::vector<uint8_t> saved = Save();
    ASSERT_EQ(PressSelect(kFilterWalls, {3000, 2500, 0}), 1);
    m.move();
    CWall* stub = FindWall(3500, m.endY + 3500, 3500, m.endY);
    ASSERT_NE(stub, nullptr);
    const CLinPnl& end = stub->m_endFace;
    ASSERT_EQ(placed->GetCarrier(), &end);
    EXPECT_NEAR(placed->m_offset.x, offset.x, 1e-6);
    EXPECT_NEAR(placed->m_offset.y, offset.y, 1e-6);
    const CVector2D at(placed->m_position.x, placed->m_position.y);
    const CVector2D want = end.m_segment.GetPoint(0.5) + end.m_segment.GetDirection() * offset.x;
    EXPECT_NEAR((at - want).GetLength(), 0.0, 1e-6) << at.x << "," << at.y;
    const std::vector<uint8_t> edited = Save();
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(BytesApart(saved, Save()), "");
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(BytesApart(edited, Save()), "");
  }
}

// A part pasted on the face across a free wall end, the wall typed along
// that face's line. Thickening another wall places what every room face
// carries anew; its undo gives back the part's offset and the saved bytes,
// its redo the edited ones.
TEST_F(EditInvarianceTest, AWallThickenedAndUndoneGivesBackTheOffsetOfAPartOnAWallEnd) {
  CAttach* placed = PasteAPartOnAStubEnd();
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(PressSelect(kFilterWalls, {3000, 2500, 0}), 1);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 3500), Coordinate(&CModelState::m_end, 0, 3500)}, true);
  ASSERT_NE(FindWall(3500, 4500, 3500, 1000), nullptr);
  const double stored = placed->m_offset.x;
  const std::vector<uint8_t> saved = Save();

  ASSERT_EQ(PressSelect(kFilterWalls, {6000, -2000, 0}), 1);
  Dialog("mdl::CWallDlg", [](DialogDriver& d) { d.Type(mdl::CWallDlg::kThickness, "200"); });
  const std::vector<uint8_t> edited = Save();

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(placed->m_offset.x, stored);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A part pasted off the middle of the face across a free wall end, and the
// wall's thickness changed in its dialog: a thicker wall carries the part at
// its offset; a wall too thin for the face to hold it, its footprint
// reaching past the face's edge or its middle standing beyond it, takes it
// out with the edit, told in the status bar, as a narrower column takes out
// a shelf on its face. Undo puts it back with the saved bytes, redo takes it
// out again with the edited ones.
TEST_F(EditInvarianceTest, AWallTooThinForThePartOnItsEndFaceTakesItOutTold) {
  struct Thickness {
    const char* typed;
    bool holds;
  };
  for (const Thickness& t : std::vector<Thickness>{{"200", true}, {"120", false}, {"80", false}}) {
    SCOPED_TRACE(t.typed);
    CAttach* placed = PasteAPartOnAStubEnd(40, 50);
    ASSERT_NE(placed, nullptr);
    ASSERT_NEAR(placed->m_offset.x, 50, 1e-6);
    const std::vector<uint8_t> saved = Save();
    ASSERT_EQ(PressSelect(kFilterWalls, {3000, 2500, 0}), 1);
    Dialog("mdl::CWallDlg", [&t](DialogDriver& d) { d.Type(mdl::CWallDlg::kThickness, t.typed); });
    const CWall* stub = FindWall(3000, 4500, 3000, 1000);
    ASSERT_NE(stub, nullptr);
    ASSERT_EQ(stub->GetThickness(), std::stod(t.typed));
    if (t.holds) {
      const CLine2D& face = stub->m_endFace.m_segment;
      const CVector2D want = face.GetPoint(0.5) + face.GetDirection() * 50;
      EXPECT_NEAR((CVector2D(placed->m_position.x, placed->m_position.y) - want).GetLength(), 0.0, 1e-6);
    }
    ExpectKeptOrTakenOutTold(placed, t.holds, Text(), saved);
  }
}

// A part on the face across a free wall end, and that end closed: a wall
// drawn from it or across it, typed into the wall tool, another wall's end
// dragged onto it, or a column stood on it. The face goes with the change
// and so does the part, told in the status bar; a wall drawn on along the
// stub's line lengthens the stub instead, and its end face carries the part
// to the new end. Undo puts the part back with the saved bytes, redo takes
// it out again with the edited ones.
TEST_F(EditInvarianceTest, APartOnAWallEndThatAnEditClosesLeavesTold) {
  struct Closing {
    const char* name;
    std::function<void()> close;
    bool holds;
  };
  const auto draw = [this](CVector2D from, CVector2D to) { return [this, from, to] { DrawWall(from, to); }; };
  const auto typed = [this](CVector2D from, CVector2D to) {
    return [this, from, to] {
      doc->m_gui.m_valuesEntry = 1;
      TypeIntoTool(COrvModelApp::Wall,
                   {Coordinate(&CModelState::m_start, 0, from.x), Coordinate(&CModelState::m_start, 1, from.y),
                    Coordinate(&CModelState::m_end, 0, to.x), Coordinate(&CModelState::m_end, 1, to.y)});
      doc->m_gui.m_valuesEntry = 0;
    };
  };
  const auto dragEnd = [this] {
    ASSERT_EQ(PressSelect(kFilterWalls, {4540, 1000, 0}), 1);
    ASSERT_EQ(doc->m_state.m_selSubKind, CWall::kHitEnd);
    Drag(COrvModelApp::Wall, {{4540, 1000, 0}, {3000, 1000, 0}}, true);
    committedText = Text();
  };
  const std::vector<Closing> closings = {
      {"drawn from it", draw({3000, 1000}, {1000, 1000}), false},
      {"drawn across it", draw({2000, 1000}, {4000, 1000}), false},
      {"typed from it", typed({3000, 1000}, {1000, 1000}), false},
      {"end dragged onto it", dragEnd, false},
      {"a column stood on it", [this] { StandColumn(3000, 1000); }, false},
      {"drawn on along it", draw({3000, 1000}, {3000, 0}), true},
  };
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.name);
    CAttach* placed = PasteAPartOnAStubEnd();
    ASSERT_NE(placed, nullptr);
    // A wall from the east wall whose free end a drag can take to the stub's.
    DrawWall({6000, 1000}, {4500, 1000});
    const std::vector<uint8_t> saved = Save();
    ASSERT_NO_FATAL_FAILURE(c.close());
    const CWall* stub = FindWall(3000, 4500, 3000, c.holds ? 0 : 1000);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->m_endFace.IsAlive(), c.holds);
    if (c.holds) {
      EXPECT_EQ(placed->GetCarrier(), &stub->m_endFace);
      EXPECT_NEAR(placed->m_position.y, 0, 1e-6);
    }
    ExpectKeptOrTakenOutTold(placed, c.holds, committedText, saved);
  }
}

// A wall drawn along the foot of a wedge between two walls from one
// corner, where a wall across the wedge ends on it within the corner that
// the wedge's other wall covers: redone, it finds that wall again as when
// it was drawn, so each undo frees it and each redo joins it, and the bytes
// are those saved before and after the drawing every time.
TEST_F(EditInvarianceTest, AWallRedoneAndUndoneAgainFreesTheWallsEndingOnIt) {
  DrawWall({0, 0}, {7200, 700});
  DrawWall({7200, 0}, {7200, 3600});
  DrawWall({1000, 3600}, {1000, 0});
  DrawWall({4800, 0}, {4800, 3600});
  const std::vector<uint8_t> saved = Save();
  const int undoIndex = doc->m_undoIndex;
  DrawWall({0, 0}, {7200, 0});
  ASSERT_EQ(doc->m_undoIndex, undoIndex + 1);
  const std::vector<uint8_t> drawn = Save();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(BytesApart(saved, Save()), "");
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(BytesApart(drawn, Save()), "");
  }
}

// Under a sloped common ceiling, a thin wall and a short wall drawn so that
// their centre lines cross near their ends, each one's free end inside the
// other's body. Where the thin wall's west face meets the short wall, the
// short wall covers the thin wall's end: the thin wall stops inside it and
// crosses it no more than the short wall crosses the thin one, so drawing
// the short wall leaves the thin wall's faces whole, as any later rebuild
// does, and no piece of them runs out past its end. The thin wall then
// moved by its fields and the move undone, the saved bytes come back, the
// heights its faces read under the slope with them; redone, the edited ones.
TEST_F(EditInvarianceTest, AWallWhoseFreeEndStopsInsideAnotherIsCutTheSameByEveryRebuild) {
  // Points drawn near a wall stay where they are clicked.
  doc->m_state.m_snapDistance = 1.0;
  COrvModelApp::SlopeSelect(doc, 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(3), 1);
  doc->m_state.ClearSelection();
  const double thickness = doc->m_wallDef.m_thickness;
  doc->m_wallDef.m_thickness = 100;
  DrawWall({3600, -2000}, {3800, 3000});
  doc->m_wallDef.m_thickness = thickness;
  CWall* thin = FindWall(3600, -2000, 3800, 3000);
  ASSERT_NE(thin, nullptr);
  ASSERT_EQ(thin->GetThickness(), 100);
  DrawWall({3800, 2300}, {3600, 4500});
  ASSERT_NE(FindWall(3800, 2300, 3600, 4500), nullptr);
  for (const CWalPlt* plate : {&thin->m_right, &thin->m_left}) {
    ASSERT_EQ(plate->GetLiveCount(), 1);
    const CLine2D& piece = plate->GetFirstLive()->m_segment;
    EXPECT_GT((piece.end - piece.start).Dot(plate->m_line.GetDirection()), 0.0) << "the face runs backwards";
  }
  const std::vector<uint8_t> saved = Save();

  doc->m_state.ClearSelection();
  ASSERT_EQ(PressSelect(kFilterWalls, {3700, 475, 0}), 1);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 4100), Coordinate(&CModelState::m_start, 1, -2000),
        Coordinate(&CModelState::m_end, 0, 4300), Coordinate(&CModelState::m_end, 1, 3000)},
       true);
  ASSERT_NE(FindWall(4100, -2000, 4300, 3000), nullptr);
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A column dragged through the kitchen, then into a cupboard (refused:
// the last good place is shown again) and let go by Escape, while the
// batch of a change before it is still open: the rooms the given-up move
// had formed are freed, and the batch the tree reads names none of them.
TEST_F(EditInvarianceTest, AColumnMoveGivenUpLeavesNoFreedRoomInTheTreeBatch) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const std::unique_ptr<CParts> chest = SolidFloorPart("食器棚", 600, 600);
  ASSERT_NE(DropOn(chest.get(), FirstSurface(Room("台所")->m_floor), {8200, 1500, 0}), nullptr);
  TreeItems tree(*doc);
  // What each committed change does: the host has not read its batch yet.
  doc->m_state.ResetTreeLists();
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  doc->m_gui.m_moveMode = 1;
  COrvModelApp::Column(doc, &pc, kToolBegin);
  for (const CVector3D& p : {CVector3D(7500, 1700, 0), CVector3D(8200, 1500, 0)}) {
    PointAt(p);
    COrvModelApp::Column(doc, &pc, kToolMove);
  }
  ASSERT_NE(GetPendingRec(), nullptr) << "the move before the cupboard stays shown";
  COrvModelApp::Column(doc, &pc, kToolEnd);
  doc->m_gui.m_moveMode = 0;
  ASSERT_EQ(GetPendingRec(), nullptr);
  // Compared, not read: a freed room would be read by the tree.
  for (CTreeElm* added : doc->m_state.m_treeAdd) {
    EXPECT_NE(std::find(doc->m_rooms.begin(), doc->m_rooms.end(), added), doc->m_rooms.end())
        << "the batch adds a room the home no longer holds";
  }
  tree.Apply(doc->m_state);
  for (CContainer* item : tree.Items()) EXPECT_TRUE(item->IsAlive());
}

// Two beams hung on the kitchen column's north face, then the column typed
// into the wall to the living room: the wall cuts that side in two and the
// beams go onto the faces either side of it. Undo puts them back on the
// old face in the order they had there, which the file keeps: coming back
// face by face, the first would be listed after the others.
TEST_F(EditInvarianceTest, AColumnMoveUndoneListsItsBeamsAsBefore) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  for (const double along : {-50.0, 100.0, -200.0}) ASSERT_NO_FATAL_FAILURE(HangBeamOnTheKitchenColumn(along));
  CLinPnl* face = KitchenColumnNorthFace();
  ASSERT_NE(face, nullptr);
  const std::vector<CAttach*> listed = face->GetAttaches();
  const std::vector<uint8_t> hung = Save();
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  Type(COrvModelApp::Column, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 6000), Coordinate(&CModelState::m_start, 1, 600)}, true);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(KitchenColumnNorthFace(), face);
  EXPECT_EQ(face->GetAttaches(), listed);
  EXPECT_EQ(BytesApart(hung, Save()), "");
}

// A shelf on the kitchen column's south face, another on its east face,
// then the column dragged onto the corner wall, which turns it: the east
// shelf comes round onto the south face, which stays, handed over at the
// other's spot. The drag undone, it stays listed there, dead, after the
// first shelf, which the undo of its own placing takes off that list and
// the redo lists again at its end. Redone to the end, the face lists the
// shelves in the order the drag left, as the file keeps it.
TEST_F(EditInvarianceTest, AColumnMoveRedoneAfterTheEditsBeforeItListsItsPartsAsItLeftThem) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const CColumn* column = doc->m_columns.front();
  const std::vector<uint8_t> built = Save();
  for (const auto& [name, side] : {std::pair{"南棚", 0}, {"東棚", 1}}) {
    CWalPnl* face = column->m_plates[side].GetFirstLive();
    ASSERT_NE(face, nullptr) << name;
    extra.push_back(WallPart(name, 300, 300, CParts::kFixOnSurface));
    const CVector2D middle = face->m_segment.GetPoint(0.5);
    ASSERT_NE(DropOn(extra.back().get(), face, {middle.x, middle.y, 1200}), nullptr) << name;
  }
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  Drag(COrvModelApp::Column, {{7550, 1550, 0}, {8300, 800, 0}}, true);
  ASSERT_TRUE(column->m_center.IsEqual({8250, 750})) << column->m_center.x << "," << column->m_center.y;
  const CWalPnl* south = column->m_plates[0].GetFirstLive();
  ASSERT_NE(south, nullptr);
  ASSERT_EQ(std::count_if(south->GetAttaches().begin(), south->GetAttaches().end(),
                          [](const CAttach* attach) { return attach->IsAlive(); }),
            2)
      << "both shelves on the south face";
  const std::vector<uint8_t> moved = Save();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(built, Save()), "");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(moved, Save()), "");
}

// A column in a room with a wall ending at its centre from the north, which
// cuts its north side in two, and a beam on the east part of that side. The
// column, set to the wall, turned back a quarter recuts its sides: the beam
// turns along onto the new east face by a placement of its own. Undo gives
// the beam back its one placement on the old north face, not a second one
// on the east face, which holds the turned place again; redo gives the
// turned home back.
TEST_F(EditInvarianceTest, AColumnTurnUndoneUnderABeamOnARecutSideLeavesTheBeamOnePlacement) {
  DrawRoomWithAWallFromTheNorthEndingAt({1500, 1500});
  StandColumn(1500, 1500);
  ASSERT_EQ(doc->m_columns.size(), 1U);
  const CColumn* column = doc->m_columns.front();
  ASSERT_TRUE(column->m_center.IsEqual({1500, 1500}));
  ASSERT_NEAR(column->m_angle, std::numbers::pi / 2, 1e-9) << "turned to the wall";
  CLinPnl* face = LiveColumnFace(*column, [](const CLine2D& segment) {
    return segment.start.y > 1500 && segment.end.y > 1500 && segment.GetPoint(0.5).x > 1500;
  });
  ASSERT_NE(face, nullptr) << "the wall cuts the north side";
  ASSERT_NO_FATAL_FAILURE(HangBeamOn(face));
  ASSERT_EQ(doc->m_beams.size(), 1U);
  const CBeam* beam = doc->m_beams.front();
  ASSERT_EQ(PlacementsOn(*column, beam), 1);
  const std::vector<uint8_t> hung = Save();
  ASSERT_EQ(PressSelect(kFilterColumns, {1500, 1300, 0}), 1);
  Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, 0)}, true);
  ASSERT_NEAR(column->m_angle, 0, 1e-9);
  ASSERT_EQ(PlacementsOn(*column, beam), 1) << "the beam turned along";
  ExpectUndoRedoPlacesTheBeam(*column, beam, face, hung, Save(), 1);
}

// In that room, a column standing free with a beam 240 east of the middle of
// its north face, moved by a drag or by its typed place to where the wall
// meets its north-facing side: onto the wall's end or into the wall. Set to
// the wall, the column turns a quarter, and the beam's face goes round to
// face west, whole, handing the beam on its very placement to the east part
// of the side now facing north. Set to the wall by a turn first, the move leaves its angle
// and recuts the beam's side: its face goes, and the beam, which a move sets
// onto no new face, leaves, said. Either way a move gives the beam no second
// placement: undo gives it back its one placement on its face, redo the
// moved home, and undo again the first.
TEST_F(EditInvarianceTest, AColumnMoveUndoneUnderABeamOnItsRecutSideLeavesTheBeamOnePlacement) {
  struct Move {
    const char* name;
    bool setToTheWallFirst;  // the move recuts the beam's side
    CVector2D to;
    bool dragged;
  };
  for (const Move& move : {Move{"dragged onto the wall's end", false, {1500, 1500}, true},
                           Move{"typed onto the wall's end", false, {1500, 1500}, false},
                           Move{"dragged into the wall", false, {1500, 2850}, true},
                           Move{"set to the wall, dragged onto its end", true, {1500, 1500}, true},
                           Move{"set to the wall, typed onto its end", true, {1500, 1500}, false}}) {
    SCOPED_TRACE(move.name);
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
    DrawRoomWithAWallFromTheNorthEndingAt({1500, 1500});
    StandColumn(800, 700);
    ASSERT_EQ(doc->m_columns.size(), 1U);
    const CColumn* column = doc->m_columns.front();
    ASSERT_TRUE(column->m_center.IsEqual({800, 700}));
    if (move.setToTheWallFirst) {
      ASSERT_EQ(PressSelect(kFilterColumns, {800, 550, 0}), 1);
      Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, 90)}, true);
      doc->m_state.ClearSelection();
    }
    CLinPnl* face =
        LiveColumnFace(*column, [](const CLine2D& segment) { return segment.start.y > 700 && segment.end.y > 700; });
    ASSERT_NE(face, nullptr);
    ASSERT_NO_FATAL_FAILURE(HangBeamOn(face, 240));
    ASSERT_EQ(doc->m_beams.size(), 1U);
    const CBeam* beam = doc->m_beams.front();
    const CAttach* placed = beam->m_pAttach;
    ASSERT_EQ(PlacementsOn(*column, beam), 1);
    const std::vector<uint8_t> hung = Save();
    ASSERT_EQ(PressSelect(kFilterColumns, {800, 550, 0}), 1);
    if (move.dragged) {
      Drag(COrvModelApp::Column, {{850, 600, 0}, {move.to.x, move.to.y, 0}}, true);
    } else {
      Type(COrvModelApp::Column, kTypedPoints,
           {Coordinate(&CModelState::m_start, 0, move.to.x), Coordinate(&CModelState::m_start, 1, move.to.y)}, true);
    }
    ASSERT_TRUE(column->m_center.IsEqual(move.to)) << column->m_center.x << "," << column->m_center.y;
    ASSERT_NEAR(column->m_angle, std::numbers::pi / 2, 1e-9) << "set to the wall";
    const int stays = move.setToTheWallFirst ? 0 : 1;
    ASSERT_EQ(face->IsAlive(), stays == 1);
    EXPECT_EQ(beam->m_pAttach, placed);
    ASSERT_EQ(PlacementsOn(*column, beam), stays);
    if (stays == 0) EXPECT_NE(Text().find(kPartsLeftOutText), std::string::npos) << Text();
    ASSERT_NO_FATAL_FAILURE(ExpectUndoRedoPlacesTheBeam(*column, beam, face, hung, Save(), stays));
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(PlacementsOn(*column, beam), 1);
    EXPECT_EQ(BytesApart(hung, Save()), "");
  }
}

// A shelf off the middle of the south side of a column standing free in a
// room, the column turned to -45 degrees, which carries the shelf round,
// then dragged onto the room's south-east corner, which sets it to the
// walls: the turn back by half a quarter carries the shelf onto the west
// side, which the walls cut in two, onto a face the drag's rebuild made.
// Undo takes that face away: the shelf goes back onto its face with the
// bytes saved before the drag, and redo gives the dragged ones.
TEST_F(EditInvarianceTest, AColumnMoveUndoneUnderAPartItCarriedOntoANewFaceGivesThePartBack) {
  DrawRoom(0, 0, 3000, 4200);
  StandColumn(800, 700);
  ASSERT_EQ(doc->m_columns.size(), 1U);
  const CColumn* column = doc->m_columns.front();
  ASSERT_NEAR(column->m_angle, 0, 1e-9);
  CWalPnl* south = column->m_plates[0].GetFirstLive();
  ASSERT_NE(south, nullptr);
  CAttach* shelf = HangShelf(south, "柱の棚", 200, 0.8);
  ASSERT_NE(shelf, nullptr);
  ASSERT_EQ(PressSelect(kFilterColumns, {800, 700, 0}), 1);
  Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, -45)}, true);
  doc->m_state.ClearSelection();
  const CTreeElm* turnedFace = shelf->GetCarrier();
  ASSERT_TRUE(shelf->IsAlive());
  const std::vector<uint8_t> turned = Save();
  ASSERT_EQ(PressSelect(kFilterColumns, {800, 700, 0}), 1);
  Drag(COrvModelApp::Column, {{850, 750, 0}, {3050, 50, 0}}, true);
  ASSERT_TRUE(column->m_center.IsEqual({3000, 0})) << column->m_center.x << "," << column->m_center.y;
  ASSERT_NEAR(column->m_angle, 0, 1e-9) << "set to the wall";
  ASSERT_TRUE(shelf->IsAlive());
  ASSERT_NE(shelf->GetCarrier(), turnedFace) << "the shelf went onto another face";
  const std::vector<uint8_t> dragged = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(shelf->IsAlive());
  EXPECT_EQ(shelf->GetCarrier(), turnedFace);
  EXPECT_EQ(BytesApart(turned, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_TRUE(shelf->IsAlive());
  EXPECT_EQ(BytesApart(dragged, Save()), "");
}

// Three rooms side by side, the east wall moved in so that the outer walls
// and the short wall on it run past it, a window on a face of the middle
// room: the wall between the middle and west rooms deleted, the rooms join
// and the joined room holds the window's face, and undo gives the home back.
TEST_F(EditInvarianceTest, AWindowBesideADeletedWallStaysOnTheJoinedRoom) {
  for (const auto& [from, to] : {std::pair{CVector2D(-6000, -4500), CVector2D(6000, -4500)},
                                 {{6000, -4500}, {6000, 4500}},
                                 {{6000, 4500}, {-6000, 4500}},
                                 {{-6000, 4500}, {-6000, -4500}},
                                 {{-3000, -4500}, {-3000, 4500}},
                                 {{3000, -4500}, {3000, 4500}},
                                 {{-3000, 2000}, {3000, 2000}},
                                 {{3000, 0}, {6000, 0}}}) {
    DrawWall(from, to);
  }
  ASSERT_EQ(PressSelect(kFilterWalls, {6000, 2000, 0}), 1);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 5600), Coordinate(&CModelState::m_end, 0, 5600)}, true);
  ASSERT_EQ(WallNamed("壁-2")->m_line.start.x, 5600);
  const std::unique_ptr<CParts> pane = WallPart("掃き出し窓", 1200, 2000, CParts::kFixThroughWall);
  CRoom* middle = RoomAt(4300, -2250);
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(DropOn(pane.get(), FaceOf(middle, "壁-1"), {4300, -4425, 0}), nullptr);
  const Snapshot before = Snap();
  ASSERT_EQ(before.count("個数:掃き出し窓"), 1u);

  ASSERT_EQ(PressSelect(kFilterWalls, {3000, -2000, 0}), 1);
  ASSERT_EQ(doc->m_state.m_selection.front(), WallNamed("壁-6"));
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  EXPECT_EQ(Snap().count("個数:掃き出し窓"), 1u) << "a joined room holds the window's face";
  EXPECT_NE(Text().find("部屋を結合しました"), std::string::npos) << Text();

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
}

// A finished wall end covered by the first edit after the home is opened
// is told of, as in the session that finished it.
TEST_F(EditInvarianceTest, AFinishedWallEndCoveredRightAfterOpeningIsTold) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  DrawWall({5000, 3000}, {5000, 4500});
  ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(&doc->GetWalls().back()->m_endFace));
  CModelDoc* reopened = Reopen(Save());
  ASSERT_NE(reopened, nullptr);
  COrvModelApp::Delete(doc);
  doc = reopened;
  COrvModelApp::ActivateDoc(doc);
  CWall* stub = doc->GetWalls().back();
  ASSERT_TRUE(stub->m_endFace.WearsDesignedFinish());
  DrawWall({4500, 4500}, {5500, 4500});
  EXPECT_FALSE(stub->m_endFace.IsAlive());
  EXPECT_TRUE(committedText.ends_with(" ふさがった壁の端の面の仕上げを外しました: " + stub->GetTreeInfo()->GetName() +
                                      "。元に戻すと戻ります。"))
      << committedText;
}

// A part made smaller in the part window in the second it was made,
// copied and pasted by the study's east wall where only the smaller size
// fits: the copy shows the part as it was copied, not the larger one of the
// same name and time stamp the document keeps for undo, so it stands where
// it was pasted when the home is saved and opened.
TEST_F(EditInvarianceTest, APartResizedThenCopiedByAWallStaysThroughSaveAndReopen) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  CParts* made = dynamic_cast<CParts*>(Placed("ソファ")->m_pElm);
  ASSERT_EQ(ApplyEdited(Placed("ソファ"), 400, 0), 1);
  const auto* resized = dynamic_cast<const CParts*>(Placed("ソファ")->m_pElm);
  ASSERT_NE(resized, made);
  made->m_time = resized->m_time;
  SelectPlaced("ソファ");
  ASSERT_EQ(COrvModelApp::Copy(doc, Placed("ソファ")), 1);
  ASSERT_EQ(PasteOnFloorAt(Room("書斎"), 8600, 3800), 1) << Text();
  const Snapshot before = Snap();
  ASSERT_EQ(before.count("個数:ソファ"), 1u);
  EXPECT_EQ(before.at("個数:ソファ"), "2");
  const std::vector<uint8_t> bytes = Save();
  CModelDoc* reopened = Reopen(bytes);
  ASSERT_NE(reopened, nullptr);
  COrvModelApp::Delete(doc);
  doc = reopened;
  COrvModelApp::ActivateDoc(doc);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(bytes, Save()), "");
}

// A material dropped on a wall's face that a wall across it then cuts in
// two, both pieces taking the material over; both steps undone and the same
// wall drawn again, a new edit that drops them: the new pieces wear what the
// face wears now, not the material the dropped steps had added and free.
TEST_F(EditInvarianceTest, AFaceCutAgainAfterUndoWearsNoMaterialTheDroppedStepsFree) {
  DrawWall({0, 0}, {4000, 0});
  DrawWall({2000, 0}, {2000, 3000});
  CWall* cut = doc->GetWalls().front();
  const auto faces = [cut] {
    std::vector<CWalPnl*> live;
    for (const CWalPlt* plate : {&cut->m_right, &cut->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive()) live.push_back(panel.get());
      }
    }
    return live;
  };
  const std::vector<CWalPnl*> built = faces();
  const auto west = std::find_if(built.begin(), built.end(), [](const CWalPnl* face) {
    return face->m_segment.start.y > 0 && std::max(face->m_segment.start.x, face->m_segment.end.x) < 2000;
  });
  ASSERT_NE(west, built.end());
  CMaterial plaster;
  plaster.GetTreeInfo()->SetName("漆喰");
  plaster.m_color = CColor(0.9f, 0.5f, 0.7f);
  Drop(*west, plaster);
  DrawWall({1000, 0}, {1000, 3000});
  const auto wearsPlaster = [](const CWalPnl* face) {
    return face->m_pMaterial != nullptr && face->m_pMaterial->GetTreeInfo()->GetName() == "漆喰";
  };
  const std::vector<CWalPnl*> pieces = faces();
  ASSERT_EQ(std::count_if(pieces.begin(), pieces.end(), wearsPlaster), 2);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  DrawWall({1000, 0}, {1000, 3000});
  for (const CWalPnl* face : faces()) {
    ASSERT_GE(doc->m_materials.GetIndex(face->m_pMaterial), 0) << "a face names a freed material";
    EXPECT_FALSE(wearsPlaster(face));
  }
}

// A part 900 x 2000 copied and pasted onto the bedroom's floor item, which
// gives no point, where a chest 1400 x 1400 stands west of the middle:
// beside the chest, spots by the east wall turn the part to face away from
// that wall, across the chest; only spots by the north or south wall,
// turned and set back against it, leave it standing clear. It stands there,
// inside the room, as one undo step.
TEST_F(EditInvarianceTest, ADeepPartPastedOnTheFloorItemStandsClearOnceTurnedAtAWall) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  extra.push_back(SolidFloorPart("箪笥", 1400, 1400));
  ASSERT_NE(DropOn(extra.back().get(), FirstSurface(Room("寝室")->m_floor), {1200, 1500, 0}), nullptr);
  extra.push_back(SolidFloorPart("寝台", 900, 2000));
  ASSERT_NE(DropOn(extra.back().get(), FirstSurface(Room("書斎")->m_floor), {7800, 4500, 0}), nullptr);
  SelectPlaced("寝台");
  ASSERT_EQ(COrvModelApp::Copy(doc, Placed("寝台")), 1);
  TreeItems tree(*doc);
  CContainer* item = tree.ItemOf(Room("寝室")->m_floor);
  ASSERT_NE(item, nullptr);
  const int undoIndex = doc->m_undoIndex;
  ASSERT_EQ(COrvModelApp::Paste(doc, nullptr, item, nullptr, kPasteUndoable), 1) << Text();
  EXPECT_EQ(doc->m_undoIndex, undoIndex + 1);

  const auto plan = [](const CAttach* a) {
    CBox3D world;
    world.Extend(dynamic_cast<const CParts*>(a->m_pElm)->m_box, &a->m_placement);
    return world;
  };
  const CAttach* pasted = nullptr;
  const CAttach* chest = nullptr;
  for (const CAttach* a : item->GetAttaches()) {
    if (!a->CElement::IsAlive()) continue;
    if (a->m_pElm->GetTreeInfo()->GetName() == "寝台") pasted = a;
    if (a->m_pElm->GetTreeInfo()->GetName() == "箪笥") chest = a;
  }
  ASSERT_NE(pasted, nullptr);
  ASSERT_NE(chest, nullptr);
  const CBox3D mine = plan(pasted);
  const CBox3D theirs = plan(chest);
  ASSERT_TRUE(mine.IsValid() && theirs.IsValid());
  // Inside the bedroom's wall faces, clear of the chest.
  EXPECT_GE(mine.min.x, 75 - 1);
  EXPECT_GE(mine.min.y, 75 - 1);
  EXPECT_LE(mine.max.x, 2925 + 1);
  EXPECT_LE(mine.max.y, 2925 + 1);
  EXPECT_FALSE(mine.min.x < theirs.max.x - 1 && theirs.min.x < mine.max.x - 1 && mine.min.y < theirs.max.y - 1 &&
               theirs.min.y < mine.max.y - 1)
      << "the pasted part at " << pasted->GetPosition().x << "," << pasted->GetPosition().y << " overlaps the chest";
}

// Doors, the doorway and windows stand on the floor: raised with it, at
// the height above it they had, and back down on undo.
TEST_F(EditInvarianceTest, PartsOnTheWallsRiseWithTheCommonFloor) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  std::map<CAttach*, double> heights;
  for (CRoom* room : InnerRooms()) {
    for (CLinPnl* face : Faces(room)) {
      for (CAttach* a : face->GetAttaches()) {
        if (a->IsAlive() && a->GetCarrier() == face && a->IsNotBeam()) heights[a] = a->m_position.z;
      }
    }
  }
  ASSERT_EQ(heights.size(), 9u);  // three doors, the doorway, five windows
  const double floor = doc->m_floorSlp->GetMinHeight();
  ASSERT_NO_FATAL_FAILURE(CommonFloorRaised());
  ASSERT_NEAR(doc->m_floorSlp->GetMinHeight(), floor + 100, 1e-9);
  for (const auto& [a, z] : heights) {
    EXPECT_TRUE(a->IsAlive()) << a->m_pElm->GetTreeInfo()->GetName();
    EXPECT_EQ(a->m_position.z, z + 100) << a->m_pElm->GetTreeInfo()->GetName();
  }
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  for (const auto& [a, z] : heights) EXPECT_EQ(a->m_position.z, z) << a->m_pElm->GetTreeInfo()->GetName();
}

// A floor raised so far that the doors and windows meet the ceiling: they
// leave with the edit, which says so, and undo puts them back where they
// stood, the saved bytes again; redo takes them out again.
TEST_F(EditInvarianceTest, WallPartsARaisedFloorNoLongerFitsLeaveToldAndComeBackOnUndo) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  const std::vector<uint8_t> saved = Save();
  COrvModelApp::SlopeSelect(doc, 0);
  doc->m_state.m_selSubKind = kSubKindSectionLine;
  Type(COrvModelApp::SlopeEdgeMove, kTypedPoints, {Coordinate(&CModelState::m_start, 1, 1400)}, false);
  // Three doors, the entrance door, the doorway and five windows.
  EXPECT_TRUE(Text().ends_with(std::string("10") + kPartsLeftOutText)) << Text();
  const Snapshot raised = Snap();
  for (const char* gone : {"個数:ドア", "個数:玄関ドア", "個数:開口", "個数:窓"})
    EXPECT_EQ(raised.count(gone), 0u) << gone;
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The common ceiling made a vault that comes down to 1500 at the walls:
// the doors, windows and the beam it leaves no room for leave with the
// edit, told, as reading the file would drop them; undo puts them back.
TEST_F(EditInvarianceTest, WhatALoweredCeilingLeavesNoRoomForLeavesToldAndComesBackOnUndo) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const std::vector<uint8_t> saved = Save();
  COrvModelApp::SlopeSelect(doc, 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(5), 1);
  doc->m_state.ClearSelection();
  // Four doors and the doorway, three windows, the beam on the living room's wall.
  EXPECT_TRUE(Text().ends_with(std::string("9") + kPartsLeftOutText)) << Text();
  const Snapshot vaulted = Snap();
  EXPECT_EQ(vaulted.count("梁:梁-1"), 0u);
  const std::vector<uint8_t> edited = Save();
  CModelDoc* reopened = Reopen(edited);
  ASSERT_NE(reopened, nullptr);
  const std::string read = home::Differences(vaulted, home::SnapOf(*reopened), nullptr);
  EXPECT_TRUE(read.empty()) << "saved and reopened:\n" << read;
  EXPECT_EQ(BytesApart(edited, Save(*reopened)), "");
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A shelf on the kitchen column's north face, which a thinner column no
// longer holds: a raised common ceiling checks every part on the faces
// again and takes the shelf out, told; undo puts it back as it stood, the
// saved bytes again, and redo takes it out again.
TEST_F(EditInvarianceTest, APartItsFaceNoLongerHoldsComesBackOnUndoOfARaisedCeiling) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  CLinPnl* face = nullptr;
  for (CLinPnl* candidate : Faces(Room("台所"))) {
    if (OwnerName(candidate) == "柱-1" && candidate->m_segment.start.y > 1500 && candidate->m_segment.end.y > 1500) {
      face = candidate;
    }
  }
  ASSERT_NE(face, nullptr);
  CAttach* shelf = HangShelf(face, "棚", 700, 0.5);
  ASSERT_NE(shelf, nullptr);
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  Dialog("mdl::CColumnDlg", [](DialogDriver& d) {
    for (int side :
         {mdl::CColumnDlg::kSideA, mdl::CColumnDlg::kSideB, mdl::CColumnDlg::kSideC, mdl::CColumnDlg::kSideD})
      d.Type(side, "300");
  });
  doc->m_state.ClearSelection();
  // The thinner column takes the shelf out with its edit. Stood up again
  // here, it is a part its face no longer holds, as no edit leaves one now.
  ASSERT_FALSE(shelf->CElement::IsAlive());
  shelf->SetAlive(true);
  shelf->m_pElm->SetAttach(shelf);
  const Snapshot thinner = Snap();
  ASSERT_EQ(thinner.count("個数:棚"), 1u);
  const std::vector<uint8_t> saved = Save();
  ASSERT_NO_FATAL_FAILURE(RaiseWalls());
  EXPECT_TRUE(Text().ends_with(std::string("1") + kPartsLeftOutText)) << Text();
  EXPECT_EQ(Snap().count("個数:棚"), 0u);
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  const std::string undone = home::Differences(thinner, Snap(), nullptr);
  EXPECT_TRUE(undone.empty()) << undone;
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// Each edit line of a stepped common ceiling deleted and the deletion
// undone gives the saved bytes back.
TEST_F(EditInvarianceTest, AnEditLineOfASteppedCeilingDeletedComesBackOnUndo) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  COrvModelApp::SlopeSelect(doc, 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(4), 1);
  doc->m_state.ClearSelection();
  auto* stepped = dynamic_cast<CZigSlp*>(doc->m_ceilingSlp.get());
  ASSERT_NE(stepped, nullptr);
  const std::vector<uint8_t> saved = Save();
  const Snapshot before = Snap();
  for (int i = 1; i + 1 < stepped->m_lines.GetLiveCount(); ++i) {
    SelectEditLine(stepped->m_lines.GetLive(i));
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1) << i;
    ASSERT_EQ(COrvModelApp::Undo(doc), 1) << i;
    EXPECT_EQ(home::Differences(before, Snap(), nullptr), "") << i;
    EXPECT_EQ(BytesApart(saved, Save()), "") << i;
  }
}

// A line of the bedroom's inner frame moved along, then the frame deleted
// with it: undo puts the frame back where the line had moved it, the saved
// bytes with it, and the faces under the ceiling as high as they were.
TEST_F(EditInvarianceTest, AFrameDeletedAfterItsLineMovedComesBackWhereItStood) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  auto* raised = dynamic_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
  ASSERT_NE(raised, nullptr);
  CSlpEdg* line = raised->m_xLines.GetLive(2);  // the inner frame's line at x = 2000
  ASSERT_NE(line->m_pFrame, nullptr);
  ASSERT_EQ(MoveEditLine(line, kAlong, -700), 1);
  const std::vector<uint8_t> saved = Save();
  const Snapshot before = Snap();
  SelectEditLine(line);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The free wall drawn into the bedroom and a wall across it north of that,
// which leave the bedroom two strips too narrow for the sofa, joined by the
// gap at the free wall's end; the common floor stepped and given a line
// across the home, and a copy of the sofa on the bedroom's floor reaching
// across the free wall, read from a file with its middle in the wall. Then
// that line deleted: no floor surface cut anew takes the sofa, which
// leaves, said after the text of the section that the deletion leaves
// chosen, and undo brings it back with the saved bytes.
TEST_F(EditInvarianceTest, APartTheFloorCutAgainLeavesOutOnAnEditLineDeletionIsTold) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  ASSERT_NO_FATAL_FAILURE(PasteASofaOverTheWallsLine());
  ASSERT_NO_FATAL_FAILURE(DrawWallIntoTheBedroom());
  DrawWall({-25, 1375}, {3025, 1375});
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 0), 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
  doc->m_state.ClearSelection();
  COrvModelApp::SlopeSelect(doc, 0);
  TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
               {Coordinate(&CModelState::m_start, 0, 0), Coordinate(&CModelState::m_start, 1, 0)});
  auto* stepped = dynamic_cast<CZigSlp*>(doc->m_floorSlp.get());
  ASSERT_NE(stepped, nullptr);
  ASSERT_EQ(stepped->m_lines.GetLiveCount(), 3);
  ASSERT_NO_FATAL_FAILURE(ReadWithTheSofaInTheWall());
  stepped = dynamic_cast<CZigSlp*>(doc->m_floorSlp.get());
  ASSERT_NE(stepped, nullptr);
  const auto sofas = [this] {
    int n = 0;
    for (CContainer* surface : LiveSurfaces(Room("寝室")->m_floor)) {
      for (const CAttach* a : surface->GetAttaches()) n += a->m_pElm->GetTreeInfo()->GetName() == "ソファ" ? 1 : 0;
    }
    return n;
  };
  ASSERT_EQ(sofas(), 1);
  const std::vector<uint8_t> saved = Save();
  const Snapshot before = Snap();
  SelectEditLine(stepped->m_lines.GetLive(1));
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  EXPECT_TRUE(Text().ends_with(std::string("1") + kPartsLeftOutText)) << Text();
  EXPECT_EQ(sofas(), 0);
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(sofas(), 1);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The bedroom cut into two strips too narrow for the sofa, as above, and the
// sofa across the free wall read from a file with its middle in the wall;
// then the common floor made a stepped one (断面の形): no new surface takes
// the sofa, which leaves, said after the change's heading, and undo brings
// it back with the saved bytes.
TEST_F(EditInvarianceTest, APartAFloorOfAnotherShapeLeavesOutIsToldAfterTheHeading) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  ASSERT_NO_FATAL_FAILURE(PasteASofaOverTheWallsLine());
  ASSERT_NO_FATAL_FAILURE(DrawWallIntoTheBedroom());
  DrawWall({-25, 1375}, {3025, 1375});
  ASSERT_NO_FATAL_FAILURE(ReadWithTheSofaInTheWall());
  const std::vector<uint8_t> saved = Save();
  const Snapshot before = Snap();
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 0), 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
  EXPECT_EQ(Text(), std::string("【断面の変更】 1") + kPartsLeftOutText);
  EXPECT_EQ(BedroomSofa(), nullptr);
  const std::vector<uint8_t> edited = Save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_NE(BedroomSofa(), nullptr);
  EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The sofa across the free wall with its middle in the wall, where a floor
// cut anew would move it or leave it out; then an edit line of the
// bedroom's raised ceiling deleted: the floor keeps its surfaces and the
// sofa stands where it stood, nothing said of parts left out, and undo gives
// the bytes back.
TEST_F(EditInvarianceTest, ACeilingEditLineDeletedLeavesTheFloorAndASofaAcrossAWall) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  ASSERT_NO_FATAL_FAILURE(PasteASofaOverTheWallsLine());
  ASSERT_NO_FATAL_FAILURE(DrawWallIntoTheBedroom());
  ASSERT_NO_FATAL_FAILURE(ReadWithTheSofaInTheWall());
  const std::vector<CContainer*> floors = LiveSurfaces(Room("寝室")->m_floor);
  CAttach* sofa = BedroomSofa();
  const std::vector<uint8_t> saved = Save();
  ASSERT_NO_FATAL_FAILURE(DeleteFrame());
  EXPECT_EQ(Text().find(kPartsLeftOutText), std::string::npos) << Text();
  EXPECT_EQ(LiveSurfaces(Room("寝室")->m_floor), floors);
  EXPECT_EQ(BedroomSofa(), sofa);
  ASSERT_NE(BedroomSofa(), nullptr);
  EXPECT_EQ(BedroomSofa()->m_position.y, 800);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
}

// 斜め壁 dragged (南壁 gone) to run through the centre of 柱-1, made
// smaller first, and through two of its corners: the wall only touches its
// sides. Deleted and brought back by undo, the column keeps each side whole
// as before, and undoing the rest gives the saved bytes back; a side cut at
// the wall's faces beyond its corners left the kitchen's loop on the
// column's old faces when its resize was undone.
TEST_F(EditInvarianceTest, AColumnAWallRunsThroughAtItsCornersKeepsItsSidesWhole) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const std::vector<uint8_t> saved = Save();
  const int undoIndex = doc->m_undoIndex;
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  auto* column = dynamic_cast<CColumn*>(doc->m_state.m_selection.front());
  ASSERT_NE(column, nullptr);
  Dialog("mdl::CColumnDlg", [](DialogDriver& d) {
    for (int id :
         {mdl::CColumnDlg::kSideA, mdl::CColumnDlg::kSideB, mdl::CColumnDlg::kSideC, mdl::CColumnDlg::kSideD}) {
      d.Type(id, "300");
    }
  });
  ASSERT_EQ(PressSelect(kFilterWalls, {3750, 0, 0}), 1);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  ASSERT_EQ(PressSelect(kFilterWalls, {8250, 750, 0}), 1);
  Drag(COrvModelApp::Wall,
       {{8250, 750, 0}, {8250 - 1100 * std::numbers::sqrt2 / 2, 750 + 1100 * std::numbers::sqrt2 / 2, 0}}, true);
  CWall* diagonal = FindWall(6750, 750, 8250, 2250);
  ASSERT_NE(diagonal, nullptr) << "the wall runs through the column's centre";
  const std::vector<uint8_t> dragged = Save();
  ASSERT_EQ(PressSelect(kFilterColumns, {7500, 1500, 0}), 1);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  ASSERT_FALSE(column->IsAlive());
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(dragged, Save()), "");
  for (const CClmPlt& side : column->m_plates) {
    ASSERT_EQ(side.GetLiveCount(), 1);
    EXPECT_TRUE(side.GetFirstLive()->m_segment.IsEqual(side.m_line)) << "the side stays whole";
  }
  while (doc->m_undoIndex > undoIndex) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
}

// A room with a column turned 75 degrees, then a wall drawn across the room
// through the column's centre, and the column turned to 150 degrees. The
// wall names the column in no join, its end not at the centre, yet any
// rebuild of the column cuts the side the wall meets, so the wall's own
// rebuild cuts it too: left whole, the side was cut by the rebuild that
// took the refused turn back, with no undo step. Each edit either leaves
// the saved bytes as they were or makes an undo step that gives them back,
// and its redo the edited ones.
TEST_F(EditInvarianceTest, AWallDrawnThroughAColumnThenItsTurnLeaveNoChangeWithoutAnUndoStep) {
  for (const auto& [from, to] : {std::pair{CVector2D(0, 0), CVector2D(3000, 0)},
                                 {{3000, 0}, {3000, 4200}},
                                 {{3000, 4200}, {0, 4200}},
                                 {{0, 4200}, {0, 0}},
                                 {{0, 3200}, {3000, 3200}}}) {
    DrawWall(from, to);
  }
  StandColumn(775, 3775);
  ASSERT_EQ(PressSelect(kFilterColumns, {800, 3800, 0}), 1);
  auto* column = dynamic_cast<CColumn*>(doc->m_state.m_selection.front());
  ASSERT_NE(column, nullptr);
  ASSERT_TRUE(column->m_center.IsEqual({800, 3800})) << "the click snaps to the grid";
  const auto turnTo = [this](double degrees) {
    ASSERT_EQ(PressSelect(kFilterColumns, {800, 3800, 0}), 1);
    Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, degrees)}, true);
    doc->m_state.ClearSelection();
  };
  ASSERT_NO_FATAL_FAILURE(turnTo(75));
  ASSERT_NEAR(column->m_angle, 75 * std::numbers::pi / 180, 1e-9);
  const std::function<void()> edits[] = {[this] { DrawWall({775, 3175}, {775, 4225}); }, [&] { turnTo(150); }};
  for (size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(ExpectUndoStepOrNoChange(edits[i]));
  }
}

// A column on a wall, a wall ending at the column's centre, and a wall
// dragged along the line of the one ending there, through the centre. The
// dragged wall takes the column's side from the ending wall, whose ends are
// then cut at the wall behind the column; the drag is refused, and the
// rebuild that takes it back gives the side to the ending wall again, which
// must be cut at the side again in that rebuild: left as it was, its faces
// ran into the column with no undo step.
TEST_F(EditInvarianceTest, AWallDraggedThroughAColumnsCentreLeavesTheWallEndingThereAsItWas) {
  for (const auto& [from, to] : {std::pair{CVector2D(0, 0), CVector2D(3000, 0)},
                                 {{3000, 0}, {3000, 4200}},
                                 {{3000, 4200}, {0, 4200}},
                                 {{0, 4200}, {0, 0}},
                                 {{1500, 0}, {1500, 4200}},
                                 {{500, 3200}, {2500, 3200}}}) {
    DrawWall(from, to);
  }
  StandColumn(1500, 2100);
  DrawWall({1500, 2100}, {3000, 2100});
  const auto walls = doc->GetWalls();
  const auto ending = std::find_if(walls.begin(), walls.end(), [](const CWall* wall) {
    return wall->IsAlive() && wall->m_line.start.IsEqual({1500, 2100});
  });
  ASSERT_NE(ending, walls.end());
  ASSERT_NE((*ending)->m_startJoin.m_pColumn, nullptr) << "the wall ends at the column's centre";
  ASSERT_EQ(PressSelect(kFilterWalls, {1000, 3200, 0}), 1);
  ExpectUndoStepOrNoChange([this] { Drag(COrvModelApp::Wall, {{1000, 3200, 0}, {1000, 2100, 0}}, true); });
}

// A face of the column that a room inside the walls holds, or null.
CWalPnl* RoomFaceOf(const CColumn& column) {
  for (const CClmPlt& side : column.m_plates) {
    for (const auto& panel : side.GetPanels()) {
      if (panel->IsAlive() && panel->m_pRoom != nullptr && !panel->m_pRoom->IsOuter()) return panel.get();
    }
  }
  return nullptr;
}

// A column with a finished face, and two more stood over it so that one or
// the other covers the middle of each of its sides, the rest of every side
// still facing the room. A fourth column moved within the room traces the
// room again: the first column still stands in it, its faces and their
// finish with it.
TEST_F(EditInvarianceTest, AColumnOthersCoverAtTheMiddlesOfItsSidesKeepsItsFacesInTheRoom) {
  for (const auto& [from, to] : {std::pair{CVector2D(0, 0), CVector2D(6000, 0)},
                                 {{6000, 0}, {6000, 4000}},
                                 {{6000, 4000}, {0, 4000}},
                                 {{0, 4000}, {0, 0}}}) {
    DrawWall(from, to);
  }
  StandColumn(3000, 2000);
  const CColumn* column = doc->GetColumns().back();
  CWalPnl* finished = RoomFaceOf(*column);
  ASSERT_NE(finished, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(finished));
  StandColumn(2900, 2100);
  StandColumn(3300, 1700);
  StandColumn(1000, 1000);
  const std::string moved = doc->GetColumns().back()->GetTreeInfo()->GetName();
  const Snapshot before = Snap();
  ASSERT_EQ(PressSelect(kFilterColumns, {1000, 1000, 0}), 1);
  Drag(COrvModelApp::Column, {{1000, 1000, 0}, {1000, 3000, 0}}, true);
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_EQ(finished->m_pRoom, InnerRooms().front());
  EXPECT_EQ(home::Lost(home::Count(before), home::Count(Snap()), {{moved}}, Text()), "");
}

// A wall across a narrow three-cornered room, beside a column standing in
// one of its walls whose far side reaches into the other wall's body. The
// part of the room past the new wall closes on the column's sides, and its
// outline crosses itself where the column passes through the other wall's
// face: it is still a room, which holds the column's finished face.
TEST_F(EditInvarianceTest, AWallAcrossARoomBesideAColumnThroughItsOtherWallLeavesTheColumnInARoom) {
  for (const auto& [from, to] :
       {std::pair{CVector2D(2400, 0), CVector2D(3100, 0)}, {{3100, 0}, {2400, 3000}}, {{2400, 3000}, {2400, 0}}}) {
    DrawWall(from, to);
  }
  StandColumn(2400, 1500);
  const CColumn* column = doc->GetColumns().back();
  ASSERT_TRUE(column->m_center.IsEqual({2400, 1500}));
  CWalPnl* finished = RoomFaceOf(*column);
  ASSERT_NE(finished, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(finished));
  const Snapshot before = Snap();
  DrawWall({2400, 1000}, {3100, 1000});
  EXPECT_EQ(InnerRooms().size(), 2u);
  ASSERT_NE(finished->m_pRoom, nullptr);
  EXPECT_FALSE(finished->m_pRoom->IsOuter());
  EXPECT_EQ(home::Lost(home::Count(before), home::Count(Snap()), {}, committedText), "");
}

// A comb of walls hanging off a top wall, all in the outer room, and a wall
// as thick laid over the finished middle tooth, past both its ends. The top
// wall deleted, the tooth stands free within the other wall's body and
// bounds no space of its own: no room holds its finished face, which the
// status bar tells; once the covering wall moves off, the face bounds the
// outside again wearing its finish, and undo gives the home back.
TEST_F(EditInvarianceTest, AFinishedWallLeftUnderAWallLaidOverItIsTold) {
  DrawWall({0, 0}, {0, 3000});
  DrawWall({0, 3000}, {4000, 3000});
  DrawWall({3000, -100}, {3000, 2800});
  CWall* cover = doc->GetWalls().back();
  DrawWall({2000, 0}, {2000, 3000});
  CWall* tooth = doc->GetWalls().back();
  CWalPnl* finished = tooth->m_right.GetPanels().front().get();
  ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(finished));
  ASSERT_EQ(PressSelect(kFilterWalls, {3000, 1500, 0}), 1);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 2000), Coordinate(&CModelState::m_start, 1, -50),
        Coordinate(&CModelState::m_end, 0, 2000), Coordinate(&CModelState::m_end, 1, 3050)},
       true);
  ASSERT_TRUE(cover->m_line.start.IsEqual({2000, -50}));
  ASSERT_NE(finished->m_pRoom, nullptr);
  const std::vector<uint8_t> saved = Save();

  ASSERT_EQ(PressSelect(kFilterWalls, {1000, 3000, 0}), 1);
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  ASSERT_TRUE(finished->IsAlive());
  EXPECT_EQ(finished->m_pRoom, nullptr);
  EXPECT_TRUE(Text().ends_with(" つながった壁面の仕上げを外しました: " + tooth->GetTreeInfo()->GetName() +
                               "。元に戻すと戻ります。"))
      << Text();

  ASSERT_EQ(PressSelect(kFilterWalls, {2000, 1500, 0}), 1);
  ASSERT_EQ(doc->m_state.m_selection.front(), cover);
  Type(COrvModelApp::Wall, kTypedPoints,
       {Coordinate(&CModelState::m_start, 0, 1000), Coordinate(&CModelState::m_end, 0, 1000)}, true);
  ASSERT_NE(finished->m_pRoom, nullptr);
  EXPECT_TRUE(finished->WearsDesignedFinish());

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
}

// A live panel of the wall's room side that a room holds and that wears a
// finish a designer gave it, or null.
CWalPnl* FinishedRoomFace(const CWall& wall) {
  for (const auto& panel : wall.m_left.GetPanels()) {
    if (panel->IsAlive() && panel->m_pRoom != nullptr && panel->WearsDesignedFinish()) return panel.get();
  }
  return nullptr;
}

// Two rooms, a wall between them ending on the south wall, and a wall drawn
// at a slant from inside the one room to the south wall's far end: its body
// covers the other room's finished south face from end to end, so the face
// bounds no space and no room holds it; the room stays, closed by the new
// wall. The status bar tells the finish; once the new wall goes, the face
// bounds the room again wearing it, and undo gives the home back.
TEST_F(EditInvarianceTest, AFinishedFaceAWallDrawnAcrossItsRoomCoversIsTold) {
  for (const auto& [from, to] : {std::pair{CVector2D(0, 0), CVector2D(5000, 0)},
                                 {{5000, 0}, {5000, 3000}},
                                 {{5000, 3000}, {0, 3000}},
                                 {{0, 3000}, {0, 0}},
                                 {{3500, 3000}, {3500, 0}}}) {
    DrawWall(from, to);
  }
  const CWall* south = doc->GetWalls().front();
  CWalPnl* face = nullptr;
  for (const auto& panel : south->m_left.GetPanels()) {
    if (panel->IsAlive() && panel->m_pRoom != nullptr && panel->GetStart().x > 3500) face = panel.get();
  }
  ASSERT_NE(face, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropPlasterOnTreeItem(face));
  ASSERT_EQ(FinishedRoomFace(*south), face);
  const Snapshot before = Snap();
  const std::vector<uint8_t> saved = Save();

  DrawWall({2100, 300}, {5000, 0});
  ASSERT_TRUE(doc->GetWalls().back()->m_line.end.IsEqual({5000, 0}));
  EXPECT_EQ(InnerRooms().size(), 2u);
  EXPECT_EQ(FinishedRoomFace(*south), nullptr);
  EXPECT_TRUE(committedText.ends_with(" つながった壁面の仕上げを外しました: " + south->GetTreeInfo()->GetName() +
                                      "。元に戻すと戻ります。"))
      << committedText;
  EXPECT_EQ(home::Lost(home::Count(before), home::Count(Snap()), {}, committedText), "");

  ASSERT_EQ(PressSelect(kFilterWalls, {2800, 227.6, 0}), 1);
  ASSERT_EQ(doc->m_state.m_selection.front(), doc->GetWalls().back());
  ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  EXPECT_NE(FinishedRoomFace(*south), nullptr);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
}

// An edit line typed into a vaulted common ceiling beyond its outermost
// line raises the border strip with it; undone, the border is as it was
// and the saved bytes come back.
TEST_F(EditInvarianceTest, AnEditLineTypedIntoAVaultedCeilingUndoesToTheSavedBytes) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  COrvModelApp::SlopeSelect(doc, 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(5), 1);
  doc->m_state.ClearSelection();
  const std::vector<uint8_t> saved = Save();
  COrvModelApp::SlopeSelect(doc, 1);
  TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
               {Coordinate(&CModelState::m_start, 0, -2300), Coordinate(&CModelState::m_start, 1, 1800)});
  const std::vector<uint8_t> edited = Save();
  ASSERT_NE(BytesApart(saved, edited), "") << "the line was drawn";
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// The common ceiling given a vault-like shape of its own heights, then
// typed higher: undo gives the saved bytes back, the section's own height
// with them.
TEST_F(EditInvarianceTest, AShapedCeilingTypedHigherUndoesToTheSavedBytes) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  COrvModelApp::SlopeSelect(doc, 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(3), 1);
  doc->m_state.ClearSelection();
  const std::vector<uint8_t> saved = Save();
  COrvModelApp::SlopeSelect(doc, 1);
  doc->m_state.m_selSubKind = kSubKindSectionLine;
  Type(COrvModelApp::SlopeEdgeMove, kTypedPoints, {Coordinate(&CModelState::m_start, 1, 2200)}, false);
  const std::vector<uint8_t> edited = Save();
  ASSERT_NE(BytesApart(saved, edited), "") << "the ceiling was raised";
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(BytesApart(saved, Save()), "");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(BytesApart(edited, Save()), "");
}

// A frame typed into the common floor lowers the door between two rooms
// onto its band, where the fit leaves it a rounding under the floor line.
// The south wall typed south, or deleted, opens both rooms to the yard, and
// the door's faces take it up onto the ground. Undo puts the door back where
// it stood, not fitted afresh to the floor line, and the saved bytes with it.
TEST_F(EditInvarianceTest, ADoorOnAFramedFloorComesBackWhereItStoodOnUndoOfAnotherWallsChange) {
  struct Case {
    const char* edit;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"壁の移動",
       [this] {
         Type(COrvModelApp::Wall, kTypedPoints,
              {Coordinate(&CModelState::m_start, 1, -500), Coordinate(&CModelState::m_end, 1, -500)}, true);
       }},
      {"壁の削除", [this] { ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    DrawRoom(0, 0, 6000, 3000);
    DrawWall({3000, 0}, {3000, 3000});
    ASSERT_EQ(InnerRooms().size(), 2u);
    CRoom* west = RoomAt(1500, 1500);
    ASSERT_NE(west, nullptr);
    CLinPnl* face = nullptr;
    for (CLinPnl* candidate : Faces(west)) {
      if (std::fabs(candidate->m_segment.start.x - (3000 - kHalfWall)) < 1 &&
          std::fabs(candidate->m_segment.end.x - (3000 - kHalfWall)) < 1) {
        face = candidate;
      }
    }
    ASSERT_NE(face, nullptr);
    door = FloorDoor("ドア", 800, 2000);
    CAttach* placed = DropOn(door.get(), face, {3000 - kHalfWall, 1500, 0});
    ASSERT_NE(placed, nullptr);
    COrvModelApp::SlopeSelect(doc, 0);
    ASSERT_EQ(COrvModelApp::SlopeChange(2), 1);
    doc->m_state.ClearSelection();
    SelectElement(kTypeRomPlt, &west->m_floor);
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd,
                 {Coordinate(&CModelState::m_start, 0, 600), Coordinate(&CModelState::m_start, 1, 1700),
                  Coordinate(&CModelState::m_start, 2, -170)});
    doc->m_state.ClearSelection();
    const CVector3D stood = placed->GetPosition();
    const CVector2D offset = placed->m_offset;
    ASSERT_LT(stood.z, -74) << "the door went down with its floor";
    const std::vector<uint8_t> saved = Save();
    const Snapshot before = Snap();

    ASSERT_EQ(PressSelect(kFilterWalls, {1500, 0, 0}), 1);
    ASSERT_NO_FATAL_FAILURE(c.make());
    ASSERT_TRUE(InnerRooms().empty());
    EXPECT_EQ(placed->GetPosition().z, 0.0) << "the door stands on the ground";
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(placed->GetPosition().z, stood.z);
    EXPECT_EQ(placed->m_offset.y, offset.y);
    EXPECT_EQ(home::Differences(before, Snap(), nullptr), "");
    EXPECT_EQ(BytesApart(saved, Save()), "");
  }
}

// The kitchen's column moved 300 west with the beam it carries: the beam
// stands 300 west too, on the column's face and as long as before.
const std::vector<std::string> kColumnUnderABeamAimed = {"柱:柱-1",   "面:台所/柱-1", "梁:梁-2",         "梁面:梁-2",
                                                         "設置:梁-2", "個数:梁-2",    "面:台所/中通り壁"};
const std::vector<Aim> kColumnUnderABeamAims = {{"柱:柱-1", "7200.0,1500.0"},
                                                {"設置:梁-2", "@7200.0,1900.0,2000.0"},
                                                {"梁:梁-2", "箱=7050.0,1900.0,1850.0 7350.0,2925.0,2150.0"}};

const Edit kEdits[] = {
    // Walls.
    {"WallMovedByTheFields",
     &EditInvarianceTest::MoveWallByFields,
     {"壁:中通り壁", "面:*/中通り壁#", "設置:ドア 面:", "梁:梁-1", "設置:照明-書斎", "設置:照明-子供部屋"},
     {"面:*/中通り壁#", "設置:ドア", "設置:照明-書斎", "設置:照明-子供部屋", "梁:梁-1"},
     {{"壁:中通り壁", "9000.0,3300.0 0.0,3300.0"}}},
    {"WallDragged",
     &EditInvarianceTest::DragWall,
     {"壁:中通り壁", "面:*/中通り壁#", "設置:ドア 面:", "梁:梁-1", "設置:照明-書斎", "設置:照明-子供部屋"},
     {"面:*/中通り壁#", "設置:ドア", "設置:照明-書斎", "設置:照明-子供部屋", "梁:梁-1"},
     {{"壁:中通り壁", "9000.0,3500.0 0.0,3500.0"}}},
    // Undo puts the face back under the beam, and the beam's record with it.
    {"WallDraggedBesideABeam",
     &EditInvarianceTest::DragWallBesideABeam,
     {"壁:東通り壁", "面:", "設置:開口", "設置:書棚", "床:", "天井:"},
     {"設置:開口", "設置:書棚", "面:居間/", "梁:梁-1"},
     {{"壁:東通り壁", "6400.0,6000.0 6400.0,0.0"}}},
    {"AngledWallMovedByTheFields",
     &EditInvarianceTest::MoveAngledWallByFields,
     {"壁:斜め壁", "面:台所/", "面:外/", "設置:窓 面:台所/斜め壁", "床:台所", "天井:台所", "設置:照明-台所",
      "設置:食卓"},
     {"面:台所/", "設置:窓 面:台所/斜め壁", "設置:照明-台所", "設置:食卓"},
     {{"壁:斜め壁", "7000.0,0.0 9000.0,2000.0"}}},
    {"WallEndDragged",
     &EditInvarianceTest::DragWallEnd,
     {"壁:斜め壁", "面:台所/", "面:外/", "設置:窓 面:台所/斜め壁", "床:台所", "天井:台所", "設置:照明-台所",
      "設置:食卓"},
     {"面:台所/", "設置:窓 面:台所/斜め壁", "設置:照明-台所", "設置:食卓"},
     {{"壁:斜め壁", "7500.0,0.0 9000.0,2000.0"}}},
    {"AngledWallDraggedAlongAColumnsDiagonal",
     &EditInvarianceTest::DragAngledWallOntoTheColumn,
     {"壁:斜め壁", "部屋:台所", "面:", "床:台所", "天井:台所", "設置:窓 面:", "設置:照明-台所", "設置:食卓",
      "個数:照明-台所", "個数:食卓"},
     {},
     {{"壁:斜め壁", "6750.0,750.0 8250.0,2250.0"}, {"面:外/柱-1", "質感=壁-柱-1-台所("}}},
    // The kitchen opens to the yard; the yard keeps its faces, the front
    // door among them, through the file.
    {"AngledWallTypedBackBesideTheEastWallsEnd",
     &EditInvarianceTest::TypeAngledWallBackBesideItsCorner,
     {"壁:斜め壁", "部屋:台所", "面:", "床:台所", "天井:台所", "設置:窓 面:", "設置:照明-台所", "設置:食卓",
      "個数:照明-台所", "個数:食卓", "個数:窓"},
     {"面:外/南壁", "面:外/東壁", "設置:玄関ドア"},
     {{"壁:斜め壁", "7550.0,50.0 9050.0,1550.0"}, {"面:外/東壁", "質感=外壁("}},
     2},
    // The window on the corner wall's outer face stays through the file.
    {"AngledWallTypedAcrossTheSouthWallBesideTheColumn",
     &EditInvarianceTest::TypeAngledWallAcrossTheSouthWallBesideTheColumn,
     {"壁:", "柱:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:", "梁:", "梁面:"},
     {"設置:窓 面:外/斜め壁"},
     {{"壁:斜め壁", "7075.7,424.3 8575.7,1924.3"}},
     3},
    {"WallEndDraggedOffItsLine",
     &EditInvarianceTest::DragWallEndOffItsLine,
     {"壁:子供部屋北壁", "面:", "設置:窓 面:子供部屋/子供部屋北壁", "床:子供部屋", "天井:子供部屋", "部屋:子供部屋"},
     {"設置:窓 面:子供部屋/子供部屋北壁"},
     {{"壁:子供部屋北壁", "0.0,6000.0 3000.0,5500.0"}, {"設置:窓 面:子供部屋/子供部屋北壁", "向き=350.5"}}},
    {"WallDrawnThroughADoor",
     &EditInvarianceTest::DrawWallThroughADoor,
     {"壁:", "面:", "設置:ドア 面:子供部屋/中通り壁", "個数:ドア"},
     {},
     {{"設置:ドア 面:子供部屋/中通り壁", ""}, {"個数:ドア", "2"}}},
    {"WallDrawnOntoTheFarSideOfADoor",
     &EditInvarianceTest::DrawWallOntoTheFarSideOfADoor,
     {"壁:", "面:", "部屋:", "設置:ドア", "設置:玄関ドア", "設置:ベッド", "個数:ドア", "個数:玄関ドア", "床:", "天井:"},
     {},
     {{"設置:ドア 面:子供部屋/中通り壁", ""}, {"個数:ドア", "2"}, {"設置:玄関ドア", ""}}},
    {"WallDraggedJoiningRoomsItsNewWallsParted",
     &EditInvarianceTest::DragWallJoiningRooms,
     {"壁:", "面:", "部屋:", "床:", "天井:", "設置:", "個数:", "梁:"},
     {},
     {{"壁:中通り壁", "9000.0,2700.0 0.0,2700.0"}},
     3},
    {"WallAddedOnAnotherWallsLine",
     &EditInvarianceTest::AddWallOnAWallsLine,
     {"壁:南壁", "面:外/"},
     {"面:外/南壁"},
     {{"壁:南壁", "-1000.0,0.0 7500.0,0.0"}}},
    // Only the larger part keeps the living room's name and finishes; the
    // doorway now opens from the new room.
    // The lamp on the notched kitchen ceiling keeps hanging from it.
    {"WallEndingInTheKitchen",
     &EditInvarianceTest::DrawWallEndingInTheKitchen,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:窓", "設置:玄関ドア", "設置:開口"},
     {"設置:照明-台所"},
     {{"壁:壁-", "7400.0,-2300.0 7400.0,1100.0"}},
     2},
    {"WallDrawnAcrossANamedRoom",
     &EditInvarianceTest::DrawWallAcrossARoom,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:開口", "設置:照明-居間", "設置:ソファ", "梁:梁-1"},
     {"部屋:居間", "床:居間", "天井:居間", "設置:照明-居間", "設置:ソファ", "梁:梁-1"},
     {{"部屋:部屋", "幅木"},
      {"設置:開口 面:部屋/東通り壁", "@"},
      {"壁:壁-", "5200.0,0.0 5200.0,3000.0"},
      {"面:部屋/南壁", "質感=壁-南壁-居間("},
      {"面:部屋/中通り壁", "質感=壁-中通り壁-居間("}}},
    {"WallTurnedAcrossARoomCutBesideIt",
     &EditInvarianceTest::TurnTheSouthWallAcrossARoomCutBesideIt,
     {"壁:", "部屋:部屋", "部屋:台所", "面:", "床:", "天井:", "設置:", "個数:", "梁:"},
     {"床:居間", "天井:居間", "設置:照明-居間", "梁:梁-1"},
     {{"壁:南壁", "0.0,0.0 7500.0,1000.0"}},
     3},
    {"WallClosingACornerOntoAWallsFoot",
     &EditInvarianceTest::DrawWallClosingACornerOntoAWallsFoot,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:"},
     {"部屋:子供部屋"},
     {{"部屋:部屋", "幅木"},
      {"壁:壁-", "0.0,5000.0 2400.0,5000.0"},
      {"設置:窓 面:部屋/子供部屋北壁", "@1500.0,5925.0"}},
     2},
    {"WallDrawnAfterADragUndoneAndRedone",
     &EditInvarianceTest::DrawAWallAfterUndoingAndRedoingADrag,
     {"壁:", "面:", "部屋:", "床:", "天井:", "設置:", "個数:", "梁:"},
     {},
     {{"壁:南壁", ",400.0 "}, {"壁:壁-", "3000.0,1900.0 6000.0,1900.0"}},
     3},
    {"WallDeletedAndDrawnAgain",
     &EditInvarianceTest::DeleteWallAndDrawItAgain,
     {"壁:", "面:部屋/書斎北壁", "面:部屋/壁-", "面:外/", "部屋:部屋", "床:部屋", "天井:部屋", "設置:書棚", "個数:書棚",
      "設置:照明-書斎", "個数:照明-書斎"},
     {"面:部屋/中通り壁", "面:部屋/東壁", "面:部屋/東通り壁", "設置:ドア", "設置:窓"},
     {{"壁:書斎北壁", ""}, {"壁:壁-", "9000.0,6000.0 6000.0,6000.0"}, {"部屋:書斎", ""}, {"個数:書棚", ""}},
     2,
     {"書斎", "部屋"}},
    {"WallDeletedAndDrawnAgainBesideAColumnInAWall",
     &EditInvarianceTest::DeleteWallAndDrawItAgainBesideAColumnInAWall,
     {"柱:柱-1", "壁:", "面:", "部屋:", "床:", "天井:", "設置:", "個数:"},
     {"設置:玄関ドア 面:外/南壁", "設置:ドア", "設置:窓"},
     {{"柱:柱-1", "8000.0,800.0"}, {"壁:書斎北壁", ""}, {"部屋:書斎", ""}},
     3,
     {"書斎", "部屋"}},
    {"WallDrawnLeavingACeilingStepApart",
     &EditInvarianceTest::DrawWallLeavingACeilingStepApart,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:"},
     {},
     {{"天井:部屋", "質感=白木("}, {"壁:壁-", "2000.0,0.0 2000.0,3000.0"}},
     2},
    {"InnerWallDeletedAndDrawnAgain",
     &EditInvarianceTest::DeleteInnerWallAndDrawItAgain,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:", "梁:"},
     {},
     {{"面:*/南壁", "質感=壁-南壁-台所("}, {"面:*/中通り壁", "質感=壁-中通り壁-書斎("}},
     2},
    {"WallDeletedBesideAFinishedFace",
     &EditInvarianceTest::DeleteAWallBesideAFinishedFace,
     {"面:外/中通り壁"},
     {"面:外/中通り壁"},
     {{"面:外/中通り壁", "質感=漆喰("}},
     3},
    {"WallDeletedBetweenTwoFinishedFaces",
     &EditInvarianceTest::DeleteAWallBetweenTwoFinishedFaces,
     {"面:外/中通り壁"},
     {"面:外/中通り壁"},
     {{"面:外/中通り壁", "質感=板張り("}},
     4},
    // The column's sides that the wall leaves open still bound the rooms
    // beside it: its faces keep their finishes, in a boundary of their own.
    {"WallDrawnIntoAColumn",
     &EditInvarianceTest::DrawWallIntoAColumn,
     {"壁:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:"},
     {},
     {{"面:外/柱-1", "質感=壁-柱-1-台所("}}},
    {"WallDrawnThroughAColumnInAWall",
     &EditInvarianceTest::DrawWallThroughAColumnInAWall,
     {"壁:", "柱:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:"},
     {},
     {{"柱:柱-2", "2400.0,2400.0"}, {"壁:壁-", "2300.0,0.0 2300.0,3000.0"}},
     3},
    {"WallDrawnAcrossAWallInsideItsColumn",
     &EditInvarianceTest::DrawWallAcrossAWallInsideItsColumn,
     {"柱:柱-1", "壁:", "部屋:", "面:", "床:", "天井:", "設置:", "個数:"},
     {},
     {{"柱:柱-1", "8250.0,750.0"}, {"壁:壁-", "8400.0,-1000.0 8400.0,2500.0"}},
     2},
    {"FinishedWallEndCovered",
     &EditInvarianceTest::CoverAFinishedWallEnd,
     {"壁:", "面:外/"},
     {},
     {{"壁:壁-", "4500.0,4500.0 5500.0,4500.0"}},
     3},
    {"FinishedStubPastACrossingCovered",
     &EditInvarianceTest::CoverAFinishedStubPastACrossing,
     {"壁:", "面:外/"},
     {},
     {{"壁:壁-", "1000.0,-1800.0 1000.0,-3800.0"}},
     4},
    {"WallThickened",
     &EditInvarianceTest::ThickenWall,
     {"壁:中通り壁", "面:*/中通り壁#", "設置:ドア 面:", "梁:梁-1"},
     {"面:*/中通り壁#", "設置:"},
     {{"壁:中通り壁", "厚さ=200.0"}}},
    {"WallsRaisedWithTheCommonCeiling",
     &EditInvarianceTest::RaiseWalls,
     {"共通断面:天井", "面:", "設置:照明-", "梁:"},
     {"面:", "設置:照明-"},
     {{"共通断面:天井", "高さ=2700.0..2700.0"}, {"面:居間/南壁", "高さ=0.0..2700.0"}}},
    {"WallMovedOntoAColumnOverAWallsFace",
     &EditInvarianceTest::MoveWallOntoAColumnOverAWallsFace,
     {"柱:",
      "面:",
      "壁:",
      "床:",
      "天井:",
      "部屋:",
      "設置:窓",
      "設置:玄関ドア",
      "設置:梁-1",
      "設置:ソファ",
      "設置:ベッド",
      "設置:食卓",
      "設置:照明-寝室",
      "設置:照明-居間",
      "設置:照明-台所",
      "梁:梁-1",
      "個数:",
      "設置:ドア",
      "設置:開口",
      "設置:照明-追加"},
     {},
     {{"壁:南壁", "0.0,900.0 7500.0,900.0"}, {"設置:照明-追加 天井:台所", "@6700.0,2000.0,2500.0 角度=0.0 向き=180.0"}},
     4},
    // Columns.
    {"ColumnAdded",
     &EditInvarianceTest::AddColumn,
     {"柱:", "面:子供部屋/柱-"},
     {"柱:柱-1"},
     {{"柱:柱-2", "1500.0,4500.0"}, {"面:子供部屋/柱-2", "質感="}}},
    {"ColumnAddedIntoABeam",
     &EditInvarianceTest::AddColumnIntoABeam,
     {"柱:", "面:居間/柱-", "梁:梁-1", "梁面:梁-1", "設置:梁-1", "個数:梁-1"},
     {"柱:柱-1"},
     {{"柱:柱-2", "4200.0,1900.0"}, {"梁:梁-1", ""}}},
    {"ColumnResized",
     &EditInvarianceTest::ResizeColumn,
     {"柱:柱-1", "面:台所/柱-1"},
     {"面:台所/柱-1"},
     {{"柱:柱-1", "寸法=450.0/450.0/450.0/450.0"}}},
    {"ColumnThinnedUnderAShelf",
     &EditInvarianceTest::ThinAColumnUnderAShelf,
     {"柱:柱-1", "面:台所/柱-1"},
     {"面:台所/柱-1"},
     {{"柱:柱-1", "寸法=350.0/350.0/350.0/350.0"}},
     2},
    {"ColumnMoved",
     &EditInvarianceTest::MoveColumn,
     {"柱:柱-1", "面:台所/柱-1"},
     {"面:台所/柱-1"},
     {{"柱:柱-1", "7000.0,1200.0"}}},
    {"ColumnMovedIntoAWallBetweenRooms",
     &EditInvarianceTest::MoveColumnIntoAWallBetweenRooms,
     {"柱:柱-1", "面:台所/", "面:居間/", "部屋:台所", "部屋:居間", "床:台所", "床:居間", "天井:台所", "天井:居間"},
     {"面:台所/中通り壁", "面:居間/南壁"},
     {{"柱:柱-1", "6000.0,2400.0"}}},
    {"ColumnTurned",
     &EditInvarianceTest::TurnColumn,
     {"柱:柱-1", "面:台所/柱-1"},
     {"面:台所/柱-1"},
     {{"柱:柱-1", "角度=523.6"}}},
    {"ColumnDeleted",
     &EditInvarianceTest::DeleteColumn,
     {"柱:柱-1", "面:台所/柱-1"},
     {},
     {{"柱:柱-1", ""}, {"面:台所/柱-1", ""}}},
    // Beams.
    {"BeamAdded",
     &EditInvarianceTest::AddBeam,
     {"梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2"},
     {},
     {{"梁:梁-2", "幅="}, {"設置:梁-2 面:寝室/南壁", "@1200.0"}}},
    {"BeamResized", &EditInvarianceTest::ResizeBeam, {"梁:梁-1"}, {"梁:梁-1"}, {{"梁:梁-1", "幅=200.0 高さ=400.0"}}},
    {"BeamMoved",
     &EditInvarianceTest::MoveBeam,
     {"梁:梁-1", "設置:梁-1"},
     {"梁:梁-1", "設置:梁-1"},
     {{"設置:梁-1", "@5000.0,75.0,2100.0"}}},
    {"BeamTypedTwiceToOnePlace",
     &EditInvarianceTest::MoveBeamTwiceToOnePlace,
     {"梁:梁-1", "設置:梁-1"},
     {"梁:梁-1", "設置:梁-1"},
     {{"設置:梁-1", "@5000.0,75.0,2100.0 角度=0.0 向き=180.0 倍率=1000.0 奥=0.0 面高=2100.0"}}},
    {"BeamAddedBesideADroppedWindow",
     &EditInvarianceTest::AddBeamBesideADroppedWindow,
     {"梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2", "設置:窓 面:居間/南壁", "個数:窓", "面:居間/南壁"},
     {},
     {{"梁:梁-2", "幅="}, {"設置:梁-2 面:居間/南壁", "@3400.0"}, {"個数:窓", "6"}},
     2},
    {"BeamDeleted",
     &EditInvarianceTest::DeleteBeam,
     {"梁:梁-1", "梁面:梁-1", "設置:梁-1", "個数:梁-1"},
     {},
     {{"梁:梁-1", ""}, {"設置:梁-1", ""}}},
    {"WindowBesideABeamDeletedThenItsRoomsCeilingRaised",
     &EditInvarianceTest::DeleteWindowBesideABeamThenRaiseTheCeiling,
     {"設置:窓 面:居間/南壁", "個数:窓", "部屋:居間", "天井:居間", "面:居間/", "面:外/南壁", "設置:照明-居間"},
     {"面:居間/", "面:外/南壁", "設置:照明-居間"},
     {{"設置:窓 面:居間/南壁", ""}, {"部屋:居間", "天井断面=種類=28"}},
     2},
    {"BeamOnAColumnLeavesWithTheRoomItSpanned",
     &EditInvarianceTest::DeleteWallUnderABeamOnAColumn,
     {"梁:", "梁面:", "設置:", "個数:", "壁:斜め壁", "部屋:台所", "床:台所", "天井:台所", "面:"},
     {"設置:ドア", "設置:窓 面:居間", "設置:ソファ", "梁:梁-1"},
     {{"壁:斜め壁", ""}, {"部屋:台所", ""}},
     2},
    {"BeamOnAColumnFollowsTheColumnDragged",
     &EditInvarianceTest::DragColumnUnderABeam,
     kColumnUnderABeamAimed,
     {"面:台所/柱-1"},
     kColumnUnderABeamAims,
     2},
    {"BeamOnAColumnFollowsTheColumnMovedByItsPlace",
     &EditInvarianceTest::MoveColumnUnderABeamByItsPlace,
     kColumnUnderABeamAimed,
     {"面:台所/柱-1"},
     kColumnUnderABeamAims,
     2},
    {"BeamOnAColumnKeepsFacingNorthWhenTheColumnTurnsOntoAWall",
     &EditInvarianceTest::MoveColumnUnderABeamOntoAWall,
     {"柱:柱-1", "面:台所/", "面:書斎/", "梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2", "部屋:", "床:", "天井:"},
     {"面:台所/中通り壁"},
     {{"柱:柱-1", "8000.0,3000.0"}, {"設置:梁-2", "@8200.0,3400.0,2000.0"}},
     2},
    {"BeamOnAColumnMovedIntoAWallAcrossItsPlaceStandsWholeOnTheSideFacingNorth",
     &EditInvarianceTest::MoveColumnUnderABeamIntoAWallAcrossItsFace,
     {"柱:柱-1", "面:台所/", "面:子供部屋/", "面:外/", "梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2",
      "部屋:", "床:", "天井:"},
     {"面:台所/中通り壁"},
     {{"柱:柱-1", "3000.0,4500.0"}, {"設置:梁-2", "@2775.0,4900.0,2000.0"}},
     2},
    {"BeamOnAColumnDraggedOutOfAWallLeavesWithTheFaceItStoodOn",
     &EditInvarianceTest::DragColumnUnderABeamOutOfAWall,
     {"柱:柱-1", "面:台所/", "面:居間/", "梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2", "梁:梁-3", "梁面:梁-3",
      "設置:梁-3", "個数:梁-3", "部屋:", "床:", "天井:"},
     {},
     {{"柱:柱-1", "6600.0,600.0"}},
     4},
    {"BeamOnAColumnTurnedInAWallWhoseFacesGoStaysOnItsSideBesideTheWall",
     &EditInvarianceTest::TurnColumnInAWallUnderABeam,
     {"柱:柱-1", "面:台所/", "面:書斎/", "梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2", "部屋:", "床:", "天井:"},
     {"面:台所/中通り壁", "梁:梁-2", "設置:梁-2"},
     {{"柱:柱-1", "角度=4712.4"}, {"設置:梁-2", "柱-1#0 @7600.0,3225.0,2000.0 角度=0.0 向き=270.0"}},
     3},
    {"BeamOnAColumnTurnedASixthInAWallTurnsWithItsSide",
     &EditInvarianceTest::TurnColumnInAWallUnderABeamASixth,
     {"柱:柱-1", "面:台所/", "面:書斎/", "梁:梁-2", "梁面:梁-2", "設置:梁-2", "個数:梁-2", "部屋:", "床:", "天井:"},
     {"面:台所/中通り壁", "梁:梁-2", "設置:梁-2"},
     {{"柱:柱-1", "角度=4188.8"}, {"設置:梁-2", "柱-1#0 @7753.6,3373.2,2000.0 角度=0.0 向き=240.0"}},
     3},
    {"BeamOnAColumnThinnedUnderItLeavesFromItsOwnFace",
     &EditInvarianceTest::ThinAColumnUnderABeam,
     kColumnUnderABeamAimed,
     {"面:台所/柱-1"},
     {{"柱:柱-1", "寸法=250.0/250.0/250.0/250.0"}},
     2},
    {"BeamOnAColumnTurnsWithTheColumn",
     &EditInvarianceTest::TurnColumnUnderABeam,
     kColumnUnderABeamAimed,
     {"面:台所/柱-1"},
     {{"柱:柱-1", "角度=523.6"}, {"設置:梁-2", "@7300.0,1846.4,2000.0"}},
     2},
    // Sections.
    {"CeilingFlatToRaised",
     &EditInvarianceTest::CeilingFlatToRaised,
     {"部屋:居間", "天井:居間", "面:居間/", "設置:照明-居間"},
     {"面:居間/", "設置:照明-居間"},
     {{"部屋:居間", "天井断面=種類=28"}}},
    {"CeilingRaisedToStepped",
     &EditInvarianceTest::CeilingRaisedToStepped,
     {"部屋:寝室", "設置:照明-寝室", "天井:寝室", "面:寝室/"},
     {"面:寝室/", "設置:照明-寝室"},
     {{"部屋:寝室", "天井断面=種類=27"}}},
    {"SteppedEditLineMoved",
     &EditInvarianceTest::MoveSteppedEditLine,
     {"部屋:子供部屋", "設置:照明-子供部屋"},
     {"設置:照明-子供部屋"},
     {{"部屋:子供部屋", "線=[-5000.0/2500.0 4400.0/2500.0]"}}},
    {"RaisedFrameHeightChanged",
     &EditInvarianceTest::RaiseFrameHeight,
     {"部屋:寝室", "面:寝室/", "設置:照明-寝室"},
     {"面:寝室/", "設置:照明-寝室"},
     {{"部屋:寝室", "2000.0/3000.0"}}},
    {"EditLineAdded",
     &EditInvarianceTest::AddEditLine,
     {"部屋:子供部屋", "天井:子供部屋", "設置:照明-子供部屋", "面:子供部屋/"},
     {"設置:照明-子供部屋", "面:子供部屋/"},
     {{"部屋:子供部屋", "500.0/2600.0"}}},
    {"EditLineDeleted",
     &EditInvarianceTest::DeleteEditLine,
     {"部屋:子供部屋", "天井:子供部屋", "設置:照明-子供部屋", "面:子供部屋/"},
     {"設置:照明-子供部屋", "面:子供部屋/"},
     {{"部屋:子供部屋", "線=[-5000.0/2500.0]"}}},
    {"SectionFlattenedUnderTwoPatterns",
     &EditInvarianceTest::FlattenSectionUnderTwoPatterns,
     {"部屋:子供部屋", "天井:子供部屋", "設置:照明-子供部屋", "面:子供部屋/"},
     {"設置:照明-子供部屋", "面:子供部屋/"},
     {{"部屋:子供部屋", "天井断面=種類=26"}},
     3},
    {"FrameAdded",
     &EditInvarianceTest::AddFrame,
     {"部屋:寝室", "天井:寝室", "設置:照明-寝室", "面:寝室/"},
     {"設置:照明-寝室", "面:寝室/"},
     {{"部屋:寝室", "1000.0/2700.0"}}},
    {"FrameClickedOnlyWhereItHasDepth",
     &EditInvarianceTest::ClickFramesOnTheCentreLineAndBesideIt,
     {"部屋:寝室", "天井:寝室", "設置:照明-寝室", "面:寝室/"},
     {"設置:照明-寝室", "面:寝室/"},
     {{"部屋:寝室", "1000.0/"}}},
    {"FrameDeleted",
     &EditInvarianceTest::DeleteFrame,
     {"部屋:寝室", "天井:寝室", "設置:照明-寝室", "面:寝室/"},
     {"設置:照明-寝室", "面:寝室/"},
     {{"部屋:寝室", "高さ=2500.0..2500.0 角度=0.0 線=[-5000.0/2500.0 5000.0/2500.0 -5000.0/2500.0 5000.0/2500.0]"}}},
    {"CeilingEditLineDeletedOverASofaAcrossAWall",
     &EditInvarianceTest::DeleteACeilingLineOverASofaAcrossAWall,
     {"壁:", "部屋:", "面:", "床:寝室", "天井:寝室", "設置:照明-寝室", "設置:ベッド", "設置:ソファ 床:寝室",
      "個数:ソファ", "設置:窓", "設置:ドア"},
     {"設置:照明-寝室", "設置:ベッド", "設置:窓", "設置:ドア"},
     {{"設置:ソファ 床:寝室", "@1000.0,600.0,0.0 角度=0.0 向き=0.0 倍率=1000.0"}, {"部屋:寝室", "高さ=2500.0..2500.0"}},
     3},
    {"FrameAroundAnotherDeleted",
     &EditInvarianceTest::DeleteFrameAroundAnother,
     {"部屋:寝室", "天井:寝室", "設置:照明-寝室", "面:寝室/"},
     {"設置:照明-寝室", "面:寝室/"},
     {{"部屋:寝室", "線=[-2000.0/2800.0 2000.0/2800.0 -2000.0/2800.0 2000.0/2800.0]"}}},
    {"SectionTurned",
     &EditInvarianceTest::TurnSection,
     {"部屋:子供部屋", "天井:子供部屋", "設置:照明-子供部屋", "面:子供部屋/"},
     {"設置:照明-子供部屋", "面:子供部屋/"},
     {{"部屋:子供部屋", "角度=1570.8"}}},
    {"SectionTurnedUnderAPatternOnPartOfIt",
     &EditInvarianceTest::TurnSectionUnderAPatternOnPartOfIt,
     {"部屋:子供部屋", "天井:子供部屋", "設置:照明-子供部屋", "面:子供部屋/"},
     {"設置:照明-子供部屋", "面:子供部屋/"},
     {{"天井:子供部屋", "模様=細柄("}, {"天井:子供部屋", "模様=天井柄-子供部屋("}},
     3},
    {"CeilingSwitchedToACommonSectionBelowABeamSaysItLeaves",
     &EditInvarianceTest::SwitchCeilingToACommonSectionBelowABeam,
     {"共通断面:天井", "部屋:居間", "設置:", "個数:", "天井:", "面:", "梁:", "梁面:"},
     {"面:"},
     {{"共通断面:天井", "種類=27"}, {"設置:梁-1", ""}, {"設置:窓 面:居間/南壁", ""}},
     3},
    // The new step line runs through the living room's lamp: the lamp moves
    // onto the step that holds most of it.
    {"CommonCeilingStepped",
     &EditInvarianceTest::CommonCeilingStepped,
     {"共通断面:天井", "設置:照明-", "天井:", "面:", "梁:"},
     {"設置:", "面:"},
     {{"共通断面:天井", "種類=27"}}},
    {"EditLineHoldingTheCeilingUpDeletedSaysWhatLeaves",
     &EditInvarianceTest::DeleteAnEditLineThatHeldTheCeilingUp,
     {"共通断面:天井", "設置:", "個数:", "天井:", "面:", "梁:", "梁面:"},
     {"面:"},
     {{"共通断面:天井", "線=[-5000.0/2500.0 5000.0/1500.0]"}},
     4},
    {"EditLineTypedOverAWindowSaysItLeaves",
     &EditInvarianceTest::EditLineTypedOverAWindow,
     {"共通断面:天井", "設置:照明-", "設置:窓 面:寝室/西壁", "個数:窓", "天井:", "面:", "梁:"},
     {"面:"},
     {{"共通断面:天井", "-3000.0/1500.0"}, {"設置:窓 面:寝室/西壁", ""}, {"個数:窓", "4"}},
     2},
    // Doors, windows and furniture stand on the raised floor, the entrance
    // door set from outside on the floor of the room it opens into.
    {"CommonFloorRaised",
     &EditInvarianceTest::CommonFloorRaised,
     {"共通断面:床", "設置:", "梁:", "面:"},
     {"設置:", "面:"},
     {{"共通断面:床", "高さ=100.0..100.0"}, {"設置:玄関ドア 面:外/南壁", "@1500.0,-75.0,100.0"}}},
    // Parts follow the floor that slopes under them and keep facing the way
    // they did; doors stand on the higher floor of their two faces.
    {"FloorEditLineRaised",
     &EditInvarianceTest::FloorEditLineRaised,
     {"共通断面:床", "床:", "設置:", "梁:", "面:"},
     {"設置:", "面:"},
     {{"共通断面:床", "線=[-5000.0/0.0 5000.0/200.0]"},
      {"設置:ベッド 床:寝室", "@1200.0,1500.0,124.0 角度=0.0 向き=0.0"},
      {"設置:ソファ 床:居間", "角度=0.0 向き=0.0"},
      {"設置:ドア 面:寝室/西通り壁", "@2925.0,1500.0,161.5"},
      {"設置:玄関ドア 面:外/南壁", "@1500.0,-75.0,139.0"}},
     2},
    // The lamps hang from the ceiling that slopes over them, facing as before.
    {"CeilingEditLineRaised",
     &EditInvarianceTest::CeilingEditLineRaised,
     {"共通断面:天井", "天井:", "設置:照明-", "梁:", "面:"},
     {"設置:", "面:"},
     {{"共通断面:天井", "線=[-5000.0/2500.0 5000.0/2700.0]"}, {"設置:照明-居間 天井:居間", "向き=180.0"}},
     2},
    {"ReferenceLineMovedWithItsWalls",
     &EditInvarianceTest::MoveReferenceLine,
     {"基準線:主", "壁:東壁", "壁:斜め壁", "壁:書斎北壁", "壁:中通り壁", "設置:窓 面:書斎/東壁",
      "設置:窓 面:台所/斜め壁", "面:台所/", "面:外/"},
     {"設置:窓", "面:台所/"},
     {{"基準線:主", "19@9300.0"}, {"壁:東壁", "9300.0,1500.0 9300.0,6000.0"}}},
    // Placed parts.
    {"PartMoved", &EditInvarianceTest::MovePart, {"設置:ソファ"}, {"設置:ソファ"}, {{"設置:ソファ", "@4000.0,1500.0"}}},
    {"PartTurned", &EditInvarianceTest::TurnPart, {"設置:ソファ"}, {"設置:ソファ"}, {{"設置:ソファ", "角度=1570.8"}}},
    {"PartScaledOnlyWhereItsFloorHoldsIt",
     &EditInvarianceTest::ScalePart,
     {"設置:ソファ"},
     {"設置:ソファ"},
     {{"設置:ソファ", "倍率=1500.0"}}},
    {"PartResizedInThePartWindow",
     &EditInvarianceTest::ResizePart,
     {"設置:ソファ"},
     {"設置:ソファ"},
     {{"設置:ソファ", "寸法=1500.0x1500.0"}}},
    {"PartResizedOnlyWhereItsFloorHoldsIt",
     &EditInvarianceTest::ResizePartBeyondItsFloor,
     {"設置:食卓"},
     {"設置:食卓"},
     {{"設置:食卓", "寸法=1200.0x1200.0"}}},
    {"PartResizedToNoFootprintIsRefused",
     &EditInvarianceTest::ResizePartToNoFootprint,
     {"設置:ソファ"},
     {"設置:ソファ"},
     {{"設置:ソファ", "寸法=1500.0x1500.0"}}},
    {"PartDeleted", &EditInvarianceTest::DeletePart, {"設置:ベッド", "個数:ベッド"}, {}, {{"設置:ベッド", ""}}},
    {"PartCopiedAndPasted",
     &EditInvarianceTest::CopyAndPastePart,
     {"設置:ソファ 床:書斎", "個数:ソファ"},
     {},
     {{"個数:ソファ", "2"}, {"設置:ソファ 床:書斎", "@7500.0,4500.0"}}},
    {"PartPastedAfterASectionChange",
     &EditInvarianceTest::PastePartAfterASectionChange,
     {"共通断面:床", "設置:", "梁:", "面:", "個数:ソファ"},
     {"設置:", "面:"},
     {{"個数:ソファ", "2"}, {"設置:ソファ 床:書斎", "@"}},
     2},
    // Redone, the lamp is listed on the face behind the window again.
    {"LampPastedOnAWallAfterTheFloorRose",
     &EditInvarianceTest::PasteLampOnAWallAfterTheFloorRose,
     {"共通断面:床", "設置:", "梁:", "面:", "個数:照明-書斎"},
     {"設置:", "面:"},
     {{"個数:照明-書斎", "2"}, {"設置:照明-書斎 面:居間/南壁", "@"}},
     2},
    {"PendantOnAWallTurnedAroundAWallRebuild",
     &EditInvarianceTest::TurnAPendantOnAWallAroundAWallRebuild,
     {"設置:ペンダント", "個数:ペンダント", "壁:中通り壁", "面:*/中通り壁#", "設置:ドア 面:", "梁:梁-1"},
     {"面:*/中通り壁#", "設置:ドア", "設置:ペンダント"},
     {{"設置:ペンダント 面:居間/中通り壁", "角度=1047.2 向き=0.0"}, {"壁:中通り壁", "厚さ=200.0"}},
     4},
    {"PendantOnASlopedCeilingTurnedBeforeARebuild",
     &EditInvarianceTest::TurnAPendantOnASlopedCeilingBeforeARebuild,
     {"共通断面:天井", "天井:", "設置:", "個数:ペンダント", "梁:", "面:", "壁:中通り壁"},
     {"設置:", "面:"},
     {{"設置:ペンダント 天井:居間", "角度=523.6 向き=150.0"}, {"壁:中通り壁", "厚さ=200.0"}},
     5},
    {"LampTurnedThenItsCeilingVaulted",
     &EditInvarianceTest::TurnALampThenVaultItsCeiling,
     {"部屋:子供部屋", "天井:子供部屋", "面:子供部屋/", "設置:照明-子供部屋"},
     {"面:子供部屋/", "設置:照明-子供部屋"},
     {{"設置:照明-子供部屋 天井:子供部屋", "角度=1047.2"}},
     2},
    {"LampTurnedThenItsCeilingVaultedAndAnEditLineClicked",
     &EditInvarianceTest::TurnALampThenVaultItsCeilingAndClickAnEditLine,
     {"部屋:子供部屋", "天井:子供部屋", "面:子供部屋/", "設置:照明-子供部屋"},
     {"面:子供部屋/", "設置:照明-子供部屋"},
     {{"設置:照明-子供部屋 天井:子供部屋", "角度=1047.2"}, {"部屋:子供部屋", "1200.0/"}},
     3},
    {"LampTurnedThenAFrameClickedUnderIt",
     &EditInvarianceTest::TurnALampThenClickAFrameUnderIt,
     {"部屋:寝室", "天井:寝室", "面:寝室/", "設置:照明-寝室"},
     {"面:寝室/", "設置:照明-寝室"},
     {{"設置:照明-寝室 天井:寝室", "角度=1047.2"}},
     2},
    {"LampTurnedThenHemmedInByEditLines",
     &EditInvarianceTest::TurnALampThenHemItInWithEditLines,
     {"部屋:子供部屋", "天井:子供部屋", "面:子供部屋/", "設置:照明-子供部屋", "個数:照明-子供部屋"},
     {"面:子供部屋/"},
     {{"個数:照明-子供部屋", ""}},
     5},
    {"LampHemmedInThenItsSectionTurned",
     &EditInvarianceTest::HemALampInThenTurnTheSection,
     {"部屋:子供部屋", "天井:子供部屋", "面:子供部屋/", "設置:照明-子供部屋", "個数:照明-子供部屋"},
     {"面:子供部屋/"},
     {{"個数:照明-子供部屋", ""}},
     5},
    {"LampDroppedThenAnEditLineMovedAlongUnderIt",
     &EditInvarianceTest::DropALampThenMoveAnEditLineAlongUnderIt,
     {"部屋:寝室", "天井:寝室", "面:寝室/", "設置:照明-寝室", "個数:照明-寝室"},
     {"面:寝室/"},
     {{"設置:照明-寝室", "@1000.0,1000.0,2740.0 "}},
     2},
    {"PartDroppedOnAFloor",
     &EditInvarianceTest::DropPartOnFloor,
     {"設置:椅子", "個数:椅子"},
     {},
     {{"設置:椅子 床:居間", "@3700.0,2200.0"}}},
    {"RaisedPanelDrawnBesideADroppedPart",
     &EditInvarianceTest::DrawRaisedPanelBesideADroppedPart,
     {"設置:椅子", "個数:椅子", "設置:加工面-1", "個数:加工面-1"},
     {},
     {{"設置:椅子 床:居間", "@3700.0,2200.0"}, {"設置:加工面-1 床:居間", "@"}},
     2},
    {"RaisedPanelDeletedWhileItsCopyStandsOnAWall",
     &EditInvarianceTest::DeleteARaisedPanelWhoseCopyStandsOnAWall,
     {"設置:加工面-1", "個数:加工面-1"},
     {},
     {{"設置:加工面-1 面:居間/南壁", "@"}, {"個数:加工面-1", "1"}},
     3},
    {"PartDroppedAfterUndoingTheChangeThatPlacedTheChosenPart",
     &EditInvarianceTest::DropAPartAfterUndoingAChangeThatPlacedTheChosenOne,
     {"設置:椅子", "個数:椅子"},
     {},
     {{"設置:椅子 床:居間", "@3700.0,2200.0"}}},
    {"PartDroppedAfterUndoingTheWallThatMadeTheChosenCeiling",
     &EditInvarianceTest::DropAPartAfterUndoingTheWallThatMadeTheChosenCeiling,
     {"設置:椅子", "個数:椅子"},
     {},
     {{"設置:椅子 床:居間", "@3700.0,2200.0"}}},
    {"PartDroppedAfterUndoingTheWallThatRemadeTheChosenEditLinesRoom",
     &EditInvarianceTest::DropAPartAfterUndoingTheWallThatRemadeTheChosenEditLinesRoom,
     {"設置:椅子", "個数:椅子"},
     {},
     {{"設置:椅子 床:居間", "@3700.0,2200.0"}}},
    {"LampDroppedAfterUndoingTheColumnThatRemadeTheChosenLampsRoom",
     &EditInvarianceTest::DropALampAfterUndoingTheColumnThatRemadeTheChosenLampsRoom,
     {"設置:照明-追加", "個数:照明-追加"},
     {},
     {{"設置:照明-追加 天井:書斎", "@7000.0,4000.0"}}},
    {"LampDroppedOnACeiling",
     &EditInvarianceTest::DropLampOnCeiling,
     {"設置:照明-追加", "個数:照明-追加"},
     {},
     {{"設置:照明-追加 天井:書斎", "@7000.0,4000.0"}}},
    {"DoorResizedInThePartWindow",
     &EditInvarianceTest::ResizeDoor,
     {"設置:ドア 面:寝室/西通り壁"},
     {"設置:ドア 面:寝室/西通り壁"},
     {{"設置:ドア 面:寝室/西通り壁", "寸法=1000.0x2100.0"}}},
    {"WindowResizedInThePartWindow",
     &EditInvarianceTest::ResizeWindow,
     {"設置:窓 面:台所/斜め壁"},
     {"設置:窓 面:台所/斜め壁"},
     {{"設置:窓 面:台所/斜め壁", "寸法=1500.0x1200.0"}}},
    {"DoorMovedAlongItsWall",
     &EditInvarianceTest::MoveDoorAlongItsWall,
     {"設置:ドア 面:寝室/西通り壁"},
     {"設置:ドア 面:寝室/西通り壁"},
     {{"設置:ドア 面:寝室/西通り壁", "@2925.0,1200.0,0.0"}}},
    {"WindowMovedAlongItsWall",
     &EditInvarianceTest::MoveWindowAlongItsWall,
     {"設置:窓 面:台所/斜め壁"},
     {"設置:窓 面:台所/斜め壁"},
     {{"設置:窓 面:台所/斜め壁", "@8409.1,1015.2,900.0"}}},
    // Rooms.
    {"RoomSettingsChanged",
     &EditInvarianceTest::ChangeRoomSettings,
     {"部屋:居間"},
     {"部屋:居間"},
     {{"部屋:居間", "幅木=1/50.0"}}},
    {"RoomRenamedInItsDialog",
     &EditInvarianceTest::RenameRoomInItsDialog,
     {},
     {"部屋:客間", "床:客間", "天井:客間"},
     {{"部屋:客間", "幅木"}, {"部屋:居間", ""}},
     0,
     {"居間", "客間"}},
    {"RoomRenamedInTheTree",
     &EditInvarianceTest::RenameRoomInTheTree,
     {},
     {"部屋:客間", "床:客間", "天井:客間"},
     {{"部屋:客間", "幅木"}, {"部屋:居間", ""}},
     0,
     {"居間", "客間"}},
    // Finishes.
    {"MaterialDropped",
     &EditInvarianceTest::DropMaterial,
     {"面:居間/南壁"},
     {"面:居間/南壁"},
     {{"面:居間/南壁", "質感=漆喰("}}},
    {"TextureDropped", &EditInvarianceTest::DropTexture, {"床:台所"}, {"床:台所"}, {{"床:台所", "模様=タイル("}}},
    {"MaterialEditedInItsDialog",
     &EditInvarianceTest::EditMaterial,
     {"床:居間"},
     {"床:居間"},
     {{"床:居間", "光沢=1/400.0"}}},
    {"MaterialDroppedOnTheTreesCeilingAfterASectionChange",
     &EditInvarianceTest::DropMaterialOnTreeCeilingAfterASectionChange,
     {"部屋:居間", "天井:居間", "設置:照明-居間", "面:居間/"},
     {"天井:居間", "設置:照明-居間", "面:居間/"},
     {{"天井:居間", "質感=漆喰("}},
     2},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditInvarianceTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.id); });

}  // namespace
