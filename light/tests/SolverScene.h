#pragma once

// Small light scenes for the solver's tests, built without a document: grid
// meshes of patches, materials, lamps and a calculation over them.
#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/ClcState.h"
#include "light/solver/driver/LgtClc.h"

namespace solver_test {

inline CVector3F ToF(const CVector3D& v) { return CVector3F(v); }

// A plain grey material of reflectance r, or an emitter of exitance e.
inline std::unique_ptr<CMaterial> Grey(float r, float emission = 0.0f) {
  auto m = std::make_unique<CMaterial>();
  m->m_color = CColor(r, r, r);
  if (emission > 0.0f) {
    m->m_color = CColor(1.0f, 1.0f, 1.0f);
    m->m_emission = emission;
    m->m_emissionOn = 1;
  }
  return m;
}

// A rectangle origin + s u + t v (s, t in 0..1) cut into nu x nv patches,
// facing u x v.
inline std::unique_ptr<CLgtMsh> Grid(const CVector3D& origin, const CVector3D& u, const CVector3D& v, int nu, int nv,
                                     CMaterial* material) {
  auto mesh = std::make_unique<CLgtMsh>();
  mesh->mtl = material;
  CVector3D n = u.Cross(v);
  n = n / std::sqrt(n.Dot(n));
  const std::array<CVector3F, 4> normals{ToF(n), ToF(n), ToF(n), ToF(n)};
  const auto at = [&](int i, int j) {
    return origin + u * (static_cast<double>(i) / nu) + v * (static_cast<double>(j) / nv);
  };
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      mesh->AddPatch(CQuad3D(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)), &normals);
    }
  }
  return mesh;
}

// A cube of side `size` at `origin` as one polygon record, each face cut into n x n outward quads.
inline std::unique_ptr<CLgtMsh> Cube(const CVector3D& origin, double size, int n, CMaterial* material) {
  auto mesh = std::make_unique<CLgtMsh>();
  mesh->mtl = material;
  CLgtPgn& r = mesh->pgns.emplace_back();
  r.owner = mesh.get();
  const double a = size;
  const CVector3D faces[6][3] = {
      {origin + CVector3D(0, 0, a), {a, 0, 0}, {0, a, 0}},
      {origin, {0, a, 0}, {a, 0, 0}},
      {origin, {a, 0, 0}, {0, 0, a}},
      {origin + CVector3D(0, a, 0), {0, 0, a}, {a, 0, 0}},
      {origin, {0, 0, a}, {0, a, 0}},
      {origin + CVector3D(a, 0, 0), {0, a, 0}, {0, 0, a}},
  };
  for (const auto& f : faces) {
    CVector3D normal = f[1].Cross(f[2]);
    normal = normal / std::sqrt(normal.Dot(normal));
    const auto first = static_cast<int32_t>(r.vtx.size());
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        CLgtVtx v;
        v.pos = ToF(f[0] + f[1] * (static_cast<double>(i) / n) + f[2] * (static_cast<double>(j) / n));
        v.normal = ToF(normal);
        r.vtx.push_back(v);
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const int32_t k = first + j * (n + 1) + i;
        r.faceSizes.push_back(4);
        r.indices.insert(r.indices.end(), {k, k + 1, k + n + 2, k + n + 1});
        ++r.faceCount;
      }
    }
  }
  return mesh;
}

// A uniform point lamp of intensity `candela` at p.
inline std::unique_ptr<CLamp> PointLamp(float candela) {
  auto lamp = std::make_unique<CLamp>();
  lamp->m_lightType = CLamp::kLightPoint;
  lamp->m_distribution = CLamp::kDistributionUniform;
  lamp->m_intensity = candela;
  lamp->Calc();
  return lamp;
}

// Meshes, materials and lamps with a calculation over them.
struct Scene {
  Scene() : clc(nullptr) { clc.state = &state; }

  CLgtMsh* Add(std::unique_ptr<CLgtMsh> mesh) {
    meshes.push_back(std::move(mesh));
    return meshes.back().get();
  }
  CMaterial* Material(std::unique_ptr<CMaterial> m) {
    materials.push_back(std::move(m));
    return materials.back().get();
  }
  CLamp* AddLamp(std::unique_ptr<CLamp> owned, const CVector3D& at, CLgtMsh* mesh = nullptr) {
    CLamp* lamp = lampAry.Add(std::move(owned));
    CLampEntry entry;
    entry.item.lamp = lamp;
    entry.item.position = ToF(at);
    entry.item.placement.SetOrigin(at);
    entry.item.mesh = mesh;
    clc.lamps.push_back(entry);
    return lamp;
  }
  // Hands the meshes to the calculation and gives every element its record.
  void Start() {
    clc.objects.clear();
    for (auto& m : meshes) clc.objects.push_back(m.get());
    clc.records.assign(clc.objects.size(), CMeshClc());
    for (auto& m : meshes) {
      for (const CLgtPat& p : m->patches) clc.groups.AddMaterial(m->room, p.GetMtl());
    }
    clc.groups.AddLamps(lampAry);
    clc.InitRadiosity(true);
    clc.BuildActiveList(0);
  }
  // Runs until no more than `percent` of the reflected energy is left.
  void SolveTo(float percent) {
    clc.stopMode = CLgtClc::kStopEnergy;
    clc.energyThreshold = percent;
    clc.Solve(0, 0);
  }

  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CLgtMsh>> meshes;
  CLampAry lampAry;
  CClcState state;
  CLgtClc clc;
};

}  // namespace solver_test
