// Mapping calculated light to vertex colours, the ambient term, and the
// dimming updates that change the light of every listing point at once.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/pool/ParallelFor.h"
#include "light/solver/records/Reflectance.h"

namespace {

constexpr float kMinTotalArea = 0.001f;
constexpr float kMaxReflectance = 0.9f;
constexpr float kMinOutput = 0.001f;
constexpr float kToSquareMillimetres = 1e6f;
constexpr float kMinBrightness = 0.001f;
constexpr float kExposureShare = 0.25f;
constexpr size_t kBytesPerPoint = 3;
constexpr uint8_t kQuadCorners = 4;
constexpr float kAmbientStep = 0.1f;
constexpr float kMaxAmbientScale = 2.0f;
constexpr double kBrighter = 0.8;
constexpr double kDarker = 1.25;
constexpr double kViewerScale = 4.0;
constexpr uint8_t kMaxByte = 255;
constexpr double kHalfStep = 0.5;
// Sample points a side of a sky opening whose rays are followed through the
// parts standing in it, and how far either side of the opening those parts reach.
constexpr int kOpeningSamples = 6;
constexpr double kOpeningReach = 500.0;
// Up to this many bytes of its brightest channel a viewer colour is dim: a
// channel rounded on its own there can fall to black beside a lit one.
constexpr int32_t kDimBytes = 8;
constexpr double kTie = 1e-9;

using ShownAt = std::function<double(double)>;

// A dim viewer colour keeps its hue: each channel's light is rounded on a
// grid of its own (the colour optimisation gives each its scale), so that
// alone the weaker channels of a dark surface can round to black beside a
// brighter one. The brightest channel, as the window shows it, keeps its
// byte; every other takes the byte, of the two about its light, that shows
// nearest to its share of that channel's colour in the viewer. The brightest
// channel still shows, on average, as bright as in the window, and the others
// follow it.
void KeepDimHue(const std::array<double, 3>& steps, const std::array<ShownAt, 3>& shown,
                std::array<int32_t, 3>& bytes) {
  std::array<double, 3> window{};
  for (size_t c = 0; c < 3; ++c) window[c] = shown[c](steps[c]);
  const auto lead = static_cast<size_t>(std::max_element(window.begin(), window.end()) - window.begin());
  if (window[lead] <= 0.0 || bytes[lead] > kDimBytes) return;
  const double ratio = shown[lead](bytes[lead]) / window[lead];
  for (size_t c = 0; c < 3; ++c) {
    if (c == lead || steps[c] >= kMaxByte) continue;
    const double target = window[c] * ratio;
    const double below = std::floor(steps[c]);
    bytes[c] = static_cast<int32_t>(below);
    // A tie goes up: the channel shows rather than drops to black.
    if (std::abs(shown[c](below + 1.0) - target) <= std::abs(shown[c](below) - target) + kTie) ++bytes[c];
  }
}

}  // namespace

void CLgtClc::InitAmbient(int32_t /*mode*/) {
  BuildActiveList(0);
  totalArea = 0.0f;
  std::array<double, 3> sum{};
  for (const int32_t m : active) {
    const CMeshClc& mc = records[static_cast<size_t>(m)];
    const auto add = [&](const CElmClc& rec) {
      totalArea += rec.area;
      for (size_t c = 0; c < 3; ++c) sum[c] += static_cast<double>(rec.area) * rec.reflect[c];
    };
    for (const CElmClc& rec : mc.pats) add(rec);
    for (const CElmClc& rec : mc.pgns) add(rec);
  }
  for (size_t c = 0; c < 3; ++c) {
    const float r = totalArea > kMinTotalArea ? static_cast<float>(sum[c] / totalArea) : 0.0f;
    meanReflectance[c] = std::min(r, kMaxReflectance);
    interreflection[c] = 1.0f / (1.0f - meanReflectance[c]);
  }
  ComputeAmbient(ambientOn);
  colorMode = 1;
  ColorVertices();
}

