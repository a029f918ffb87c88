#include "model/elements/structure/moldings/MldLine.h"

#include <gtest/gtest.h>

#include "core/scene/mesh/Polygon.h"

namespace {

// The faces of a room of 4000 x 3000 in loop order (anticlockwise); each
// face's line runs along its panel, which has the wall on its left, so the
// loop walks it from its end to its start.
std::vector<std::vector<CVector3D>> RoomFaces(double z) {
  return {{{4000, 0, z}, {0, 0, z}},
          {{4000, 3000, z}, {4000, 0, z}},
          {{0, 3000, z}, {4000, 3000, z}},
          {{0, 0, z}, {0, 3000, z}}};
}

CMldLine Line(int mode, const std::vector<std::vector<CVector3D>>& faces,
              const std::vector<std::vector<const CLoop3D*>>& openings = {}) {
  CMldLine line(mode, 0);
  for (size_t i = 0; i < faces.size(); ++i)
    line.AddFaceLine(faces[i], i < openings.size() ? openings[i] : std::vector<const CLoop3D*>{});
  line.Close();
  return line;
}

// The quadrilateral of the polygon whose corners all lie on the plane
// coordinate `axis` = value, or -1.
int FindQuad(const CPolygon& polygon, int axis, double value) {
  for (int f = 0; f < polygon.m_nFace; ++f) {
    bool on = true;
    for (int c = 0; c < 4; ++c) {
      const CVector3F& p = polygon.m_positions[static_cast<size_t>(4 * f + c)];
      const double v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      on = on && std::abs(v - value) < 1e-3;
    }
    if (on) return f;
  }
  return -1;
}

TEST(MldLineTest, SkirtingRunsRoundTheRoomInsideItsWalls) {
  CMldLine line = Line(1, RoomFaces(0.0));
  ASSERT_EQ(line.GetSize(), 5);
  EXPECT_TRUE(line.IsClosed());
  EXPECT_EQ(line.m_points[1], CVector3D(4000, 0, 0));
  line.Sweep(25.0, 100.0);
  EXPECT_NEAR(line.m_roomBottom[0].x, 25.0, 1e-9);
  EXPECT_NEAR(line.m_roomBottom[0].y, 25.0, 1e-9);
  EXPECT_NEAR(line.m_roomBottom[2].x, 3975.0, 1e-9);
  EXPECT_NEAR(line.m_roomBottom[2].y, 2975.0, 1e-9);
  EXPECT_EQ(line.m_roomTop[2].z, 100.0);
  EXPECT_EQ(line.m_wallTop[2], CVector3D(4000, 3000, 100));
  EXPECT_EQ(line.CountQuads(), 8);

  CMldLineAry lines;
  lines.Add(std::make_unique<CMldLine>(line));
  const std::unique_ptr<CPolygon> polygon = lines.BuildPolygon();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->m_nFace, 8);
  EXPECT_EQ(polygon->m_nVertex, 32);
  // The front along the bottom wall faces into the room, the tops face up.
  const int front = FindQuad(*polygon, 1, 25.0);
  ASSERT_GE(front, 0);
  EXPECT_NEAR(polygon->m_normals[static_cast<size_t>(4 * front)].y, 1.0f, 1e-6);
  const int top = FindQuad(*polygon, 2, 100.0);
  ASSERT_GE(top, 0);
  EXPECT_NEAR(polygon->m_normals[static_cast<size_t>(4 * top)].z, 1.0f, 1e-6);
}

TEST(MldLineTest, CorniceHangsBelowTheCeilingLine) {
  CMldLine line = Line(0, RoomFaces(2500.0));
  line.Sweep(12.5, -50.0);
  EXPECT_EQ(line.m_roomTop[1].z, 2450.0);
  CMldLineAry lines;
  lines.Add(std::make_unique<CMldLine>(line));
  const std::unique_ptr<CPolygon> polygon = lines.BuildPolygon();
  ASSERT_NE(polygon, nullptr);
  const int under = FindQuad(*polygon, 2, 2450.0);
  ASSERT_GE(under, 0);
  EXPECT_NEAR(polygon->m_normals[static_cast<size_t>(4 * under)].z, -1.0f, 1e-6);
}

TEST(MldLineTest, OpeningsInterruptTheLine) {
  // A door from x 1000 to 1900 on the bottom wall, reaching the floor.
  CLoop3D door;
  door.points = {{1000, 0, 0}, {1900, 0, 0}, {1900, 0, 2000}, {1000, 0, 2000}};
  // A window above the floor line cuts nothing.
  CLoop3D window;
  window.points = {{2500, 0, 900}, {3500, 0, 900}, {3500, 0, 1800}, {2500, 0, 1800}};
  CMldLine line = Line(1, RoomFaces(0.0), {{&door, &window}});
  ASSERT_EQ(line.GetSize(), 7);
  EXPECT_EQ(line.m_points[1], CVector3D(1000, 0, 0));
  EXPECT_EQ(line.m_breaks[1], 0);
  EXPECT_EQ(line.m_points[2], CVector3D(1900, 0, 0));
  EXPECT_TRUE(line.IsClosed());
  line.Sweep(25.0, 100.0);
  // Both sides of the door get an end.
  EXPECT_EQ(line.CountQuads(), 12);
  CMldLineAry lines;
  lines.Add(std::make_unique<CMldLine>(line));
  const std::unique_ptr<CPolygon> polygon = lines.BuildPolygon();
  ASSERT_NE(polygon, nullptr);
  const int endAtDoor = FindQuad(*polygon, 0, 1000.0);
  ASSERT_GE(endAtDoor, 0);
  EXPECT_NEAR(polygon->m_normals[static_cast<size_t>(4 * endAtDoor)].x, 1.0f, 1e-6);
  const int otherEnd = FindQuad(*polygon, 0, 1900.0);
  ASSERT_GE(otherEnd, 0);
  EXPECT_NEAR(polygon->m_normals[static_cast<size_t>(4 * otherEnd)].x, -1.0f, 1e-6);
}

TEST(MldLineTest, AnOpeningOverAWholeFaceRemovesItsLine) {
  CLoop3D wide;
  wide.points = {{-10, 0, 0}, {4010, 0, 0}, {4010, 0, 2000}, {-10, 0, 2000}};
  CMldLine line = Line(1, RoomFaces(0.0), {{&wide}});
  // An open line along the other three walls: two ends.
  ASSERT_EQ(line.GetSize(), 4);
  EXPECT_FALSE(line.IsClosed());
  line.Sweep(25.0, 100.0);
  EXPECT_EQ(line.CountQuads(), 3 * 2 + 2);
  CMldLineAry empty;
  EXPECT_EQ(empty.BuildPolygon(), nullptr);
}

}  // namespace
