#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/outlines/MeshWork.h"
#include "core/geometry/primitives/Loop.h"

namespace {

// A wall face of 100 m by 3 m (mm).
constexpr double kWallLength = 100000.0;
constexpr double kWallHeight = 3000.0;
constexpr int kMaxRows = 5;
// Windows take this share of their grid cell; every kWideEvery-th one is
// wide enough to overlap its neighbour, on the same sill and head.
constexpr double kWindowShare = 0.6;
constexpr double kWideShare = 1.3;
constexpr int kWideEvery = 4;
// In a chain every window overlaps the next one, a little higher; chains
// are kChainLength windows long.
constexpr double kChainRise = 0.2;
constexpr int kChainLength = 5;

// In a lattice one slot in kLatticeRowEvery runs along the wall, the others
// up it; slots take this share of their pitch and reach past the face.
constexpr int kLatticeRowEvery = 10;
constexpr double kSlotShare = 0.4;
constexpr double kSlotOverhang = 100.0;

CLoop3D Rect(double x0, double y0, double x1, double y1) {
  CLoop3D loop;
  loop.points = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  loop.CalcNormal();
  return loop;
}

struct Grid {
  int rows;
  int columns;
  double cellWidth;
  double cellHeight;
};

Grid GridFor(int count) {
  const int rows = std::clamp(count / 2, 1, kMaxRows);
  const int columns = (count + rows - 1) / rows;
  return {rows, columns, kWallLength / columns, kWallHeight / rows};
}

// count windows in a grid, some overlapping their right-hand neighbour.
CLoop3DAry WindowGrid(int count) {
  CLoop3DAry loops;
  loops.Add(Rect(0, 0, kWallLength, kWallHeight));
  const Grid g = GridFor(count);
  for (int k = 0; k < count; ++k) {
    const double x0 = g.cellWidth * (k / g.rows + (1.0 - kWindowShare) / 2.0);
    const double y0 = g.cellHeight * (k % g.rows + (1.0 - kWindowShare) / 2.0);
    const double width = g.cellWidth * (k % kWideEvery == 0 ? kWideShare : kWindowShare);
    loops.Add(Rect(x0, y0, x0 + width, y0 + g.cellHeight * kWindowShare));
  }
  return loops;
}

// count windows in rows, in chains of windows that each overlap the next
// one's lower left corner.
CLoop3DAry WindowChain(int count) {
  CLoop3DAry loops;
  loops.Add(Rect(0, 0, kWallLength, kWallHeight));
  const Grid g = GridFor(count);
  for (int k = 0; k < count; ++k) {
    const int column = k % g.columns;
    const bool chainEnds = column % kChainLength == kChainLength - 1 || column == g.columns - 1;
    const double x0 = g.cellWidth * (column + (1.0 - kWindowShare) / 2.0);
    const double y0 = g.cellHeight * (k / g.columns + (1.0 - kWindowShare) / 2.0 + kChainRise * (column % 2));
    const double width = g.cellWidth * (chainEnds ? kWindowShare : kWideShare);
    loops.Add(Rect(x0, y0, x0 + width, y0 + g.cellHeight * kWindowShare));
  }
  return loops;
}

// count slots right across the face, which they cut into many pieces.
CLoop3DAry SlotLattice(int count) {
  CLoop3DAry loops;
  loops.Add(Rect(0, 0, kWallLength, kWallHeight));
  const int along = std::max(1, count / kLatticeRowEvery);
  const int up = count - along;
  const double rowPitch = kWallHeight / along;
  for (int k = 0; k < along; ++k) {
    const double y0 = rowPitch * (k + (1.0 - kSlotShare) / 2.0);
    loops.Add(Rect(-kSlotOverhang, y0, kWallLength + kSlotOverhang, y0 + rowPitch * kSlotShare));
  }
  const double columnPitch = kWallLength / std::max(1, up);
  for (int k = 0; k < up; ++k) {
    const double x0 = columnPitch * (k + (1.0 - kSlotShare) / 2.0);
    loops.Add(Rect(x0, -kSlotOverhang, x0 + columnPitch * kSlotShare, kWallHeight + kSlotOverhang));
  }
  return loops;
}

template <CLoop3DAry (*Layout)(int)>
void BM_Resolve(benchmark::State& state) {
  const CLoop3DAry loops = Layout(static_cast<int>(state.range(0)));
  int regions = 0;
  int holes = 0;
  for (auto _ : state) {
    CMeshWork work(&loops);
    regions = work.GetRegionCount();
    holes = regions > 0 ? work.GetRegion(0).GetSize() - 1 : 0;
    benchmark::DoNotOptimize(regions);
  }
  state.counters["regions"] = regions;
  state.counters["holes"] = holes;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Resolve<WindowGrid>)->Name("OutlineGrid")->Apply(Sizes);
BENCHMARK(BM_Resolve<WindowChain>)->Name("OutlineChain")->Apply(Sizes);
BENCHMARK(BM_Resolve<SlotLattice>)->Name("OutlineLattice")->Apply(Sizes);

}  // namespace
