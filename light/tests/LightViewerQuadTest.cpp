#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "light/export/KvvQuad.h"
#include "light/export/KvvReport.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/solver/records/ElmClc.h"
#include "light/tests/KvvTestReader.h"
#include "light/tests/LargeQuadGrid.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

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
    return StoreBytes([&](CArchive& ar) { CKvvQuadWriter(mesh, quad, Color).WriteTable(ar); });
  }
  std::vector<uint8_t> Cells() {
    Light();
    CKvvQuadWriter writer(mesh, quad, Color);
    const std::vector<uint8_t> bytes =
        StoreBytes([&](CArchive& ar) { writer.WriteCellRecord(ar, writer.PiecesOf(0).at(0)); });
    coarser = writer.Coarser();
    return bytes;
  }
  // The colour bytes x / 4, y / 2, 7 of the light.
  static std::array<uint8_t, 3> Color(const CLgtPat&, const std::array<float, 3>& light) {
    return {static_cast<uint8_t>(static_cast<int>(light[0] / 4)), static_cast<uint8_t>(static_cast<int>(light[1] / 2)),
            7};
  }
  CLgtMsh mesh;
  std::vector<CElmClc> pats{1};
  CLgtQuad quad;
  int32_t coarser = 0;  // of the last cell record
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
      // y = 0 from x = 1000, two cells long: 256 steps to x = 500 (written 0), 128 more to x = 250.
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(2),
      {2, 0, 128},
      Colour(500, 0),
      Colour(250, 0),
      LeBytes<int16_t>(1),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(2),
      {2, 128, 128},
      Colour(250, 500),
      Colour(500, 500),
      LeBytes<int16_t>(2),
      LeBytes<int16_t>(0),
      LeBytes<int16_t>(1),
      {1, 128},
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

// The writer's quadtree vertex table as the viewer reads it.
kvv_test_reader::QuadTable TableOf(const CKvvQuadWriter& writer) {
  const std::vector<uint8_t> table = StoreBytes([&](CArchive& ar) { writer.WriteTable(ar); });
  CMemFile file(table.data(), table.size());
  CArchive ar(&file, CArchive::load);
  return kvv_test_reader::ReadQuadTable(ar);
}

// The side list of an edge in a table, or null.
const kvv_test_reader::QuadTable::List* ListOf(const kvv_test_reader::QuadTable& table, int32_t edge) {
  for (const kvv_test_reader::QuadTable::List& list : table.lists)
    if (list.edge == edge) return &list;
  return nullptr;
}

TEST(LightViewerQuadTest, APatchRefinedPastWhatARecordCountsIsWrittenAtItsFinestLevelThatFits) {
  // A 1000 x 500 patch, both base cells split to the deepest level: cut
  // between them, each piece still holds 255 x 255 interior vertices, more
  // than the record's 16-bit count holds. One level up, every second one:
  // 127 x 127.
  RefinedPatch s(1000, 500);
  const std::vector<uint8_t> all(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0x0F);
  const std::vector<int32_t> bases = s.quad.baseCells[0];
  for (const int32_t base : bases) ASSERT_TRUE(s.quad.SplitByFlags(base, CLgtQuad::kMaxDepth, all));
  const std::vector<uint8_t> bytes = s.Cells();
  const ReadCells read = ReadCellRecord(bytes);
  EXPECT_EQ(read.count, 127 * 127);
  EXPECT_EQ(read.points.size(), static_cast<size_t>(read.count));
  EXPECT_EQ(read.end, bytes.size());
  for (const auto& [u, v] : read.points) ASSERT_TRUE(u % 2 == 0 && v % 2 == 0) << u << ", " << v;
  EXPECT_EQ(s.coarser, 1) << "the patch counts as written coarser";
}

