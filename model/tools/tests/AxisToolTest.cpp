#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene/attach/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/tools/tests/PlacementFixture.h"
#include "model/tools/tests/ToolFixture.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"

namespace {

// A digest of a mesh as a file stores it, with or without the colour that
// shows its panel's change mark at its last update; "-" without a mesh.
std::string MeshBytes(const CPolygon* mesh, bool colours) {
  if (mesh == nullptr) return "-";
  CPolygon copy(*mesh, nullptr);
  if (!colours) copy.m_colors.clear();
  CSharedFile file;
  CArchive ar(&file, CArchive::store);
  CPolygon::Write(ar, copy);
  ar.Close();
  const std::vector<uint8_t> bytes = file.Detach();
  std::ostringstream digest;
  digest << std::hex << std::hash<std::string>{}(std::string(bytes.begin(), bytes.end()));
  return digest.str();
}

void AddLoop(std::ostringstream& out, const CLoop3D* loop) {
  if (loop == nullptr) return;
  for (const CVector3D& p : loop->points) out << p.x << ',' << p.y << ',' << p.z << ' ';
}

// What the plan shows and stores, as text: each live wall's centre line,
// joins, faces and cap, each live column's centre and mesh, and each live
// room's loops, faces and surfaces with their outlines and meshes (rooms in
// the order of their text); the meshes' colours when asked for.
std::string PlanPicture(const CModelDoc& doc, bool colours = true) {
  std::ostringstream out;
  out.precision(17);
  for (const CWall* wall : doc.m_walls) {
    if (!wall->IsAlive()) continue;
    out << "wall " << wall->m_line.start.x << ',' << wall->m_line.start.y << ' ' << wall->m_line.end.x << ','
        << wall->m_line.end.y << " joins " << int{wall->m_startJoin.m_kind} << ' ' << int{wall->m_endJoin.m_kind};
    for (int side : {CWall::kRightSide, CWall::kLeftSide}) {
      for (const auto& join : wall->GetCrossings(side).GetJoins()) out << " t" << join->m_t;
      for (const auto& panel : wall->GetPlate(side).GetPanels()) {
        if (!panel->IsAlive()) continue;
        out << " panel ";
        AddLoop(out, panel->GetOutline());
        out << MeshBytes(panel->GetMesh(), colours);
      }
    }
    out << " cap " << MeshBytes(wall->GetMesh(), colours) << '\n';
  }
  for (const CColumn* column : doc.m_columns) {
    if (column->IsAlive()) out << "column " << column->m_center.x << ',' << column->m_center.y << '\n';
  }
  std::vector<std::string> rooms;
  for (const CRoom* room : doc.m_rooms) {
    if (!room->IsAlive()) continue;
    std::ostringstream text;
    text.precision(17);
    text << "room " << room->GetArea();
    for (const CLoop2D& loop : room->GetPlanLoops()) {
      for (const CVector2D& p : loop.points) text << ' ' << p.x << ',' << p.y;
    }
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels);
    for (const CContainer* panel : panels) {
      text << " panel ";
      AddLoop(text, const_cast<CContainer*>(panel)->GetOutline());
      text << MeshBytes(panel->GetMesh(), colours);
    }
    text << " moldings " << MeshBytes(room->m_floor.m_pMolding.get(), colours)
         << MeshBytes(room->m_ceiling.m_pMolding.get(), colours);
    rooms.push_back(text.str());
  }
  std::sort(rooms.begin(), rooms.end());
  for (const std::string& room : rooms) out << room << '\n';
  return out.str();
}

class AxisToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SelectMainPlane();
  }
  void SelectMainPlane() {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = kTypeBasPln;
    state.m_selection = {&doc->m_basPln};
  }
  void SelectLine(CAxs* line, int handle = kTypeAxsLin) {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = line->m_type;
    state.m_selSubKind = handle;
    state.m_selection = {line};
  }
  int AddX(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::AxisAddX, event, x, y); }
  int MoveX(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::AxisMovX, event, x, y); }

  std::vector<CAxs*> LiveLines() const {
    std::vector<CAxs*> live;
    for (const auto& line : doc->m_basPln.m_lines) {
      if (line->IsAlive()) live.push_back(line.get());
    }
    return live;
  }
  CAxs* AddLineX(double x) {
    SelectMainPlane();
    AddX(kToolBegin);
    AddX(kToolClick, x, 0);
    AddX(kToolCommit);
    const auto lines = LiveLines();
    return lines.empty() ? nullptr : lines.back();
  }
};

}  // namespace

