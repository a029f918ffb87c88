#include <gtest/gtest.h>

#include <cmath>

#include "core/scene/render/handles/MsrElm.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

constexpr int32_t kFilterWalls = 0x200;
constexpr int32_t kFilterColumns = 0x400;
constexpr int32_t kFilterPanelsOnly = 0x01;
constexpr int32_t kFilterPanelPlanes = 0x1F;
constexpr int32_t kFilterGeneral = 0xEF1F;
constexpr int32_t kFilterEditLines = 0x2000;
constexpr int32_t kFilterSections = 0x3000;  // the cross-section command's: plates and edit lines
constexpr int32_t kFilterPlaneLines = 0x4000;
constexpr int32_t kFilterMeasure = 0x8000;
constexpr int32_t kPreselect = 0x10000;

class SelectTest : public ToolTest {
 protected:
  // A pick as the host makes it, front faces first.
  int Select(int32_t filter, double x, double y) {
    doc->m_state.m_pickFilter = filter;
    pc.faceFlags = CPC::kFrontFaces;
    PointAt(x, y);
    return COrvModelApp::Select(doc, &pc);
  }
  // A wall of the structure, rebuilt as the tools rebuild it.
  CWall* AddWall(double x0, double y0, double x1, double y1) {
    auto* wall = new CWall(CLine2D({x0, y0}, {x1, y1}));
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure({wall}, removed, added);
    doc->FinishRebuild(1);
    wall->AssignName();
    return wall;
  }
  const CModelState& State() const { return doc->m_state; }
};

}  // namespace

TEST_F(SelectTest, OverlappingWallsGiveTheEarlierOneWithItsHitCode) {
  CWall* first = AddWall(0, 0, 4000, 0);
  AddWall(2000, -1000, 2000, 1000);
  ASSERT_EQ(Select(kFilterWalls, 2000, 0), 1);
  EXPECT_EQ(State().m_selType, kTypeWal);
  EXPECT_EQ(State().m_selSubKind, CWall::kHitBody);
  EXPECT_EQ(State().m_selection, (std::vector<CElement*>{first, first}));
  EXPECT_EQ(Text(), "【壁】 名前=壁-1 : 厚さ=150.000 : 長さ=4000.000 : 角度=0.000 ");
  EXPECT_TRUE(State().m_cursor.IsSet());
  EXPECT_NEAR(State().m_cursor.point.x, 2000, kPixel);

  // The end handle of the first wall.
  ASSERT_EQ(Select(kFilterWalls, 3960, 0), 1);
  EXPECT_EQ(State().m_selSubKind, CWall::kHitEnd);
}

TEST_F(SelectTest, PreselectionLeavesTheSelectionAndAMissEmptiesOnlyItsOwnList) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  ASSERT_EQ(Select(kFilterWalls, 1000, 0), 1);
  doc->m_state.m_selectionChanged = 0;
  ASSERT_EQ(Select(kFilterWalls | kPreselect, 3000, 0), 1);
  EXPECT_EQ(State().m_preType, kTypeWal);
  EXPECT_EQ(State().m_preselection.front(), wall);
  EXPECT_EQ(State().m_selection.front(), wall);
  EXPECT_EQ(State().m_selectionChanged, 0);

  EXPECT_EQ(Select(kFilterWalls | kPreselect, 1000, 2000), 0);
  EXPECT_EQ(State().m_preType, 0);
  EXPECT_EQ(State().m_selType, kTypeWal);
  EXPECT_EQ(Select(kFilterWalls, 1000, 2000), 0);
  EXPECT_EQ(State().m_selType, 0);
  EXPECT_TRUE(State().m_selection.empty());
  EXPECT_EQ(State().m_selectionChanged, 1);
}

