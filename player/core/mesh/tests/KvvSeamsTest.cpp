#include "player/core/mesh/KvvSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace kvv {
namespace {

// A panel cell of one face over the corners, in one colour.
CMeshElm& AddCell(CKvvScene& scene, const std::vector<CVector3F>& corners, uint8_t grey) {
  auto mesh = std::make_unique<CMeshElm>();
  mesh->positions = corners;
  mesh->faceSizes = {static_cast<uint8_t>(corners.size())};
  for (size_t i = 0; i < corners.size(); ++i) mesh->indices.push_back(static_cast<int32_t>(i));
  mesh->shadedColors.assign(corners.size(), {grey, grey, grey});
  mesh->rawColors = mesh->shadedColors;
  mesh->normals.assign(corners.size(), {0.0f, 0.0f, 1.0f});
  mesh->panelCell = true;
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

// The positions of a geometry's faces' sides, each as its two ends.
std::set<std::pair<std::vector<float>, std::vector<float>>> Sides(const CMeshElm& m) {
  std::set<std::pair<std::vector<float>, std::vector<float>>> sides;
  size_t at = 0;
  for (uint8_t n : m.faceSizes) {
    for (size_t k = 0; k < n; ++k) {
      const CVector3F& a = m.positions[static_cast<size_t>(m.indices[at + k])];
      const CVector3F& b = m.positions[static_cast<size_t>(m.indices[at + (k + 1) % n])];
      sides.insert({{a.x, a.y, a.z}, {b.x, b.y, b.z}});
    }
    at += n;
  }
  return sides;
}

// A floor cell of 1000 whose right side meets a column of three cells of
// another panel, refined at thirds: the big cell takes their two corners on
// its side, as a fan about its centre, and the column stays as it was.
TEST(KvvSeamsTest, ACellsSideTakesTheVerticesOfTheNeighboursThatLieOnIt) {
  CKvvScene scene;
  CMeshElm& big = AddCell(scene, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, 100);
  const float third = 1000.0f / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const float y0 = third * static_cast<float>(i);
    const float y1 = i == 2 ? 1000.0f : third * static_cast<float>(i + 1);
    AddCell(scene, {{1000, y0, 0}, {2000, y0, 0}, {2000, y1, 0}, {1000, y1, 0}}, 200);
  }
  const std::vector<CVector3F> column = scene.meshes[1]->positions;
  CloseSeams(scene);

  ASSERT_EQ(big.positions.size(), 4u + 2u + 1u) << "two vertices on the side, one at the centre";
  EXPECT_EQ(big.positions[4], CVector3F(1000, third, 0));
  EXPECT_EQ(big.positions[6], CVector3F(500, 500, 0));
  EXPECT_EQ(big.shadedColors.size(), big.positions.size());
  EXPECT_EQ(big.shadedColors[4], (Rgb{100, 100, 100}));
  EXPECT_EQ(big.normals[6], CVector3F(0, 0, 1));
  EXPECT_EQ(big.faceSizes, std::vector<uint8_t>(6, 3)) << "a fan over the six sides of its outline";
  // The seam's sides are the column's sides, in the other direction.
  for (int i = 0; i < 3; ++i) {
    const std::vector<float> low{1000, scene.meshes[static_cast<size_t>(1 + i)]->positions[0].y, 0};
    const std::vector<float> high{1000, scene.meshes[static_cast<size_t>(1 + i)]->positions[3].y, 0};
    EXPECT_EQ(Sides(big).count({low, high}), 1u) << i;
  }
  EXPECT_EQ(scene.meshes[1]->positions, column);
  EXPECT_EQ(scene.meshes[1]->faceSizes, std::vector<uint8_t>{4});
}

// Cells that meet at their corners, and polygon meshes, stay as they were.
TEST(KvvSeamsTest, CellsMeetingAtTheirCornersAndPolygonMeshesStay) {
  CKvvScene scene;
  AddCell(scene, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, 100);
  AddCell(scene, {{1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {1000, 1000, 0}}, 100);
  CMeshElm& table = AddCell(scene, {{1000, 500, 0}, {1500, 500, 0}, {1500, 800, 0}}, 50);
  table.panelCell = false;
  CloseSeams(scene);
  for (const auto& mesh : scene.meshes) EXPECT_EQ(mesh->faceSizes.size(), 1u);
}

// A cell with a position beyond reach (a damaged file's 1e34, or no
// number) stays as it was; a tilted side over thousands of hash cells in
// each axis still takes the vertex lying on it, at once.
TEST(KvvSeamsTest, FarOrMissingPositionsStayOutAndLongSidesStillClose) {
  CKvvScene scene;
  CMeshElm& far = AddCell(scene, {{0, 0, 0}, {1e34f, 0, 0}, {1e34f, 1000, 0}, {0, 1000, 0}}, 100);
  CMeshElm& missing = AddCell(scene, {{0, 0, 0}, {std::nanf(""), 0, 0}, {1000, 1000, 0}}, 100);
  AddCell(scene, {{500, 0, 0}, {600, 0, 0}, {600, -100, 0}}, 100);
  const float e = 1e6f;
  CMeshElm& tilted = AddCell(scene, {{0, 0, 5000}, {e, e, e + 5000}, {0, e, 5000}}, 100);
  AddCell(scene, {{e / 2, e / 2, e / 2 + 5000}, {e, 0, 5000}, {e, e / 4, 5000}}, 100);
  CloseSeams(scene);
  EXPECT_EQ(far.faceSizes, std::vector<uint8_t>{4});
  EXPECT_EQ(missing.faceSizes, std::vector<uint8_t>{3});
  EXPECT_EQ(tilted.positions.size(), 3u + 1u + 1u) << "the neighbour's corner on its first side, and a centre";
}

}  // namespace
}  // namespace kvv
