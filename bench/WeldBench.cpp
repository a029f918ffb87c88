/*
 * Times the merging of duplicate vertices. UnweldedGrid builds a mesh in which neighbouring quads
 * repeat their shared corners, taking positions from Point and normals from Normal. BM_Weld runs
 * CPolygon::Weld on copies of it, and BM_WeldQuadratic runs a plain pairwise search over the same
 * kind of mesh as a yardstick.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/WeldMap.h"

// Welding of imported meshes: a wavy surface of quads stored as an imported
// mesh keeps it, four vertices of its own for every quad, each vertex with
// its normal. Welding leaves one vertex per grid point.
namespace {

constexpr float kCell = 50.0f;  // mm between grid points
constexpr float kWaveHeight = 30.0f;
constexpr float kWaveLength = 700.0f;
constexpr int kCornersPerQuad = 4;

CVector3F Point(int i, int j) {
  const float x = kCell * static_cast<float>(i);
  const float y = kCell * static_cast<float>(j);
  return {x, y, kWaveHeight * std::sin(x / kWaveLength) * std::cos(y / kWaveLength)};
}

CVector3F Normal(int i, int j) {
  const float x = kCell * static_cast<float>(i);
  const float y = kCell * static_cast<float>(j);
  const float k = kWaveHeight / kWaveLength;
  // The surface is z = h sin(x/L) cos(y/L), so this is (-dz/dx, -dz/dy, 1) before normalising; a
  // change to the formula in Point has to be carried over here.
  CVector3F n(-k * std::cos(x / kWaveLength) * std::cos(y / kWaveLength),
              k * std::sin(x / kWaveLength) * std::sin(y / kWaveLength), 1.0f);
  n.Normalize();
  return n;
}

// A square grid of about vertexCount / 4 quads, unwelded.
std::unique_ptr<CPolygon> UnweldedGrid(int vertexCount) {
  // The count is rounded to a whole square: 100,000 asks for 25,000 quads, side becomes 158, and
  // the mesh gets 24,964 quads with 99,856 vertices.
  const int side = static_cast<int>(std::lround(std::sqrt(vertexCount / kCornersPerQuad)));
  const int quads = side * side;
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(quads * kCornersPerQuad, CPolygon::kPositions | CPolygon::kVertexNormals);
  polygon->AllocIndex(quads * kCornersPerQuad);
  polygon->AllocFace(quads);
  size_t v = 0;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const int corners[kCornersPerQuad][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      polygon->m_corners[static_cast<size_t>(i * side + j)] = kCornersPerQuad;
      for (const auto& c : corners) {
        // Quads that share a grid point compute it from the same integers, so their copies match
        // exactly in position and normal.
        polygon->m_positions[v] = Point(c[0], c[1]);
        polygon->m_normals[v] = Normal(c[0], c[1]);
        polygon->m_indices[v] = static_cast<int32_t>(v);
        ++v;
      }
    }
  }
  return polygon;
}

void BM_Weld(benchmark::State& state) {
  const std::unique_ptr<CPolygon> mesh = UnweldedGrid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration welds a fresh copy, made while the clock is stopped, so no run starts from a
    // mesh that is already welded.
    CPolygon polygon(*mesh, nullptr);
    state.ResumeTiming();
    benchmark::DoNotOptimize(polygon.Weld());
  }
  state.counters["vertices"] = static_cast<double>(mesh->m_nVertex);
  state.SetItemsProcessed(state.iterations() * mesh->m_nVertex);
}
BENCHMARK(BM_Weld)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);

// The comparison of every vertex with every later one, for scale.
void BM_WeldQuadratic(benchmark::State& state) {
  const std::unique_ptr<CPolygon> mesh = UnweldedGrid(static_cast<int>(state.range(0)));
  const float tolerance = static_cast<float>(kTolerance);
  for (auto _ : state) {
    const size_t n = mesh->m_positions.size();
    std::vector<int32_t> map(n, kWeldKeep);
    for (size_t j = 0; j < n; ++j) {
      // A vertex already mapped to an earlier one is skipped, so map entries point at vertices
      // that are themselves kept, never at a chain.
      if (map[j] != kWeldKeep) continue;
      for (size_t k = j + 1; k < n; ++k) {
        if (map[k] == kWeldKeep && mesh->m_positions[j].IsEqual(mesh->m_positions[k], tolerance) &&
            mesh->m_normals[j].IsEqual(mesh->m_normals[k], tolerance)) {
          map[k] = static_cast<int32_t>(j);
        }
      }
    }
    benchmark::DoNotOptimize(map.data());
  }
}
BENCHMARK(BM_WeldQuadratic)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