// A 1000 x 1000 patch: its base cell at (0, 0) split to the deepest level
// all over, the one beside it along y down one chain of first children to
// the deepest level. Cut between x = 0 and 1, the first piece holds both and
// still overflows its record: only the cell split all over keeps a level
// less; the other keeps its finest vertices, and the line between them all of its own.
TEST(LightViewerQuadTest, APieceTooFineForItsRecordLosesALevelOnlyInTheCellThatOverflowsIt) {
  RefinedPatch s(1000, 1000);
  const auto base = [&](double u, double v) {
    for (const int32_t b : s.quad.baseCells[0]) {
      const CQuadCell& cell = s.quad.cells[static_cast<size_t>(b)];
      if (cell.u0 == u && cell.v0 == v) return b;
    }
    return -1;
  };
  const int32_t full = base(0.0, 0.0);
  const int32_t beside = base(0.0, 0.5);
  ASSERT_GE(full, 0);
  ASSERT_GE(beside, 0);
  const std::vector<uint8_t> all(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0x0F);
  ASSERT_TRUE(s.quad.SplitByFlags(full, CLgtQuad::kMaxDepth, all));
  // Each level's first place splits its first child: level d holds 4^d places.
  std::vector<uint8_t> chain(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0);
  for (size_t at = 0, places = 1; at < chain.size(); at += places, places *= 4) chain[at] = 1;
  ASSERT_TRUE(s.quad.SplitByFlags(beside, CLgtQuad::kMaxDepth, chain));
  const std::vector<uint8_t> bytes = s.Cells();
  EXPECT_EQ(s.coarser, 1);
  const ReadCells read = ReadCellRecord(bytes);
  ASSERT_EQ(read.points.size(), static_cast<size_t>(read.count));
  ASSERT_GT(read.count, 0);
  // Rows run along y: (u, v) = (y, x) in 256 steps a cell.
  size_t fineBeside = 0;
  size_t fineOnLine = 0;
  for (const auto& [y, x] : read.points) {
    const bool odd = y % 2 != 0 || x % 2 != 0;
    if (y < 256 && odd) ADD_FAILURE() << "a level-8 vertex inside the full cell at " << x << ", " << y;
    if (y > 256 && odd) ++fineBeside;
    if (y == 256 && odd) ++fineOnLine;
  }
  EXPECT_GT(fineBeside, 0u) << "the chain's finest vertices are written";
  EXPECT_EQ(fineOnLine, 128u) << "the line between the cells keeps the full cell's vertices on it";
}

