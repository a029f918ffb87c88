#include "light/mesh/PnlDiv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "light/app/LightModule.h"
#include "light/mesh/LgtMsh.h"
#include "light/tests/MeshArea.h"

namespace {

constexpr double kNoGrid = 1e10;

CLoop3D Loop(std::vector<CVector2D> points) {
  CLoop3D loop;
  for (const CVector2D& p : points) loop.points.emplace_back(p.x, p.y, 0.0);
  loop.CalcNormal();
  return loop;
}

// Counter-clockwise rectangle from (x, y).
CLoop3D Rect(double x, double y, double w, double h) { return Loop({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }

// The loop with its normal field set as given, whatever its winding.
CLoop3D WithNormal(CLoop3D loop, const CVector3D& normal) {
  loop.normal = normal;
  return loop;
}

struct DivideCase {
  const char* name;
  std::vector<CLoop3D> loops;
  double cell;
  int patches;
  double area;
};

class PnlDivTest : public ::testing::TestWithParam<DivideCase> {};

}  // namespace

TEST_P(PnlDivTest, CutsThePanelIntoCellsThatCoverItExactly) {
  const DivideCase& c = GetParam();
  CLoop3DAry loops;
  for (const CLoop3D& loop : c.loops) loops.Add(loop);
  CPnlDiv div;
  std::unique_ptr<CLgtMsh> mesh(div.Divide(nullptr, c.cell, loops));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->PatchCount(), c.patches);
  EXPECT_NEAR(PatchArea(*mesh), c.area, 1e-3);
  EXPECT_EQ(mesh->panelMesh, 1);
  for (const CLgtPat& p : mesh->patches)
    EXPECT_NEAR(p.vtx[0].normal.z, 1.0f, 1e-6f) << "patches face the outline's side";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Panels, PnlDivTest, ::testing::Values(
    DivideCase{"Grid", {Rect(0, 0, 4000, 2000)}, 1000, 8, 8e6},
    DivideCase{"SunOpening", {Rect(0, 0, 4000, 2000)}, kNoGrid, 1, 8e6},
    // The hole's corners cast rays to the outline: 8 cells around it.
    DivideCase{"Hole", {Rect(0, 0, 3000, 3000), Loop({{1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}})},
               kNoGrid, 8, 8e6},
    // A hole given counter-clockwise is turned round.
    DivideCase{"HoleEitherWay", {Rect(0, 0, 3000, 3000), Rect(1000, 1000, 1000, 1000)}, kNoGrid, 8, 8e6},
    // A reversed hole that kept the normal of its first winding is not turned back.
    DivideCase{"HoleWithStaleNormal", {Rect(0, 0, 3000, 3000),
               WithNormal(Loop({{1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}}), CVector3D(0, 0, 1))},
               kNoGrid, 8, 8e6},
    DivideCase{"LShape", {Loop({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}})},
               kNoGrid, 3, 3e6},
    // nx = 2: x = 1050 is inserted, the two halves are cells.
    DivideCase{"GridOffVertex", {Rect(0, 0, 2100, 500)}, 1000, 2, 1.05e6},
    // A document without a patch size yet: no grid.
    DivideCase{"NoCellLength", {Rect(0, 0, 4000, 2000)}, 0.0, 1, 8e6}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PnlDivTest, GridLineNearAHoleCornerIsNotInserted) {
  CLoop3DAry loops;
  loops.Add(Rect(0, 0, 2100, 3000));
  CLoop3D hole = Rect(1200, 1000, 400, 400);
  loops.Add(hole);
  CPnlDiv div;
  std::unique_ptr<CLgtMsh> mesh(div.Divide(nullptr, 1000, loops));
  ASSERT_NE(mesh, nullptr);
  for (const CVector3D& p : mesh->points) EXPECT_GT(std::fabs(p.x - 1050.0), 1.0) << "no grid point at x = 1050";
  EXPECT_NEAR(PatchArea(*mesh), 2100.0 * 3000.0 - 400.0 * 400.0, 1e-2);
}

TEST(PnlDivTest, TurnedRectangleIsCoveredOnce) {
  // 4000 x 2000 turned by 30 degrees: the axis direction closes every cell,
  // with slanted cells along the turned edges, and they cover it once.
  const double a = 30.0 * 3.14159265358979323846 / 180.0;
  const CVector2D u(std::cos(a), std::sin(a));
  const CVector2D v(-std::sin(a), std::cos(a));
  CLoop3DAry loops;
  loops.Add(Loop({{0, 0}, u * 4000.0, u * 4000.0 + v * 2000.0, v * 2000.0}));
  CPnlDiv div;
  std::unique_ptr<CLgtMsh> mesh(div.Divide(nullptr, 1000, loops));
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(PatchArea(*mesh), 8e6, 1.0);
  EXPECT_GT(mesh->PatchCount(), 8);
}

TEST(PnlDivTest, NoLoopsOrNoFrameLeaveTheMeshAsItWas) {
  CPnlDiv div;
  CLoop3DAry none;
  EXPECT_EQ(div.Divide(nullptr, 1000, none), nullptr);
  CLoop3DAry empty;
  empty.Add(CLoop3D());
  EXPECT_EQ(div.Divide(nullptr, 1000, empty), nullptr);
}

TEST(PnlDivTest, WallWithARowOfWindowsIsCoveredAroundThemOnTheGrid) {
  // 5 windows of 600 x 900 in a 5000 x 2500 wall, cells of 250.
  CLoop3DAry loops;
  loops.Add(Rect(0, 0, 5000, 2500));
  for (int i = 0; i < 5; ++i) loops.Add(Rect(200 + i * 1000, 800, 600, 900));
  CPnlDiv div;
  std::unique_ptr<CLgtMsh> mesh(div.Divide(nullptr, 250, loops));
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(PatchArea(*mesh), 5000.0 * 2500.0 - 5 * 600.0 * 900.0, 1.0);
  // Grid lines start on the outline only: between the windows the cells
  // are as tall as the windows.
  EXPECT_GT(mesh->PatchCount(), 100);
}
