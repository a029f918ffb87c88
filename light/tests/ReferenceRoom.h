/*
 * Assembles a complete radiosity problem in memory, without a document. Constructing a Room makes
 * the materials, meshes and lamps, registers them with the solver object, and ends with the solver
 * initialised and its active list built. Room owns the scene objects, and the solver holds raw
 * pointers to them. The quality level sets both the mesh density and the solver's precisions.
 */
#pragma once

// The reference room of the lighting calculation: 10 x 8 x 2.6 m, two
// windows with sky light and the sun, 30 parts of about 2000 faces and six
// lamps, at a quality preset's patch size; shared by the solver's benchmarks
// and its tests.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/QualityPreset.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/ClcState.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/SolverScene.h"

namespace reference_room {

constexpr double kLength = 10000.0;
constexpr double kWidth = 8000.0;
constexpr double kHeight = 2600.0;
constexpr int kParts = 30;
constexpr int kPartSide = 18;  // quads per side of a part's box face: 6 x 18 x 18 = 1944 faces
constexpr double kPartSize = 500.0;
constexpr int kLamps = 6;
constexpr float kLampCandela = 300.0f;
constexpr float kSkyExitance = 3000.0f;
constexpr float kSunCandela = 50000.0f;
constexpr uint8_t kSunOpening = 0x40;
constexpr double kWindowWidth = 2000.0;
constexpr double kWindowBottom = 900.0;
constexpr double kWindowTop = 2100.0;

// Emission is switched on for a positive value alone, so the default of 0 gives a surface that
// just reflects.
inline std::unique_ptr<CMaterial> Colour(float r, float g, float b, float emission = 0.0f) {
  auto m = std::make_unique<CMaterial>();
  m->m_color = CColor(r, g, b);
  m->m_emission = emission;
  m->m_emissionOn = emission > 0.0f ? 1 : 0;
  return m;
}

// origin + s u + t v, cut into cells no longer than `cell`, facing u x v.
inline std::unique_ptr<CLgtMsh> Panel(const CVector3D& origin, const CVector3D& u, const CVector3D& v, double cell,
                                      CMaterial* material) {
  // Rounds to the nearest count, but at least one. At level 1 the cell is 10000 / 6 = 1667, so the
  // height of 2600 gives 1.56 and two cells, while a window's width of 2000 gives 1.2 and stays
  // one cell.
  const int nu = std::max(1, static_cast<int>(std::lround(std::sqrt(u.Dot(u)) / cell)));
  const int nv = std::max(1, static_cast<int>(std::lround(std::sqrt(v.Dot(v)) / cell)));
  return solver_test::Grid(origin, u, v, nu, nv, material);
}

struct Room {
  explicit Room(int32_t quality) : clc(nullptr) {
    clc.state = &state;
    const double cell = GetCellSize(static_cast<float>(kLength), quality);
    CMaterial* wall = Own(Colour(0.7f, 0.7f, 0.65f));
    CMaterial* floor = Own(Colour(0.4f, 0.3f, 0.2f));
    CMaterial* ceiling = Own(Colour(0.85f, 0.85f, 0.85f));
    CMaterial* part = Own(Colour(0.5f, 0.5f, 0.6f));
    CMaterial* sky = Own(Colour(0.8f, 0.85f, 1.0f, kSkyExitance));
    Add(Panel({0, 0, 0}, {kLength, 0, 0}, {0, kWidth, 0}, cell, floor));
    // The two sides of a panel are ordered so that u x v points into the room; here y comes before
    // x, which turns the ceiling downwards.
    Add(Panel({0, 0, kHeight}, {0, kWidth, 0}, {kLength, 0, 0}, cell, ceiling));
    Add(Panel({0, kWidth, 0}, {kLength, 0, 0}, {0, 0, kHeight}, cell, wall));
    Add(Panel({0, 0, 0}, {0, kWidth, 0}, {0, 0, kHeight}, cell, wall));
    Add(Panel({kLength, 0, 0}, {0, 0, kHeight}, {0, kWidth, 0}, cell, wall));
    // The window wall y = 0, facing +y, with two windows of sky light that let the sun in.
    Add(Panel({0, 0, 0}, {0, 0, kHeight}, {kLength, 0, 0}, cell, wall));
    // The wall has no holes. The panes stand at y = 1, just in front of it on the room's side, so
    // they cover the wall instead of sharing its plane.
    for (const double x : {2500.0, 6500.0}) {
      CLgtMsh* window =
          Add(Panel({x, 1.0, kWindowBottom}, {0, 0, kWindowTop - kWindowBottom}, {kWindowWidth, 0, 0}, cell, sky));
      for (CLgtPat& p : window->patches) p.attr.flags |= kSunOpening;
    }
    // Six columns by five rows: i = 29 is column 5, row 4, at x = 8200 and y = 6500.
    for (int i = 0; i < kParts; ++i) {
      Add(solver_test::Cube({700.0 + (i % 6) * 1500.0, 900.0 + (i / 6) * 1400.0, 0.0}, kPartSize, kPartSide, part));
    }
    for (int i = 0; i < kLamps; ++i) {
      auto lamp = std::make_unique<CLamp>();
      lamp->m_lightType = CLamp::kLightPoint;
      lamp->m_distribution = CLamp::kDistributionUniform;
      lamp->m_intensity = kLampCandela;
      lamp->Calc();
      AddLamp(std::move(lamp), {1700.0 + (i % 3) * 3300.0, 2700.0 + (i / 3) * 2600.0, kHeight - 300.0});
    }
    auto sun = std::make_unique<CLamp>();
    sun->m_lightType = CLamp::kLightDirectional;
    sun->m_intensity = kSunCandela;
    sun->m_direction = CVector3F(-0.3f, 0.8f, -0.52f);
    sun->Calc();
    clc.sunLamp = AddLamp(std::move(sun), {0, 0, 0});
    clc.sunOn = clc.skyOn = 1;
    clc.skyMaterial = sky;
    // One record per mesh, so every Add has to come before this line.
    clc.records.assign(clc.objects.size(), CMeshClc());
    clc.groups.owner = &clc;
    for (CLgtMsh* m : clc.objects) {
      for (const CLgtPat& p : m->patches) clc.groups.AddMaterial(m->room, p.GetMtl());
    }
    clc.groups.AddLamps(lampAry);
    clc.directPrecision = GetDirectPrecision(quality);
    clc.indirectPrecision = GetIndirectPrecision(quality);
    clc.skyPrecision = GetSkyPrecision(quality);
    clc.InitRadiosity(true);
    clc.BuildActiveList(0);
  }
  CMaterial* Own(std::unique_ptr<CMaterial> m) {
    materials.push_back(std::move(m));
    return materials.back().get();
  }
  CLgtMsh* Add(std::unique_ptr<CLgtMsh> m) {
    meshes.push_back(std::move(m));
    // The raw pointer stays good when the vector grows, because the mesh itself lives on the heap.
    clc.objects.push_back(meshes.back().get());
    return meshes.back().get();
  }
  CLamp* AddLamp(std::unique_ptr<CLamp> owned, const CVector3D& at) {
    // The array takes the lamp over; the solver's entry shares the pointer and adds the place.
    CLamp* lamp = lampAry.Add(std::move(owned));
    CLampEntry e;
    e.item.lamp = lamp;
    e.item.placement.SetOrigin(at);
    clc.lamps.push_back(e);
    return lamp;
  }
  size_t Points() const {
    size_t n = 0;
    for (const CMeshClc& mc : clc.records) {
      for (const CElmClc& r : mc.pats) n += r.points.size();
      for (const CElmClc& r : mc.pgns) n += r.points.size();
    }
    return n;
  }

  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CLgtMsh>> meshes;
  CLampAry lampAry;
  CClcState state;
  CLgtClc clc;
};

}  // namespace reference_room