// A 1500 x 500 patch, its three base cells each split to level 7: 383 x
// 127 interior vertices, more than one record counts, though two cells'
// worth fit. It is cut between its cells, and every vertex is written with
// its own light: in a piece's cells or on the cut's side list.
TEST(LightViewerQuadTest, APatchRefinedPastWhatARecordCountsIsCutBetweenItsCellsAndKeepsEveryVertex) {
  RefinedPatch s(1500, 500);
  constexpr uint8_t kDepth = CLgtQuad::kMaxDepth - 1;
  const std::vector<uint8_t> all(CLgtQuad::FlagBytes(kDepth), 0x0F);
  const std::vector<int32_t> bases = s.quad.baseCells[0];
  ASSERT_EQ(bases.size(), 3u);
  for (const int32_t base : bases) ASSERT_TRUE(s.quad.SplitByFlags(base, kDepth, all));
  s.Light();
  CKvvQuadWriter writer(s.mesh, s.quad, RefinedPatch::Color);
  EXPECT_TRUE(CKvvQuadWriter::CutsPatches(s.mesh, s.quad));
  const std::vector<KvvPatchPiece> pieces = writer.PiecesOf(0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(writer.PatchRecords(), 2u);
  // Each read point (u along x, v along y, 256 steps a cell of 500) carries the colour of its place.
  constexpr double kStep = 500.0 / CLgtQuad::kCellSteps;
  size_t written = 0;
  for (const KvvPatchPiece& piece : pieces) {
    SCOPED_TRACE(piece.first[0]);
    const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { writer.WriteCellRecord(ar, piece); });
    const ReadCells read = ReadCellRecord(bytes);
    ASSERT_EQ(read.points.size(), static_cast<size_t>(read.count));
    ASSERT_EQ(read.end, bytes.size());
    const size_t colours = read.end - 3 * read.points.size();
    for (size_t k = 0; k < read.points.size(); ++k) {
      // The record's rows run along the patch's v, its columns along u.
      const double x = (piece.first[0] * CLgtQuad::kCellSteps + read.points[k][1]) * kStep;
      const double y = read.points[k][0] * kStep;
      const std::vector<uint8_t> colour(bytes.begin() + static_cast<std::ptrdiff_t>(colours + 3 * k),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(colours + 3 * k + 3));
      ASSERT_EQ(colour, Colour(static_cast<int>(x), static_cast<int>(y))) << x << ", " << y;
    }
    written += read.points.size();
  }
  EXPECT_EQ(writer.Coarser(), 0) << "nothing was left out";
  const kvv_test_reader::QuadTable read = TableOf(writer);
  const kvv_test_reader::QuadTable::List* list = ListOf(read, pieces[0].edge[3]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(written + list->positions.size(), 383u * 127u);
}

using LargeGrid = large_quad_grid::LargeGrid;

TEST(LightViewerQuadTest, APatchWhoseBaseGridDoesNotFitARecordIsCutIntoPiecesThatDo) {
  // 254 x 199 interior points of the base grid: cut across its longer side,
  // u or v, into 127 and 128 cells, each piece under the 16-bit count.
  for (const std::array<int32_t, 2> grid : {std::array<int32_t, 2>{255, 200}, std::array<int32_t, 2>{200, 255}}) {
    SCOPED_TRACE(grid[0]);
    LargeGrid g(grid[0], grid[1]);
    ASSERT_EQ(g.quad.baseGrid[0], grid);
    const size_t a = grid[0] > grid[1] ? 0 : 1;  // the pieces follow one another along it
    const size_t o = 1 - a;
    // The patch's sides along a, and across it at its start and end.
    const std::array<size_t, 2> along = a == 0 ? std::array<size_t, 2>{0, 1} : std::array<size_t, 2>{2, 3};
    const std::array<size_t, 2> across = a == 0 ? std::array<size_t, 2>{2, 3} : std::array<size_t, 2>{0, 1};
    const auto coordinate = [](const CVector3D& p, size_t axis) { return axis == 0 ? p.x : p.y; };
    CKvvQuadWriter writer(g.mesh, g.quad, LargeGrid::Color);
    const std::vector<KvvPatchPiece> pieces = writer.PiecesOf(0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(writer.PatchRecords(), g.mesh.patches.size() + 1);
    EXPECT_EQ(pieces[0].first[a], 0);
    EXPECT_EQ(pieces[0].end[a], 127);
    EXPECT_EQ(pieces[1].first[a], 127);
    EXPECT_EQ(pieces[1].end[a], 255);
    for (const KvvPatchPiece& piece : pieces) EXPECT_EQ(piece.end[o] - piece.first[o], grid[o]);
    // A point at each end of the cut; its edge, and the two stretches of each side along a.
    const auto points = static_cast<int32_t>(g.mesh.points.size());
    const auto edges = static_cast<int32_t>(g.mesh.edges.size());
    ASSERT_EQ(writer.AddedPoints().size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(coordinate(writer.AddedPoints()[k], a), 127 * LargeGrid::kCell, 1e-6);
      EXPECT_NEAR(coordinate(writer.AddedPoints()[k], o), k * grid[o] * LargeGrid::kCell, 1e-6);
    }
    ASSERT_EQ(writer.AddedEdges().size(), 5u);
    const int32_t cut = pieces[0].edge[across[1]];
    EXPECT_EQ(pieces[1].edge[across[0]], cut);
    EXPECT_EQ(pieces[0].edge[across[0]], g.mesh.patches[0].edge[across[0]]) << "the first keeps the patch's side";
    EXPECT_EQ(pieces[1].edge[across[1]], g.mesh.patches[0].edge[across[1]]) << "the last keeps the one at the end";
    const CLgtEdg& cutEdge = writer.AddedEdges()[static_cast<size_t>(cut - edges)];
    EXPECT_EQ(cutEdge.from, points);
    EXPECT_EQ(cutEdge.to, points + 1);
    // The sides along a: stretches from cut to cut, forward.
    for (const KvvPatchPiece& piece : pieces) {
      for (const size_t slot : along) {
        const CLgtEdg& side = writer.AddedEdges().at(static_cast<size_t>(piece.edge[slot] - edges));
        const CVector3D& from = side.from < points ? g.mesh.points[static_cast<size_t>(side.from)]
                                                   : writer.AddedPoints()[static_cast<size_t>(side.from - points)];
        EXPECT_NEAR(coordinate(from, a), piece.first[a] * LargeGrid::kCell, 1e-6);
        EXPECT_EQ(piece.edgeFwd[slot], 1);
      }
    }
    // Each piece's record counts its interior points truly; with the cut's
    // own points, every interior point of the base grid is written once.
    size_t written = 0;
    for (const KvvPatchPiece& piece : pieces) {
      const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { writer.WriteCellRecord(ar, piece); });
      const ReadCells read = ReadCellRecord(bytes);
      EXPECT_GT(read.count, 0);
      EXPECT_EQ(read.points.size(), static_cast<size_t>(read.count));
      EXPECT_EQ(read.end, bytes.size());
      written += read.points.size();
    }
    EXPECT_EQ(writer.Coarser(), 0) << "nothing was left out";
    const kvv_test_reader::QuadTable read = TableOf(writer);
    const kvv_test_reader::QuadTable::List* list = ListOf(read, cut);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->positions.size(), static_cast<size_t>(grid[o] - 1));
    EXPECT_EQ(written + list->positions.size(), 254u * 199u);
    for (const int32_t point : {points, points + 1}) {
      EXPECT_NE(std::find_if(read.corners.begin(), read.corners.end(),
                             [&](const kvv_test_reader::QuadTable::Corner& c) { return c.point == point; }),
                read.corners.end())
          << "the corner of point " << point;
    }
  }
}