TEST_F(SelectTest, ColumnCornerIsAHandleAndItsAreaTheBody) {
  const double angle = 0.0;
  auto* column = new CColumn({0, 0}, &angle);
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc->RebuildStructure({column}, removed, added);
  doc->FinishRebuild(1);
  ASSERT_EQ(Select(kFilterColumns, 0, 0), 1);
  EXPECT_EQ(State().m_selType, kTypeClm);
  EXPECT_EQ(State().m_selSubKind, CColumn::kHitBody);
  const CVector3D corner = column->m_outline.points[2];
  ASSERT_EQ(Select(kFilterColumns, corner.x, corner.y), 1);
  EXPECT_EQ(State().m_selSubKind, kHitKindPoint);
  EXPECT_NEAR(State().m_pickPoint.x, corner.x, kPixel);
}

TEST_F(SelectTest, PanelsGiveThemselvesOrTheirPlanesByTheFilter) {
  DrawRoom(0, 0, 4000, 3000);
  // Looking along +y from inside the room at the top wall's inner face.
  pick_test::Aim(camera, {2000.0, 500.0, 1200.0}, {2000.0, 3000.0, 1200.0}, {0.0, 0.0, 1.0}, kViewSize);
  doc->m_state.m_pickFilter = kFilterPanelsOnly;
  pc.faceFlags = CPC::kFrontFaces;
  pc.point.Set(kViewSize / 2, kViewSize / 2);
  ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
  // The selection update puts the panel's plane in its place.
  ASSERT_EQ(State().m_selType, kTypeWalPln);
  const auto* plane = static_cast<CSurfacePln*>(State().m_selection.front());
  const auto* wallPanel = dynamic_cast<const CLinPnl*>(plane->GetSurface());
  ASSERT_NE(wallPanel, nullptr);
  EXPECT_EQ(wallPanel->m_type, kTypeWalPnl);
  EXPECT_NEAR(wallPanel->m_segment.start.y, 2925, 1e-6);  // the top wall's inner face

  // From above: the floor's own plane, made on first use.
  pick_test::Aim(camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
  ASSERT_EQ(Select(kFilterPanelPlanes, 2000, 1500), 1);
  EXPECT_EQ(State().m_selType, kTypeRomPln);
  auto* floorPlane = static_cast<CSurfacePln*>(State().m_selection.front());
  CContainer* floor = floorPlane->GetSurface();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->m_type, kTypeFlrPnl);
  EXPECT_EQ(floor->GetPlane(1), floorPlane);
  // A plane without lines goes with the selection; the next pick makes it again.
  ASSERT_EQ(Select(kFilterPanelPlanes, 2500, 1000), 1);
  EXPECT_EQ(State().m_selection.front(), floor->GetPlane(1));

  // The general filter looks for lines of that plane and finds none.
  EXPECT_EQ(Select(kFilterGeneral, 2000, 1500), 0);
  EXPECT_EQ(State().m_selType, 0);
}

TEST_F(SelectTest, ASurfacePickTakesTheFaceNearestTheEyeAlongThePointersRay) {
  // Two rooms one behind the other along y, and a level line of sight
  // through both at x 2000, 1200 up: whichever end it is seen from, four
  // faces along it face the eye, and the first of them is chosen.
  DrawRoom(0, 0, 4000, 3000);
  DrawRoom(0, 5000, 4000, 8000);
  camera.m_perspective = 1;
  camera.m_viewAngle = 60.0;
  struct Case {
    double eyeY, targetY;
    double faceY;  // the outer face of the wall nearest the eye
  };
  const Case cases[] = {{-10000.0, 0.0, -75.0}, {18000.0, 8000.0, 8075.0}};
  for (const Case& c : cases) {
    pick_test::Aim(camera, {2000.0, c.eyeY, 1200.0}, {2000.0, c.targetY, 1200.0}, {0.0, 0.0, 1.0}, kViewSize);
    doc->m_state.m_pickFilter = kFilterPanelPlanes;
    pc.faceFlags = CPC::kFrontFaces;
    pc.point.Set(kViewSize / 2, kViewSize / 2);
    ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1) << c.eyeY;
    EXPECT_EQ(State().m_selType, kTypeWalPln) << c.eyeY;
    EXPECT_NEAR(State().m_pickPoint.y, c.faceY, 1e-6) << c.eyeY;
    EXPECT_NEAR(State().m_pickPoint.z, 1200.0, 1e-6) << c.eyeY;
  }

  // Seen from above the line of sight down onto the first room's floor
  // passes no wall: the floor is chosen.
  pick_test::Aim(camera, {2000.0, 1500.0, 10000.0}, {2000.0, 1500.0, 0.0}, {0.0, 1.0, 0.0}, kViewSize);
  pc.point.Set(kViewSize / 2, kViewSize / 2);
  ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
  EXPECT_EQ(State().m_selType, kTypeRomPln);
  EXPECT_NEAR(State().m_pickPoint.z, 0.0, 1e-6);
}

