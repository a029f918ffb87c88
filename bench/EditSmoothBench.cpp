#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "edit/face/FaceList.h"
#include "edit/face/SmtCmd.h"

// Smooth shading of selected faces: the corner grouping by position over a
// square grid of quads whose corners have vertices of their own (as the
// editor opens a placed part), four corners meeting at each inner point.
// The complexity fit shows how the time grows with the face count.
namespace {

constexpr float kSmoothBenchCell = 10.0f;
constexpr float kSmoothBenchWave = 0.01f;

std::unique_ptr<CPolygon> MakeUnsharedGrid(int side) {
  auto grid = std::make_unique<CPolygon>();
  const int faces = side * side;
  grid->AllocVertex(faces * 4, CPolygon::kPositions | CPolygon::kVertexNormals);
  grid->AllocIndex(faces * 4);
  grid->AllocFace(faces);
  int32_t v = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float tilt = std::sin(kSmoothBenchWave * static_cast<float>(x * y));
      const CVector3F normal = CVector3F(tilt, 0.0f, 1.0f).Unit();
      const int dx[] = {0, 1, 1, 0};
      const int dy[] = {0, 0, 1, 1};
      grid->m_corners[static_cast<size_t>(y * side + x)] = 4;
      for (int c = 0; c < 4; ++c) {
        grid->m_positions[static_cast<size_t>(v)] = CVector3F(static_cast<float>(x + dx[c]) * kSmoothBenchCell,
                                                              static_cast<float>(y + dy[c]) * kSmoothBenchCell, 0.0f);
        grid->m_normals[static_cast<size_t>(v)] = normal;
        grid->m_indices[static_cast<size_t>(v)] = v;
        ++v;
      }
    }
  }
  return grid;
}

void BM_EditSmoothFaces(benchmark::State& state) {
  const auto side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
  std::unique_ptr<CPolygon> grid = MakeUnsharedGrid(side);
  std::vector<int32_t> faces(static_cast<size_t>(side * side));
  for (size_t f = 0; f < faces.size(); ++f) faces[f] = static_cast<int32_t>(f);
  for (auto _ : state) {
    CSmtCmd cmd(CSmtCmd::kSmooth, CFaceList(std::vector<CPolygon*>(faces.size(), grid.get()), faces));
    cmd.SetSmoothNormals();
    benchmark::DoNotOptimize(cmd.GetNewNormals().data());
  }
  state.SetComplexityN(static_cast<int64_t>(faces.size()));
  state.counters["faces"] = static_cast<double>(faces.size());
}
BENCHMARK(BM_EditSmoothFaces)->Arg(2500)->Arg(10000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