void CLgtClc::ComputeAmbient(uint8_t on) {
  ambient = {};
  if (on != 0) {
    for (const int32_t m : active) {
      const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
      const CMeshClc& mc = records[static_cast<size_t>(m)];
      const auto add = [&](const CLgtElement& element, const CElmClc& rec) {
        const CMaterial* material = MaterialOf(element);
        if (material != nullptr && material->m_emission > kMinOutput && material->m_emissionOn == 0) return;
        if (rec.unshot[0] < 0.0f && rec.unshot[1] < 0.0f && rec.unshot[2] < 0.0f) return;
        const float share = totalArea > kMinTotalArea ? rec.area / totalArea : 0.0f;
        for (size_t c = 0; c < 3; ++c) ambient[c] += rec.unshot[c] * share * interreflection[c];
      };
      for (size_t i = 0; i < mc.pats.size(); ++i) add(mesh->patches[i], mc.pats[i]);
      for (size_t i = 0; i < mc.pgns.size(); ++i) add(mesh->pgns[i], mc.pgns[i]);
    }
  }
  for (float& a : ambient) a *= ambientScale;
}

void CLgtClc::ColorVertices() {
  display.BuildLevels();
  struct Job {
    CLgtMsh* mesh;
    CLgtElement* element;
    const CElmClc* rec;
    int32_t object;
    int32_t patch;  // -1 for a polygon record
  };
  std::vector<Job> jobs;
  // Once the calculation has brought light, an element it did not reach shows
  // what its light maps to, dark but for the ambient term; before that every
  // element is drawn in its material's colour, and no refined face is drawn.
  const bool lit = HasLight();
  for (const int32_t m : active) {
    CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    CMeshClc& mc = records[static_cast<size_t>(m)];
    if (lit) mc.quad.MakeOutput();
    for (size_t i = 0; i < mc.pats.size(); ++i)
      jobs.push_back({mesh, &mesh->patches[i], &mc.pats[i], m, static_cast<int32_t>(i)});
    for (size_t i = 0; i < mc.pgns.size(); ++i) jobs.push_back({mesh, &mesh->pgns[i], &mc.pgns[i], m, -1});
    mesh->dirty = 0;
  }
  // Each element's colours, and a patch's refined faces, are its own: the elements map on every core.
  lgt::ParallelFor(jobs.size(), threadCount, [&](size_t begin, size_t end) {
    for (size_t j = begin; j < end; ++j) {
      CLgtElement& element = *jobs[j].element;
      const CElmClc& rec = *jobs[j].rec;
      if (jobs[j].patch >= 0) ColorQuadOutput(jobs[j].object, jobs[j].patch, lit);
      element.layerColors.clear();
      if (!Shows(rec, lit)) {
        element.litColors.clear();
        continue;
      }
      float surface[3];
      const float w = SurfaceOf(*jobs[j].mesh, element, rec, surface);
      element.litColors.resize(rec.points.size() * kBytesPerPoint);
      // Texture layers show the light as white surfaces do.
      static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
      if (element.layers != nullptr) element.layerColors.resize(rec.points.size() * kBytesPerPoint);
      for (size_t i = 0; i < rec.points.size(); ++i) {
        display.MapColors(rec.points[i].light.data(), surface, ambient.data(), w,
                          &element.litColors[i * kBytesPerPoint]);
        if (element.layers != nullptr)
          display.MapColors(rec.points[i].light.data(), kWhite, ambient.data(), w,
                            &element.layerColors[i * kBytesPerPoint]);
      }
    }
  });
}

float CLgtClc::SurfaceOf(const CLgtMsh& mesh, const CLgtElement& element, const CElmClc& rec, float surface[3]) const {
  const CMaterial* material = MaterialOf(element);
  const bool emissive = material != nullptr && material->m_emission > 0.0f;
  for (size_t c = 0; c < 3; ++c) surface[c] = rec.reflect[c];
  if (emissive) {
    surface[0] = surface[1] = surface[2] = groups.MaterialFactor(mesh.room, material);
  } else if (element.GetTxt() != nullptr) {
    surface[0] = surface[1] = surface[2] = 1.0f;
  }
  return emissive ? 0.0f : 1.0f;
}

