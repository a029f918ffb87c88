/*
 * Checks the two ways of turning loops into polygons: CreatePgnMesh cuts an outline with holes
 * into faces, and CreateLopMesh turns a single loop into faces in point order, shifted by an
 * offset. WallLoop builds the input on a plane away from the origin and Faces splits the result
 * into corner lists. SignedArea2 and Covers then judge those lists by geometry, so the first test
 * does not depend on which cuts the mesher chooses.
 */
#include "core/scene/mesh/PgnMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/mesh/Polygon.h"

namespace {

constexpr double kMeshEps = 1e-3;

// A loop of points (u, v) on the vertical plane y = 200: world (u + 1000, 200, v).
CLoop3D WallLoop(const std::vector<CVector2D>& points) {
  CLoop3D loop;
  for (const CVector2D& p : points) loop.points.push_back({p.x + 1000.0, 200.0, p.y});
  loop.CalcNormal();
  return loop;
}

// The indices of the faces lie end to end in one list and m_corners tells how many belong to each.
// Corner counts 4 and 3 give the index ranges 0 to 3 and 4 to 6.
std::vector<std::vector<int32_t>> Faces(const CPolygon& polygon) {
  std::vector<std::vector<int32_t>> faces;
  size_t position = 0;
  for (int8_t corners : polygon.m_corners) {
    faces.emplace_back(polygon.m_indices.begin() + static_cast<std::ptrdiff_t>(position),
                       polygon.m_indices.begin() + static_cast<std::ptrdiff_t>(position + corners));
    position += static_cast<size_t>(corners);
  }
  return faces;
}

// Twice the signed area of a face seen along the normal.
double SignedArea2(const CPolygon& polygon, const std::vector<int32_t>& face, const CVector3D& normal) {
  // Sums the cross products of consecutive corners. Around a closed face the distance from the
  // origin cancels out, so the plane y = 200 does no harm. The result is positive when the corners
  // run counter-clockwise about the normal and negative when they run the other way.
  CVector3D sum;
  for (size_t i = 0; i < face.size(); ++i) {
    const CVector3D a(polygon.m_positions[static_cast<size_t>(face[i])]);
    const CVector3D b(polygon.m_positions[static_cast<size_t>(face[(i + 1) % face.size()])]);
    sum += a.Cross(b);
  }
  return sum.Dot(normal);
}

// The face contains the point, seen along the normal (edges excluded).
bool Covers(const CPolygon& polygon, const std::vector<int32_t>& face, const CVector3D& point,
            const CVector3D& normal) {
  // The point must lie strictly on the inner side of each edge, so one on an edge counts as
  // outside. This holds for convex faces turning counter-clockwise about the normal; a concave
  // face could be judged wrongly.
  for (size_t i = 0; i < face.size(); ++i) {
    const CVector3D a(polygon.m_positions[static_cast<size_t>(face[i])]);
    const CVector3D b(polygon.m_positions[static_cast<size_t>(face[(i + 1) % face.size()])]);
    if ((b - a).Cross(point - a).Dot(normal) <= 0.0) return false;
  }
  return true;
}

TEST(PgnMeshTest, OutlineWithAHoleBecomesFacesAroundTheHole) {
  CLoop3DAry loops;
  loops.Add(WallLoop({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  // The hole given clockwise: the cutting takes either direction.
  loops.Add(WallLoop({{25, 25}, {25, 75}, {75, 75}, {75, 25}}));
  // The outline runs from +x towards +z, and x cross z is -y, hence the normal (0, -1, 0).
  const CVector3D normal = loops[0]->normal;
  ASSERT_TRUE(normal.IsEqual({0, -1, 0}, 1e-9));

  std::unique_ptr<CPolygon> mesh = CreatePgnMesh(&loops, 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->m_flags, CPolygon::kPositions);
  // Four outline points followed by four hole points: the cutting adds no vertices, and the order
  // of the loops is kept.
  ASSERT_EQ(mesh->m_nVertex, 8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(CVector3D(mesh->m_positions[static_cast<size_t>(i)]).IsEqual(loops[0]->points[static_cast<size_t>(i)]));
    EXPECT_TRUE(
        CVector3D(mesh->m_positions[static_cast<size_t>(i + 4)]).IsEqual(loops[1]->points[static_cast<size_t>(i)]));
  }
  const std::vector<std::vector<int32_t>> faces = Faces(*mesh);
  // A ring with 8 corners and one hole splits into 8 triangles. Joined in pairs to quads they make
  // 4 faces, the fewest possible.
  ASSERT_GE(faces.size(), 4u);
  EXPECT_EQ(mesh->m_nIndex, static_cast<int>(mesh->m_indices.size()));
  double area = 0.0;
  for (size_t f = 0; f < faces.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(faces[f].size() == 3 || faces[f].size() == 4);
    for (int32_t v : faces[f]) EXPECT_TRUE(v >= 0 && v < 8);
    EXPECT_TRUE(CVector3D(mesh->m_normals[f]).IsEqual(normal, 1e-6));
    const double a = SignedArea2(*mesh, faces[f], normal) / 2.0;
    EXPECT_GT(a, 0.0);  // every face turns the outline's way round
    // The sum must reach 10000 - 2500 = 7500. As each face's area is positive, an overlap cannot
    // be hidden by a face of negative area.
    area += a;
    EXPECT_FALSE(Covers(*mesh, faces[f], {1050.0, 200.0, 50.0}, normal));
  }
  // The faces tile the ring exactly: no gap, no overlap, nothing over the hole.
  EXPECT_NEAR(area, 100.0 * 100.0 - 50.0 * 50.0, kMeshEps);

  std::unique_ptr<CPolygon> reversed = CreatePgnMesh(&loops, 1);
  ASSERT_NE(reversed, nullptr);
  const std::vector<std::vector<int32_t>> back = Faces(*reversed);
  ASSERT_EQ(back.size(), faces.size());
  for (size_t f = 0; f < faces.size(); ++f) {
    // Reversing keeps the order of the faces; each corner list runs backwards and each normal
    // changes sign, so winding and normal still agree.
    EXPECT_EQ(back[f], std::vector<int32_t>(faces[f].rbegin(), faces[f].rend()));
    EXPECT_TRUE(CVector3D(reversed->m_normals[f]).IsEqual(-normal, 1e-6));
  }
}

TEST(PgnMeshTest, MissingInputGivesNoMesh) {
  EXPECT_EQ(CreatePgnMesh(nullptr, 0), nullptr);
  CLoop3DAry none;
  EXPECT_EQ(CreatePgnMesh(&none, 0), nullptr);
  CLoop3DAry pointless;
  // A loop without points, unlike the empty array above.
  pointless.Add(CLoop3D());
  EXPECT_EQ(CreatePgnMesh(&pointless, 0), nullptr);
  EXPECT_EQ(CreateLopMesh(nullptr, {}, 1), nullptr);
  const CLoop3D line = WallLoop({{0, 0}, {10, 0}});
  EXPECT_EQ(CreateLopMesh(&line, {}, 1), nullptr);
}

TEST(PgnMeshTest, LoopMeshKeepsThePointOrderAndMovesByTheOffset) {
  struct Case {
    const char* name;
    std::vector<CVector2D> points;
    std::vector<std::vector<int32_t>> faces;
  };
  // Larger convex loops are cut into quads that fan out from point 0, with a triangle for what is
  // left: the pentagon gives 0 1 2 3 and then 3 4 0.
  const Case cases[] = {
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}}},
      {"convex quad", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 1, 2, 3}}},
      {"convex pentagon", {{0, 0}, {10, 0}, {15, 8}, {5, 15}, {-5, 8}}, {{0, 1, 2, 3}, {3, 4, 0}}},
      {"convex hexagon", {{0, 0}, {10, 0}, {15, 8}, {10, 16}, {0, 16}, {-5, 8}}, {{0, 1, 2, 3}, {3, 4, 5, 0}}},
  };
  // Five units along the loop's own normal, which puts the vertices at y = 195.
  const CVector3D offset(0, -5, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CLoop3D loop = WallLoop(c.points);
    for (int vertexNormals : {0, 1}) {
      std::unique_ptr<CPolygon> mesh = CreateLopMesh(&loop, offset, vertexNormals);
      ASSERT_NE(mesh, nullptr);
      EXPECT_EQ(Faces(*mesh), c.faces);
      ASSERT_EQ(mesh->m_nVertex, loop.GetSize());
      EXPECT_TRUE(CVector3D(mesh->m_positions[1]).IsEqual(loop.points[1] + offset));
      EXPECT_EQ(mesh->HasVertexNormals(), vertexNormals != 0);
      // The pentagon has 5 normals when they are per vertex and 2 when they are per face.
      EXPECT_EQ(mesh->m_normals.size(), vertexNormals ? c.points.size() : c.faces.size());
      for (const CVector3F& n : mesh->m_normals) EXPECT_TRUE(CVector3D(n).IsEqual(loop.normal, 1e-6));
    }
  }
}

}  // namespace
