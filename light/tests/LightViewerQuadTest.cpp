#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "light/export/KvvQuad.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/solver/records/ElmClc.h"
#include "testing/ArchiveBytes.h"

namespace light_viewer_quad_test {

// One patch of the given size on z = 0, its base grid at a spacing of 500.
// The patch's first side is turned round against its mesh edge, so that its
// positions count from the far end.
struct RefinedPatch {
  RefinedPatch(double width, double height) {
    mesh.AddPatch(CQuad3D(CVector2D(0, 0), CVector2D(width, 0), CVector2D(width, height), CVector2D(0, height)),
                  nullptr);
    CLgtEdg& first = mesh.edges[static_cast<size_t>(mesh.patches[0].edge[0])];
    std::swap(first.from, first.to);
    mesh.patches[0].edgeFwd[0] = 0;
    pats[0].SetPatch(mesh.patches[0]);
    quad.Build(mesh, pats, 500.0);
  }
  // Each vertex's light is its x, y and 1.
  void Light() {
    for (size_t v = 0; v < quad.place.size(); ++v)
      quad.verts.points[v].light = {static_cast<float>(quad.place[v].x), static_cast<float>(quad.place[v].y), 1};
  }
  std::vector<uint8_t> Table() {
    Light();
    return StoreBytes([&](CArchive& ar) { WriteKvvQuadTable(ar, mesh, quad, Color); });
  }
  std::vector<uint8_t> Cells() {
    Light();
    return StoreBytes([&](CArchive& ar) { WriteKvvCellRecord(ar, mesh, quad, 0, Color); });
  }
  // The colour bytes x / 4, y / 2, 7 of the light.
  static std::array<uint8_t, 3> Color(const CLgtPat&, const std::array<float, 3>& light) {
    return {static_cast<uint8_t>(static_cast<int>(light[0] / 4)), static_cast<uint8_t>(static_cast<int>(light[1] / 2)),
            7};
  }
  CLgtMsh mesh;
  std::vector<CElmClc> pats{1};
  CLgtQuad quad;
};

std::vector<uint8_t> Colour(int x, int y) { return {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 2), 7}; }

TEST(LightViewerQuadTest, ARefinedPatchsTableAndCellsMatchTheirHandMadeBytes) {
  // A 1000 x 500 patch: two base cells along x, the first split once.
  RefinedPatch s(1000, 500);
  ASSERT_TRUE(s.quad.SplitByFlags(s.quad.baseCells[0][0], 1, {}));
  // Points 0..3: (0, 0), (1000, 0), (1000, 500), (0, 500); edges 0..3: y = 0 (from x = 1000), y = 500, x = 0, x = 1000.
  const std::vector<uint8_t> table = Concat({
      {1},
      LeBytes<int16_t>(4),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(0),
      Colour(0, 0),
      LeBytes<int16_t>(1),
      LeBytes<int16_t>(0),
      Colour(1000, 0),
      LeBytes<int16_t>(3),
      LeBytes<int16_t>(0),
      Colour(1000, 500),
      LeBytes<int16_t>(2),
      LeBytes<int16_t>(0),
      Colour(0, 500),
      LeBytes<int16_t>(4),
      // y = 0 from x = 1000: 256 steps to x = 500 (written 0), 128 more to x = 250.
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(2),
      {0, 0, 128},
      Colour(500, 0),
      Colour(250, 0),
      LeBytes<int16_t>(1),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(2),
      {0, 128, 128},
      Colour(250, 500),
      Colour(500, 500),
      LeBytes<int16_t>(2),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(1),
      {0, 128},
      Colour(0, 250),
      LeBytes<int16_t>(3),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(0),
  });
  EXPECT_EQ(s.Table(), table);
  // One column of two rows along x; (250, 250) and (500, 250), a run each.
  const std::vector<uint8_t> cells = Concat({
      {1, 1, 2},
      LeBytes<int16_t>(2),
      LeBytes<int16_t>(0),
      {1, 128, 128, 255},
      {1, 128, 0, 255},
      Colour(250, 250),
      Colour(500, 250),
  });
  EXPECT_EQ(s.Cells(), cells);
}

TEST(LightViewerQuadTest, ACellOffTheFirstRowAndColumnLeavesOutItsSharedCornerFromItsRuns) {
  // A 1000 x 1000 patch: 2 x 2 base cells sharing the point (500, 500).
  RefinedPatch s(1000, 1000);
  const std::vector<uint8_t> head = Concat({{1, 2, 2}, LeBytes<int16_t>(1), LeBytes<int16_t>(0)});
  // Unsplit: the first row and column hold nothing, the last cell only its corner.
  EXPECT_EQ(s.Cells(), Concat({head, {255, 255, 255, 0}, Colour(500, 500)}));

  // The last cell split: its corner, then the runs of column fraction 0 and 128; every colour.
  ASSERT_TRUE(s.quad.SplitByFlags(s.quad.baseCells[0][3], 1, {}));
  EXPECT_EQ(s.Cells(), Concat({{1, 2, 2},
                               LeBytes<int16_t>(4),
                               LeBytes<int16_t>(0),
                               {255, 255, 255},
                               {1, 0, 128, 2, 128, 0, 128, 255},
                               Colour(500, 500),
                               Colour(750, 500),
                               Colour(500, 750),
                               Colour(750, 750)}));
}

// A cell record read as the viewer reads it: its count and the interior
// points its runs place (u, v in 256 steps a cell), and where its colours end.
struct ReadCells {
  int16_t count = 0;
  std::vector<std::array<int32_t, 2>> points;
  size_t end = 0;
};

ReadCells ReadCellRecord(const std::vector<uint8_t>& bytes) {
  constexpr int32_t kStep = CLgtQuad::kCellSteps;
  ReadCells out;
  const int rows = bytes.at(1);
  const int columns = bytes.at(2);
  out.count = static_cast<int16_t>(bytes.at(3) | bytes.at(4) << 8);
  size_t at = 7;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      bool cornerDue = i > 0 && j > 0;
      for (uint8_t run = bytes.at(at++); run != 255; run = bytes.at(at++)) {
        if (run == 0 || cornerDue) {
          out.points.push_back({i * kStep, j * kStep});
          cornerDue = false;
          if (run == 0) break;
        }
        const int32_t u = i * kStep + bytes.at(at++);
        for (int k = 0; k < run; ++k) out.points.push_back({u, j * kStep + bytes.at(at++)});
      }
    }
  }
  out.end = at + 3 * out.points.size();
  return out;
}

TEST(LightViewerQuadTest, APatchRefinedPastWhatARecordCountsIsWrittenAtItsFinestLevelThatFits) {
  // A 1000 x 500 patch, both base cells split to the deepest level: 511 x 255
  // interior vertices, more than the record's 16-bit count holds. One level
  // up, every second one: 255 x 127.
  RefinedPatch s(1000, 500);
  const std::vector<uint8_t> all(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0x0F);
  const std::vector<int32_t> bases = s.quad.baseCells[0];
  for (const int32_t base : bases) ASSERT_TRUE(s.quad.SplitByFlags(base, CLgtQuad::kMaxDepth, all));
  const std::vector<uint8_t> bytes = s.Cells();
  const ReadCells read = ReadCellRecord(bytes);
  EXPECT_EQ(read.count, 255 * 127);
  EXPECT_EQ(read.points.size(), static_cast<size_t>(read.count));
  EXPECT_EQ(read.end, bytes.size());
  for (const auto& [u, v] : read.points) ASSERT_TRUE(u % 2 == 0 && v % 2 == 0) << u << ", " << v;
}

}  // namespace light_viewer_quad_test
