#include "player/core/mesh/KvvSeams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvv {

namespace {

// A vertex this near a side (mm) lies on it: well below the grid step of
// the positions, well above the float error of points interpolated along it.
constexpr float kOnSide = 0.05f;
// The side of a cell of the vertex hash, mm.
constexpr float kHashCell = 250.0f;
// Positions farther out than this (mm, a thousand kilometres) belong to no
// home the viewer shows: a geometry with one, or with one that is no
// number, is kept out of the search, whose cell numbers it would overflow.
constexpr float kFarthest = 1e9f;

// A boundary side of a face: the face and its corner where the side starts.
struct Side {
  size_t face;
  size_t corner;
};

// A vertex of another geometry lying on a side, at t along it.
struct OnSide {
  float t;
  CVector3F position;
};

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash {
  size_t operator()(const CellKey& k) const {
    constexpr uint64_t kPrimeY = 73856093u;
    constexpr uint64_t kPrimeZ = 19349663u;
    return static_cast<size_t>(static_cast<uint64_t>(k.x) ^ (static_cast<uint64_t>(k.y) * kPrimeY) ^
                               (static_cast<uint64_t>(k.z) * kPrimeZ));
  }
};

int64_t CellOf(float v) { return static_cast<int64_t>(std::floor(v / kHashCell)); }

float Dot(const CVector3F& a, const CVector3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The offset of each face's first index.
std::vector<size_t> FaceStarts(const CMeshElm& g) {
  std::vector<size_t> starts;
  starts.reserve(g.faceSizes.size());
  size_t at = 0;
  for (uint8_t n : g.faceSizes) {
    starts.push_back(at);
    at += n;
  }
  return starts;
}

// Whether the geometry's faces name only vertices it has, and its positions lie within reach.
bool IsWhole(const CMeshElm& g) {
  size_t count = 0;
  for (uint8_t n : g.faceSizes) count += n;
  if (count != g.indices.size()) return false;
  const auto near = [](float v) { return std::fabs(v) <= kFarthest; };  // false for NaN too
  if (!std::all_of(g.positions.begin(), g.positions.end(),
                   [&](const CVector3F& p) { return near(p.x) && near(p.y) && near(p.z); }))
    return false;
  return std::all_of(g.indices.begin(), g.indices.end(),
                     [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < g.positions.size(); });
}

// The sides that one face alone has: the outline of the geometry.
std::vector<Side> BoundarySides(const CMeshElm& g, const std::vector<size_t>& starts) {
  std::unordered_map<uint64_t, int> uses;
  uses.reserve(g.indices.size());
  const auto key = [](int32_t a, int32_t b) {
    constexpr int kHigh = 32;
    return static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << kHigh |
           static_cast<uint32_t>(std::max(a, b));
  };
  for (size_t f = 0; f < g.faceSizes.size(); ++f) {
    const size_t n = g.faceSizes[f];
    for (size_t k = 0; k < n; ++k) ++uses[key(g.indices[starts[f] + k], g.indices[starts[f] + (k + 1) % n])];
  }
  std::vector<Side> sides;
  for (size_t f = 0; f < g.faceSizes.size(); ++f) {
    const size_t n = g.faceSizes[f];
    for (size_t k = 0; k < n; ++k) {
      if (uses[key(g.indices[starts[f] + k], g.indices[starts[f] + (k + 1) % n])] == 1) sides.push_back({f, k});
    }
  }
  return sides;
}

// Appends a vertex mixed from others by weights, in every array the geometry has per vertex.
int32_t AddVertex(CMeshElm& g, const std::vector<std::pair<int32_t, float>>& mix, const CVector3F& position) {
  const size_t count = g.positions.size();
  const auto blend3 = [&](auto& array) {
    if (array.size() != count) return;
    CVector3F sum;
    for (const auto& [i, w] : mix) sum += array[static_cast<size_t>(i)] * w;
    array.push_back(sum);
  };
  const auto blendRgb = [&](std::vector<Rgb>& array) {
    if (array.size() != count) return;
    std::array<float, 3> sum{};
    for (const auto& [i, w] : mix)
      for (size_t c = 0; c < 3; ++c) sum[c] += array[static_cast<size_t>(i)][c] * w;
    Rgb out{};
    for (size_t c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
    array.push_back(out);
  };
  blend3(g.normals);
  if (g.texCoords.size() == count) {
    CTexCoord sum;
    for (const auto& [i, w] : mix) {
      sum.u += g.texCoords[static_cast<size_t>(i)].u * w;
      sum.v += g.texCoords[static_cast<size_t>(i)].v * w;
    }
    g.texCoords.push_back(sum);
  }
  blendRgb(g.rawColors);
  blendRgb(g.shadedColors);
  blendRgb(g.layerColors);
  g.positions.push_back(position);
  return static_cast<int32_t>(count);
}

// Gives every boundary side of the geometries the vertices of the others
// lying on it; faces with such sides become fans about their centres.
void CloseAmong(const std::vector<CMeshElm*>& geometries) {
  std::vector<std::vector<size_t>> starts;
  std::vector<std::vector<Side>> sides;
  std::unordered_map<CellKey, std::vector<std::pair<size_t, int32_t>>, CellHash> hash;
  for (size_t g = 0; g < geometries.size(); ++g) {
    const CMeshElm& mesh = *geometries[g];
    starts.push_back(FaceStarts(mesh));
    sides.push_back(BoundarySides(mesh, starts.back()));
    std::vector<int32_t> ends;
    for (const Side& s : sides.back()) {
      const size_t n = mesh.faceSizes[s.face];
      ends.push_back(mesh.indices[starts.back()[s.face] + s.corner]);
      ends.push_back(mesh.indices[starts.back()[s.face] + (s.corner + 1) % n]);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    for (int32_t v : ends) {
      const CVector3F& p = mesh.positions[static_cast<size_t>(v)];
      hash[{CellOf(p.x), CellOf(p.y), CellOf(p.z)}].emplace_back(g, v);
    }
  }
  for (size_t g = 0; g < geometries.size(); ++g) {
    CMeshElm& mesh = *geometries[g];
    // The vertices on each side of each face, in order along it.
    std::map<std::pair<size_t, size_t>, std::vector<OnSide>> found;
    for (const Side& s : sides[g]) {
      const size_t n = mesh.faceSizes[s.face];
      const CVector3F a = mesh.positions[static_cast<size_t>(mesh.indices[starts[g][s.face] + s.corner])];
      const CVector3F b = mesh.positions[static_cast<size_t>(mesh.indices[starts[g][s.face] + (s.corner + 1) % n])];
      const CVector3F d = b - a;
      const float length2 = Dot(d, d);
      if (length2 <= kOnSide * kOnSide) continue;
      const float margin = kOnSide / std::sqrt(length2);
      std::vector<OnSide> on;
      const auto take = [&](const std::vector<std::pair<size_t, int32_t>>& vertices) {
        for (const auto& [h, v] : vertices) {
          const CVector3F p = geometries[h]->positions[static_cast<size_t>(v)];
          const float t = Dot(p - a, d) / length2;
          if (t <= margin || t >= 1.0f - margin) continue;
          const CVector3F off = p - (a + d * t);
          if (Dot(off, off) > kOnSide * kOnSide) continue;
          on.push_back({t, p});
        }
      };
      const CellKey low{CellOf(std::min(a.x, b.x) - kOnSide), CellOf(std::min(a.y, b.y) - kOnSide),
                        CellOf(std::min(a.z, b.z) - kOnSide)};
      const CellKey high{CellOf(std::max(a.x, b.x) + kOnSide), CellOf(std::max(a.y, b.y) + kOnSide),
                         CellOf(std::max(a.z, b.z) + kOnSide)};
      // A side across more cells than hold vertices looks at those that do.
      const double spanned = static_cast<double>(high.x - low.x + 1) * (high.y - low.y + 1) *
                             static_cast<double>(high.z - low.z + 1);
      if (spanned > static_cast<double>(hash.size())) {
        for (const auto& [key, vertices] : hash) {
          if (key.x >= low.x && key.x <= high.x && key.y >= low.y && key.y <= high.y && key.z >= low.z &&
              key.z <= high.z)
            take(vertices);
        }
      } else {
        for (int64_t x = low.x; x <= high.x; ++x) {
          for (int64_t y = low.y; y <= high.y; ++y) {
            for (int64_t z = low.z; z <= high.z; ++z) {
              const auto cell = hash.find({x, y, z});
              if (cell != hash.end()) take(cell->second);
            }
          }
        }
      }
      if (on.empty()) continue;
      std::sort(on.begin(), on.end(), [](const OnSide& l, const OnSide& r) { return l.t < r.t; });
      // One vertex for points that several geometries share.
      std::vector<OnSide> distinct;
      for (const OnSide& o : on)
        if (distinct.empty() || o.t - distinct.back().t > margin) distinct.push_back(o);
      found[{s.face, s.corner}] = std::move(distinct);
    }
    if (found.empty()) continue;
    std::vector<uint8_t> sizes;
    std::vector<int32_t> indices;
    std::vector<bool> flags;
    const bool flagged = mesh.faceFlags.size() == mesh.faceSizes.size();
    for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
      const size_t n = mesh.faceSizes[f];
      const size_t at = starts[g][f];
      bool split = false;
      for (size_t k = 0; k < n && !split; ++k) split = found.count({f, k}) != 0;
      if (!split) {
        sizes.push_back(static_cast<uint8_t>(n));
        indices.insert(indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(at),
                       mesh.indices.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (flagged) flags.push_back(mesh.faceFlags[f]);
        continue;
      }
      // The outline with the vertices found on its sides, fanned from the face's centre.
      std::vector<int32_t> outline;
      std::vector<std::pair<int32_t, float>> centre;
      CVector3F middle;
      for (size_t k = 0; k < n; ++k) {
        const int32_t i = mesh.indices[at + k];
        const int32_t j = mesh.indices[at + (k + 1) % n];
        outline.push_back(i);
        centre.emplace_back(i, 1.0f / static_cast<float>(n));
        middle += mesh.positions[static_cast<size_t>(i)] * (1.0f / static_cast<float>(n));
        const auto on = found.find({f, k});
        if (on == found.end()) continue;
        for (const OnSide& o : on->second) outline.push_back(AddVertex(mesh, {{i, 1.0f - o.t}, {j, o.t}}, o.position));
      }
      const int32_t hub = AddVertex(mesh, centre, middle);
      for (size_t k = 0; k < outline.size(); ++k) {
        sizes.push_back(3);
        indices.insert(indices.end(), {hub, outline[k], outline[(k + 1) % outline.size()]});
        if (flagged) flags.push_back(mesh.faceFlags[f]);
      }
    }
    mesh.faceSizes = std::move(sizes);
    mesh.indices = std::move(indices);
    if (flagged) mesh.faceFlags = std::move(flags);
  }
}

}  // namespace

void CloseSeams(CKvvScene& scene) {
  std::vector<CMeshElm*> fine;
  std::vector<CMeshElm*> coarse;
  for (const std::unique_ptr<CMeshElm>& mesh : scene.meshes) {
    if (!mesh->panelCell || !IsWhole(*mesh)) continue;
    fine.push_back(mesh.get());
    // A cell without a coarse geometry draws the same at both levels.
    CMeshElm* low = mesh->coarse ? mesh->coarse.get() : mesh.get();
    if (IsWhole(*low)) coarse.push_back(low);
  }
  CloseAmong(fine);
  CloseAmong(coarse);
}

}  // namespace kvv
