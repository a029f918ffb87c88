#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/SoftwareGl.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"

// Lit triangles drawn off screen: bare client arrays, the same arrays through
// the render context, one GL_POLYGON per face through the render context,
// and a polygon of the library drawing itself. llvmpipe renders on the
// calling thread, so the compared ways share no worker threads and the
// figures do not depend on how busy the machine's other cores are; every
// benchmark warms up before it is timed.
namespace {

constexpr double kWarmUpSeconds = 1.0;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kAspect = static_cast<double>(kWidth) / kHeight;
constexpr double kEyeDistance = 2000.0;  // mm, between the camera's fixed clip planes
// The grid nearly fills the 50-degree view from that distance.
constexpr float kGridHalfHeight = 900.0f;
constexpr float kGridHalfWidth = kGridHalfHeight * static_cast<float>(kAspect);
constexpr int kTrianglesPerCell = 2;
constexpr int kCornersPerTriangle = 3;

// A flat grid of lit triangles facing the camera, as client arrays.
struct Mesh {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> normals;
  std::vector<uint32_t> indices;  // three per triangle
};

// Columns and rows of a grid of `cells` cells shaped like the view.
std::pair<int, int> GridShape(int cells) {
  int columns = static_cast<int>(std::ceil(std::sqrt(cells * kAspect)));
  while (cells % columns != 0) ++columns;
  return {columns, cells / columns};
}

Mesh MakeMesh(int triangles) {
  const auto [columns, rows] = GridShape(triangles / kTrianglesPerCell);
  Mesh mesh;
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      const float x = -kGridHalfWidth + 2.0f * kGridHalfWidth * static_cast<float>(column) / columns;
      const float y = -kGridHalfHeight + 2.0f * kGridHalfHeight * static_cast<float>(row) / rows;
      mesh.positions.insert(mesh.positions.end(), {x, y, 0.0f});
      mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
    }
  }
  const int stride = columns + 1;
  const auto vertex = [stride](int column, int row) { return static_cast<uint32_t>(row * stride + column); };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const uint32_t a = vertex(column, row);
      const uint32_t b = vertex(column + 1, row);
      const uint32_t c = vertex(column + 1, row + 1);
      const uint32_t d = vertex(column, row + 1);
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
  return mesh;
}

const Mesh& MeshOf(int triangles) {
  static std::map<int, Mesh> meshes;
  auto found = meshes.find(triangles);
  if (found == meshes.end()) found = meshes.emplace(triangles, MakeMesh(triangles)).first;
  return found->second;
}

// The mesh as a polygon of three-cornered faces with per-vertex normals.
std::unique_ptr<CPolygon> MakePolygon(const Mesh& mesh, CMaterial* material) {
  auto polygon = std::make_unique<CPolygon>();
  const auto vertices = static_cast<int>(mesh.positions.size() / 3);
  const auto triangles = static_cast<int>(mesh.indices.size() / kCornersPerTriangle);
  polygon->AllocVertex(vertices, CPolygon::kPositions | CPolygon::kVertexNormals);
  for (size_t v = 0; v < static_cast<size_t>(vertices); ++v) {
    polygon->m_positions[v] = CVector3F(mesh.positions[3 * v], mesh.positions[3 * v + 1], mesh.positions[3 * v + 2]);
    polygon->m_normals[v] = CVector3F(mesh.normals[3 * v], mesh.normals[3 * v + 1], mesh.normals[3 * v + 2]);
  }
  polygon->AllocIndex(triangles * kCornersPerTriangle);
  polygon->AllocFace(triangles);
  for (size_t i = 0; i < mesh.indices.size(); ++i) polygon->m_indices[i] = static_cast<int32_t>(mesh.indices[i]);
  std::fill(polygon->m_corners.begin(), polygon->m_corners.end(), static_cast<int8_t>(kCornersPerTriangle));
  polygon->m_pMaterial = material;
  return polygon;
}

CPolygon& PolygonOf(int triangles, CMaterial* material) {
  static std::map<int, std::unique_ptr<CPolygon>> polygons;
  auto found = polygons.find(triangles);
  if (found == polygons.end()) found = polygons.emplace(triangles, MakePolygon(MeshOf(triangles), material)).first;
  return *found->second;
}

// One off-screen render context for every benchmark, looking at the grid.
struct Scene {
  std::unique_ptr<CRC> rc;
  CMaterial material;
};