bool CLgtClc::HasLight() const {
  for (const int32_t m : active) {
    const CMeshClc& mc = records[static_cast<size_t>(m)];
    const auto received = [](const CElmClc& rec) { return rec.sides != 0; };
    if (std::any_of(mc.pats.begin(), mc.pats.end(), received) || std::any_of(mc.pgns.begin(), mc.pgns.end(), received))
      return true;
  }
  return false;
}

bool CLgtClc::Shows(const CElmClc& rec, bool lit) {
  return !rec.points.empty() && (lit || rec.sides != 0 || rec.luminous != 0);
}

void CLgtClc::ColorQuadOutput(int32_t m, int32_t patch, bool lit) {
  CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  const CMeshClc& mc = records[static_cast<size_t>(m)];
  const CLgtQuad& quad = mc.quad;
  const auto i = static_cast<size_t>(patch);
  CLgtRefined& refined = mesh->patches[i].refined;
  refined = CLgtRefined();
  refined.cells = quad.LeafCount(patch);
  if (i >= quad.output.size() || quad.output[i].faceSizes.empty() || !Shows(mc.pats[i], lit)) return;
  const CQuadOutput& out = quad.output[i];
  float surface[3];
  const float w = SurfaceOf(*mesh, mesh->patches[i], mc.pats[i], surface);
  refined.pos.reserve(out.vertices.size());
  refined.colors.resize(out.vertices.size() * kBytesPerPoint);
  for (size_t k = 0; k < out.vertices.size(); ++k) {
    const auto v = static_cast<size_t>(out.vertices[k]);
    refined.pos.emplace_back(quad.place[v]);
    display.MapColors(quad.LightOf(v).data(), surface, ambient.data(), w, &refined.colors[k * kBytesPerPoint]);
  }
  refined.faceSizes = out.faceSizes;
  refined.indices = out.indices;
  // A quad is drawn as two triangles split at its first corner: that
  // diagonal must be the one across which the brightness changes less.
  const auto brightness = [&](int32_t k) {
    const uint8_t* c = &refined.colors[static_cast<size_t>(k) * kBytesPerPoint];
    return c[0] + c[1] + c[2];
  };
  size_t at = 0;
  for (const uint8_t size : refined.faceSizes) {
    if (size == kQuadCorners) {
      int32_t* f = &refined.indices[at];
      if (std::abs(brightness(f[0]) - brightness(f[2])) >= std::abs(brightness(f[1]) - brightness(f[3])))
        std::rotate(f, f + 1, f + kQuadCorners);
    }
    at += size;
  }
}

float CLgtClc::SceneTotal() {
  std::array<float, 3> factor{};
  for (size_t c = 0; c < 3; ++c) factor[c] = 1.0f + interreflection[c];
  double lampSum = 0.0;
  for (CLampEntry& entry : lamps) {
    CLamp* lamp = entry.item.lamp;
    if (entry.shot != 0 || lamp == nullptr || lamp == sunLamp) continue;
    if (lamp->m_fluxFactor < kMinOutput) lamp->Calc();
    const float tint = factor[0] * lamp->m_color.r + factor[1] * lamp->m_color.g + factor[2] * lamp->m_color.b;
    lampSum += static_cast<double>(tint) * groups.LampFactor(lamp) * LampIntensity(*lamp) * lamp->m_fluxFactor *
               kToSquareMillimetres;
  }
  const CRayScene parts = OpeningParts();
  double surfaceSum = 0.0;
  // The area of the surfaces shown: hidden ones (the outer room, the sun
  // openings) may still count in totalArea after a calculation.
  double area = 0.0;
  for (const int32_t m : active) {
    const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    const CMeshClc& mc = records[static_cast<size_t>(m)];
    const auto add = [&](const CLgtElement& element, const CElmClc& rec) {
      // The doors and windows standing in the openings: their outer faces
      // stand in the sun outside every room and light none of them.
      if ((element.attr.flags & kAttrSunDirect) != 0) return;
      area += rec.area;
      const CMaterial* material = MaterialOf(element);
      if (SkipSky(material)) return;
      if (material != nullptr && material->m_emission > 0.0f && material->m_emissionOn == 0) return;
      if ((element.attr.flags & kAttrLuminous) != 0 || rec.area <= 0.0f) return;
      // The sky light comes in by what the parts in its opening let through.
      std::array<double, 3> pass{1.0, 1.0, 1.0};
      if (material != nullptr && material == skyMaterial && element.kind == CLgtElement::kKindPatch) {
        const auto& opening = static_cast<const CLgtPat&>(element);
        const CVector3F& n = opening.vtx[0].normal;
        pass = OpeningPass(opening, CVector3D(n.x, n.y, n.z), parts);
      }
      // The light a surface reflects and has still to pass on shows only in
      // the ambient term: without it the picture shows what was received. A
      // source's light (the sky's, a glowing surface's) is shot first by
      // every calculation and counts with the interreflection it brings.
      const bool source = material != nullptr && material->m_emission > 0.0f;
      const double toPass = source || ambientOn != 0 ? 1.0 : 0.0;
      double s = 0.0;
      for (size_t c = 0; c < 3; ++c) s += toPass * rec.unshot[c] * factor[c] * pass[c] + rec.received[c];
      surfaceSum += rec.area * s;
    };
    for (size_t i = 0; i < mc.pats.size(); ++i) add(mesh->patches[i], mc.pats[i]);
    for (size_t i = 0; i < mc.pgns.size(); ++i) add(mesh->pgns[i], mc.pgns[i]);
  }
  const double sunSum = SunTotal(factor, parts);
  return area > kMinTotalArea ? static_cast<float>((surfaceSum + lampSum + sunSum) / area) : 0.0f;
}

