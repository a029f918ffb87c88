#include "player/core/render/RenderContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/texture/KvvRampTexture.h"

namespace {

using RenderContextTest = RenderFixture;

kvv::CMaterial Transparent(float transparency) {
  kvv::CMaterial m;
  m.flags[3] = 1;
  m.transparency = transparency;
  return m;
}

TEST_F(RenderContextTest, TheCompositeFrameNeedsComputedLightAVersion9FileAndNoBandedShading) {
  const struct {
    uint8_t optionBits;
    uint8_t version;
    uint8_t quality;
    uint8_t cel;
    bool can;
  } cases[] = {
      {4, 9, 0, 0, true},   {12, 13, 1, 0, true}, {4, 9, 0, 1, true},
      {0, 13, 0, 0, false}, {4, 8, 0, 0, false},  {4, 13, 1, 1, false},
  };
  for (const auto& c : cases) {
    kvv::CKvvRC renderer;
    renderer.optionBits = c.optionBits;
    renderer.quality = c.quality;
    renderer.ownStyle->options[kvv::COpenGLInfo::kCelShading] = c.cel;
    kvv::CKvvScene scene;
    scene.version = c.version;
    EXPECT_EQ(renderer.CanComposite(scene), c.can)
        << int{c.optionBits} << " " << int{c.version} << " " << int{c.quality} << int{c.cel};
  }
}

TEST_F(RenderContextTest, PassesAndAlphaFollowTransparencyAndGroupAlpha) {
  kvv::CMaterial opaque;
  kvv::CMaterial faint = Transparent(0.0005f);
  kvv::CMaterial glass = Transparent(0.5f);
  struct Case {
    kvv::CMaterial* material;
    uint8_t groupAlpha;
    bool opaquePass;
    bool transparentPass;
    int alpha;  // in the transparent pass
  };
  const std::vector<Case> cases = {
      {nullptr, 0, true, false, 255}, {&opaque, 0, true, false, 255},   {&faint, 0, true, false, 254},
      {&glass, 0, false, true, 127},  {&opaque, 100, false, true, 155}, {&glass, 100, false, true, 77},
  };
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
  for (const Case& c : cases) {
    rc->groupAlpha = c.groupAlpha;
    rc->SetMaterial(c.material);
    ASSERT_EQ(rc->SetBlendMode(kPassOpaque), 1);
    EXPECT_EQ(rc->IsDrawPass(), c.opaquePass);
    EXPECT_EQ(rc->GetMtlAlpha(), 255);
    ASSERT_EQ(rc->SetBlendMode(kPassTransparent), 1);
    EXPECT_EQ(rc->IsDrawPass(), c.transparentPass);
    EXPECT_EQ(rc->GetMtlAlpha(), c.alpha) << int(c.groupAlpha);
  }
  // Without transparency display there is one pass, drawing everything.
  rc->EnableTransparency(0);
  EXPECT_EQ(rc->SetBlendMode(kPassTransparent), 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  rc->SetMaterial(&glass);
  EXPECT_TRUE(rc->IsDrawPass());
}

TEST_F(RenderContextTest, SwitchesGateTheDrawModesAndStencilPasses) {
  EXPECT_EQ(rc->polygonOffsetUnits, 512.0f);  // 24 depth bits
  rc->EnableSolid(0);
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  EXPECT_EQ(rc->drawMode, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(rc->SetStencilMode(kvv::kStencilMark), 0);
  rc->EnableSolid(1);
  EXPECT_EQ(rc->SetStencilMode(kvv::kStencilMark), 1);
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(rc->SetStencilMode(kvv::kStencilOff), 0);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  rc->SetReflect(0);
  EXPECT_EQ(rc->SetStencilMode(kvv::kStencilMark), 0);
  EXPECT_EQ(rc->pass, kvv::kStencilOff);
}

TEST_F(RenderContextTest, TheBackgroundPictureIsDrawnOnceUnlessKept) {
  kvv::CTexture picture;
  picture.width = 2;
  picture.height = 2;
  picture.rgba.assign(16, 200);
  Look({0.0, -3000.0, 1000.0}, {0.0, 0.0, 1000.0});
  EXPECT_EQ(rc->DrawBackImage(), 0);
  EXPECT_EQ(rc->SetBackImage(&picture), 1);
  EXPECT_EQ(rc->DrawBackImage(), 1);
  EXPECT_EQ(rc->DrawBackImage(), 0);
  rc->optionBits = kvv::kOptionKeepBackImage;
  rc->SetBackImage(&picture);
  EXPECT_EQ(rc->DrawBackImage(), 1);
  EXPECT_EQ(rc->DrawBackImage(), 1);
  // The picture covers the whole view.
  ASSERT_TRUE(rc->hglrc->Finish());
  pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  EXPECT_NEAR(At(0, 0)[0], 200, 2);
  EXPECT_NEAR(At(kWidth - 1, kHeight - 1)[2], 200, 2);
}

// A kept picture replaced by another (the next file's, or a file's own after
// the one shown while it downloaded) shows the new picture, not the first.
TEST_F(RenderContextTest, ANewBackgroundPictureReplacesTheKeptOne) {
  kvv::CTexture first;
  kvv::CTexture second;
  for (auto [picture, grey] : {std::pair{&first, uint8_t{200}}, std::pair{&second, uint8_t{60}}}) {
    picture->width = 2;
    picture->height = 2;
    picture->rgba.assign(16, grey);
  }
  Look({0.0, -3000.0, 1000.0}, {0.0, 0.0, 1000.0});
  rc->optionBits = kvv::kOptionKeepBackImage;
  for (auto [picture, grey] : {std::pair{&first, 200}, std::pair{&second, 60}, std::pair{&first, 200}}) {
    ASSERT_EQ(rc->SetBackImage(picture), 1);
    ASSERT_EQ(rc->DrawBackImage(), 1);
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    EXPECT_NEAR(At(kWidth / 2, kHeight / 2)[1], grey, 2);
  }
}

// A wall filling the view, laid with a checker of one-texel squares, 64
// texels wide, `repeats` times across: a few repeats magnify it, many minify it.
kvv::CTexture& AddCheckerWall(kvv::CKvvScene& scene, float repeats) {
  kvv::CTexture& checker = render_test::AddChecker(scene, 64, 1, {0, 0, 0}, {255, 255, 255});
  kvv::CMeshElm& wall = render_test::AddQuad(
      scene, {{{-1000, 1000, -1000}, {1000, 1000, -1000}, {1000, 1000, 1000}, {-1000, 1000, 1000}}}, {255, 255, 255});
  wall.texCoords = {{0.0f, 0.0f}, {repeats, 0.0f}, {repeats, repeats}, {0.0f, repeats}};
  wall.textureIndex = 0;
  return checker;
}

// The share of the pixels that are neither black nor white: what a linear
// filter blends between the checker's squares.
double BlendedShare(const std::vector<uint8_t>& pixels) {
  constexpr int kPure = 30;
  size_t blended = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    if (pixels[i + 1] > kPure && pixels[i + 1] < 255 - kPure) ++blended;
  }
  return static_cast<double>(blended) / static_cast<double>(pixels.size() / 3);
}

// A texture whose element is gone binds nothing: the wall shows its own
// colour, not the picture.
TEST_F(RenderContextTest, ATextureThatIsNoLongerAliveLeavesTheSurfaceItsOwnColour) {
  Look({0.0, 0.0, 0.0}, {0.0, 1000.0, 0.0});
  for (const uint8_t alive : {uint8_t{1}, uint8_t{0}}) {
    scene.meshes.clear();
    scene.textures.clear();
    kvv::CTexture& picture = render_test::AddChecker(scene, 2, 1, {0, 255, 0}, {0, 0, 255});
    picture.alive = alive;
    kvv::CMeshElm& wall = render_test::AddQuad(
        scene, {{{-1000, 1000, -1000}, {1000, 1000, -1000}, {1000, 1000, 1000}, {-1000, 1000, 1000}}}, {255, 255, 255});
    wall.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    wall.textureIndex = 0;
    kvv::CSceneRenderer renderer(scene);
    Frame(renderer);
    const auto centre = At(kWidth / 2, kHeight / 2);
    if (alive != 0) {
      EXPECT_LT(centre[0], 40) << "the picture has no red";
    } else {
      EXPECT_GT(centre[0], 215) << "the wall's own white";
      EXPECT_EQ(rc->textureBound, 0);
      EXPECT_EQ(rc->texture, nullptr);
    }
    renderer.ReleaseTextures(*rc);
  }
}

// Under a texture a glowing material keeps the glow it has without one,
// scaled by its emission scale.
TEST_F(RenderContextTest, AGlowingMaterialUnderATextureGlowsByItsEmissionScale) {
  kvv::CTexture picture;
  picture.width = 2;
  picture.height = 2;
  picture.rgba.assign(16, 255);
  kvv::CMaterial lamp;
  lamp.color = CColor(0.4f, 0.2f, 0.1f);
  lamp.emission = 0.5f;
  lamp.emissionScale = 2.0f;
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
  std::array<GLfloat, 4> without{};
  std::array<GLfloat, 4> with{};
  rc->SetMaterial(&lamp);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, without.data());
  rc->SetTexture(&picture);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, with.data());
  const std::array<float, 3> glow = {0.4f, 0.2f, 0.1f};  // colour x 0.5 x 2
  for (size_t i = 0; i < glow.size(); ++i) {
    EXPECT_FLOAT_EQ(without[i], glow[i]) << i;
    EXPECT_FLOAT_EQ(with[i], glow[i]) << i;
  }
  rc->SetTexture(nullptr);
  rc->DeleteTexture(picture);
}

