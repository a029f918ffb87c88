#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/SoftwareGl.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/scene/KvvScene.h"

// A walk through a hall of one million vertices with lighting in their
// colours and 100 MB of textures, drawn off screen at 1280 x 720: frames of
// the viewer's renderer with 0, 1 and 10 mirror planes, and the same
// triangles drawn as bare indexed arrays, and a pick at a pixel. llvmpipe renders on the calling
// thread (LP_NUM_THREADS=0), so the figures do not depend on other cores.
namespace {

constexpr double kWarmUpSeconds = 1.0;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTiles = 20;         // per side of the hall
constexpr int kTileVertices = 50;  // per side of a tile: 400 tiles of 2500 vertices
constexpr float kTileSize = 1000.0f;
constexpr float kHall = kTiles * kTileSize;
constexpr int kTextures = 100;
constexpr int kTextureSide = 512;  // 1 MB of RGBA each
constexpr float kWallHeight = 3000.0f;
constexpr uint8_t kMirrorStrength = 128;
constexpr double kEyeHeight = 1400.0;
constexpr double kStep = 50.0;  // mm per frame
constexpr double kWalkLength = 14000.0;
constexpr double kLookAhead = 5000.0;
constexpr double kLookDown = 700.0;

// A tile of the floor as a grid mesh, its colours lit towards the hall's middle.
std::unique_ptr<kvv::CMeshElm> MakeTile(int column, int row, int16_t texture) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  const float step = kTileSize / (kTileVertices - 1);
  for (int j = 0; j < kTileVertices; ++j) {
    for (int i = 0; i < kTileVertices; ++i) {
      const float x = static_cast<float>(column) * kTileSize + static_cast<float>(i) * step;
      const float y = static_cast<float>(row) * kTileSize + static_cast<float>(j) * step;
      mesh->positions.emplace_back(x, y, 0.0f);
      mesh->normals.emplace_back(0.0f, 0.0f, 1.0f);
      mesh->texCoords.emplace_back(static_cast<float>(i) / (kTileVertices - 1),
                                   static_cast<float>(j) / (kTileVertices - 1));
      const auto light = static_cast<uint8_t>(128 + (i * j) % 120);
      mesh->shadedColors.push_back({light, light, light});
    }
  }
  for (int j = 0; j + 1 < kTileVertices; ++j) {
    for (int i = 0; i + 1 < kTileVertices; ++i) {
      const int a = j * kTileVertices + i;
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + kTileVertices + 1, a + kTileVertices});
      mesh->faceSizes.push_back(4);
    }
  }
  mesh->rawColors = mesh->shadedColors;
  mesh->textureIndex = texture;
  return mesh;
}

// `count` mirror walls side by side across the far end, each in a plane of its own.
void AddMirrors(kvv::CKvvScene& scene, int count) {
  const float width = kHall / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float y = kHall - static_cast<float>(i);
    const float x0 = static_cast<float>(i) * width;
    auto mesh = std::make_unique<kvv::CMeshElm>();
    mesh->positions = {{x0, y, 0.0f}, {x0 + width, y, 0.0f}, {x0 + width, y, kWallHeight}, {x0, y, kWallHeight}};
    mesh->normals.assign(4, {0.0f, -1.0f, 0.0f});
    mesh->shadedColors.assign(4, {200, 200, 220});
    mesh->rawColors = mesh->shadedColors;
    mesh->faceSizes = {4};
    mesh->indices = {0, 1, 2, 3};
    mesh->extra = kMirrorStrength;
    mesh->panelCell = true;
    mesh->flatQuad = true;
    scene.meshes.push_back(std::move(mesh));
  }
}

struct Walk {
  std::unique_ptr<kvv::CKvvRC> rc;
  kvv::CKvvScene scene;
  std::unique_ptr<kvv::CSceneRenderer> renderer;
  double position = 0.0;
};

std::unique_ptr<kvv::CKvvRC>& Context() {
  static std::unique_ptr<kvv::CKvvRC> rc = [] {
    bench_gl::UseOneThreadAndKeepBuffers();
    auto made = kvv::CKvvRC::CreateOffscreen(kWidth, kHeight);
    if (!made) return made;
    made->InitGL(kViewPerspective);
    made->EnableSolid(1);
    made->EnableTexture(1);
    made->EnableTransparency(1);
    made->SetReflect(1);
    made->camera.m_perspective = 1;
    made->camera.m_viewAngle = 50.0;
    made->camera.m_up = {0.0, 0.0, 1.0};
    return made;
  }();
  return rc;
}

