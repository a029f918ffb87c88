/*
 * Checks the projections on small hand-made surfaces whose coordinates can be worked out on paper.
 * Surface builds a polygon surface with a single face over the given vertices, each test runs
 * PrjSrf on it, and the results are read back from the same set. The last test builds a patch grid
 * directly instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/shapes/Prj.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/tests/ImportFixture.h"

namespace {

using PrjTest = ImportTest;

SRF_VTX Vtx(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1) {
  SRF_VTX v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.nx = nx;
  v.ny = ny;
  v.nz = nz;
  return v;
}

// A polygon surface of one general set over the vertices, with a projection.
SRF_PGN* Surface(std::vector<SRF_VTX> vtx, uint8_t kind, std::array<double, 4> prm) {
  SRF* s = CreSrf();
  s->form = 1;
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  SRF_PGN* set = CreSrfPgn(g, 1);
  set->kind = kPgnGen;
  set->n = 1;
  // The corner count is stored in a uint8_t, so a test surface can have at most 255 vertices.
  set->num = {static_cast<uint8_t>(vtx.size())};
  for (int32_t i = 0; i < static_cast<int32_t>(vtx.size()); ++i) set->pgn.push_back(i);
  set->vtx = std::move(vtx);
  if (kind != kPrjNone) {
    s->prj = std::make_unique<SRF_PRJ>();
    s->prj->kind = kind;
    s->prj->prm = prm;
  }
  // Reads set->vtx because `vtx` has been moved from. The box is needed by the fitted projection,
  // which takes its size and centre from it.
  for (const SRF_VTX& v : set->vtx) s->box.Extend(CVector3D(v.x, v.y, v.z));
  return set;
}

TEST_F(PrjTest, ParallelMapsTheFrameOntoTheUnitSquare) {
  // With width 2 and height 1, the vertex (1, 0.5) maps to ((1 + 1) / 2, (0.5 + 0.5) / 1) = (1,
  // 1).
  SRF_PGN* set = Surface({Vtx(0, 0, 0), Vtx(1, 0.5, 0), Vtx(-1, -0.5, 0)}, kPrjParallel, {2, 1, 0, 0});
  PrjSrf(set->owner->owner);
  EXPECT_FLOAT_EQ(set->vtx[0].u, 0.5f);
  EXPECT_FLOAT_EQ(set->vtx[0].v, 0.5f);
  EXPECT_FLOAT_EQ(set->vtx[1].u, 1.0f);
  EXPECT_FLOAT_EQ(set->vtx[1].v, 1.0f);
  EXPECT_FLOAT_EQ(set->vtx[2].u, 0.0f);
}

TEST_F(PrjTest, BoxChoosesThePlaneByTheNormal) {
  // One position with three normals, so that only the choice of plane differs. With sizes of 2,
  // the first u is (0.5 + 1) / 2 = 0.75 and the zy plane's is (1 - 0.5) / 2 = 0.25.
  SRF_PGN* set = Surface({Vtx(0.5, 0.25, 0.5, 0, 0, 1), Vtx(0.5, 0.25, 0.5, 1, 0, 0), Vtx(0.5, 0.25, 0.5, 0, 1, 0)},
                         kPrjBox, {2, 2, std::numbers::pi / 4, 0});
  PrjSrf(set->owner->owner);
  EXPECT_FLOAT_EQ(set->vtx[0].u, 0.75f);  // xy plane
  EXPECT_FLOAT_EQ(set->vtx[0].v, 0.625f);
  EXPECT_FLOAT_EQ(set->vtx[1].u, 0.25f);  // zy plane, u from +z to -z
  EXPECT_FLOAT_EQ(set->vtx[1].v, 0.625f);
  EXPECT_FLOAT_EQ(set->vtx[2].u, 0.75f);  // xz plane, v from +z to -z
  EXPECT_FLOAT_EQ(set->vtx[2].v, 0.25f);
}

TEST_F(PrjTest, SphereMarksTheSeamAndTheCentre) {
  const float r = 1.0f;
  // Longitudes 3.0 and -3.0 straddle the seam behind the sphere.
  SRF_PGN* set = Surface({Vtx(r * std::sin(3.0f), 0, r * std::cos(3.0f)),
                          Vtx(r * std::sin(-3.0f), 0, r * std::cos(-3.0f)), Vtx(0, 1, -0.2f)},
                         kPrjSphere, {2 * std::numbers::pi, std::numbers::pi, 0, 0});
  PrjSrf(set->owner->owner);
  int marked = 0;
  for (const SRF_VTX& v : set->vtx) marked += v.u >= kPrjUndefinedLimit ? 1 : 0;
  // The third vertex has x = 0 and negative z, so its longitude is π. It lies right on the seam,
  // closer than the vertex at -3.0, and is the one marked.
  EXPECT_EQ(marked, 1);

  SRF_PGN* centre = Surface({Vtx(0, 0, 0), Vtx(1, 0, 1), Vtx(0, 1, 1)}, kPrjSphere, {1, 1, 0, 0});
  PrjSrf(centre->owner->owner);
  EXPECT_EQ(centre->vtx[0].u, kPrjUndefined);
  // The centre has no direction, so its v is set to 0, which scaling by a height of 1 turns into
  // 0.5.
  EXPECT_FLOAT_EQ(centre->vtx[0].v, 0.5f);
}

TEST_F(PrjTest, CylinderScalesItsHeightWithTheSurfaceButNotItsTurn) {
  SRF_PGN* set = Surface({Vtx(0, 1, 1), Vtx(1, -1, 0), Vtx(0, 3, 0)}, kPrjCylinder, {2 * std::numbers::pi, 4, 0, 0});
  SRF* s = set->owner->owner;
  // The doubled scale makes the projection height 8 and moves y = 1 to 2, so v = (2 + 4) / 8 =
  // 0.75. A quarter turn stays a quarter turn: u = (π/2 + π) / 2π = 0.75.
  SclMtx(2, 2, 2, s->wld, s->wld);
  PrjSrf(s);
  const float cases[][2] = {{0.5f, 0.75f}, {0.75f, 0.25f}, {kPrjUndefined, 1.25f}};  // u, v; the last on the axis
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(set->vtx[i].u, cases[i][0]) << i;
    EXPECT_FLOAT_EQ(set->vtx[i].v, cases[i][1]) << i;
  }
}

TEST_F(PrjTest, WithoutProjectionAFlatSurfaceGetsAFittedBox) {
  // A square in the xz plane: the box is turned about x.
  SRF_PGN* set = Surface({Vtx(0, 0, 0, 0, 1, 0), Vtx(2, 0, 0, 0, 1, 0), Vtx(2, 0, 4, 0, 1, 0), Vtx(0, 0, 4, 0, 1, 0)},
                         kPrjNone, {});
  SRF* s = set->owner->owner;
  PrjSrf(s);
  ASSERT_NE(s->prj, nullptr);
  // The kind must still be none after fitting, which is what makes a later PrjSrf fit the box
  // again.
  EXPECT_EQ(s->prj->kind, kPrjNone);
  EXPECT_NEAR(s->prj->rot.x, -std::numbers::pi / 2, 1e-9);
  EXPECT_DOUBLE_EQ(s->prj->prm[1], 4.0);
  EXPECT_DOUBLE_EQ(s->prj->extra, 1.0);
  EXPECT_NEAR(set->vtx[0].u, 0.0f, 1e-6);
  EXPECT_NEAR(set->vtx[2].u, 1.0f, 1e-6);
  // Only the size of the step is checked, since the direction of v depends on which way the frame
  // was turned.
  EXPECT_NEAR(std::fabs(set->vtx[2].v - set->vtx[0].v), 1.0f, 1e-6);
}

TEST_F(PrjTest, PatchGridsWithoutProjectionRunAlongTheGrid) {
  SRF* s = CreSrf();
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  SRF_PAT* pat = CreSrfPat(g, 1);
  pat->dl_pgn = std::make_unique<PatGrid>();
  pat->dl_pgn->rows = 3;
  pat->dl_pgn->cols = 5;
  pat->dl_pgn->vtx.resize(15);
  PrjSrf(s);
  // Indices 5 to 9 are the second row of the 3 by 5 grid, where u is j / 4.
  for (int j = 0; j < 5; ++j)
    EXPECT_FLOAT_EQ(pat->dl_pgn->vtx[static_cast<size_t>(5 + j)].u, 0.25f * static_cast<float>(j));
  EXPECT_FLOAT_EQ(pat->dl_pgn->vtx[14].v, 1.0f);
}

}  // namespace
