/*
 * Times CutPgn on outlines of growing size with varying numbers of square holes. A shape function
 * returns the outline and a rectangle inside it, Holes spreads squares over that rectangle, and
 * BM_Cut numbers the points of all loops and hands them to CutPgn, outline first.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "core/geometry/polygons/PolygonCut.h"

namespace {

using Points = std::vector<CVector2D>;

struct Rect {
  double x0, y0, x1, y1;
};

// A star of n / 2 spikes around the origin; its core holds the square `core`.
Points Star(int n, Rect* core) {
  constexpr double kTip = 10000.0;
  constexpr double kInner = 6000.0;
  Points p;
  for (int k = 0; k < n; ++k) {
    double a = std::numbers::pi * 2.0 * k / n;
    double r = k % 2 == 0 ? kTip : kInner;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  constexpr double kHalfCore = kInner / 2.0;
  *core = {-kHalfCore, -kHalfCore, kHalfCore, kHalfCore};
  return p;
}

// A comb of about n points: a bar with teeth along its top; the bar holds `core`.
Points Comb(int n, Rect* core) {
  constexpr double kTooth = 10.0;
  constexpr double kBar = 200.0;
  constexpr double kHeight = 500.0;
  // Each tooth takes four points and the bar's bottom two more: n = 10 gives 2 teeth and 10
  // points, n = 100 gives 24 teeth and 98 points.
  int teeth = std::max(1, (n - 2) / 4);
  double width = 2.0 * kTooth * teeth;
  Points p = {{0, 0}, {width, 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    double x = 2.0 * kTooth * t;
    p.insert(p.end(), {{x + 2 * kTooth, kBar}, {x + 2 * kTooth, kHeight}, {x + kTooth, kHeight}, {x + kTooth, kBar}});
  }
  // The leftmost tooth's last point gives way to a corner at x = 0, so the closing edge runs
  // straight down to the origin.
  p.pop_back();
  p.push_back({0, kHeight});
  *core = {0, 0, width, kBar};
  return p;
}

// count small squares on a grid inside the rectangle.
std::vector<Points> Holes(const Rect& r, int count) {
  std::vector<Points> holes;
  // Without this return, columns would be 0 and the division for rows would be undefined.
  if (count == 0) return holes;
  // Keeps the cells roughly square: 5 holes in a square core give 3 columns and 2 rows, the last
  // row holding two.
  int columns = static_cast<int>(std::ceil(std::sqrt(count * (r.x1 - r.x0) / (r.y1 - r.y0))));
  int rows = (count + columns - 1) / columns;
  double w = (r.x1 - r.x0) / columns;
  double h = (r.y1 - r.y0) / rows;
  double size = std::min(w, h) / 3.0;
  for (int k = 0; k < count; ++k) {
    double cx = r.x0 + w * (k % columns + 0.5);
    double cy = r.y0 + h * (k / columns + 0.5);
    double s = size / 2.0;
    holes.push_back({{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s}, {cx - s, cy + s}});
  }
  return holes;
}

template <Points (*Shape)(int, Rect*)>
void BM_Cut(benchmark::State& state) {
  Rect core{};
  std::vector<Points> loops = {Shape(static_cast<int>(state.range(0)), &core)};
  for (Points& hole : Holes(core, static_cast<int>(state.range(1)))) loops.push_back(hole);
  std::vector<std::vector<int>> numbers;
  std::vector<lop> recs;
  int next = 0;
  for (Points& loop : loops) {
    // The records keep raw pointers into loops and numbers. Growing numbers moves its inner
    // vectors, which leaves their buffers in place. Numbering runs on across loops: an outline of
    // 10 points takes 0 to 9, the first hole 10 to 13.
    numbers.emplace_back(loop.size());
    std::iota(numbers.back().begin(), numbers.back().end(), next);
    next += static_cast<int>(loop.size());
    recs.push_back({static_cast<int>(loop.size()), loop.data(), numbers.back().data()});
  }
  std::vector<int> order(recs.size());
  std::iota(order.begin(), order.end(), 0);
  int faces = 0;
  for (auto _ : state) {
    FaceList list;
    CutPgn(static_cast<int>(order.size()), order.data(), recs.data(), &list.capacity, &list.count, &list.faces);
    faces = list.count;
    benchmark::DoNotOptimize(list.faces);
  }
  state.counters["points"] = static_cast<double>(loops[0].size());
  state.counters["faces"] = faces;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000}) {
    for (int holes : {0, 5, 20}) b->Args({n, holes});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Cut<Star>)->Name("CutStar")->Apply(Sizes);
BENCHMARK(BM_Cut<Comb>)->Name("CutComb")->Apply(Sizes);

}  // namespace