TEST_F(SelectTest, OfReferenceLinesWithinReachOfThePointerTheNearestIsPicked) {
  // Lines closer together than the grid spacing that a line is picked within.
  doc->m_state.m_gridSpacing = 200;
  CAxs* left = doc->m_basPln.AddAxisX(1000);
  CAxs* right = doc->m_basPln.AddAxisX(1100);
  CAxs* level = doc->m_basPln.AddAxisY(500);
  struct Case {
    double x, y;
    CAxs* picked;
  };
  const Case cases[] = {
      {1000, 2000, left}, {1040, 2000, left}, {1060, 2000, right}, {1100, 2000, right},
      {1150, 520, level}, {1100, 600, right}, {1020, 500, level},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Select(kFilterPlaneLines, c.x, c.y), 1) << c.x << ", " << c.y;
    EXPECT_EQ(State().m_selection, std::vector<CElement*>{c.picked}) << c.x << ", " << c.y;
    EXPECT_EQ(State().m_selSubKind, kTypeAxsLin) << c.x << ", " << c.y;
  }
}

TEST_F(SelectTest, EditLinesArePickedOnlyInASelectedSection) {
  doc->m_basPln.AddAxisX(1000);
  EXPECT_EQ(Select(kFilterEditLines, 1000, 500), 0);
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 1), 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);  // stepped, with lines at -5000 and 5000
  ASSERT_EQ(Select(kFilterEditLines, 5000, 500), 1);
  EXPECT_EQ(State().m_selType, kTypeZigSlp);
  EXPECT_EQ(State().m_selSubKind, kTypeSlpEdg);
  ASSERT_EQ(State().m_selection.size(), 2u);
  EXPECT_EQ(State().m_selection[1]->m_type, kTypeSlpEdg);
  EXPECT_EQ(Text(), "【断面の編集線】 種類=段差面の編集線 ");
}

TEST_F(SelectTest, ASelectedSectionTakesOnlyItsLinesInTheGeneralSelection) {
  CWall* wall = AddWall(0, 2000, 4000, 2000);
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 1), 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);  // stepped, with lines at -5000 and 5000
  CElement* section = State().m_selection.front();
  // The cross-section command picks the surface, which spans the whole plane.
  ASSERT_EQ(Select(kFilterSections, 3000, -1500), 1);
  EXPECT_EQ(State().m_selection, std::vector<CElement*>{section});
  EXPECT_EQ(State().m_selSubKind, kTypeSlpLin);

  // The general selection: an edit line, else what lies under the surface.
  ASSERT_EQ(Select(kFilterGeneral, 5000, 500), 1);
  EXPECT_EQ(State().m_selSubKind, kTypeSlpEdg);
  ASSERT_EQ(Select(kFilterGeneral, 1000, 2000), 1);
  EXPECT_EQ(State().m_selType, kTypeWal);
  EXPECT_EQ(State().m_selection.front(), wall);
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 1), 1);
  EXPECT_EQ(Select(kFilterGeneral, 3000, -1500), 0);
  EXPECT_EQ(State().m_selType, 0);
}