// The grid's patch, one base cell split to the deepest level, as the floor
// of a room in a viewer file: cut, and its first piece halved at its cells
// down to the one base cell that its record cannot count. The file reads
// whole, and its report counts the patch.
TEST(LightViewerQuadTest, AViewerFilesReportCountsThePatchesWrittenCoarserThanCalculated) {
  LargeGrid g(255, 200);
  const std::vector<uint8_t> all(CLgtQuad::FlagBytes(CLgtQuad::kMaxDepth), 0x0F);
  ASSERT_TRUE(g.quad.SplitByFlags(g.quad.baseCells[0][100 * 255 + 10], CLgtQuad::kMaxDepth, all));
  const size_t patches = g.mesh.patches.size();  // the file's floor takes the mesh
  TempFolder folder;
  const std::filesystem::path path = folder.Path() / "grid.kvv";
  ASSERT_EQ(large_quad_grid::WriteFloorFile(g, path.string()), 1);
  const kvv_test_reader::File file = kvv_test_reader::Read(ReadFile(path));
  const kvv_test_reader::Mesh& written = file.rooms.at(0).items.at(0)->own;
  // The cell at u = 10 in the first piece, 0 .. 127: halved to 0 .. 63, 0
  // .. 31, 0 .. 15, 0 .. 7 and 7 .. 15, 7 .. 11, 7 .. 9 and 9 .. 11, 9 .. 10
  // and 10 .. 11: nine pieces, rows along u, each whole along v.
  ASSERT_EQ(written.patchRecords.size(), patches + 8);
  const std::vector<int> rows{7, 2, 1, 1, 4, 16, 32, 64, 128};
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(written.patchRecords[k].cells.columns, 200);
    EXPECT_EQ(written.patchRecords[k].cells.rows, rows[k]) << k;
  }
  const std::vector<uint8_t> report = ReadFile(CKvvReport::PathFor(path.string()));
  EXPECT_NE(std::string(report.begin(), report.end()).find("patches written coarser than calculated: 1\r\n"),
            std::string::npos);
}

}  // namespace light_viewer_quad_test
