#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "player/core/mesh/KvvTextureMapping.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "player/core/texture/KvvRampTexture.h"

namespace {

using render_test::AddChecker;
using render_test::AddQuad;
using render_test::AddRoom;

// A lit box whose six faces are quads of their own four corners and normal,
// as a part's faces are read.
kvv::CMeshElm& AddFacetedBox(kvv::CKvvScene& scene, const CVector3F& lo, const CVector3F& hi, kvv::Rgb rgb) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  const auto corner = [&](int i) {
    return CVector3F((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const CVector3F n = (corner(f[1]) - corner(f[0])).Cross(corner(f[3]) - corner(f[0])).Unit();
    for (int k = 0; k < 4; ++k) {
      mesh->indices.push_back(static_cast<int32_t>(mesh->positions.size()));
      mesh->positions.push_back(corner(f[k]));
      mesh->normals.push_back(n);
    }
    mesh->faceSizes.push_back(4);
  }
  mesh->color = {rgb[0], rgb[1], rgb[2], 255};
  mesh->lit = true;
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

using SurfaceDrawingTest = RenderFixture;

// The reader maps the coordinates from each mesh's frame when it binds the
// texture table; the drawing lays the pictures by them: a floor of 500 mm
// tiles mapped in its plane, a box mapped on each face by its facing axis.
TEST_F(SurfaceDrawingTest, TexturesLieAsTheirMappingFramesLayThem) {
  AddRoom(scene, {90, 90, 90}, {200, 200, 200});
  kvv::CTexture& checker = AddChecker(scene, 64, 32, {200, 30, 30}, {240, 240, 240});
  checker.tiled = true;
  checker.sizeWidth = 500.0f;
  checker.sizeHeight = 500.0f;
  auto frame = std::make_shared<const CMatrix3D>();
  kvv::CMeshElm& floor = AddQuad(scene, {{{500, 500, 1}, {2500, 500, 1}, {2500, 2500, 1}, {500, 2500, 1}}},
                                 {255, 255, 255}, 255, 0, false);
  floor.texCoords.clear();
  kvv::CMeshElm& box = AddFacetedBox(scene, {2900, 1000, 0}, {3650, 1750, 750}, {255, 255, 255});
  for (kvv::CMeshElm* m : {&floor, &box}) {
    m->textureIndex = 0;
    m->mappingFrame = frame;
    m->lit = true;
  }
  box.matrixIndex = 0;  // mapped by box
  for (kvv::CMeshElm* m : {&floor, &box}) kvv::MapTexture(*m, checker);
  kvv::CSceneRenderer renderer(scene);
  Look({1500.0, -1500.0, 2600.0}, {2200.0, 1500.0, 300.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("mapped_textures.png"));
  // Tiles of 250 mm alternate across the floor, red and white; the picture's
  // top row lies at the far edge of each 500 mm repeat.
  const auto tile = [&](double x, double y, double z) {
    const CVector3D s = rc->camera.WorldToScreen({x, y, z});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const auto red = tile(625.0, 1375.0, 1.0);
  const auto white = tile(875.0, 1375.0, 1.0);
  EXPECT_GT(red[0], red[1] + 60);
  EXPECT_LT(std::abs(white[0] - white[1]), 30);
  // The box's front face (normal -y) is laid by x and z, its top by x and y.
  const auto front = tile(3275.0 - 125.0, 1000.0, 375.0 - 125.0);
  const auto frontNext = tile(3275.0 + 125.0, 1000.0, 375.0 - 125.0);
  EXPECT_GT(std::abs(front[1] - frontNext[1]), 60);
}

}  // namespace

namespace {

using render_test::AddBox;

// The fine geometry red, the coarse one blue: the frame's detail index picks
// the level, at most the surface's highest; picks test level 0.
TEST_F(SurfaceDrawingTest, TheDetailIndexChoosesTheLevelDrawn) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  kvv::CMeshElm& panel =
      AddQuad(scene, {{{1000, 3000, 300}, {3000, 3000, 300}, {3000, 3000, 2000}, {1000, 3000, 2000}}}, {230, 20, 20});
  auto coarse = std::make_shared<kvv::CMeshElm>(panel);
  coarse->shadedColors.assign(4, {20, 20, 230});
  panel.coarse = coarse;
  panel.positions[0] = {1000, 2999, 300};  // the fine geometry's own corners
  kvv::CSceneRenderer renderer(scene);
  const kvv::CSurface& s = *renderer.surfaces.back();
  ASSERT_EQ(s.levels.size(), 2u);
  EXPECT_EQ(s.Level(kvv::CSceneRenderer::kStillDetail).mesh, &panel);
  EXPECT_EQ(s.Level(0).mesh, coarse.get());
  Look({2000.0, 500.0, 1150.0}, {2000.0, 3000.0, 1150.0});
  const auto centre = [&] { return At(kWidth / 2, kHeight / 2); };
  Frame(renderer);
  EXPECT_GT(centre()[0], 200);
  renderer.detail = 0;
  Frame(renderer);
  EXPECT_GT(centre()[2], 200);
  EXPECT_EQ(renderer.PickAt(*rc, kWidth / 2, kHeight / 2).id, 6);
}

// Returns the colours of a ramp's texels.
std::vector<std::array<int, 3>> RampColours(const kvv::CRampTexture& ramp) {
  std::vector<std::array<int, 3>> colours;
  for (int32_t i = 0; i < ramp.texels; ++i) {
    const uint8_t* p = ramp.pixels.data() + static_cast<size_t>(i) * 4;
    colours.push_back({p[0], p[1], p[2]});
  }
  return colours;
}

bool IsOneOf(const std::array<int, 3>& p, const std::vector<std::array<int, 3>>& colours) {
  for (const auto& c : colours) {
    if (std::abs(p[0] - c[0]) <= 2 && std::abs(p[1] - c[1]) <= 2 && std::abs(p[2] - c[2]) <= 2) return true;
  }
  return false;
}

// Cel shading: the lit box takes the bands of its ramp by the light from the
// eye falling on its smooth normals; the unlit room's cells one band each by
// their colours' brightness; flat fill paints the style's fill colour.
TEST_F(SurfaceDrawingTest, CelShadingDrawsInTheBandsOfTheRamps) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  AddBox(scene, {1500, 1100, 0}, {2500, 1900, 900}, {230, 200, 20});
  scene.hasStyle = true;
  scene.style.switches = 0x10;
  scene.style.options = {0, 1, 0, 0, 0, 0};
  scene.style.rampScale = 1.0f;
  scene.style.lightDirection = {0.0f, 0.0f, 1.0f};  // from the eye
  scene.style.fillColor = {0.2f, 0.8f, 0.2f};
  kvv::CreateRampTextures(scene);
  rc->SetQuality(1);
  rc->style = &scene.style;
  kvv::CSceneRenderer renderer(scene);
  Look({2000.0, -700.0, 1900.0}, {2000.0, 1500.0, 400.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("cel_shading.png"));
  const std::vector<std::array<int, 3>> bands = RampColours(*scene.meshes[6]->ramp);
  std::set<std::array<int, 3>> seen;
  for (double z = 50.0; z <= 850.0; z += 40.0) {
    const CVector3D s = rc->camera.WorldToScreen({2000.0, 1100.0, z});
    const auto p = At(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_TRUE(IsOneOf(p, bands)) << p[0] << "," << p[1] << "," << p[2] << " at " << z;
    seen.insert(p);
  }
  EXPECT_GE(seen.size(), 2u) << "the light falls unevenly up the face";
  // The floor's colour 90, 90, 90 sits in the band at 270 / 765 of its ramp.
  const kvv::CRampTexture& floorRamp = *scene.meshes[0]->ramp;
  const size_t band = static_cast<size_t>(270.0 / 765.0 * floorRamp.texels);
  const CVector3D floor = rc->camera.WorldToScreen({600.0, 2500.0, 0.0});
  EXPECT_TRUE(IsOneOf(At(static_cast<int>(floor.x), static_cast<int>(floor.y)), {RampColours(floorRamp)[band]}));

  // Meshes read before the style asked for bands get their ramps when drawn.
  for (auto& mesh : scene.meshes) mesh->ramp.reset();
  kvv::CSceneRenderer late(scene);
  Frame(late);
  const CVector3D upper = rc->camera.WorldToScreen({2000.0, 1100.0, 850.0});
  EXPECT_TRUE(IsOneOf(At(static_cast<int>(upper.x), static_cast<int>(upper.y)), bands));

  scene.style.options[5] = 1;  // flat fill
  Frame(renderer);
  const CVector3D box = rc->camera.WorldToScreen({2000.0, 1100.0, 450.0});
  EXPECT_TRUE(IsOneOf(At(static_cast<int>(box.x), static_cast<int>(box.y)), {{51, 204, 51}}));
}

}  // namespace

namespace {

// A cel-shaded quad draws the edges its flags mark for the style: bit value 2
// when the style draws its own edges, 1 when it draws all of them.
TEST_F(SurfaceDrawingTest, ACelShadedQuadDrawsTheEdgesItsFlagsMark) {
  AddRoom(scene, {240, 240, 240}, {240, 240, 240});
  kvv::CMeshElm& wall =
      AddQuad(scene, {{{1000, 2500, 300}, {3000, 2500, 300}, {3000, 2500, 2000}, {1000, 2500, 2000}}}, {230, 230, 230});
  wall.edgeFlags = {2, 1, 2, 1};
  scene.hasStyle = true;
  scene.style.switches = 0x10;
  scene.style.rampScale = 1.0f;
  scene.style.edgeWidth = 3.0f;
  scene.style.edgeColor = CColor::Black;
  kvv::CreateRampTextures(scene);
  rc->SetQuality(1);
  rc->style = &scene.style;
  kvv::CSceneRenderer renderer(scene);
  Look({2000.0, 500.0, 1150.0}, {2000.0, 3000.0, 1150.0});
  const auto edgeMiddle = [&](const CVector3D& world) {
    const CVector3D s = rc->camera.WorldToScreen(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const CVector3D bottom{2000.0, 2500.0, 300.0};
  const CVector3D right{3000.0, 2500.0, 1150.0};
  struct Case {
    uint8_t allEdges;
    bool bottomDark;
    bool rightDark;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}}) {
    scene.style.options = {0, 1, 0, 1, c.allEdges, 0};
    Frame(renderer);
    EXPECT_EQ(edgeMiddle(bottom)[0] < 40, c.bottomDark) << int{c.allEdges};
    EXPECT_EQ(edgeMiddle(right)[0] < 40, c.rightDark) << int{c.allEdges};
  }
}

// A wall shaded by its colours from black at its left to white at its
// right runs through every band of its ramp: the style's smooth byte blends
// the bands into one another, without it they stay apart.
TEST_F(SurfaceDrawingTest, TheStylesSmoothByteBlendsTheBandsOfTheRamps) {
  kvv::CMeshElm& wall =
      AddQuad(scene, {{{1000, 2500, 300}, {3000, 2500, 300}, {3000, 2500, 2000}, {1000, 2500, 2000}}}, {128, 128, 128});
  wall.shadedColors = {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}};
  scene.hasStyle = true;
  scene.style.switches = 0x10;
  scene.style.options = {0, 1, 0, 0, 0, 0};
  scene.style.rampScale = 1.0f;
  rc->SetQuality(1);
  rc->style = &scene.style;
  Look({2000.0, 500.0, 1150.0}, {2000.0, 2500.0, 1150.0});
  for (const uint8_t smooth : {0, 1}) {
    scene.style.smooth = smooth;
    wall.ramp.reset();
    kvv::CreateRampTextures(scene);
    kvv::CSceneRenderer renderer(scene);
    Frame(renderer);
    std::set<std::array<int, 3>> row;
    for (int x = 0; x < kWidth; ++x) row.insert(At(x, kHeight / 2));
    if (smooth != 0) {
      EXPECT_GT(row.size(), static_cast<size_t>(2 * kvv::CRampTexture::kDefaultSteps));
    } else {
      EXPECT_LE(row.size(), static_cast<size_t>(kvv::CRampTexture::kDefaultSteps));
    }
    renderer.ReleaseTextures(*rc);
  }
}

}  // namespace

namespace {

// An environment picture green in its middle, red around it.
kvv::CTexture& AddEnvironment(kvv::CKvvScene& scene) {
  kvv::CTexture& t = AddChecker(scene, 64, 64, {220, 20, 20}, {220, 20, 20});
  for (int y = 20; y < 44; ++y) {
    for (int x = 20; x < 44; ++x) {
      uint8_t* p = t.rgba.data() + (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
      p[0] = 20;
      p[1] = 220;
    }
  }
  t.sphereMap = true;
  return t;
}

// An unlit reflective wall with a mapping frame and no normals of its own
// reflects by its plane's normal: straight ahead, the middle of the picture,
// whatever normal GL held before.
TEST_F(SurfaceDrawingTest, AFramedReflectiveSurfaceReflectsByItsOwnNormal) {
  AddEnvironment(scene);
  kvv::CMeshElm& wall =
      AddQuad(scene, {{{1000, 3000, 300}, {3000, 3000, 300}, {3000, 3000, 2000}, {1000, 3000, 2000}}}, {255, 255, 255});
  wall.textureIndex = 0;
  wall.sphereMapped = true;
  wall.mappingFrame = std::make_shared<const CMatrix3D>();
  wall.normals.clear();
  kvv::CSceneRenderer renderer(scene);
  Look({2000.0, 500.0, 1150.0}, {2000.0, 3000.0, 1150.0});
  ASSERT_TRUE(rc->MakeCurrent(1));
  glNormal3f(0.6f, -0.8f, 0.0f);
  Frame(renderer);
  const auto middle = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle[1], middle[0] + 100) << middle[0] << "," << middle[1];
}

}  // namespace