double CLgtClc::SunTotal(const std::array<float, 3>& factor, const CRayScene& parts) const {
  if (sunOn == 0 || sunLamp == nullptr || skyMaterial == nullptr) return 0.0;
  for (const CLampEntry& entry : lamps)
    if (entry.item.lamp == sunLamp && entry.shot != 0) return 0.0;  // its light is in the surfaces now
  const CColor& colour = sunLamp->m_color;
  const double b = static_cast<double>(groups.LampFactor(sunLamp)) * LampIntensity(*sunLamp) *
                   (colour.r + colour.g + colour.b) / 3.0;
  if (b <= kMinBrightness) return 0.0;
  // The sun comes in through the sky openings, which face into their rooms:
  // each takes the part of the beam its area catches that the door or
  // window standing in it lets through: nothing past a closed door, what
  // the glass passes of a window.
  const CVector3D beam = CVector3D(sunLamp->m_direction.x, sunLamp->m_direction.y, sunLamp->m_direction.z).GetUnit();
  double sum = 0.0;
  for (const int32_t m : active) {
    const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    const CMeshClc& mc = records[static_cast<size_t>(m)];
    for (size_t i = 0; i < mc.pats.size() && i < mesh->patches.size(); ++i) {
      const CLgtPat& patch = mesh->patches[i];
      if (MaterialOf(patch) != skyMaterial) continue;
      const CVector3F& n = patch.vtx[0].normal;
      const double g = beam.Dot(CVector3D(n.x, n.y, n.z));
      const double area = mc.pats[i].area;
      if (g * area <= 0.0) continue;
      const CColor& sky = skyMaterial->m_color;
      const std::array<double, 3> pass = OpeningPass(patch, beam, parts);
      const double tint = factor[0] * sky.r * pass[0] + factor[1] * sky.g * pass[1] + factor[2] * sky.b * pass[2];
      sum += b * g * area * tint;
    }
  }
  return sum;
}

