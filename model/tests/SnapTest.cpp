/*
 * Checks how a position on the plan becomes an input point. Two tests ask a single reference line
 * directly through Snap and IsOnAxis; the others go through the whole search, where walls,
 * crossings, lines, polar input and the grid compete. Those run on a fixture whose top camera
 * turns a world point into a pointer position, and they read the returned point as well as what
 * the search leaves in the pick context and the document state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/Snap.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kViewSize = 1000;
constexpr double kPixel = 20.0;  // world units per pixel: the view spans ±10000

class SnapTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewPlanDoc();
    plane = &doc->m_basPln;
    pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
    pc.camera = &camera;
  }

  // The pointer over the world point; then the input point for it.
  COptVector3D SnapAt(double x, double y, int polar = 0) {
    // Window y runs downwards, so world y is subtracted from the centre: (1200, 1800) lands on
    // pixel (560, 410).
    pc.point.Set(kViewSize / 2 + x / kPixel, kViewSize / 2 - y / kPixel);
    return GetSnapPoint(doc, &pc, polar);
  }

  CModelDoc* doc = nullptr;
  CPln* plane = nullptr;
  CCamera camera;
  CPC pc;
};

// The pointer position, the point expected for it and the expected code. With code 0 the expected
// point is not compared.
struct SnapCase {
  double x, y;
  double sx, sy;
  int code;
};

}  // namespace

TEST_F(ModelTest, VerticalAndHorizontalLinesSnapAlongTheGrid) {
  CModelDoc* doc = NewDoc(0);
  CPln& plane = doc->m_basPln;
  plane.SetExtents(-5000, 5000, -5000, 5000);
  const CAxs* x = plane.AddAxisX(1000);
  const CAxs* y = plane.AddAxisY(-2000);
  CVector2D out;
  // Grid 100, tolerance 500; halves go away from zero.
  const std::vector<SnapCase> cases = {
      {1300, 249, 1000, 200, 1}, {1300, 250, 1000, 300, 1}, {1300, -250, 1000, -300, 1},
      {1501, 0, 0, 0, 0},        {1000, 5001, 0, 0, 0},     {999, -1500.5, 1000, -1500, 1},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // The distance to the line decides first: 1300 is 300 away and snaps, 1501 is 501 away and
    // misses. The position along the line is then rounded to the grid, and 5001 misses because it
    // lies past the plane's extent.
    ASSERT_EQ(x->Snap({c.x, c.y}, 500, out), c.code);
    if (c.code) {
      EXPECT_EQ(out, CVector2D(c.sx, c.sy));
    }
  }
  ASSERT_EQ(y->Snap({250, -1800}, 500, out), 1);
  EXPECT_EQ(out, CVector2D(300, -2000));
  EXPECT_EQ(y->Snap({250, -1499}, 500, out), 0);
  // Being on the line allows a deviation of about 0.001.
  EXPECT_EQ(x->IsOnAxis({1000.0009, 7}), 1);
  EXPECT_EQ(x->IsOnAxis({1000.0011, 7}), 0);
}

TEST_F(ModelTest, DiagonalLinesSnapToTheFirstOfStartEndAndMiddle) {
  CModelDoc* doc = NewDoc(0);
  doc->m_basPln.SetExtents(-5000, 5000, -5000, 5000);
  const CAxs* line = doc->m_basPln.AddAxisFree({{0, 0}, {1000, 1000}});
  CVector2D out;
  ASSERT_EQ(line->Snap({150, 0}, 200, out), 1);
  EXPECT_EQ(out, CVector2D(0, 0));
  ASSERT_EQ(line->Snap({500, 400}, 200, out), 1);
  EXPECT_EQ(out, CVector2D(500, 500));
  // The distance counts to the three points, not to the line: (300, 300) lies on the diagonal but
  // is 424 from its start and 283 from its middle.
  EXPECT_EQ(line->Snap({300, 300}, 200, out), 0);
  // The first of the three within reach wins, not the nearest.
  ASSERT_EQ(line->Snap({10, 10}, 2000, out), 1);
  EXPECT_EQ(out, CVector2D(0, 0));
  EXPECT_EQ(line->IsOnAxis({500, 500}), 1);
  EXPECT_EQ(line->IsOnAxis({250, 250}), 0);
}

TEST_F(SnapTest, CrossingsLinesAndGrid) {
  plane->AddAxisX(1000);
  plane->AddAxisY(2000);
  // Crossing, line, then grid, told apart by 0x20, 0x40 and 0x80. (1200, 1800) is 200 from both
  // lines and takes their crossing; (1200, 3000) is 1000 from the horizontal line, so only the
  // vertical one is left.
  const std::vector<SnapCase> cases = {
      {1200, 1800, 1000, 2000, 0x20 | 3},
      {1200, 3000, 1000, 3000, 0x40 | 3},
      {3000, 3000, 3000, 3000, 0x80 | 3},
      {3040, -2960, 3000, -3000, 0x80 | 3},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const COptVector3D point = SnapAt(c.x, c.y);
    EXPECT_EQ(point.kind, c.code);
    EXPECT_TRUE(point.point.IsEqual({c.sx, c.sy, 0}));
    EXPECT_TRUE(pc.hitPoint.IsEqual({c.sx, c.sy, 0}));
  }
  EXPECT_EQ(doc->m_state.m_pSnapPlane, &plane->m_matrix);
}

TEST_F(SnapTest, SwitchedOffLinesAreIgnored) {
  plane->AddAxisX(1000);
  plane->AddAxisY(2000);
  // Without the horizontal line its crossing is gone too, so the pointer drops straight onto the
  // vertical line.
  doc->m_state.m_snapAxisY = 0;
  const COptVector3D point = SnapAt(1200, 1800);
  EXPECT_EQ(point.kind, 0x40 | 3);
  EXPECT_TRUE(point.point.IsEqual({1000, 1800, 0}));
  // The normal of the line snapped to.
  EXPECT_TRUE(doc->m_state.m_snapDir.IsEqual({-1, 0, 0}));
  pc.refSnap = 0;  // only the grid
  EXPECT_EQ(SnapAt(1200, 1800).kind, 0x80 | 3);
}

TEST_F(SnapTest, AFootRoundedBeyondTheDetectionDistanceFallsToTheGrid) {
  doc->m_state.m_gridSpacing = 1000;
  plane->AddAxisX(1100);
  // The pointer is 350 from the line, but the foot (1100, 1500) rounds along the line to (1100,
  // 2000), about 610 away.
  const COptVector3D point = SnapAt(1450, 1500);
  EXPECT_EQ(point.kind, 0x80 | 3);
  EXPECT_TRUE(point.point.IsEqual({1000, 2000, 0}));
}

TEST_F(SnapTest, AWallEndWinsOverANearerReferenceLine) {
  plane->AddAxisX(1000);
  new CWall(CLine2D({1300, 0}, {5000, 0}));  // the document owns it
  // The wall end is 224 away and the reference line only 100, so the kind of target outranks the
  // distance.
  const COptVector3D point = SnapAt(1100, 100);
  EXPECT_EQ(point.kind & 0x40, 0x40);
  EXPECT_TRUE(point.point.IsEqual({1300, 0, 0}));
  doc->m_state.m_snapWall = 0;
  EXPECT_TRUE(SnapAt(1100, 100).point.IsEqual({1000, 100, 0}));
}

TEST_F(SnapTest, PolarInputRoundsAngleAndLength) {
  doc->m_state.m_polar = 1;
  doc->m_state.m_start.Set(CVector3D(0, 0, 0));
  // The pointer is 1044 from the start at 16.7 degrees, which rounds to 1000 at 15 degrees.
  const COptVector3D point = SnapAt(1000, 300, 1);
  // This equals the grid's code 0x80 | 3, so only the point, about (966, 259), shows that polar
  // input was used.
  EXPECT_EQ(point.kind, 131);
  const double angle = 15.0 * std::numbers::pi / 180.0;
  EXPECT_TRUE(point.point.IsEqual({1000 * std::cos(angle), 1000 * std::sin(angle), 0}, 1e-6));
  // Without the polar allowance the grid applies.
  EXPECT_EQ(SnapAt(1000, 300, 0).kind, 0x80 | 3);
}

TEST_F(SnapTest, APlaneFromTheSelectionMustExist) {
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  doc->m_state.m_selection.push_back(wall);
  doc->m_state.m_selType = kTypeWal;
  pc.planeSource = CPC::kPlaneOfSelection;
  pc.point.Set(500, 500);
  // A wall offers no plane, so the call fails and leaves no snap plane behind.
  EXPECT_EQ(COrvModelApp::GetPoint(doc, &pc), 0);
  EXPECT_EQ(doc->m_state.m_pSnapPlane, nullptr);
  // A selected reference line offers its plane.
  doc->m_state.m_selection.assign(1, plane->AddAxisX(0));
  doc->m_state.m_selType = kTypeAxsX;
  EXPECT_EQ(COrvModelApp::GetPoint(doc, &pc), 1);
  EXPECT_TRUE(doc->m_state.m_cursor.point.IsEqual({0, 0, 0}));
}

TEST_F(SnapTest, APointerBesideThePlaneFindsNothing) {
  plane->SetExtents(-1000, 1000, -1000, 1000);
  EXPECT_EQ(SnapAt(5000, 5000).kind, 0);
}
