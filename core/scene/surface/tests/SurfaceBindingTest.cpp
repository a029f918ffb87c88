/*
 * Checks how the render context turns materials and textures into GL state. The tests compare
 * three things: the 1 or 0 returned by the context's setters, material colours and bindings read
 * back from GL, and in two tests the drawn pixels. Several tests overwrite GL's material directly
 * with a marker colour, so that a later read-back tells a skipped call from a repeated one. Order
 * matters throughout, because what a setter issues depends on the current material, the current
 * texture, the draw mode and the pass set before it.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/scene/render/context/PixelFormatChoice.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/context/tests/RenderContextGlFixture.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "testing/ExpectedImage.h"

namespace {

// Materials and textures made current on the render context.
class SurfaceBindingTest : public RenderContextGlTest {};

// A 2 x 2 RGBA picture, rows bottom-up: red, green; blue, (64, 128, 0).
std::unique_ptr<CBMP> CheckerPicture() {
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  // The bytes are 24-bit blue, green, red, with each row padded to a multiple of four: 2 pixels
  // take 6 bytes plus 2 of padding. The second row thus reads 255,0,0 (blue) and 0,128,64, which
  // is red 64, green 128, blue 0.
  picture->m_pBits = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 64, 0, 0};
  picture->To32Bit(nullptr);
  return picture;
}

// Reads the front face only, which is enough because the direct writes in these tests set front
// and back alike.
std::array<float, 4> MaterialColor(GLenum name) {
  std::array<float, 4> color{};
  glGetMaterialfv(GL_FRONT, name, color.data());
  return color;
}

// Alpha is left out of the comparison, so a wrong alpha does not fail here; the alpha rules are
// tested through GetMtlAlpha.
void ExpectColor(const std::array<float, 4>& actual, const CColor& expected, const char* what) {
  EXPECT_NEAR(actual[0], expected.r, 1e-6) << what;
  EXPECT_NEAR(actual[1], expected.g, 1e-6) << what;
  EXPECT_NEAR(actual[2], expected.b, 1e-6) << what;
}

TEST_F(SurfaceBindingTest, BoundTextureShowsEachTexelOnItsQuarter) {
  CTexture texture;
  // Without filtering, neighbouring texels do not blend, so a quarter has one flat colour up to
  // its edge.
  texture.m_filterOn = 0;
  texture.SetPicture(CheckerPicture());
  ASSERT_EQ(texture.CreateGL(0), 1);
  CMaterial material;
  // Nearly black on purpose: if the material's colour still took part while the texture is bound,
  // the texels would come out much darker than expected.
  material.m_color = CColor(0.1f, 0.1f, 0.1f);
  rc->EnableTexture(1);

  rc->BeginDraw();
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  rc->SetMaterial(&material);
  EXPECT_EQ(rc->SetTexture(&texture), 1);
  glEnable(GL_TEXTURE_2D);
  DrawQuad(0.0, kQuadHalf);
  glDisable(GL_TEXTURE_2D);
  rc->EndDraw();

  // The lights add up to more than white, so the texels show unchanged.
  const double q = kQuadHalf / 2;
  // The quad spans kQuadHalf to either side of the origin, so points at plus or minus half of that
  // lie in the middle of the quarters, well away from texel borders.
  ExpectRgb(PixelAt({-q, -q, 0.0}), {255, 0, 0, 255}, "bottom left");
  ExpectRgb(PixelAt({q, -q, 0.0}), {0, 255, 0, 255}, "bottom right");
  ExpectRgb(PixelAt({-q, q, 0.0}), {0, 0, 255, 255}, "top left");
  ExpectRgb(PixelAt({q, q, 0.0}), {64, 128, 0, 255}, "top right");
  EXPECT_TRUE(MatchesExpected(ExpectedImages(ORV_TEST_DATA) / "texture_quarters.png"));
}

// Walks the same scene list once per pass and lets IsDrawPass choose what is drawn. The recorded
// pairs of pass and material prove the order, and the pixels prove the blending.
TEST_F(SurfaceBindingTest, TransparentQuadIsDrawnOnlyInTheSecondPassOverTheOpaqueOne) {
  CMaterial opaque;
  opaque.m_color = CColor(0.0f, 0.0f, 1.0f);
  CMaterial glass;
  glass.m_color = CColor(1.0f, 0.0f, 0.0f);
  glass.m_transparencyOn = 1;
  glass.m_transparency = 0.5f;
  // Listed first and in front, the glass would hide the opaque quad without the passes.
  const struct {
    CMaterial* material;
    double z;
    double half;
  } scene[] = {{&glass, 0.0, kQuadHalf / 2}, {&opaque, -100.0, kQuadHalf}};
  std::vector<std::pair<int, const CMaterial*>> drawn;
  const auto drawScene = [&] {
    for (const auto& item : scene) {
      if (!rc->IsDrawPass(item.material)) continue;
      rc->SetMaterial(item.material);
      drawn.emplace_back(rc->passMode, item.material);
      DrawQuad(item.z, item.half);
    }
  };
  rc->EnableTransparency(1);

  rc->BeginDraw();
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  // A result of 1 says that the two passes are needed. With 0 nothing would be drawn here, and the
  // comparison of the recorded draws would fail.
  if (rc->SetBlendMode(kPassOpaque)) {
    drawScene();
    ASSERT_EQ(rc->SetBlendMode(kPassTransparent), 1);
    drawScene();
  }
  // Leaving the passes must also switch blending off, or later drawing would still mix with what
  // is behind it.
  EXPECT_EQ(rc->SetBlendMode(kPassNone), 0);
  rc->EndDraw();

  const std::vector<std::pair<int, const CMaterial*>> expected = {{kPassOpaque, &opaque}, {kPassTransparent, &glass}};
  EXPECT_EQ(drawn, expected);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // At transparency 0.5 about half of the glass's red mixes with half of the blue behind it,
  // giving roughly 128, 0, 128.
  ExpectRgb(PixelAt({0.0, 0.0, 0.0}), {128, 0, 128, 255}, "glass over the opaque quad");
  // Three quarters of kQuadHalf lies outside the glass, which ends at one half, but still on the
  // opaque quad.
  ExpectRgb(PixelAt({kQuadHalf * 0.75, 0.0, -100.0}), {0, 0, 255, 255}, "opaque quad alone");
  EXPECT_TRUE(MatchesExpected(ExpectedImages(ORV_TEST_DATA) / "glass_over_opaque.png"));
}

// The pass of a material follows from its switch and its amount together: an amount without the
// switch is opaque, and so is an amount as tiny as 0.0005 with the switch on.
TEST_F(SurfaceBindingTest, DrawPassAndAlphaFollowTheMaterialsTransparency) {
  CMaterial opaque;
  opaque.m_transparency = 0.5f;  // switch off
  CMaterial glass;
  glass.m_transparencyOn = 1;
  glass.m_transparency = 0.5f;
  CMaterial faint;
  faint.m_transparencyOn = 1;
  faint.m_transparency = 0.0005f;
  rc->EnableTransparency(1);
  rc->SetDrawMode(kDrawFilled);

  // With transparent display off every material is drawn in the single pass.
  rc->EnableTransparency(0);
  EXPECT_EQ(rc->SetBlendMode(kPassTransparent), 0);
  for (const CMaterial* m : {&opaque, &glass, &faint}) EXPECT_TRUE(rc->IsDrawPass(m));
  rc->EnableTransparency(1);

  // The null rows run before any material has been set, so there is no current one to stand in and
  // null counts as opaque.
  const struct {
    int pass;
    const CMaterial* material;
    bool drawn;
  } cases[] = {
      {kPassOpaque, &opaque, true},      {kPassOpaque, &glass, false},       {kPassOpaque, &faint, true},
      {kPassOpaque, nullptr, true},      {kPassTransparent, &opaque, false}, {kPassTransparent, &glass, true},
      {kPassTransparent, &faint, false}, {kPassTransparent, nullptr, false},
  };
  for (const auto& c : cases) {
    rc->SetBlendMode(c.pass);
    EXPECT_EQ(rc->IsDrawPass(c.material), c.drawn) << c.pass << " " << c.material;
  }

  // The current material stands in for a missing one; outlines are never transparent.
  rc->SetMaterial(&glass);
  // The last row of the table left the transparent pass active, which is why the glass belongs to
  // it here.
  EXPECT_TRUE(rc->IsDrawPass());
  rc->SetDrawMode(0);
  EXPECT_FALSE(rc->IsDrawPass());
  rc->SetDrawMode(kDrawFilled);

  // Alpha is the opaque share of 255 with the fraction cut off: 0.5 gives 127.5 and so 127.
  // Outside the transparent pass, or for an opaque material, it is 255.
  EXPECT_EQ(rc->GetMtlAlpha(), 127);
  rc->SetBlendMode(kPassOpaque);
  EXPECT_EQ(rc->GetMtlAlpha(), 255);
  rc->SetBlendMode(kPassTransparent);
  rc->SetMaterial(&opaque);
  EXPECT_EQ(rc->GetMtlAlpha(), 255);
  // Amounts outside 0 to 1 are clamped: 1.5 ends at alpha 0 and -1 at 255. In between, 0.25 leaves
  // 191.25, cut to 191.
  for (auto [transparency, alpha] : {std::pair{1.5f, 0}, {-1.0f, 255}, {0.25f, 191}}) {
    glass.m_transparency = transparency;
    rc->SetMaterial(&glass);
    EXPECT_EQ(rc->GetMtlAlpha(), alpha) << transparency;
    // Setting the material that is already current does nothing, so it is taken off here to make
    // the next round's call count as a change.
    rc->SetMaterial(nullptr);
  }
}

TEST_F(SurfaceBindingTest, SetMaterialOfTheCurrentMaterialIssuesNoGlCall) {
  CMaterial material;
  material.m_color = CColor(0.8f, 0.4f, 0.2f);
  EXPECT_EQ(rc->SetMaterial(&material), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), material.m_color, "applied");

  // A colour the material does not have: if it is still there after a call, that call did not
  // write the diffuse.
  const CColor sentinel = CColor::Magenta;
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, sentinel);
  EXPECT_EQ(rc->SetMaterial(&material), 0);
  ExpectColor(MaterialColor(GL_DIFFUSE), sentinel, "current material again");
  // Taking the material off counts as a change and returns 1, yet GL keeps the colour it had.
  EXPECT_EQ(rc->SetMaterial(nullptr), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), sentinel, "no material");
  EXPECT_EQ(rc->currentMaterial, nullptr);
}

// Inside a pass the context remembers which material GL holds, even after the current one was set
// to null. The test shows when that memory is used and what must clear it; a stale memory would
// draw objects in the wrong colour.
TEST_F(SurfaceBindingTest, WithinAPassTheMaterialGlHoldsIsNotSetAgain) {
  CTexture texture;
  texture.SetPicture(CheckerPicture());
  ASSERT_EQ(texture.CreateGL(0), 1);
  CMaterial material;
  material.m_color = CColor(0.8f, 0.4f, 0.2f);
  rc->SetDrawMode(kDrawFilled);
  rc->EnableTexture(1);
  const CColor sentinel = CColor::Magenta;
  // Sets the material, takes it off, overwrites GL's diffuse behind the
  // context's back after the step, and sets the material again: the diffuse
  // GL then holds.
  const auto againAfter = [&](const std::function<void()>& step) {
    rc->SetMaterial(nullptr);
    rc->SetMaterial(&material);
    rc->SetMaterial(nullptr);
    step();
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, sentinel);
    rc->SetMaterial(&material);
    return MaterialColor(GL_DIFFUSE);
  };
  // Outside a pass every material is set in full.
  ExpectColor(againAfter([] {}), material.m_color, "outside a pass");
  // Starting a pass is enough for the skipping to begin; transparent display is not switched on in
  // this test.
  rc->SetBlendMode(kPassOpaque);
  ExpectColor(againAfter([] {}), sentinel, "same material in the pass");
  // What else writes GL's material makes the next one set in full.
  const struct {
    const char* what;
    std::function<void()> step;
  } cases[] = {
      {"after a texture",
       [&] {
         rc->SetTexture(&texture);
         rc->SetTexture(nullptr);
       }},
      {"after drawing that forgot it", [&] { rc->ForgetAppliedMaterial(); }},
      {"in the next pass", [&] { rc->SetBlendMode(kPassOpaque); }},
      {"after the passes", [&] { rc->SetBlendMode(kPassNone); }},
  };
  for (const auto& c : cases) {
    // Begins a pass anew for each row, since a step may have ended the one before. Selecting the
    // opaque pass again also counts as a new pass, as the third row relies on.
    rc->SetBlendMode(kPassOpaque);
    ExpectColor(againAfter(c.step), material.m_color, c.what);
  }
  rc->SetBlendMode(kPassNone);
}

TEST_F(SurfaceBindingTest, SetTextureBindsOrColoursAndNullReappliesTheMaterial) {
  CTexture texture;
  texture.m_color = CColor(0.1f, 0.2f, 0.3f);
  texture.SetPicture(CheckerPicture());
  ASSERT_EQ(texture.CreateGL(0), 1);
  // Clears the binding, so that the name read back below can only come from SetTexture.
  glBindTexture(GL_TEXTURE_2D, 0);
  CMaterial material;
  material.m_color = CColor(0.8f, 0.4f, 0.2f);
  material.m_highlightOn = 1;
  material.m_highlight = 0.5f;
  rc->SetDrawMode(kDrawFilled);
  rc->EnableTexture(1);
  rc->SetMaterial(&material);

  EXPECT_EQ(rc->SetTexture(&texture), 1);
  EXPECT_EQ(rc->textureBound, 1);
  EXPECT_EQ(rc->boundTexture, texture.GetGLName());
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), texture.GetGLName());
  // A bound texture replaces the material with plain white diffuse and black for the rest, so its
  // own m_color must not show either.
  ExpectColor(MaterialColor(GL_DIFFUSE), CColor::White, "bound diffuse");
  ExpectColor(MaterialColor(GL_AMBIENT), CColor::Black, "bound ambient");
  ExpectColor(MaterialColor(GL_SPECULAR), CColor::Black, "bound specular");
  ExpectColor(MaterialColor(GL_EMISSION), CColor::Black, "bound emission");
  EXPECT_EQ(rc->SetTexture(&texture), 0);

  // Removing the texture restores the current material without another SetMaterial call, including
  // the highlight of 0.5 as a grey specular.
  EXPECT_EQ(rc->SetTexture(nullptr), 1);
  EXPECT_EQ(rc->textureBound, 0);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
  ExpectColor(MaterialColor(GL_DIFFUSE), material.m_color, "material again");
  ExpectColor(MaterialColor(GL_SPECULAR), CColor(0.5f, 0.5f, 0.5f), "material's highlight again");

  // Without texture display the texture shows as its colour, and a glowing
  // material keeps its glow.
  rc->EnableTexture(0);
  // The material is changed while it is current, and SetTexture must pick up the new values. The
  // glow is colour times emission times scale: 0.8 * 2 * 0.25 = 0.4, likewise 0.2 and 0.1.
  material.m_emission = 2.0f;
  material.m_emissionScale = 0.25f;
  EXPECT_EQ(rc->SetTexture(&texture), 1);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
  ExpectColor(MaterialColor(GL_DIFFUSE), texture.m_color, "texture colour");
  ExpectColor(MaterialColor(GL_EMISSION), CColor(0.4f, 0.2f, 0.1f), "glow under the texture");
}

TEST_F(SurfaceBindingTest, MaterialUnderATextureSetsOnlyItsEmissionUnlessTheTextureIsDead) {
  CTexture texture;
  texture.SetPicture(CheckerPicture());
  ASSERT_EQ(texture.CreateGL(0), 1);
  CMaterial first;
  first.m_color = CColor(0.8f, 0.4f, 0.2f);
  CMaterial second;
  second.m_color = CColor(0.2f, 0.6f, 0.4f);
  rc->SetDrawMode(kDrawFilled);
  rc->EnableTexture(1);
  rc->SetMaterial(&first);
  rc->SetTexture(&texture);

  // The marker goes into the emission this time, to show that SetMaterial does write this one
  // value under a bound texture.
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, CColor::Magenta);
  EXPECT_EQ(rc->SetMaterial(&second), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), CColor::White, "texture stays white");
  ExpectColor(MaterialColor(GL_EMISSION), CColor::Black, "emission");

  // A dead texture counts as none: it unbinds, and materials apply in full.
  CTexture dead;
  dead.SetAlive(false);
  EXPECT_EQ(rc->SetTexture(&dead), 1);
  EXPECT_EQ(rc->textureBound, 0);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
  // The second material had set only its emission so far; its diffuse reaches GL when the texture
  // goes.
  ExpectColor(MaterialColor(GL_DIFFUSE), second.m_color, "material after the dead texture");
  EXPECT_EQ(rc->SetMaterial(&first), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), first.m_color, "next material");
}

TEST_F(SurfaceBindingTest, ShareTextureCreatesTheSharedTextureOnce) {
  CTexture first;
  first.SetPicture(CheckerPicture());
  CTexture second;
  second.SetPicture(CheckerPicture());
  EXPECT_EQ(rc->ShareTexture(nullptr), 0);
  EXPECT_EQ(rc->ShareTexture(&first), 1);
  ASSERT_NE(first.GetGLName(), 0u);
  EXPECT_EQ(rc->sharedTexture, first.GetGLName());
  // The camera is a perspective one: smooth minification.
  glBindTexture(GL_TEXTURE_2D, first.GetGLName());
  GLint minFilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  EXPECT_EQ(minFilter, GL_LINEAR);
  // The second texture creates nothing of its own: the call returns 0 and hands it the GL name of
  // the first.
  EXPECT_EQ(rc->ShareTexture(&second), 0);
  EXPECT_EQ(rc->sharedTexture, first.GetGLName());
  EXPECT_EQ(second.GetGLName(), first.GetGLName());
}

// A view whose window is made again gets a new context on the same render
// context (the host's destroy and create of the window's GL): what the old
// context held must be set again in the new one.
TEST_F(SurfaceBindingTest, ContextMadeAgainSetsDrawModeMaterialAndTextureAfresh) {
  CTexture texture;
  texture.SetPicture(CheckerPicture());
  CMaterial material;
  material.m_color = CColor(0.8f, 0.4f, 0.2f);
  constexpr int kShaded = kDrawDepthTest | kDrawFilled | kDrawLighting;
  rc->EnableTexture(1);
  rc->SetDrawMode(kShaded);
  rc->SetMaterial(&material);
  ASSERT_EQ(rc->ShareTexture(&texture), 1);
  rc->SetTexture(&texture);
  ASSERT_EQ(rc->textureBound, 1);

  // Destroys the GL context while the render context and the texture live on, so both still carry
  // values from the old one until CreateContext and InitGL run.
  rc->hglrc.reset();
  ASSERT_GT(rc->CreateContext(kPixelFormatBitmap), 0);
  EXPECT_EQ(rc->sharedTexture, 0u);
  ASSERT_EQ(rc->InitGL(kViewPerspective), 1);
  EXPECT_EQ(rc->textureBound, 0);

  // The same mode, material and texture as before. Comparing them with remembered values would
  // skip the calls and leave the new context at GL's defaults.
  rc->SetDrawMode(kShaded);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(Integer(GL_POLYGON_MODE), GL_FILL);
  EXPECT_EQ(rc->SetMaterial(&material), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), material.m_color, "material in the new context");
  EXPECT_EQ(rc->ShareTexture(&texture), 1);
  EXPECT_EQ(rc->SetTexture(&texture), 1);
  EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), texture.GetGLName());
}

// An undo record may free the material and texture drawn last, between two
// frames; the next frame must not touch them (the sanitizer sees it when it
// does).
TEST_F(SurfaceBindingTest, FrameStartsWithoutTheLastFramesMaterialAndTexture) {
  auto texture = std::make_unique<CTexture>();
  texture->SetPicture(CheckerPicture());
  ASSERT_EQ(texture->CreateGL(0), 1);
  auto material = std::make_unique<CMaterial>();
  material->m_color = CColor(0.8f, 0.4f, 0.2f);
  rc->EnableTexture(1);
  rc->BeginDraw();
  rc->SetDrawMode(kDrawFilled);
  rc->SetMaterial(material.get());
  rc->SetTexture(texture.get());
  rc->EndDraw();
  // Both objects are freed after EndDraw and before the next BeginDraw, while they were the last
  // ones set.
  texture.reset();
  material.reset();

  rc->BeginDraw();
  EXPECT_EQ(rc->currentMaterial, nullptr);
  EXPECT_EQ(rc->currentTexture, nullptr);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
  // Returns 0 because BeginDraw already dropped the texture; there is nothing to remove and no old
  // material to apply again.
  EXPECT_EQ(rc->SetTexture(nullptr), 0);
  CMaterial next;
  next.m_color = CColor(0.2f, 0.6f, 0.4f);
  EXPECT_EQ(rc->SetMaterial(&next), 1);
  ExpectColor(MaterialColor(GL_DIFFUSE), next.m_color, "material of the new frame");
  rc->EndDraw();
}

}  // namespace