// A picture is magnified smoothly when its smooth byte says so and minified
// smoothly when the style's first quality switch is on; while the view moves
// both are nearest, and a still frame after a move takes the picture's own
// filters again. Magnified 16 times, minified 6 times.
TEST_F(RenderContextTest, TexturesAreFilteredByTheirSmoothByteTheQualitySwitchAndTheMovingView) {
  constexpr float kMagnified = 4.0f / 64.0f;
  constexpr float kMinified = 16.0f;
  const struct {
    const char* name;
    bool smooth;
    uint8_t quality;
    bool movedBefore;
    int filter;
    bool magLinear;
    bool minLinear;
  } cases[] = {
      {"smooth picture", true, 0, false, 1, true, false},
      {"sharp picture, smooth quality", false, 1, false, 1, false, true},
      {"while the view moves", true, 1, false, 0, false, false},
      {"still again after a move", false, 1, true, 1, false, true},
  };
  Look({0.0, 0.0, 0.0}, {0.0, 1000.0, 0.0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const float repeats : {kMagnified, kMinified}) {
      scene.meshes.clear();
      scene.textures.clear();
      AddCheckerWall(scene, repeats).smooth = c.smooth;
      rc->SetQuality(c.quality);
      rc->filter = 1;
      kvv::CSceneRenderer renderer(scene);
      if (c.movedBefore) {
        Frame(renderer);
        renderer.SetFilter(*rc, 0);
      }
      renderer.SetFilter(*rc, c.filter);
      Frame(renderer);
      const bool linear = repeats == kMagnified ? c.magLinear : c.minLinear;
      if (linear) {
        EXPECT_GT(BlendedShare(pixels), 0.3) << repeats;
      } else {
        EXPECT_LT(BlendedShare(pixels), 0.01) << repeats;
      }
      renderer.ReleaseTextures(*rc);
    }
  }
}