CRayScene CLgtClc::OpeningParts() const {
  CRayScene parts;
  for (const int32_t m : active) {
    const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    if (mesh->dspState == kDisplayHidden) continue;
    CRayScene::Occluder o;
    o.mesh = m;
    const auto add = [&](const CLgtElement& element, const std::array<CVector3F, 4>& corners) {
      // A two-sided face stops the light once, by its front.
      if ((element.attr.flags & kAttrSunDirect) == 0 || (element.attr.flags & kAttrBackSide) != 0) return;
      const CMaterial* material = MaterialOf(element);
      o.filter = static_cast<uint8_t>(material != nullptr && material->m_transparencyOn != 0 &&
                                      material->m_transparency > 0.0f);
      if (o.filter != 0) {
        const float t = material->m_transparency;
        o.transmission = {t * material->m_color.r, t * material->m_color.g, t * material->m_color.b};
      }
      for (size_t k = 0; k < corners.size(); ++k) o.corners[k] = CVector3D(corners[k].x, corners[k].y, corners[k].z);
      parts.Add(o);
    };
    for (const CLgtPat& p : mesh->patches) add(p, {p.vtx[0].pos, p.vtx[1].pos, p.vtx[3].pos, p.vtx[2].pos});
    for (const CLgtPgn& r : mesh->pgns) {
      size_t first = 0;
      for (const uint8_t size : r.faceSizes) {
        if (first + size > r.indices.size()) break;
        if (size == 3 || size == 4) {
          const auto at = [&](size_t k) { return r.vtx[static_cast<size_t>(r.indices[first + k])].pos; };
          add(r, {at(0), at(1), at(2), size == 4 ? at(3) : at(0)});
        }
        first += size;
      }
    }
  }
  if (parts.Size() > 0) parts.Build();
  return parts;
}

std::array<double, 3> CLgtClc::OpeningPass(const CLgtPat& opening, const CVector3D& direction, const CRayScene& parts) {
  std::array<double, 3> sum{};
  const auto corner = [&](size_t k) {
    const CVector3F& v = opening.vtx[k].pos;
    return CVector3D(v.x, v.y, v.z);
  };
  const CVector3D way = direction.GetUnit() * kOpeningReach;
  for (int i = 0; i < kOpeningSamples; ++i) {
    for (int j = 0; j < kOpeningSamples; ++j) {
      const double u = (i + kHalfStep) / kOpeningSamples;
      const double v = (j + kHalfStep) / kOpeningSamples;
      // The patch's 2 x 2 grid: corners 0 and 1 along its first row, 2 and 3 along its second.
      const CVector3D at = corner(0) * ((1 - u) * (1 - v)) + corner(1) * (u * (1 - v)) + corner(2) * ((1 - u) * v) +
                           corner(3) * (u * v);
      std::array<double, 3> through{1.0, 1.0, 1.0};
      parts.Cross(at - way, at + way, [&](const CRayScene::Occluder& o) {
        for (size_t c = 0; c < 3; ++c) through[c] *= o.filter != 0 ? o.transmission[c] : 0.0;
        return o.filter != 0;
      });
      for (size_t c = 0; c < 3; ++c) sum[c] += through[c];
    }
  }
  for (double& s : sum) s /= kOpeningSamples * kOpeningSamples;
  return sum;
}

void CLgtClc::AdjustDisplay() {
  // The surfaces shown are the ones the total averages over; a calculation
  // just started has not listed them yet.
  BuildActiveList(0);
  const float x = SceneTotal();
  display.exposure = x > kMinBrightness ? kExposureShare * x : 1.0;
  automaticExposure = display.exposure;
  InitAmbient(0);
}

void CLgtClc::ApplyGroup(int32_t id, const float d[3], const CMaterial* skip) {
  InvalidateSums();
  for (const int32_t m : active) {
    CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    CMeshClc& mc = records[static_cast<size_t>(m)];
    const auto apply = [&](const CLgtElement& element, CElmClc& rec) {
      if (skip != nullptr && MaterialOf(element) == skip) return;
      const std::array<float, 3> before = rec.received;
      bool changed = false;
      for (CRecvPoint& p : rec.points) {
        const std::array<float, 3> was = p.light;
        if (!p.groups.Apply(id, d, p.light.data())) continue;
        changed = true;
        if (rec.area > 0.0f) {
          const float share = p.weight / rec.area;
          for (size_t c = 0; c < 3; ++c) rec.received[c] += share * (p.light[c] - was[c]);
        }
      }
      if (!changed) return;
      // The reflected light still to shoot follows the change.
      for (size_t c = 0; c < 3; ++c) rec.unshot[c] += rec.reflect[c] * (rec.received[c] - before[c]);
    };
    const auto refined = [&](size_t i) { return !mc.quad.Empty() && mc.quad.patchKey[i] >= 0; };
    for (size_t i = 0; i < mc.pats.size(); ++i)
      if (!refined(i)) apply(mesh->patches[i], mc.pats[i]);
    for (size_t i = 0; i < mc.pgns.size(); ++i) apply(mesh->pgns[i], mc.pgns[i]);
    if (mc.quad.Empty()) continue;
    // A refined patch takes the change at its vertices; its received light
    // is then their mean again, and the reflected light still to shoot follows.
    for (size_t v = 0; v < mc.quad.verts.points.size(); ++v) {
      const int32_t patch = mc.quad.vertPatch[v];
      if (skip != nullptr && MaterialOf(mesh->patches[static_cast<size_t>(patch)]) == skip) continue;
      CRecvPoint& p = mc.quad.verts.points[v];
      p.groups.Apply(id, d, p.light.data());
    }
    std::vector<std::array<float, 3>> before(mc.pats.size());
    for (size_t i = 0; i < mc.pats.size(); ++i) before[i] = mc.pats[i].received;
    FinishQuadShot(m, 0);
    for (size_t i = 0; i < mc.pats.size(); ++i) {
      if (!refined(i) || (skip != nullptr && MaterialOf(mesh->patches[i]) == skip)) continue;
      CElmClc& rec = mc.pats[i];
      for (size_t c = 0; c < 3; ++c) rec.unshot[c] += rec.reflect[c] * (rec.received[c] - before[i][c]);
    }
  }
}

