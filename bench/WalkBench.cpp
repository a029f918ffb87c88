#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/world/WalkWorld.h"

// A collision step and a surface pick in a scene of one million vertices: a
// grid of 50 x 50 rooms whose floors, ceilings and walls are cut into panel
// cells (640 000 vertices), each room with a numbered piece of furniture of
// 144 vertices (360 000 vertices).
namespace {

constexpr int kRooms = 50;
constexpr double kRoom = 4000.0;
constexpr double kHeight = 2500.0;
constexpr int kCuts = 4;      // cells along a floor side
constexpr int kWallRows = 2;  // cell rows up a wall
constexpr int kFurnitureQuads = 36;
constexpr double kFurniture = 800.0;
constexpr int kWidth = 1280;
constexpr int kHeightPixels = 720;
constexpr double kStep = 200.0;
constexpr double kEye = 1400.0;

void AddQuad(kvv::CKvvScene& scene, const CVector3D& o, const CVector3D& u, const CVector3D& v, bool cell, int id) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  for (const CVector3D& p : {o, o + u, o + u + v, o + v}) mesh->positions.emplace_back(p);
  mesh->faceSizes = {4};
  mesh->indices = {0, 1, 2, 3};
  mesh->panelCell = cell;
  mesh->flatQuad = !cell;
  mesh->pickId = id;
  scene.meshes.push_back(std::move(mesh));
}

// A face of the room cut into rows x columns cells spanned by u and v.
void AddCells(kvv::CKvvScene& scene, const CVector3D& o, const CVector3D& u, const CVector3D& v, int columns,
              int rows) {
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      AddQuad(scene, o + u * (static_cast<double>(i) / columns) + v * (static_cast<double>(j) / rows), u / columns,
              v / rows, true, -1);
    }
  }
}

// A low box of quads standing on the floor, numbered.
void AddFurniture(kvv::CKvvScene& scene, const CVector3D& centre, int id) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  const double h = kFurniture / 2.0;
  for (int q = 0; q < kFurnitureQuads; ++q) {
    const double z = 100.0 + 10.0 * q;
    const CVector3D c = centre + CVector3D(0.0, 0.0, z);
    for (const CVector3D& p :
         {c + CVector3D(-h, -h, 0), c + CVector3D(h, -h, 0), c + CVector3D(h, h, 0), c + CVector3D(-h, h, 0)}) {
      mesh->positions.emplace_back(p);
    }
    const auto first = static_cast<int32_t>(4 * q);
    mesh->faceSizes.push_back(4);
    for (int32_t k = 0; k < 4; ++k) mesh->indices.push_back(first + k);
  }
  mesh->pickId = id;
  scene.meshes.push_back(std::move(mesh));
}

kvv::CKvvScene& Scene() {
  static kvv::CKvvScene* scene = [] {
    auto* s = new kvv::CKvvScene;
    const CVector3D x(kRoom, 0, 0);
    const CVector3D y(0, kRoom, 0);
    const CVector3D z(0, 0, kHeight);
    for (int i = 0; i < kRooms; ++i) {
      for (int j = 0; j < kRooms; ++j) {
        const CVector3D o(i * kRoom, j * kRoom, 0.0);
        AddCells(*s, o, x, y, kCuts, kCuts);          // floor, up
        AddCells(*s, o + z, y, x, kCuts, kCuts);      // ceiling, down
        AddCells(*s, o, z, x, kWallRows, kCuts);      // y side, facing +y
        AddCells(*s, o + y, x, z, kCuts, kWallRows);  // far y side, facing -y
        AddCells(*s, o, y, z, kCuts, kWallRows);      // x side, facing +x
        AddCells(*s, o + x, z, y, kWallRows, kCuts);  // far x side, facing -x
        AddFurniture(*s, o + CVector3D(kRoom / 4, kRoom / 4, 0), i * kRooms + j);
      }
    }
    return s;
  }();
  return *scene;
}

kvv::CWalkWorld& World() {
  static kvv::CWalkWorld world(Scene(), -1.0, kvv::CWalkLimits::kBodyRadius);
  return world;
}

CCamera Walker() {
  CCamera camera;
  camera.m_fixedDistance = 1;
  camera.m_perspective = 1;
  camera.m_viewType = kViewPerspective;
  camera.m_viewAngle = 60.0;
  camera.UpdateClip();
  const double middle = kRooms / 2 * kRoom + kRoom / 2;
  camera.m_eye = {middle, middle - 1000.0, kEye};
  camera.m_target = {middle, middle, kEye};
  camera.m_up = {0, 0, 1};
  camera.m_eyeDistance = 1000.0;
  int w = kWidth;
  int h = kHeightPixels;
  camera.SetSize(&w, &h);
  const CVector3D forward = (camera.m_target - camera.m_eye).GetUnit();
  const CVector3D side = forward.Cross(camera.m_up).GetUnit();
  CMatrix3D frame;
  frame.SetAxes(side, side.Cross(forward), -forward);
  frame.SetOrigin(camera.m_eye);
  CMatrix3D view;
  camera.SetMatrix(frame.Inverse(view));
  return camera;
}

size_t VertexCount() {
  size_t n = 0;
  for (const auto& mesh : Scene().meshes) n += mesh->positions.size();
  return n;
}

// One step forward with the wall and floor tests; back and forth across the room.
void BM_CollisionStep(benchmark::State& state) {
  kvv::CWalkWorld& world = World();
  CCamera camera = Walker();
  double direction = -kStep;
  int steps = 0;
  for (auto _ : state) {
    const CCamera before = camera;
    kvv::MoveCamera(camera, direction, 0.0, kvv::kMoveForward);
    uint8_t blocked = 0;
    if (!world.MoveCamera(before, camera, blocked)) camera = before;
    if (++steps % 8 == 0) direction = -direction;
    benchmark::DoNotOptimize(camera.m_target);
  }
  state.counters["vertices"] = static_cast<double>(VertexCount());
}
BENCHMARK(BM_CollisionStep)->Unit(benchmark::kMicrosecond);

// The surface pick and the zone pick at the centre of a 1280 x 720 view.
void BM_Pick(benchmark::State& state) {
  const kvv::CWalkWorld& world = World();
  const CCamera camera = Walker();
  for (auto _ : state) {
    kvv::CKvvPC pc;
    pc.camera = &camera;
    pc.ResetHit();
    pc.SetPoint(kWidth / 2, kHeightPixels / 2);
    benchmark::DoNotOptimize(world.PickSurface(pc));
    benchmark::DoNotOptimize(pc.hitSurface);
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// What the viewer spends once after reading: the pick lists, the colliders and their grids.
void BM_BuildWalkWorld(benchmark::State& state) {
  const kvv::CKvvScene& scene = Scene();
  for (auto _ : state) {
    kvv::CWalkWorld world(scene, -1.0, kvv::CWalkLimits::kBodyRadius);
    benchmark::DoNotOptimize(world.walls.quads.data());
  }
}
BENCHMARK(BM_BuildWalkWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