Scene* GetScene() {
  static std::unique_ptr<Scene> scene = [] {
    // Set before the first context loads the driver.
    bench_gl::UseOneThreadAndKeepBuffers();
    auto made = std::make_unique<Scene>();
    made->rc = CRC::CreateOffscreen(kWidth, kHeight);
    if (!made->rc) return std::unique_ptr<Scene>();
    CRC& rc = *made->rc;
    rc.InitGL(kViewPerspective);
    rc.EnableSolid(1);
    rc.camera.m_eye = {0.0, 0.0, kEyeDistance};
    rc.camera.m_target = {0.0, 0.0, 0.0};
    rc.camera.m_up = {0.0, 1.0, 0.0};
    rc.camera.m_eyeDistance = kEyeDistance;
    rc.SetViewport(kWidth, kHeight);
    made->material.m_color = CColor(0.8f, 0.6f, 0.4f);
    return made;
  }();
  return scene.get();
}

void BindArrays(const Mesh& mesh) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
  glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
}

void UnbindArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

void DrawElements(const Mesh& mesh) {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, mesh.indices.data());
}

// The polygon drawing's way: one GL_POLYGON per face, its normal first,
// then one array element per corner.
void DrawFaces(const Mesh& mesh) {
  for (size_t i = 0; i < mesh.indices.size(); i += kCornersPerTriangle) {
    glBegin(GL_POLYGON);
    glNormal3fv(&mesh.normals[3 * mesh.indices[i]]);
    for (int corner = 0; corner < kCornersPerTriangle; ++corner) {
      glArrayElement(static_cast<GLint>(mesh.indices[i + static_cast<size_t>(corner)]));
    }
    glEnd();
  }
}

// The scene, or null with the benchmark skipped.
Scene* SceneOrSkip(benchmark::State& state) {
  Scene* scene = GetScene();
  if (scene == nullptr) state.SkipWithError("no off-screen GL context");
  return scene;
}

void ReportRates(benchmark::State& state, int triangles) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * triangles, benchmark::Counter::kIsRate);
}

// A frame through the render context: begin, draw mode, material, arrays, end.
template <void (*Draw)(const Mesh&)>
void BM_RenderContextFrame(benchmark::State& state) {
  Scene* scene = SceneOrSkip(state);
  if (scene == nullptr) return;
  CRC& rc = *scene->rc;
  const int triangles = static_cast<int>(state.range(0));
  const Mesh& mesh = MeshOf(triangles);
  for (auto _ : state) {
    rc.BeginDraw();
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    rc.SetMaterial(&scene->material);
    BindArrays(mesh);
    Draw(mesh);
    UnbindArrays();
    rc.EndDraw();
  }
  ReportRates(state, triangles);
}

// The library's own way: the polygon draws itself in the frame.
void BM_PolygonDraw(benchmark::State& state) {
  Scene* scene = SceneOrSkip(state);
  if (scene == nullptr) return;
  CRC& rc = *scene->rc;
  const int triangles = static_cast<int>(state.range(0));
  CPolygon& polygon = PolygonOf(triangles, &scene->material);
  for (auto _ : state) {
    rc.BeginDraw();
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    polygon.Draw(&rc, nullptr);
    rc.EndDraw();
  }
  ReportRates(state, triangles);
}

// The same triangles in the same context and GL state with bare calls:
// clear, draw the arrays, finish.
void BM_BareClientArrays(benchmark::State& state) {
  Scene* scene = SceneOrSkip(state);
  if (scene == nullptr) return;
  CRC& rc = *scene->rc;
  const int triangles = static_cast<int>(state.range(0));
  const Mesh& mesh = MeshOf(triangles);
  // One frame through the context leaves the lights, draw mode and material set.
  rc.BeginDraw();
  rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  rc.SetMaterial(&scene->material);
  rc.EndDraw();
  glDrawBuffer(GL_BACK);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BindArrays(mesh);
    DrawElements(mesh);
    UnbindArrays();
    glFinish();
  }
  ReportRates(state, triangles);
}

void TriangleCounts(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)
      ->Arg(100'000)
      ->Arg(1'000'000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinWarmUpTime(kWarmUpSeconds);
}

}  // namespace

BENCHMARK(BM_BareClientArrays)->Apply(TriangleCounts);
BENCHMARK(BM_RenderContextFrame<DrawElements>)->Name("BM_RenderContextArrays")->Apply(TriangleCounts);
BENCHMARK(BM_RenderContextFrame<DrawFaces>)->Name("BM_RenderContextPolygons")->Apply(TriangleCounts);
BENCHMARK(BM_PolygonDraw)->Apply(TriangleCounts);
