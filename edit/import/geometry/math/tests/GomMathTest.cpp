/*
 * Checks the geometry helpers against values that can be worked out by hand: matrix composition
 * and decomposition, vector thresholds, Bezier curves with their display records, colour
 * conversion, and the meshing of a region with a hole. The tests are independent of one another.
 * Several are round trips that build a matrix from known angles or points and expect them back
 * within a small tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/mesh/Polygon.h"
#include "edit/import/geometry/math/FncCol.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/math/FncVct.h"
#include "edit/import/geometry/shapes/Bez.h"
#include "edit/import/geometry/shapes/LopMesh.h"
#include "edit/import/geometry/tables/GomPlace.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GomMathTest, TransformsComposeInTheirOrder) {
  CMatrix3D m;
  m.RotateZ(kPi / 2);
  const CVector3D p = m.Transform(CVector3D(1, 0, 0));
  EXPECT_NEAR(p.x, 0.0, 1e-12);
  EXPECT_NEAR(p.y, 1.0, 1e-12);

  // Scale about the centre, then shift: the centre moves by the shift only.
  Transform t;
  t.cen = CVector3D(1, 1, 1);
  t.scl = CVector3D(2, 3, 4);
  t.mov = CVector3D(10, 0, 0);
  const CVector3D c = TransformMatrix(t).Transform(CVector3D(1, 1, 1));
  EXPECT_NEAR(c.x, 11.0, 1e-12);
  EXPECT_NEAR(c.z, 1.0, 1e-12);
  // x is (2 - 1) * 2 + 1 + 10 = 13: offset from the centre scaled, centre added back, then the
  // shift.
  EXPECT_NEAR(TransformMatrix(t).Transform(CVector3D(2, 1, 1)).x, 13.0, 1e-12);

  CMatrix3D s;
  SclMtx(2, 2, 2, s, s);
  s.Translate(4, 0, 0);
  CMatrix3D inverse;
  s.Inverse(inverse);
  // Forward is x * 2 + 4, so 6 goes back to (6 - 4) / 2 = 1.
  EXPECT_NEAR(inverse.Transform(CVector3D(6, 0, 0)).x, 1.0, 1e-12);
}

TEST(GomMathTest, ScaleAndRotationAnglesComeBackOut) {
  CMatrix3D m;
  m.RotateX(0.3);
  m.RotateY(0.4);
  m.RotateZ(0.5);
  CVector3D a;
  ASSERT_EQ(GetMtxAgl(m, &a), 0);
  EXPECT_NEAR(a.x, 0.3, 1e-9);
  EXPECT_NEAR(a.y, 0.4, 1e-9);
  EXPECT_NEAR(a.z, 0.5, 1e-9);

  CMatrix3D up;
  up.RotateY(kPi / 2);
  ASSERT_EQ(GetMtxAgl(up, &a), 0);
  // At a quarter turn about y the x and z angles cannot be told apart, so y alone is checked.
  EXPECT_NEAR(a.y, kPi / 2, 1e-9);

  CMatrix3D scaled = m;
  SclMtx(2, 2, 2, scaled, scaled);
  double mean = 0;
  ASSERT_EQ(GetMtxScl(scaled, &mean), 0);
  EXPECT_NEAR(mean, 2.0, 1e-12);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(scaled.m[static_cast<size_t>(i)], m.m[static_cast<size_t>(i)], 1e-12);
  CMatrix3D flat;
  SclMtx(1, 0, 1, flat, flat);
  // The zero y scale leaves a column of length 0, which cannot be normalised.
  EXPECT_EQ(GetMtxScl(flat, &mean), -1);

  double angle = 0;
  // The angles 2 and -2 share a cosine and lie beyond asin's range, so both sine and cosine are
  // needed to tell them apart.
  EXPECT_EQ(GetAglFmSinCos(std::sin(2.0), std::cos(2.0), &angle), 0);
  EXPECT_NEAR(angle, 2.0, 1e-9);
  EXPECT_EQ(GetAglFmSinCos(std::sin(-2.0), std::cos(-2.0), &angle), 0);
  EXPECT_NEAR(angle, -2.0, 1e-9);
}

TEST(GomMathTest, ViewMatrixLooksAlongTheDirection) {
  const CVector3D eye(1, 2, 3);
  CVector3D dir(1, 1, 0);
  // SetViewMtx relies on a unit direction, and the distance of 5 below is measured along it.
  NrmVct(dir);
  CMatrix3D m;
  CMatrix3D back;
  SetViewMtx(eye, dir, m, back);
  const CVector3D ahead = m.Transform(eye + dir * 5.0);
  EXPECT_NEAR(ahead.x, 0.0, 1e-9);
  EXPECT_NEAR(ahead.y, 0.0, 1e-9);
  EXPECT_NEAR(ahead.z, 5.0, 1e-9);
  const CVector3D round = back.Transform(m.Transform(CVector3D(7, -2, 4)));
  EXPECT_NEAR(round.x, 7.0, 1e-9);
  EXPECT_NEAR(round.z, 4.0, 1e-9);
}

TEST(GomMathTest, VectorThresholds) {
  CVector3D small(0.0005, 0, 0);
  EXPECT_EQ(NrmVct(small), 0.0);
  EXPECT_EQ(small.x, 0.0005);
  CVector3D out(1, 1, 1);
  EXPECT_FALSE(CrsVct(CVector3D(1, 0, 0), CVector3D(2, 0, 0), out));
  EXPECT_EQ(out.LengthSq(), 0.0);
}

TEST(GomMathTest, CurvesAndTheirRecords) {
  const BezCurve line = {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(2, 0, 0), CVector3D(3, 0, 0)};
  // Evenly spaced control points make x = 3t, with slope 3 throughout.
  EXPECT_NEAR(BezPnt(line, 0.5).x, 1.5, 1e-12);
  EXPECT_NEAR(BezTan(line, 0.3).x, 3.0, 1e-12);
  DispList rec;
  SetBezRec(rec, line, 0);
  // Seven words of 4 bytes: room for the tag and two points of three floats.
  EXPECT_EQ(rec.size() * 4, 28u);
  EXPECT_EQ(rec[0], kRecLine);
  rec.clear();
  SetBezRec(rec, line, 4);
  // Four segments have five points, so tag, count and 15 coordinates make 17 words. Point 2 starts
  // at word 2 + 3 * 2 = 8 and lies at t = 0.5.
  ASSERT_EQ(rec.size(), 2u + 5 * 3);
  EXPECT_EQ(rec[0], kRecPolyline);
  EXPECT_EQ(rec[1], 5);
  EXPECT_EQ(std::bit_cast<float>(rec[2 + 3 * 2]), 1.5f);  // the middle point's x

  // Quarter arcs end on the circle and ArcBez of a quarter matches ArcQtr.
  const BezCurve q = ArcQtr(2.0, 5.0, 1);
  EXPECT_NEAR(q[3].x, -2.0, 1e-12);
  EXPECT_NEAR(q[3].y, 5.0, 1e-12);
  const BezCurve b = ArcBez(2.0, 0.0, 0.0, kPi / 2);
  const BezCurve a = ArcQtr(2.0, 0.0, 0);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1e-9);
    EXPECT_NEAR(a[i].z, b[i].z, 1e-9);
  }
  // A cubic only approximates a circle, hence the wider tolerance.
  EXPECT_NEAR(BezPnt(a, 0.5).Length(), 2.0, 2e-3);
  const BezCurve turned = ArcQtrRot(2.0, 0.0, 0, kPi / 2);
  EXPECT_NEAR(turned[0].z, -2.0, 1e-12);
}

TEST(GomMathTest, LightnessOfColours) {
  const CVector3D white = CvtRGBToHLS(255, 255, 255);
  EXPECT_NEAR(white.y, 100.0, 1e-9);
  EXPECT_EQ(white.z, 0.0);
  EXPECT_EQ(white.x, 0.0);
  // 128 / 255 is about 0.502.
  EXPECT_NEAR(CvtRGBToHLS(128, 128, 128).y, 50.2, 0.01);
  const CVector3D red = CvtRGBToHLS(255, 0, 0);
  EXPECT_NEAR(red.y, 50.0, 1e-9);
  EXPECT_NEAR(red.z, 100.0, 1e-9);
}

TEST(GomMathTest, PlanarRegionWithAHoleBecomesOneMesh) {
  CLoop3D outer;
  outer.points = {CVector3D(0, 0, 0), CVector3D(10, 0, 0), CVector3D(10, 10, 0), CVector3D(0, 10, 0)};
  outer.CalcNormal();
  CLoop3D hole;
  // Wound opposite to the outer loop, so its normal points the other way.
  hole.points = {CVector3D(4, 4, 0), CVector3D(4, 6, 0), CVector3D(6, 6, 0), CVector3D(6, 4, 0)};
  hole.CalcNormal();
  for (int reverse : {0, 1}) {
    std::unique_ptr<CPolygon> mesh = CvtSrfToPgnAry({&outer, &hole}, reverse);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_nVertex, 8);
    double area = 0.0;
    size_t at = 0;
    for (int f = 0; f < mesh->m_nFace; ++f) {
      const int corners = mesh->m_corners[static_cast<size_t>(f)];
      EXPECT_FLOAT_EQ(mesh->m_normals[static_cast<size_t>(f)].z, reverse ? -1.0f : 1.0f);
      // Splits the face into a fan from its first corner; signed areas keep the sum right for
      // concave faces too. The total is 100 - 4 = 96, negative when reversed.
      for (int c = 1; c + 1 < corners; ++c) {
        const CVector3F& p0 = mesh->m_positions[static_cast<size_t>(mesh->m_indices[at])];
        const CVector3F& p1 = mesh->m_positions[static_cast<size_t>(mesh->m_indices[at + static_cast<size_t>(c)])];
        const CVector3F& p2 = mesh->m_positions[static_cast<size_t>(mesh->m_indices[at + static_cast<size_t>(c) + 1])];
        area += 0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x));
      }
      // `at` marks the face's first index, and faces may differ in their number of corners.
      at += static_cast<size_t>(corners);
    }
    // The ring alone is covered, wound to the normal.
    EXPECT_NEAR(area, reverse ? -96.0 : 96.0, 1e-6);
  }
  EXPECT_EQ(CvtSrfToPgnAry({}, 0), nullptr);
}

}  // namespace