void CLgtClc::Update(CEmtEnt& entry) {
  // A lamp's or material's light may have changed, whatever the dimming.
  InvalidateSums();
  if (dimming == 0) return;
  const CColor power = entry.GetPower();
  const float d[3] = {power.r - entry.power.r, power.g - entry.power.g, power.b - entry.power.b};
  if (active.empty()) BuildActiveList(0);
  ApplyGroup(entry.id, d, entry.GetMtl());
  ColorVertices();
  entry.power = power;
}

void CLgtClc::Update(const CMaterial& material) {
  for (CEmtEnt& entry : groups.entries)
    if (entry.GetMtl() == &material) Update(entry);
}

namespace {

// A record's new surface colour; for a patch, the reflected light still to
// shoot follows the change of colour.
void Recolour(CElmClc& rec, const std::array<float, 3>& colour, bool patch) {
  if (rec.reflect == colour) return;
  if (patch)
    for (size_t c = 0; c < 3; ++c)
      rec.unshot[c] = colour[c] * rec.received[c] - (rec.reflect[c] * rec.received[c] - rec.unshot[c]);
  rec.reflect = colour;
}

}  // namespace

void CLgtClc::SetMeshMtl(CLgtMsh* mesh, CMaterial* material) {
  if (mesh == nullptr) return;
  mesh->mtl = material;
  SetMeshColour(mesh);
}

void CLgtClc::SetMeshTxt(CLgtMsh* mesh, CTexture* texture) {
  if (mesh == nullptr) return;
  mesh->txt = texture;
  SetMeshColour(mesh);
}

void CLgtClc::UpdateMtl(const CTexture* texture) {
  for (CLgtMsh* mesh : objects) {
    if (mesh->dspState == kDisplayHidden) continue;
    bool uses = texture == nullptr || mesh->txt == texture;
    for (const CLgtPat& patch : mesh->patches) uses = uses || patch.txt == texture;
    for (const CLgtPgn& record : mesh->pgns) uses = uses || record.txt == texture;
    if (uses) mesh->RefreshTexCoords();
  }
}

void CLgtClc::SetMeshColour(CLgtMsh* mesh) {
  InvalidateSums();
  CMeshClc* mc = RecordsOf(mesh);
  if (mc == nullptr) return;
  // Each element reflects by its own material and texture, or the mesh's.
  for (size_t i = 0; i < mc->pats.size() && i < mesh->patches.size(); ++i)
    Recolour(mc->pats[i], SurfaceReflectance(MaterialOf(mesh->patches[i]), mesh->patches[i].GetTxt()), true);
  for (size_t i = 0; i < mc->pgns.size() && i < mesh->pgns.size(); ++i)
    Recolour(mc->pgns[i], SurfaceReflectance(MaterialOf(mesh->pgns[i]), mesh->pgns[i].GetTxt()), false);
  if (active.empty()) BuildActiveList(0);
  ColorVertices();
}