TEST_F(SelectTest, ReferenceLinesOfTheMainPlane) {
  CAxs* line = doc->m_basPln.AddAxisX(1000);
  ASSERT_EQ(Select(kFilterPlaneLines, 1000, 500), 1);
  EXPECT_EQ(State().m_selType, kTypeAxsX);
  EXPECT_EQ(State().m_selSubKind, kTypeAxsLin);
  EXPECT_EQ(State().m_selection, std::vector<CElement*>{line});
  EXPECT_EQ(Text(), "【基準線】 種類=縦の基準線 ");
  EXPECT_EQ(State().m_typedValue.value, 1000.0);
  EXPECT_EQ(Select(kFilterPlaneLines, 3000, 500), 0);
}

TEST_F(SelectTest, ThinWallsAndLinesSeenFromAfarArePickedAFewPixelsBesideThem) {
  // 100 units a pixel: a wall 150 thick is 1.5 pixels wide, the grid spacing one pixel.
  constexpr double kFar = 100.0;
  pick_test::SetUpTopCamera(camera, kViewSize, kFar);
  pick_test::Aim(camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
  const auto at = [&](double x, double y) {
    pc.faceFlags = CPC::kFrontFaces;
    pc.point.Set(kViewSize / 2 + x / kFar, kViewSize / 2 - y / kFar);
    return COrvModelApp::Select(doc, &pc);
  };
  CWall* wall = AddWall(-4000, 0, 4000, 0);
  CAxs* line = doc->m_basPln.AddAxisX(6000);
  struct Case {
    int32_t filter;
    double x, y;  // the pointer, beside the wall's face at y 75 or beside the line
    CElement* picked;
  };
  const Case cases[] = {
      {kFilterWalls, 0, 75 + 2 * kFar, wall},
      {kFilterWalls, 0, -75 - 4 * kFar, wall},
      {kFilterWalls, 0, 75 + 6 * kFar, nullptr},
      {kFilterPlaneLines, 6000 + 3 * kFar, 500, line},
      {kFilterPlaneLines, 6000 - 6 * kFar, 500, nullptr},
  };
  for (const Case& c : cases) {
    doc->m_state.m_pickFilter = c.filter;
    EXPECT_EQ(at(c.x, c.y), c.picked != nullptr ? 1 : 0) << c.x << ", " << c.y;
    const std::vector<CElement*>& selection = State().m_selection;
    EXPECT_EQ(selection.empty() ? nullptr : selection.front(), c.picked) << c.x << ", " << c.y;
  }
  doc->m_state.m_pickFilter = kFilterWalls;
  ASSERT_EQ(at(0, 75 + 2 * kFar), 1);
  EXPECT_EQ(State().m_selSubKind, CWall::kHitBody);
  EXPECT_EQ(pc.faceFlags, CPC::kFrontFaces) << "the host's face order is left as it was";
}

TEST_F(SelectTest, MeasuringDimensionIsPreselectedAndTakenForDraggingWithoutChangingTheSelection) {
  CWall* wall = AddWall(0, 2000, 4000, 2000);
  doc->m_basPln.SetMeasureAxis(CLine2D({0, 0}, {1000, 0}));
  // Selecting the wall measures it from the line: a dimension from the line up to the wall.
  ASSERT_EQ(Select(kFilterWalls, 1000, 2000), 1);
  const CMsrElm& dimension = doc->m_basPln.m_pMsrAxis->m_dimension;
  ASSERT_TRUE(dimension.IsAlive());
  const CVector2D middle = dimension.m_line.GetPoint(0.5);

  ASSERT_EQ(Select(kFilterMeasure | kPreselect, middle.x, middle.y), 1);
  EXPECT_EQ(State().m_preType, kTypeArw2D);
  EXPECT_EQ(State().m_preselection, std::vector<CElement*>{const_cast<CMsrElm*>(&dimension)});
  EXPECT_EQ(State().m_pSnapPlane, &doc->m_basPln.m_matrix);
  EXPECT_EQ(State().m_pMsrDim, nullptr);

  ASSERT_EQ(Select(kFilterMeasure, middle.x, middle.y), 1);
  EXPECT_EQ(State().m_pMsrDim, &dimension);
  EXPECT_EQ(State().m_pickedHandle, 1);
  EXPECT_EQ(State().m_selType, kTypeWal);
  EXPECT_EQ(State().m_selection.front(), wall);

  // Away from the dimension: nothing, and the drag it began ends.
  EXPECT_EQ(Select(kFilterMeasure, 3000, -3000), 0);
  EXPECT_EQ(State().m_pMsrDim, nullptr);
}

// A dimension drawn on a wall's surface plane is picked where it is drawn:
// within the grid spacing of its line, at its arrow heads, and nowhere else.
TEST_F(SelectTest, AMeasuringDimensionOnAWallPlaneIsPickedWhereItIsDrawn) {
  DrawRoom(0, 0, 4000, 3000);
  // Looking along +y from inside the room at the top wall's inner face.
  pick_test::Aim(camera, {2000.0, 500.0, 1200.0}, {2000.0, 3000.0, 1200.0}, {0.0, 0.0, 1.0}, kViewSize);
  doc->m_state.m_pickFilter = kFilterPanelPlanes;
  pc.faceFlags = CPC::kFrontFaces;
  pc.point.Set(kViewSize / 2, kViewSize / 2);
  ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
  ASSERT_EQ(State().m_selType, kTypeWalPln);
  auto* plane = static_cast<CSurfacePln*>(State().m_selection.front());
  // The line along the face's foot; a dimension 1000 up from it in the middle.
  CAxsMsr* measure = plane->SetMeasureAxis(CLine2D({plane->m_xmin, plane->m_ymin}, {plane->m_xmax, plane->m_ymin}));
  ASSERT_NE(measure, nullptr);
  const double middle = (plane->m_xmin + plane->m_xmax) / 2;
  const CVector2D foot(middle, plane->m_ymin);
  const CVector2D top(middle, plane->m_ymin + 1000);
  measure->m_dimension.Set(measure->GetLine(), foot, top, 0.0);
  measure->m_foot = foot;
  measure->m_measured = top;
  measure->m_hasMeasure = 1;
  const double grid = plane->GetGridSpacing();

  struct Case {
    const char* where;
    CVector2D at;
    bool picked;
  };
  const Case cases[] = {
      {"on its line", {middle, plane->m_ymin + 500}, true},
      {"within the grid spacing", {middle + 0.8 * grid, plane->m_ymin + 500}, true},
      {"beyond it", {middle + 2 * grid, plane->m_ymin + 500}, false},
      {"on its upper head", {middle, plane->m_ymin + 1000 - 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PointAt(plane->ToWorld(c.at));
    pc.ResetHit();
    CMsrElm* hit = measure->HitDimension(&pc);
    EXPECT_EQ(hit, c.picked ? &measure->m_dimension : nullptr);
    if (!c.picked) continue;
    // The screen's travel along the dimension gives the plane's: the pick
    // holds the plane length of one pixel along it.
    const CVector3D a = camera.WorldToScreen(plane->ToWorld(foot));
    const CVector3D b = camera.WorldToScreen(plane->ToWorld(top));
    EXPECT_NEAR(pc.snapDir.GetLength() * std::hypot(b.x - a.x, b.y - a.y), 1000.0, 1e-6);
  }

  // The general selection's pick takes it for dragging too.
  PointAt(plane->ToWorld({middle, plane->m_ymin + 500}));
  doc->m_state.m_pickFilter = kFilterGeneral;
  ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
  EXPECT_EQ(State().m_pMsrDim, &measure->m_dimension);
}