// An environment picture keeps its own filters while the view moves; every
// picture repeats but a cut-out one that does not; released with the scene,
// a picture later at the same address is uploaded anew.
TEST_F(RenderContextTest, EnvironmentPicturesKeepTheirFiltersOnlyCutOutsClampAndReleasedNamesGo) {
  const struct {
    bool sphereMap;
    bool alpha;
    bool repeat;
    GLint wrap;
    GLint magWhileMoving;
  } cases[] = {
      {false, false, false, GL_REPEAT, GL_NEAREST},
      {false, true, false, GL_CLAMP, GL_NEAREST},
      {false, true, true, GL_REPEAT, GL_NEAREST},
      {true, false, true, GL_REPEAT, GL_LINEAR},
  };
  for (const auto& c : cases) {
    auto t = std::make_unique<kvv::CTexture>();
    t->width = 2;
    t->height = 2;
    t->rgba.assign(16, 255);
    t->sphereMap = c.sphereMap;
    t->alpha = c.alpha;
    t->repeat = c.repeat;
    scene.textures.push_back(std::move(t));
  }
  kvv::CSceneRenderer renderer(scene);
  const auto parameter = [&](const kvv::CTexture& t, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, rc->TextureName(t));
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  };
  renderer.SetFilter(*rc, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(parameter(*scene.textures[i], GL_TEXTURE_WRAP_S), cases[i].wrap) << i;
    EXPECT_EQ(parameter(*scene.textures[i], GL_TEXTURE_MAG_FILTER), cases[i].magWhileMoving) << i;
  }
  renderer.SetFilter(*rc, 1);
  EXPECT_EQ(parameter(*scene.textures[0], GL_TEXTURE_MAG_FILTER), GL_LINEAR);

  const unsigned int name = rc->TextureName(*scene.textures[0]);
  auto ramp = std::make_shared<kvv::CRampTexture>();
  ramp->Build(CColor::White, 0.0f, scene.style, false);
  const unsigned int rampName = rc->RampName(ramp);
  EXPECT_EQ(rc->RampName(ramp), rampName);
  renderer.ReleaseTextures(*rc);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_FALSE(glIsTexture(rampName));
}

}  // namespace