// The hall with its textures, shared by every benchmark; the mirrors are
// rebuilt per benchmark.
kvv::CKvvScene& Hall() {
  static kvv::CKvvScene scene = [] {
    kvv::CKvvScene made;
    for (int t = 0; t < kTextures; ++t) {
      auto texture = std::make_unique<kvv::CTexture>();
      texture->width = kTextureSide;
      texture->height = kTextureSide;
      texture->rgba.resize(static_cast<size_t>(kTextureSide) * kTextureSide * 4);
      for (size_t i = 0; i < texture->rgba.size(); ++i)
        texture->rgba[i] = static_cast<uint8_t>((i * 7 + t * 13) & 0xFF);
      made.textures.push_back(std::move(texture));
    }
    for (int row = 0; row < kTiles; ++row) {
      for (int column = 0; column < kTiles; ++column) {
        made.meshes.push_back(MakeTile(column, row, static_cast<int16_t>((row * kTiles + column) % kTextures)));
      }
    }
    made.ready = 1;
    return made;
  }();
  return scene;
}

// Moves the camera one step along the walk down the hall's middle.
void Step(kvv::CKvvRC& rc, double& position) {
  position += kStep;
  if (position > kWalkLength) position = 0.0;
  CCamera& c = rc.camera;
  c.m_eye = {kHall / 2.0, position, kEyeHeight};
  c.m_target = {kHall / 2.0, position + kLookAhead, kLookDown};
  c.m_eyeDistance = (c.m_target - c.m_eye).Length();
  c.UpdateClip();
  c.m_far = 2.0 * kHall;
  rc.SetViewport(kWidth, kHeight);
}

void ReportFrames(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WalkFrame(benchmark::State& state) {
  auto& rc = Context();
  if (!rc) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  kvv::CKvvScene& scene = Hall();
  const size_t tiles = scene.meshes.size();
  AddMirrors(scene, static_cast<int>(state.range(0)));
  kvv::CSceneRenderer renderer(scene);
  double position = 0.0;
  for (auto _ : state) {
    Step(*rc, position);
    rc->BeginDraw();
    renderer.Draw(*rc, 1);
    rc->hglrc->Finish();
  }
  scene.meshes.resize(tiles);
  ReportFrames(state);
}

// The same triangles as bare indexed arrays: each tile's texture, colours
// and coordinates, no culling and no render state.
void BM_BareArrays(benchmark::State& state) {
  auto& rc = Context();
  if (!rc) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  kvv::CKvvScene& scene = Hall();
  std::vector<std::vector<uint32_t>> triangles;
  std::vector<unsigned int> names;
  for (const auto& mesh : scene.meshes) {
    std::vector<uint32_t>& t = triangles.emplace_back();
    for (size_t at = 0; at < mesh->indices.size(); at += 4) {
      const auto* f = &mesh->indices[at];
      for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) t.push_back(static_cast<uint32_t>(i));
    }
    names.push_back(rc->TextureName(*scene.textures[static_cast<size_t>(mesh->textureIndex)]));
  }
  double position = 0.0;
  for (auto _ : state) {
    Step(*rc, position);
    rc->BeginDraw();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (size_t m = 0; m < scene.meshes.size(); ++m) {
      const kvv::CMeshElm& mesh = *scene.meshes[m];
      glBindTexture(GL_TEXTURE_2D, names[m]);
      glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
      glColorPointer(3, GL_UNSIGNED_BYTE, 0, mesh.shadedColors.data());
      glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles[m].size()), GL_UNSIGNED_INT, triangles[m].data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    rc->hglrc->Finish();
  }
  rc->texture = nullptr;
  ReportFrames(state);
}

// A pick at the middle of the view through identifier colours, after a frame.
void BM_PickAt(benchmark::State& state) {
  auto& rc = Context();
  if (!rc) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  kvv::CSceneRenderer renderer(Hall());
  double position = 0.0;
  Step(*rc, position);
  rc->BeginDraw();
  renderer.Draw(*rc, 1);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.PickAt(*rc, kWidth / 2, kHeight / 2));
}

BENCHMARK(BM_PickAt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_BareArrays)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_WalkFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinWarmUpTime(kWarmUpSeconds);

}  // namespace