void CLgtClc::StepDisplay(int32_t displayType, int32_t a) {
  switch (displayType) {
    case 0:
      display.Step(CLgtDsp::kExposure, a);
      break;
    case 1:
      display.Step(CLgtDsp::kContrast, a);
      break;
    case 2:
      display.Step(CLgtDsp::kGamma, a == 0 ? 1 : 0);
      break;
    case 3:
      ambientScale = std::clamp(ambientScale + (a != 0 ? kAmbientStep : -kAmbientStep), 0.0f, kMaxAmbientScale);
      break;
    default:
      break;
  }
  InitAmbient(0);
}

void CLgtClc::ScaleDisplay(int32_t which, int32_t down) {
  const double factor = down != 0 ? kBrighter : kDarker;
  if (which != 0) {
    display.exposure *= factor;
  } else {
    display.gamma *= factor;
  }
  InitAmbient(0);
}

void CLgtClc::StepColor(int32_t colorType, int32_t channel, int32_t up) {
  if (colorType == 0 || colorType == 1) display.StepBalance(CLgtDsp::kHighlight, channel, up);
  if (colorType == 0 || colorType == 2) display.StepBalance(CLgtDsp::kMidtone, channel, up);
  if (colorType == 0 || colorType == 3) display.StepBalance(CLgtDsp::kShadow, channel, up);
  InitAmbient(0);
}

void CLgtClc::ToggleAmbient() {
  ambientOn = static_cast<uint8_t>(ambientOn == 0 ? 1 : 0);
  InitAmbient(0);
}

void CLgtClc::SetViewerMtl(const CMaterial* material, const CTexture* texture, const void* owner) {
  if (material == nullptr) return;
  const bool emissive = material->m_emission > 0.0f;
  viewerAmbient = emissive ? 0.0f : 1.0f;
  if (emissive && owner != nullptr) {
    const float f = groups.MaterialFactor(owner, material);
    viewerColor = {f, f, f};
  } else if (texture == nullptr) {
    viewerColor = {material->m_color.r, material->m_color.g, material->m_color.b};
  } else {
    viewerColor = {1.0f, 1.0f, 1.0f};
  }
  display.SetViewerScale(viewerColor.data());
}

void CLgtClc::GetViewerColor(const float light[3], uint8_t out[3]) const {
  // Per channel: the light in byte steps and how the viewer shows a byte of it.
  std::array<double, 3> steps{};
  std::array<std::function<double(double)>, 3> shown;
  for (size_t c = 0; c < 3; ++c) {
    const double scale = display.viewerScaleOn != 0 ? display.viewerScale[c] : kViewerScale;
    const double x = (std::max(light[c], 0.0f) + ambient[c] * viewerAmbient) / display.exposure;
    steps[c] = x / scale * kMaxByte;
    const auto channel = static_cast<int32_t>(c);
    const double color = viewerColor[c];
    const CLgtDsp& d = display;
    shown[c] = [&d, channel, scale, color](double at) {
      return std::min(d.Shade(channel, at * scale / kMaxByte * color), 1.0);
    };
  }
  std::array<int32_t, 3> bytes{};
  for (size_t c = 0; c < 3; ++c) {
    const double step = steps[c];
    if (step >= kMaxByte) {
      bytes[c] = kMaxByte;
      continue;
    }
    // The viewer multiplies the byte back and maps it through the display's
    // curve, steep in the dark, where rounding the light at half a step would
    // show a dim floor darker than here. The byte above is taken past the
    // point of the step at which light running evenly through the step shows
    // in the viewer, on average, what the curve shows over it here.
    const double below = std::floor(step);
    const double low = shown[c](below);
    const double high = shown[c](below + 1.0);
    double threshold = kHalfStep;
    if (high > low) {
      const double mean = (low + 4.0 * shown[c](below + kHalfStep) + high) / 6.0;  // Simpson's rule
      threshold = std::clamp((high - mean) / (high - low), 0.0, 1.0);
    }
    bytes[c] = static_cast<int32_t>(below) + (step - below >= threshold ? 1 : 0);
  }
  KeepDimHue(steps, shown, bytes);
  for (size_t c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(bytes[c], 0, int32_t{kMaxByte}));
}
