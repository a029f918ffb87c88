// A refined patch whose base grid alone holds more interior points than a
// cell record counts, written by the lighting export and read by the viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "light/tests/LargeQuadGrid.h"
#include "player/core/reader/KvvReader.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

using large_quad_grid::LargeGrid;

// The area of a mesh's faces, each a fan from its first corner.
double FaceArea(const kvv::CMeshElm& mesh) {
  double area = 0.0;
  size_t at = 0;
  for (const uint8_t size : mesh.faceSizes) {
    const CVector3D first(mesh.positions[static_cast<size_t>(mesh.indices[at])]);
    for (size_t k = 1; k + 1 < size; ++k) {
      const CVector3D b(mesh.positions[static_cast<size_t>(mesh.indices[at + k])]);
      const CVector3D c(mesh.positions[static_cast<size_t>(mesh.indices[at + k + 1])]);
      area += (b - first).Cross(c - first).Length() / 2.0;
    }
    at += size;
  }
  return area;
}

TEST(LargePatchFileTest, APatchTooFineForOneCellRecordLoadsWholeInTheViewer) {
  // Its base grid alone overflows a record; then also one base cell split
  // to the deepest level, which halves the piece holding it down to that cell.
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "one cell split deep" : "its base grid");
    LargeGrid grid(255, 200);
    if (deep) {
      const std::vector<uint8_t> all(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0x0F);
      ASSERT_TRUE(grid.quad.SplitByFlags(grid.quad.baseCells[0][100 * 255 + 10], CLgtQuad::kMaxDepth, all));
    }
    const double cells = 255.0 * 200.0 + static_cast<double>(grid.mesh.patches.size() - 1);
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "grid.kvv";
    ASSERT_EQ(large_quad_grid::WriteFloorFile(grid, path.string()), 1);
    kvv::CKvvScene scene;
    const kvv::KvvLoad load = kvv::ReadKvvScene(ReadFile(path), scene);
    ASSERT_EQ(load.result, kvv::KvvLoadResult::kLoaded) << load.message;
    // The patch's faces and the tiny patches' cover them without a gap.
    double area = 0.0;
    for (const auto& mesh : scene.meshes) area += FaceArea(*mesh);
    const double whole = cells * LargeGrid::kCell * LargeGrid::kCell;
    EXPECT_NEAR(area, whole, 1e-4 * whole);
  }
}

}  // namespace
