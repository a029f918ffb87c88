#include <gtest/gtest.h>

#include <cmath>

#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/shapes/PatShape.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/tests/ImportFixture.h"

namespace {

using DLTest = ImportTest;

BezCurve Line(const CVector3D& a, const CVector3D& b) { return {a, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, b}; }

// A patch of the unit square with its four sides' divisions; side k of the
// patch order s0 (y = 0), s1 (y = 1), s2 (x = 0), s3 (x = 1).
SRF_PAT* Square(SRF* s, std::array<int, 4> div, double bulge = 0.0) {
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  BezCurve s0 = Line({0, 0, 0}, {1, 0, 0});
  s0[1].z = s0[2].z = bulge;
  SRF_PAT* pat = AddSrfPat(g, {s0, Line({0, 1, 0}, {1, 1, 0}), Line({0, 0, 0}, {0, 1, 0}), Line({1, 0, 0}, {1, 1, 0})},
                           {1, 1, 1, 1}, 1);
  for (size_t i = 0; i < 4; ++i) s->seg[static_cast<size_t>(pat->seg[i])].div = static_cast<int8_t>(div[i]);
  return pat;
}

TEST_F(DLTest, SegmentLinesHoldOneCurveRecord) {
  SRF* s = CreSrf();
  Square(s, {0, 3, 0, 0});
  GetSrfSegDL(s, &s->seg[0]);
  EXPECT_EQ(s->seg[0].dl.size() * 4, 32u);  // code 201, six floats, -1
  EXPECT_EQ(s->seg[0].dl.front(), kRecLine);
  EXPECT_EQ(s->seg[0].dl.back(), kDLEnd);
  GetSrfSegDL(s, &s->seg[1]);
  EXPECT_EQ(s->seg[1].dl.size(), 2u + 4 * 3 + 1);
}

TEST_F(DLTest, ClassesAndGridsOfPatches) {
  SRF* s = CreSrf();
  SRF_PAT* flat = Square(s, {0, 0, 0, 0});
  EXPECT_EQ(ChkPat(*flat), kPatFlat);
  GetSrfPatDL(flat, 1, 1, 1);
  ASSERT_NE(flat->dl_pgn, nullptr);
  EXPECT_EQ(flat->dl_pgn->rows, 2);
  EXPECT_EQ(flat->dl_pgn->cols, 2);
  EXPECT_EQ(flat->dl_lin, (DispList{kDLEnd}));
  for (const SRF_VTX& v : flat->dl_pgn->vtx) EXPECT_FLOAT_EQ(v.nz, 1.0f);  // t along x, s along y

  SRF* t = CreSrf();
  SRF_PAT* curved = Square(t, {4, 4, 2, 2}, 0.5);
  EXPECT_EQ(ChkPat(*curved), kPatBicubic);
  GetSrfPatDL(curved, 1, 1, 1);
  EXPECT_EQ(curved->dl_pgn->rows, 3);
  EXPECT_EQ(curved->dl_pgn->cols, 5);
  // The middle of the first row lies on the bulging side.
  EXPECT_NEAR(curved->dl_pgn->vtx[2].z, 0.375, 1e-6);
  EXPECT_EQ(curved->dl_lin.front(), kRecPolyline);

  SRF* u = CreSrf();
  SRF_PAT* ruled = Square(u, {0, 0, 3, 3});
  EXPECT_EQ(ChkPat(*ruled), kPatRuledColumns);
  GetSrfPatDL(ruled, 0, 1, 1);
  EXPECT_EQ(ruled->dl_pgn->rows, 4);
  EXPECT_EQ(ruled->dl_pgn->cols, 2);
}

TEST_F(DLTest, DegenerateSidesCollapse) {
  SRF* s = CreSrf();
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  const CVector3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  // Two degenerate sides: a point.
  SRF_PAT* point = AddSrfPat(g, {Line(a, b), Line(c, c), Line(a, c), Line(b, b)}, {1, 1, 1, 1}, 1);
  s->seg[static_cast<size_t>(point->seg[0])].div = 2;
  s->seg[static_cast<size_t>(point->seg[2])].div = 2;
  EXPECT_EQ(ChkPat(*point), kPatPoint2);
  GetSrfPatDL(point, 0, 1, 1);
  ASSERT_EQ(point->dl_pgn->vtx.size(), 1u);
  EXPECT_EQ(point->dl_pgn->vtx[0].nz, 0.0f);

  // A triangle: s3 collapsed, ruled between s2 and the apex; no zero normal.
  SRF* t = CreSrf();
  SRF_PRM* h = CreSrfPrm(t, 1, 0);
  SRF_PAT* tri = AddSrfPat(h, {Line(a, b), Line(c, b), Line(a, c), Line(b, b)}, {1, 1, 1, 1}, 1);
  t->seg[static_cast<size_t>(tri->seg[2])].div = 3;
  EXPECT_EQ(ChkPat(*tri), kPatRuledColumnsCollapsed);
  GetSrfPatDL(tri, 0, 1, 1);
  for (const SRF_VTX& v : tri->dl_pgn->vtx) EXPECT_NEAR(std::fabs(v.nz), 1.0f, 1e-6);
}

TEST_F(DLTest, RebuildWithoutKeepFlagKeepsTextureCoordinates) {
  SRF* s = CreSrf();
  SRF_PAT* pat = Square(s, {2, 2, 2, 2}, 0.2);
  GetSrfPatDL(pat, 0, 1, 1);
  for (SRF_VTX& v : pat->dl_pgn->vtx) v.u = 7.0f;
  GetSrfPatDL(pat, 0, 1, 0);
  for (const SRF_VTX& v : pat->dl_pgn->vtx) EXPECT_EQ(v.u, 7.0f);
  GetSrfPatDL(pat, 0, 1, 1);
  EXPECT_EQ(pat->dl_pgn->vtx[0].u, 0.0f);
}

TEST_F(DLTest, StraightSegmentsAndFlatQuads) {
  SRF* s = CreSrf();
  SRF_PAT* pat = Square(s, {0, 0, 0, 0});
  std::array<float, 12> quad{};
  ASSERT_EQ(GetPatQuad(*pat, quad), 1);
  EXPECT_EQ(quad[3], 1.0f);   // s0 ends at (1, 0, 0)
  EXPECT_EQ(quad[6], 1.0f);   // s1 taken the other way starts at (1, 1, 0)
  EXPECT_EQ(quad[10], 1.0f);  // and ends at (0, 1, 0)
  SRF_SEG curved = s->seg[0];
  curved.div = 1;
  curved.c1.z = 5.0;
  EXPECT_EQ(ChkSegLin(curved, s->pp), 1);  // divided less than twice
  curved.div = 2;
  EXPECT_EQ(ChkSegLin(curved, s->pp), 0);
}

}  // namespace