TEST_F(AxisToolTest, AClickAddsAVerticalLineAndTheReleaseCommitsIt) {
  EXPECT_EQ(AddX(kToolBegin), 0);
  EXPECT_EQ(Text(), "【縦の基準線の追加】 ");
  EXPECT_EQ(AddX(kToolMove, 1200, 300), 1);
  EXPECT_EQ(doc->m_state.m_typedValue.value, 1200.0);
  EXPECT_EQ(AddX(kToolMove, 1200, 800), 0);  // the same x
  EXPECT_EQ(AddX(kToolClick, 1200, 800), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(AddX(kToolCommit), 1);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(LiveLines()[0]->m_value, 1200.0);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の追加の取り消し】");
  EXPECT_TRUE(LiveLines().empty());
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の追加のやり直し】");
  EXPECT_EQ(LiveLines().size(), 1u);

  // A second line on the first is refused and the release commits nothing.
  AddX(kToolBegin);
  EXPECT_EQ(AddX(kToolClick, 1200, 0), 0);
  EXPECT_EQ(Text(), "【縦の基準線の追加】 縦の基準線を追加できない場所です");
  EXPECT_EQ(AddX(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(AxisToolTest, TypedValueMakesAPendingLineThatEnterCommits) {
  AddX(kToolBegin);
  doc->m_state.m_typedValue.Set(-2500.0);
  EXPECT_EQ(AddX(kToolTyped), 1);
  EXPECT_EQ(doc->m_state.m_entryChanged, 1);
  ASSERT_NE(GetPendingRec(), nullptr);
  EXPECT_EQ(AddX(kToolCommit), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(LiveLines()[0]->m_value, -2500.0);
  // Outside the plane, on a live line or no number: whatever a shorter text
  // typed on the way showed is gone, so that Enter adds nothing.
  for (const COptDouble refused : {COptDouble(10000.5), COptDouble(-2500.0), kNoValue}) {
    AddX(kToolBegin);
    doc->m_state.m_typedValue.Set(-250.0);
    AddX(kToolTyped);
    ASSERT_NE(GetPendingRec(), nullptr);
    doc->m_state.m_typedValue = refused;
    EXPECT_EQ(AddX(kToolTyped), 1);
    EXPECT_EQ(GetPendingRec(), nullptr) << refused.value;
    EXPECT_EQ(AddX(kToolCommit), 0);
    EXPECT_EQ(LiveLines().size(), 1u);
  }
}

TEST_F(AxisToolTest, AMoveStaysStrictlyBetweenTheNeighbours) {
  AddLineX(-2000);
  CAxs* line = AddLineX(0);
  AddLineX(3000);
  SelectLine(line);
  doc->m_state.m_snapAxisX = 0;  // as the host does while a vertical line moves
  MoveX(kToolBegin, 0, 0);
  const struct {
    double x;
    bool moved;
  } cases[] = {{-2000, false}, {-1900, true}, {2900, true}, {3000, false}, {3100, false}};
  for (const auto& c : cases) {
    MoveX(kToolMove, c.x, 0);
    EXPECT_EQ(GetPendingRec() != nullptr, c.moved) << c.x;
    CancelPendingRec(doc);
  }
  // Released where it started: no record.
  MoveX(kToolMove, 500, 0);
  MoveX(kToolMove, 0, 0);
  EXPECT_EQ(MoveX(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), 3);
  EXPECT_EQ(line->m_value, 0.0);
}

TEST_F(AxisToolTest, MovingALineDragsTheWallsOnItAndUndoPutsThemBack) {
  DrawRoom(0, 0, 4000, 3000);
  CAxs* line = AddLineX(4000);
  ASSERT_NE(line, nullptr);
  SelectLine(line);
  doc->m_state.m_snapAxisX = 0;
  MoveX(kToolBegin, 4000, 0);
  MoveX(kToolMove, 4500, 1000);
  EXPECT_EQ(MoveX(kToolCommit), 1);
  const auto walls = LiveWalls();
  ExpectLine(walls[0]->m_line, 0, 0, 4500, 0);
  ExpectLine(walls[1]->m_line, 4500, 0, 4500, 3000);
  ExpectLine(walls[2]->m_line, 4500, 3000, 0, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  const double area = InnerRooms()[0]->GetArea();

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の移動の取り消し】");
  EXPECT_EQ(line->m_value, 4000.0);
  ExpectLine(walls[1]->m_line, 4000, 0, 4000, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_LT(InnerRooms()[0]->GetArea(), area);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の移動のやり直し】");
  ExpectLine(walls[1]->m_line, 4500, 0, 4500, 3000);
}

// A drag of a line that walls stand on changes only what stands on it and
// the rooms around it: each step leaves the plan as a rebuild of the whole
// plan leaves it, and undo brings back the plan before the drag. A step
// that only moves the walls on from where the last one left them goes on
// with the same pending move; a step where panels come or go (a wall end
// runs across a free wall) is built again from the start of the drag.
TEST_F(AxisToolTest, ADraggedLineLeavesThePlanAWholeRebuildMakes) {
  constexpr double kCell = 3000.0;
  struct Step {
    double x;
    bool goesOn;  // the pending move of the step before takes this one on
  };
  const struct {
    const char* plan;
    bool column;    // a column stands on the line below the rooms
    bool freeWall;  // a free wall stands in the middle room, across the line's path
    std::vector<Step> steps;
  } cases[] = {
      // clang-format off
      {"a T-join on the line", false, false, {{3400, false}, {3700, true}, {2600, true}, {3500, true}}},
      {"and a column on the line", true, false, {{3400, false}, {3700, true}, {2600, true}, {3500, true}}},
      {"and a free wall crossed", false, true, {{3700, false}, {3800, true}, {3300, false}, {3900, false},
                                                 {2600, true}, {3500, false}}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    doc = NewPlanDoc();
    SelectMainPlane();
    // Three rooms in a row under one long wall.
    std::vector<CElement*> structure{new CWall(CLine2D({0.0, kCell}, {3 * kCell, kCell}))};
    for (int i = 0; i < 3; ++i) structure.push_back(new CWall(CLine2D({i * kCell, 0.0}, {(i + 1) * kCell, 0.0})));
    for (int i = 0; i <= 3; ++i) structure.push_back(new CWall(CLine2D({i * kCell, 0.0}, {i * kCell, kCell})));
    if (c.column) structure.push_back(new CColumn({kCell, -kCell / 2}, nullptr));
    if (c.freeWall) structure.push_back(new CWall(CLine2D({3200.0, kCell / 2}, {3600.0, kCell / 2})));
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    ASSERT_EQ(doc->RebuildStructure(structure, removed, added), 1);
    doc->FinishRebuild(1);
    ASSERT_EQ(InnerRooms().size(), 3u);
    CAxs* line = AddLineX(kCell);
    ASSERT_NE(line, nullptr);
    // An undo rebuilds what it changed and leaves the colours of that
    // rebuild's change marks, as every structure step does.
    const std::string before = PlanPicture(*doc, false);
    // The far room's floor, which the drag does not reach.
    const CContainer* farFloor = nullptr;
    for (const CRoom* room : InnerRooms()) {
      if (room->GetBox().min.x >= 2 * kCell - 1.0) farFloor = room->m_floor.m_surfaces.front();
    }
    ASSERT_NE(farFloor, nullptr);
    const CPolygon* farMesh = farFloor->GetMesh();

    SelectLine(line);
    doc->m_state.m_snapAxisX = 0;
    MoveX(kToolBegin, kCell, -kCell);
    const CUndoRec* pending = nullptr;
    for (const Step& step : c.steps) {
      ASSERT_EQ(MoveX(kToolMove, step.x, -kCell), 1) << step.x;
      ASSERT_NE(GetPendingRec(), nullptr) << step.x;
      EXPECT_EQ(GetPendingRec() == pending, step.goesOn) << step.x;
      pending = GetPendingRec();
      EXPECT_EQ(line->m_value, step.x);
    }
    EXPECT_EQ(farFloor->GetMesh(), farMesh);
    ASSERT_EQ(MoveX(kToolCommit), 1);
    if (c.column) {
      EXPECT_EQ(LiveColumns()[0]->m_center.x, c.steps.back().x);
    }
    const std::string dragged = PlanPicture(*doc);
    EXPECT_NE(PlanPicture(*doc, false), before);

    std::vector<CElement*> whole;
    for (CWall* wall : LiveWalls()) whole.push_back(wall);
    for (CColumn* column : LiveColumns()) whole.push_back(column);
    doc->RebuildAfterEdit(whole);
    doc->UpdateDisplay(1);
    EXPECT_EQ(PlanPicture(*doc), dragged);

    COrvModelApp::Undo(doc);
    EXPECT_EQ(line->m_value, kCell);
    EXPECT_EQ(PlanPicture(*doc, false), before);
  }
}

TEST_F(AxisToolTest, DiagonalLineIsDrawnMovedByAHandleAndUndone) {
  auto addFree = [&](int event, double x = 0.0, double y = 0.0) {
    return Send(COrvModelApp::AxisAddFree, event, x, y);
  };
  addFree(kToolBegin);
  EXPECT_EQ(Text(), "【斜めの基準線の追加】 ");
  addFree(kToolClick, 0, 0);
  addFree(kToolMove, 3000, 4000);
  EXPECT_EQ(Text(), "【斜めの基準線の追加】 長さ=5000.000 : 角度=53.130 ");
  EXPECT_EQ(addFree(kToolClick, 3000, 4000), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  CAxs* line = LiveLines()[0];
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の追加の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の追加のやり直し】");

  SelectLine(line, kTypeAxsH1);
  Send(COrvModelApp::AxisMovFree, kToolBegin, 3000, 4000);
  Send(COrvModelApp::AxisMovFree, kToolMove, 3000, 0);
  EXPECT_EQ(Send(COrvModelApp::AxisMovFree, kToolCommit), 1);
  ExpectLine(line->GetLine(), 0, 0, 3000, 0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の移動の取り消し】");
  ExpectLine(line->GetLine(), 0, 0, 3000, 4000);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の移動のやり直し】");
}

TEST_F(AxisToolTest, WithoutAPlaneOrALineEveryEventAnswersZero) {
  doc->m_state.ClearSelection();
  for (int event : {kToolBegin, kToolMove, kToolClick, kToolTyped, kToolCommit, kToolEnd}) {
    EXPECT_EQ(AddX(event, 100, 100), 0);
    EXPECT_EQ(MoveX(event, 100, 100), 0);
  }
  EXPECT_TRUE(LiveLines().empty());
}

TEST_F(AxisToolTest, ATypedPlaceOrATypedMeasureMovesAChosenLine) {
  AddLineX(0);
  CAxs* vertical = LiveLines().back();
  Send(COrvModelApp::AxisAddFree, kToolBegin);
  Send(COrvModelApp::AxisAddFree, kToolClick, 0, 0);
  Send(COrvModelApp::AxisAddFree, kToolMove, 3000, 3000);
  Send(COrvModelApp::AxisAddFree, kToolClick, 3000, 3000);
  CAxs* diagonal = LiveLines().back();
  ASSERT_NE(diagonal, vertical);
  // A measuring line along x = -2000: the lines are measured from it.
  doc->m_basPln.SetMeasureAxis(CLine2D({-2000, -5000}, {-2000, 5000}));
  const auto moveX = [&](int event) { return MoveX(event); };
  const auto moveFree = [&](int event) { return Send(COrvModelApp::AxisMovFree, event, 0, 0); };
  const struct {
    const char* entry;
    CAxs* line;
    std::function<int(int)> tool;
    bool measure;
    double startShift;  // how far along x the line's ends move
    double endShift;
  } cases[] = {
      {"vertical, its place", vertical, moveX, false, 1500, 1500},
      {"vertical, the measure", vertical, moveX, true, 500, 500},
      {"diagonal, its start", diagonal, moveFree, false, 1500, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const CLine2D before = c.line->GetLine();
    SelectLine(c.line);
    doc->UpdateActive(1);
    const double shown = doc->m_state.m_lengthValue.value;
    doc->m_gui.m_valuesEntry = c.measure ? 0 : 1;
    doc->m_gui.m_measureEntry = c.measure ? 1 : 0;
    doc->m_state.m_entryChanged = 0;
    c.tool(kToolBegin);
    // Key by key: a value on the way, then the one entered, each rebuilding
    // the move from the line's old place.
    for (const double share : {0.1, 1.0}) {
      if (c.measure) {
        doc->m_state.m_lengthValue.Set(shown + share * 500);
      } else if (c.line == vertical) {
        doc->m_state.m_typedValue.Set(share * 1500);
      } else {
        doc->m_state.m_start.point.x = share * 1500;
      }
      EXPECT_EQ(c.tool(kToolTyped), 1);
    }
    EXPECT_EQ(doc->m_state.m_entryChanged, 1) << "the entry may be committed";
    EXPECT_EQ(c.tool(kToolCommit), 1);
    ExpectLine(c.line->GetLine(), before.start.x + c.startShift, before.start.y, before.end.x + c.endShift,
               before.end.y);
    doc->m_gui.m_valuesEntry = 0;
    doc->m_gui.m_measureEntry = 0;
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ExpectLine(c.line->GetLine(), before.start.x, before.start.y, before.end.x, before.end.y);
  }
}

namespace {

// A window on the south wall of a room, whose wall face has a work plane of
// its own.
class AxisOnWallTest : public PlacementTest {};

}  // namespace

// A line on a wall's own plane carries the parts whose reference points lie
// on it: moving it moves the window along the wall or up it, and undo puts
// the window back. A place where the window would leave the wall is refused
// and leaves the window and the line where they stood.
TEST_F(AxisOnWallTest, ALineOnAWallCarriesTheWindowOnIt) {
  const auto window = MakeWindow();
  CWalPnl* face = SouthInside();
  CAttach* placed = DropPart(window.get(), face, {1500, 75, 800});
  ASSERT_NE(placed, nullptr);
  SelectElement(kTypeWalPnl, face);
  doc->UpdateActive(0);
  CPln* plane = face->GetPlane(1);
  ASSERT_NE(plane, nullptr);
  const CVector2D at = plane->ToPlane(placed->GetPosition());
  CAxs* vertical = plane->AddAxisX(at.x);
  CAxs* horizontal = plane->AddAxisY(at.y);
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  const struct {
    const char* entry;
    CAxs* line;
    double to;
    bool moved;
  } cases[] = {
      {"along the wall", vertical, at.x + 400, true},
      {"up the wall", horizontal, at.y + 200, true},
      {"past the wall's end", vertical, plane->m_xmax - 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const double from = c.line->m_value;
    const auto move = c.line == vertical ? COrvModelApp::AxisMovX : COrvModelApp::AxisMovY;
    doc->m_state.ClearSelection();
    doc->m_state.m_selType = c.line->m_type;
    doc->m_state.m_selSubKind = kTypeAxsLin;
    doc->m_state.m_selection = {c.line};
    const int undo = doc->m_undoIndex;
    Send(move, kToolBegin);
    doc->m_state.m_typedValue.Set(c.to);
    EXPECT_EQ(Send(move, kToolTyped), 1);
    EXPECT_EQ(Send(move, kToolCommit), c.moved ? 1 : 0);
    const CVector2D shift = plane->ToPlane(placed->GetPosition()) - at;
    if (!c.moved) {
      EXPECT_EQ(Text(), "【この基準線の位置は部屋が構成できない位置です】");
      EXPECT_EQ(doc->m_undoIndex, undo);
      EXPECT_EQ(c.line->m_value, from);
      EXPECT_NEAR(shift.GetLength(), 0.0, 1e-6);
      continue;
    }
    EXPECT_EQ(doc->m_undoIndex, undo + 1);
    EXPECT_NEAR(shift.GetLength(), c.to - from, 1e-6);
    EXPECT_NEAR(c.line == vertical ? shift.x : shift.y, c.to - from, 1e-6);
    EXPECT_NE(placed->GetHoleLoop(face), nullptr);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(c.line->m_value, from);
    EXPECT_NEAR((plane->ToPlane(placed->GetPosition()) - at).GetLength(), 0.0, 1e-6);
  }
}
