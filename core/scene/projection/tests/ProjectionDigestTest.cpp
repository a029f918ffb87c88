// Texture coordinates and face flags of every committed projection record
// over large random meshes, pinned bit for bit: faster ways of computing them
// must give exactly the same numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/projection/tests/ProjectionMesh.h"
#include "core/scene/surface/Texture.h"
#include "testing/ArchiveBytes.h"
#include "testing/Digest.h"

namespace prj_test {
namespace {

constexpr int kVertexCount = 600;
constexpr int kDigestFaceCount = 500;
constexpr int kMaxCorners = 7;
// Corners may name a vertex this far outside the array on either side.
constexpr int kIndexSlack = 2;
constexpr double kTurnedAngle = 0.3;  // radians

// Records of level 1 sit inside a part record of that level; the old ones stand alone.
std::unique_ptr<CProjection> ReadFixture(const std::string& name, bool levelled, CTextureAry& textures) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/projection/" + name, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << name;
  std::unique_ptr<CProjection> projection;
  LoadBytes(bytes, [&](CArchive& ar) {
    CArcVersion record = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
    ScopedDocumentRecord level(ar, levelled ? &record : nullptr);
    projection = ReadProjection(ar, &textures);
  });
  return projection;
}

// A coordinate in [-extent, extent] from the generator's integers, the same
// on every standard library.
double Spread(std::mt19937& random, double extent) {
  constexpr uint32_t kSteps = 20000;
  return extent * (static_cast<double>(random() % (kSteps + 1)) / (kSteps / 2) - 1.0);
}

// A point of such coordinates, drawn z first: the order the digests were
// recorded in, fixed here because compilers order a call's arguments apart.
CVector3D RandomPoint(std::mt19937& random, double extent) {
  CVector3D point;
  point.z = Spread(random, extent);
  point.y = Spread(random, extent);
  point.x = Spread(random, extent);
  return point;
}

// Points around the projection in its own frame, some on its axis, some
// beside its origin plane and some at its centre; faces of one to seven corners, a few of them
// naming vertices outside the array.
Mesh RandomMesh(const CProjection& projection, uint32_t seed) {
  double a = 0.0;
  double b = 0.0;
  projection.GetParams(a, b);
  const double extent = 1.5 * std::max({a, b, projection.m_size, 1.0});
  std::mt19937 random(seed);
  Mesh mesh;
  for (int i = 0; i < kVertexCount; ++i) {
    CVector3D local = RandomPoint(random, extent);
    if (i % 17 == 0) local.x = local.z = 0.0;
    if (i % 23 == 0) local.z = 0.0;
    if (i % 31 == 0) local = CVector3D();
    CVector3D normal = RandomPoint(random, 1.0);
    if (i % 29 == 0) normal = CVector3D();
    mesh.Add(local * projection.GetMatrix(), normal);
  }
  for (int f = 0; f < kDigestFaceCount; ++f) {
    const int corners = 1 + static_cast<int>(random() % kMaxCorners);
    mesh.counts.push_back(static_cast<int8_t>(corners));
    for (int c = 0; c < corners; ++c) {
      const bool outside = random() % 50 == 0;
      const auto vertex = static_cast<int32_t>(random() % kVertexCount);
      mesh.indices.push_back(outside ? (vertex % 2 == 0 ? -kIndexSlack : kVertexCount + kIndexSlack) : vertex);
    }
  }
  return mesh;
}

CTexture MakeTexture(bool clamped) {
  CTexture texture;
  texture.m_alphaOn = clamped ? 1 : 0;
  texture.m_repeatOn = clamped ? 0 : 1;
  return texture;
}

struct Fixture {
  const char* name;
  bool levelled;
  uint64_t digest;
};

// Digests of the coordinates and face flags as the kinds computed them per
// corner, before they mapped each vertex once.
const Fixture kFixtures[] = {
    {"plane.rec", true, 0x10f5cdd2b8489135ull},    {"plane_old.rec", false, 0x2e6be7fb35f2d3bfull},
    {"cube.rec", true, 0x3df73215127306b2ull},     {"cube_old.rec", false, 0xa7f3e3f4b89fdf22ull},
    {"cylinder.rec", true, 0x42ceb2dd119f4b41ull}, {"sphere.rec", true, 0x248547373d907761ull},
};

TEST(ProjectionDigestTest, FixturesMapRandomMeshesAsTheyAlwaysHave) {
  CTextureAry textures;
  for (int i = 0; i < 2; ++i) textures.Append(std::make_unique<CTexture>());
  CTexture clamped = MakeTexture(true);
  CTexture repeated = MakeTexture(false);
  for (const Fixture& fixture : kFixtures) {
    std::unique_ptr<CProjection> projection = ReadFixture(fixture.name, fixture.levelled, textures);
    ASSERT_NE(projection, nullptr) << fixture.name;
    Digest digest;
    uint32_t seed = 1;
    for (const double angle : {projection->m_angle, kTurnedAngle}) {
      projection->m_angle = angle;
      for (CTexture* texture : {&clamped, &repeated}) {
        projection->SetTexture(texture);
        for (const bool normals : {true, false}) {
          const Mesh mesh = RandomMesh(*projection, seed++);
          const CVtxAry vertices = mesh.Vertices(normals);
          const CFaceAry faces = mesh.Faces();
          const CMultiTxt layer(projection.get(), &vertices, &faces);
          digest.Add(layer.GetCoords());
          digest.Add(layer.GetFaceFlags());
        }
      }
    }
    EXPECT_EQ(digest.Value(), fixture.digest) << fixture.name;
  }
}

}  // namespace
}  // namespace prj_test
