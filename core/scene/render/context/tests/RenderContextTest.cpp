/*
 * Checks CRC both without OpenGL, through a fake surface and a fake context, and with real
 * off-screen contexts whose GL state and pixels are read back. Tests built on ListSource lend it
 * to the context's hdc, call CreateContext and compare the format number chosen. Tests on
 * RenderContextGlTest start after InitGL, with solid display on and the eye on the +z axis looking
 * at the origin, and then change switches, modes, camera or lights. Several of them run a sequence
 * on one context, so an expected value can depend on the calls before it.
 */
#include "core/scene/render/context/RenderContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/scene/render/camera/ViewState.h"
#include "core/scene/render/context/LightScale.h"
#include "core/scene/render/context/PixelFormatChoice.h"
#include "core/scene/render/context/tests/RenderContextGlFixture.h"
#include "core/scene/surface/Material.h"
#include "platform/gl/Accumulation.h"
#include "testing/ExpectedImage.h"

namespace {

// A context that only exists; the format tests never draw.
class FakeContext final : public orv::GlContext {
 public:
  bool MakeCurrent() override { return true; }
  void Release() override {}
  bool IsCurrent() const override { return true; }
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  orv::GlPixelFormat PixelFormat() const override { return {}; }
  bool SwapBuffers() override { return true; }
};

// A surface offering a hand-written list of formats.
class ListSource final : public orv::GlFormatSource {
 public:
  ListSource(std::vector<PIXELFORMATDESCRIPTOR> formats, int bitsPerPixel)
      : m_formats(std::move(formats)), m_bitsPerPixel(bitsPerPixel) {}

  int BitsPerPixel() const override { return m_bitsPerPixel; }
  int FormatCount() const override { return static_cast<int>(m_formats.size()); }
  bool DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const override {
    // Format numbers start at 1, which leaves 0 free for CreateContext to report that nothing
    // fits.
    if (index < 1 || index > FormatCount()) return false;
    format = m_formats[static_cast<size_t>(index - 1)];
    return true;
  }
  bool SetFormat(int index) override {
    // Recorded before the refusal is decided, so the list also holds the refused numbers, in the
    // order they were tried.
    tried.push_back(index);
    return refused.count(index) == 0;
  }
  std::unique_ptr<orv::GlContext> CreateContext() override {
    // The null answer drives CreateContext to its -1 result even though a format was set.
    return makesContexts ? std::make_unique<FakeContext>() : nullptr;
  }

  std::set<int> refused;
  bool makesContexts = true;
  std::vector<int> tried;

 private:
  std::vector<PIXELFORMATDESCRIPTOR> m_formats;
  int m_bitsPerPixel;
};

constexpr uint32_t kWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
constexpr uint32_t kBitmapFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
constexpr int kDeviceBits = 32;

// Fields that are not passed in stay zero. The descriptor stores its bit counts in single bytes,
// hence the casts and a limit of 255 for each.
PIXELFORMATDESCRIPTOR Format(uint32_t flags, int colorBits, int depthBits, int stencilBits, int accumBits,
                             uint8_t pixelType = PFD_TYPE_RGBA) {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof(format);
  format.nVersion = 1;
  format.dwFlags = flags;
  format.iPixelType = pixelType;
  format.cColorBits = static_cast<uint8_t>(colorBits);
  format.cDepthBits = static_cast<uint8_t>(depthBits);
  format.cStencilBits = static_cast<uint8_t>(stencilBits);
  format.cAccumBits = static_cast<uint8_t>(accumBits);
  return format;
}

// Each window format misses one requirement, so the flags that waive it pick it.
std::vector<PIXELFORMATDESCRIPTOR> MixedFormats() {
  return {
      Format(kWindowFlags, kDeviceBits, 24, 8, 64, PFD_TYPE_COLORINDEX),  // 1 wrong pixel type
      Format(kWindowFlags, kDeviceBits, 0, 8, 64),                        // 2 no depth
      Format(kWindowFlags, kDeviceBits, 24, 0, 64),                       // 3 no stencil
      Format(kWindowFlags, kDeviceBits, 24, 8, 0),                        // 4 no accumulation
      Format(kWindowFlags, 16, 24, 8, 64),                                // 5 other colour depth
      Format(kWindowFlags | PFD_GENERIC_FORMAT, kDeviceBits, 16, 8, 64),  // 6 generic, shallow depth
      Format(kWindowFlags | PFD_GENERIC_FORMAT, kDeviceBits, 24, 8, 64),  // 7 generic, complete
      Format(kBitmapFlags, 24, 16, 8, 64),                                // 8 bitmap, shallow depth
      Format(kBitmapFlags, 24, 32, 8, 64),                                // 9 bitmap, complete
  };
}

// The low four bits of the flags give the kind, and each of the high four waives one requirement.
// With 0x01, formats 1 to 5 each miss something and 6 is too shallow, so 7 is taken; 0x21 waives
// the depth, and the search already ends at 2. 0xF1 waives all four and still passes over 1,
// because the pixel type cannot be waived. With 0x23 the waiver has no effect, so the shallow
// format 8 is skipped and 9 is taken.
TEST(RenderContextFormatTest, CreateContextTakesTheFirstFormatMeetingTheFlags) {
  const struct {
    int flags;
    int result;
  } cases[] = {
      {0x00, 0}, {0x10, 0}, {0x05, 0}, {0x0F, 0},  // no valid kind
      {0x01, 7}, {0x21, 2}, {0x41, 3}, {0x81, 4},
      {0x11, 5}, {0xF1, 2}, {0x02, 7}, {0x22, 7},  // the waivers belong to kind 1
      {0x03, 9}, {0x23, 9},
  };
  for (const auto& c : cases) {
    CRC rc;
    ListSource source(MixedFormats(), kDeviceBits);
    // Setting hdc alone, with dc left empty, makes the search run over the hand-written list.
    rc.hdc = &source;
    EXPECT_EQ(rc.CreateContext(c.flags), c.result) << std::hex << c.flags;
    EXPECT_EQ(rc.hglrc != nullptr, c.result > 0) << std::hex << c.flags;
  }
}

TEST(RenderContextFormatTest, RefusedFormatsAreSkippedAndAFailedContextGivesMinusOne) {
  const std::vector<PIXELFORMATDESCRIPTOR> formats = {Format(kBitmapFlags, 24, 24, 8, 24),
                                                      Format(kBitmapFlags, 24, 24, 8, 24)};
  CRC rc;
  ListSource source(formats, kDeviceBits);
  // Both formats fit equally well, so only this refusal can move the choice from 1 to 2.
  source.refused = {1};
  rc.hdc = &source;
  EXPECT_EQ(rc.CreateContext(kPixelFormatBitmap), 2);
  EXPECT_EQ(source.tried, (std::vector<int>{1, 2}));

  CRC failing;
  ListSource noContext(formats, kDeviceBits);
  noContext.makesContexts = false;
  failing.hdc = &noContext;
  // A format was found and set here, so the result is -1 and not the 0 that stands for no match.
  EXPECT_EQ(failing.CreateContext(kPixelFormatBitmap), -1);
  EXPECT_EQ(failing.hglrc, nullptr);

  // With no surface there is no list to search, which counts as no format found and not as a
  // failed context.
  CRC noSurface;
  EXPECT_EQ(noSurface.CreateContext(kPixelFormatBitmap), 0);
}

// In PFD bits, 0x25 is window, OpenGL and double buffering, 0x65 adds the generic bit, and 0x68 is
// bitmap, OpenGL and generic. The invalid kinds 0 and 4 keep only the OpenGL bit, 0x20. The window
// kinds take their colour depth from the surface, 32 here, while the others ask for 24.
TEST(RenderContextFormatTest, BuildPixelFormatAsksForTheKindsFlagsAndSizes) {
  const struct {
    int type;
    uint32_t flags;
    int colorBits;
  } cases[] = {
      {1, 0x25, kDeviceBits}, {2, 0x65, kDeviceBits}, {3, 0x68, 24}, {0, 0x20, 24}, {4, 0x20, 24},
  };
  CRC rc;
  ListSource source({}, kDeviceBits);
  rc.hdc = &source;
  for (const auto& c : cases) {
    const PIXELFORMATDESCRIPTOR format = rc.BuildPixelFormat(c.type);
    EXPECT_EQ(format.dwFlags, c.flags) << c.type;
    EXPECT_EQ(format.cColorBits, c.colorBits) << c.type;
    EXPECT_EQ(format.nSize, 40);
    EXPECT_EQ(format.nVersion, 1);
    EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(format.cAccumBits, 24);
    EXPECT_EQ(format.cDepthBits, 32);
    EXPECT_EQ(format.cStencilBits, 8);
    EXPECT_EQ(format.iLayerType, PFD_MAIN_PLANE);
    EXPECT_EQ(format.cAlphaBits, 0);
  }
}

TEST(RenderContextFormatTest, OffscreenTargetOffersTheBitmapKindOnly) {
  CRC window(16, 16);
  // Colour depth is waived so that it cannot be the reason for the refusal. The calls that follow
  // show what each one answers when there is no context.
  EXPECT_EQ(window.CreateContext(kPixelFormatWindow | kWaiveColorBits), 0);
  EXPECT_EQ(window.MakeCurrent(1), 0);
  EXPECT_EQ(window.InitGL(kViewTop), 0);
  EXPECT_EQ(window.BeginDraw(), -1);
  EXPECT_EQ(window.GetAccumulation(), nullptr);

  // The sides differ, so exchanging width and height would be noticed.
  CRC bitmap(16, 8);
  ASSERT_EQ(bitmap.CreateContext(kPixelFormatBitmap), 1);
  const orv::GlPixelFormat format = bitmap.hglrc->PixelFormat();
  EXPECT_EQ(bitmap.hglrc->Width(), 16);
  EXPECT_EQ(bitmap.hglrc->Height(), 8);
  EXPECT_GE(format.depthBits, kRequiredDepthBits);
  EXPECT_GE(format.stencilBits, kRequiredStencilBits);
  ASSERT_NE(bitmap.GetAccumulation(), nullptr);
  EXPECT_EQ(bitmap.GetAccumulation()->Width(), 16);

  EXPECT_EQ(bitmap.MakeCurrent(1), 1);
  EXPECT_TRUE(bitmap.hglrc->IsCurrent());
  EXPECT_EQ(bitmap.MakeCurrent(0), 1);
  EXPECT_FALSE(bitmap.hglrc->IsCurrent());

  EXPECT_EQ(CRC::CreateOffscreen(0, 0), nullptr);
}

// Selected is tested before dimmed and dimmed before gray, so 6 gives yellow and 12 gives olive.
// The dim colour replaces olive for 4 and 12, but not yellow for 6, where the selected bit is also
// on.
TEST(RenderContextTest, HighlightBitsChooseTheDrawColour) {
  const CColor olive(0.6f, 0.6f, 0.0f);
  const struct {
    int bits;
    CColor highlight;
    CColor dimmed;  // GetDrawColor(1)
  } cases[] = {
      {0, CColor::White, CColor::White},   {2, CColor::Yellow, CColor::Yellow}, {4, olive, CColor::Gray50},
      {6, CColor::Yellow, CColor::Yellow}, {8, CColor::Gray50, CColor::Gray50}, {12, olive, CColor::Gray50},
  };
  CRC rc;
  int previous = 0;
  for (const auto& c : cases) {
    // Each call returns the bits of the row before, so the rows form a chain that starts from 0
    // and depends on their order.
    EXPECT_EQ(rc.SetHighlight(c.bits), previous);
    previous = c.bits;
    EXPECT_EQ(rc.highlightColor, c.highlight) << c.bits;
    EXPECT_EQ(rc.GetDrawColor(1), c.dimmed) << c.bits;
    EXPECT_EQ(rc.GetDrawColor(0), c.highlight) << c.bits;
  }
}

// The constructor alone sets up the lights; no GL context is made here, so the values are read
// from the light objects and not from GL.
TEST(RenderContextTest, NewContextHasTheFixedLightsAndSwitchesReportChanges) {
  const struct {
    float intensity;
    CVector3F direction;
  } expected[] = {{0.75f, {-1.5f, 1.0f, 0.5f}}, {1.75f, {1.0f, -1.5f, 1.0f}}, {0.75f, {-0.5f, 1.0f, -1.5f}}};
  CRC rc;
  for (int i = 0; i < CRC::kLightCount; ++i) {
    const CGlLight& light = rc.lights[static_cast<size_t>(i)];
    EXPECT_EQ(light.m_lightType, CGlLight::kLightDirectional);
    EXPECT_EQ(light.m_glLight, GL_LIGHT0 + i);
    EXPECT_EQ(light.m_color, CColor::White);
    EXPECT_EQ(light.m_intensity, expected[i].intensity);
    EXPECT_EQ(light.m_direction.x, expected[i].direction.x);
    EXPECT_EQ(light.m_direction.y, expected[i].direction.y);
    EXPECT_EQ(light.m_direction.z, expected[i].direction.z);
  }
  EXPECT_EQ(rc.dimColor, CColor::Gray50);
  EXPECT_EQ(rc.EnableSolid(1), 1);
  // Any non-zero argument means on: 5 finds the switch on already, reports no change and leaves
  // solid at 1.
  EXPECT_EQ(rc.EnableSolid(5), 0);
  EXPECT_EQ(rc.EnableTexture(0), 0);
  EXPECT_EQ(rc.EnableTransparency(1), 1);
  EXPECT_EQ(rc.EnableTransparency(0), 1);
  EXPECT_EQ(rc.solid, 1);
  EXPECT_EQ(rc.transparency, 0);
}

// InitGL has already run in the fixture. Much of the state follows from draw mode 0: without the
// filled bit polygons are outlines, depth test and lighting are off, and back faces are culled.
TEST_F(RenderContextGlTest, InitGLSetsTheStartingState) {
  std::array<float, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  EXPECT_FLOAT_EQ(clear[0], 0.4f);
  EXPECT_FLOAT_EQ(clear[1], 0.4f);
  EXPECT_FLOAT_EQ(clear[2], 0.8f);
  EXPECT_FLOAT_EQ(clear[3], 0.0f);
  // GL answers this query with two values, for front and back faces, so the buffer must hold two.
  std::array<GLint, 2> polygonMode{};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
  EXPECT_EQ(polygonMode[0], GL_LINE);
  EXPECT_EQ(polygonMode[1], GL_LINE);
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
  EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DITHER));
  for (GLenum off : {GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_LIGHTING}) {
    EXPECT_FALSE(glIsEnabled(off)) << off;
  }
  EXPECT_EQ(Integer(GL_DRAW_BUFFER), GL_FRONT);
  EXPECT_EQ(rc->camera.m_viewType, kViewPerspective);
}

TEST_F(RenderContextGlTest, ViewportNeedsAValidProjection) {
  // A camera that never had a view has no clip range: glOrtho refuses it.
  auto fresh = CRC::CreateOffscreen(8, 8);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->SetViewport(8, 8), 0);
  // The size reaches the camera even though the projection fails, so a 0 result does not mean that
  // nothing changed.
  EXPECT_EQ(fresh->camera.m_width, 8);
}

// Projects one point in two ways, with the camera's WorldToScreen and with gluProject on the
// matrices read from GL, and expects the same pixel position. This keeps picking by the camera in
// step with what GL draws, for a free perspective eye and for a preset view.
TEST_F(RenderContextGlTest, LookAtStoresTheMatrixGlHoldsAndProjectionMatchesTheCamera) {
  const CVector3D eye(1200.0, -1500.0, 900.0);
  const CVector3D point(300.0, 200.0, -100.0);
  for (int view : {kViewPerspective, kViewTop}) {
    rc->camera.SetView(view);
    if (view == kViewPerspective) {
      LookFrom(eye);
    } else {
      // SetView changes only the camera; this call carries the preset to GL's viewport and
      // matrices. In the other branch LookFrom does it.
      ASSERT_EQ(rc->SetViewport(kWidth, kHeight), 1);
    }
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    std::array<GLint, 4> viewport{};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // Exact equality is meant: the camera's copy has to be the matrix GL holds, including its
    // rounding.
    EXPECT_EQ(rc->camera.m_viewMatrix.m, modelview) << view;
    // GL keeps its matrices in floats.
    EXPECT_NEAR(rc->camera.m_viewMatrix.Transform(rc->camera.GetViewPoint()).Length(), 0.0, 1e-3);
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, kWidth, kHeight}));

    std::array<double, 3> window{};
    ASSERT_EQ(gluProject(point.x, point.y, point.z, modelview.data(), projection.data(), viewport.data(), &window[0],
                         &window[1], &window[2]),
              GL_TRUE);
    const CVector3D screen = rc->camera.WorldToScreen(point);
    EXPECT_NEAR(screen.x, window[0], 1e-6) << view;
    // gluProject counts y from the bottom and WorldToScreen from the top: in this frame 64 pixels
    // high, a window y of 10 is a screen y of 54.
    EXPECT_NEAR(screen.y, kHeight - window[1], 1e-6) << view;
  }
}

// Draws one square facing the eye and works out its colour from the light directions,
// independently of the renderer. The expected sum has no ambient term, so any ambient light would
// make the pixel too bright.
TEST_F(RenderContextGlTest, LitQuadTakesTheColourOfTheThreeLights) {
  CMaterial material;
  material.m_color = CColor(0.8f, 0.4f, 0.2f);
  rc->SetBackColor(CColor(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(rc->BeginDraw(), 0);
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  rc->SetMaterial(&material);
  DrawQuad(0.0, kQuadHalf);
  EXPECT_EQ(rc->EndDraw(), 1);
  EXPECT_EQ(Integer(GL_DRAW_BUFFER), GL_FRONT);

  // The view only moves the scene back, so the lights' eye directions are their world ones.
  const struct {
    float intensity;
    CVector3D direction;
  } lights[] = {{0.75f, {-1.5, 1.0, 0.5}}, {1.75f, {1.0, -1.5, 1.0}}, {0.75f, {-0.5, 1.0, -1.5}}};
  double lightSum = 0.0;
  for (int i = 0; i < CRC::kLightCount; ++i) {
    const auto& light = lights[i];
    std::array<float, 4> diffuse{};
    std::array<float, 4> position{};
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse.data());
    glGetLightfv(GL_LIGHT0 + i, GL_POSITION, position.data());
    EXPECT_FLOAT_EQ(diffuse[0], light.intensity) << i;
    EXPECT_NEAR(position[0], light.direction.x, 1e-6) << i;
    EXPECT_NEAR(position[1], light.direction.y, 1e-6) << i;
    EXPECT_NEAR(position[2], light.direction.z, 1e-6) << i;
    // A w of 0 marks the light as directional: its position is then a direction, with no distance.
    EXPECT_EQ(position[3], 0.0f) << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
    // Each light adds its intensity times the cosine between its direction and the square's normal
    // +z, or nothing from behind. The first gives 0.75 x 0.267 = 0.200, the second 1.75 x 0.485 =
    // 0.849 and the third, with negative z, 0: about 1.049 in all.
    lightSum += light.intensity * std::max(0.0, light.direction.GetUnit(1.0).z);
  }
  // With the sum of 1.049, component 0.8 becomes 214, 0.4 becomes 107 and 0.2 becomes 54. None
  // reaches 255, so clamping cannot hide an error.
  const auto lit = [&](float component) { return static_cast<int>(std::lround(255.0 * component * lightSum)); };
  ExpectRgb(PixelAt({0.0, 0.0, 0.0}), {lit(0.8f), lit(0.4f), lit(0.2f), 255}, "lit quad");
  EXPECT_TRUE(MatchesExpected(ExpectedImages(ORV_TEST_DATA) / "lit_quad.png"));
  // At 750 from the centre on both axes the point lies outside the square, whose sides are at 500.
  // The back colour 0.1, 0.2, 0.3 times 255 rounds to 26, 51, 77.
  const Rgba background = PixelAt({kQuadHalf * 1.5, kQuadHalf * 1.5, 0.0});
  ExpectRgb(background, {26, 51, 77, 0}, "background");
  // ExpectRgb compares only the first three components, so alpha needs its own check.
  EXPECT_EQ(background[3], 0);
}

TEST_F(RenderContextGlTest, LightsScaledToTheStrongestShowNoFaceBrighterThanItsMaterial) {
  // Scaling divides every intensity by the largest, 1.75: the second light becomes 1 and the first
  // about 0.43, which keeps their ratio.
  ScaleLightsToStrongest(*rc);
  EXPECT_FLOAT_EQ(rc->lights[1].m_intensity, 1.0f);
  EXPECT_FLOAT_EQ(rc->lights[0].m_intensity, 0.75f / 1.75f);
  // #C0603A: a colour the unscaled lights wash out on walls.
  CMaterial material;
  // Unscaled, a face turned to the second light would get 192 x 1.75 = 336 in red, which is
  // clamped to 255 and shifts the hue.
  material.m_color = CColor(192.0f / 255.0f, 96.0f / 255.0f, 58.0f / 255.0f);
  const Rgba colour{192, 96, 58, 255};
  const CVector3D strongest = CVector3D(1.0, -1.5, 1.0).GetUnit(1.0);
  // The other two lights are behind this face, as their dot products with its normal are negative.
  // It gets exactly 1 times the material's colour, the brightest case the test allows.
  const CVector3D faces[] = {strongest,
                             {0.0, -1.0, 0.0},
                             {0.0, 0.0, 1.0},
                             {1.0, 0.0, 0.0},
                             {-1.0, 0.0, 0.0},
                             {0.0, 1.0, 0.0},
                             CVector3D(1.0, -1.0, 0.0).GetUnit(1.0)};
  for (const CVector3D& normal : faces) {
    // The eye looks straight at a square through the origin that faces it.
    rc->camera.m_eye = normal * kEyeDistance;
    rc->camera.m_target = {0.0, 0.0, 0.0};
    // The up vector must not be parallel to the line of sight, or the view has no defined roll; a
    // face looking along z therefore takes y as up.
    rc->camera.m_up = std::fabs(normal.z) > 0.9 ? CVector3D(0.0, 1.0, 0.0) : CVector3D(0.0, 0.0, 1.0);
    rc->camera.m_eyeDistance = kEyeDistance;
    ASSERT_EQ(rc->SetViewport(kWidth, kHeight), 1);
    rc->BeginDraw();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting | kDrawNoCulling);
    rc->SetMaterial(nullptr);
    rc->SetMaterial(&material);
    // The cross product is normalised because up need not be perpendicular to the normal. Then u,
    // v and the normal form a right-handed set, so the corners run counter-clockwise as seen from
    // the eye.
    const CVector3D u = rc->camera.m_up.Cross(normal).GetUnit(1.0) * kQuadHalf;
    const CVector3D v = normal.Cross(u);
    glNormal3d(normal.x, normal.y, normal.z);
    glBegin(GL_QUADS);
    for (const CVector3D& corner : {-u - v, u - v, u + v, v - u}) glVertex3d(corner.x, corner.y, corner.z);
    glEnd();
    rc->EndDraw();
    const Rgba shown = PixelAt({0.0, 0.0, 0.0});
    for (size_t i = 0; i < 3; ++i) {
      // Only an upper bound: faces turned away from the strongest light may be darker, but none
      // may exceed the material's colour.
      EXPECT_LE(shown[i], colour[i] + kColorTolerance)
          << "face (" << normal.x << ", " << normal.y << ", " << normal.z << "), component " << i;
    }
    // Comparing addresses picks out the first face, which works because the loop variable is a
    // reference into the array.
    if (&normal == &faces[0]) ExpectRgb(shown, colour, "face turned to the strongest light");
  }
}

TEST_F(RenderContextGlTest, SetDrawModeAppliesOnlyTheBitsThatChange) {
  const auto polygonMode = [] {
    std::array<GLint, 2> mode{};
    glGetIntegerv(GL_POLYGON_MODE, mode.data());
    return mode[0];
  };
  rc->EnableSolid(0);
  // All three bits depend on solid display, so the stored mode stays 0 and GL is left with
  // outlines and no depth test or lighting.
  EXPECT_EQ(rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting), 0);
  EXPECT_EQ(rc->drawMode, 0);
  EXPECT_EQ(polygonMode(), GL_LINE);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

  rc->EnableSolid(1);
  EXPECT_EQ(rc->SetDrawMode(kDrawFilled), 0);
  EXPECT_EQ(polygonMode(), GL_FILL);
  // A sentinel: culling is not part of the next change, so it must stay off.
  glDisable(GL_CULL_FACE);
  EXPECT_EQ(rc->SetDrawMode(kDrawFilled | kDrawDepthTest), kDrawFilled);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  // Puts GL back in step with drawMode, so that finding culling off after the next call proves
  // that SetDrawMode turned it off.
  glEnable(GL_CULL_FACE);

  // 0x1F sets all five bits. No culling and front culling are applied separately: culling is off,
  // yet the face to cull is still switched to the front.
  EXPECT_EQ(rc->SetDrawMode(0x1F), kDrawFilled | kDrawDepthTest);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_FRONT);

  // Without solid display the depth, fill and lighting bits fall away.
  rc->EnableSolid(0);
  // The return value is the mode stored before, 0x1F, while the new mode keeps only 0x18, the two
  // culling bits.
  EXPECT_EQ(rc->SetDrawMode(0x1F), 0x1F);
  EXPECT_EQ(rc->drawMode, kDrawNoCulling | kDrawCullFront);
  EXPECT_EQ(polygonMode(), GL_LINE);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

  EXPECT_EQ(rc->SetDrawMode(0), kDrawNoCulling | kDrawCullFront);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The rows share one context and their order matters. The unknown pass 3 follows a transparent one
// to show that pass and blending both stay, and the fifth row turns blending on again so that
// switching transparency off has something to reset.
TEST_F(RenderContextGlTest, SetBlendModeNeedsSolidAndTransparentDisplay) {
  const struct {
    int solid, transparency, pass;
    int result, passMode;
    bool blend;
  } cases[] = {
      {1, 1, 1, 1, kPassOpaque, false},     {1, 1, 2, 1, kPassTransparent, true},
      {1, 1, 3, 0, kPassTransparent, true},  // an unknown pass changes nothing
      {1, 1, 0, 0, kPassNone, false},       {1, 1, 2, 1, kPassTransparent, true},
      {1, 0, 2, 0, kPassNone, false},       {0, 1, 2, 0, kPassNone, false},
  };
  for (const auto& c : cases) {
    rc->EnableSolid(c.solid);
    rc->EnableTransparency(c.transparency);
    EXPECT_EQ(rc->SetBlendMode(c.pass), c.result) << c.solid << c.transparency << c.pass;
    EXPECT_EQ(rc->passMode, c.passMode) << c.solid << c.transparency << c.pass;
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blend) << c.solid << c.transparency << c.pass;
  }
  // The blend function outlives the blending itself, so it can still be read although the last row
  // left blending off.
  EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

// Saves the state of view 2, changes everything saved, and shows that a state is applied only to a
// context with the same view number.
TEST_F(RenderContextGlTest, ViewStatesGoBackToTheViewTheyWereSavedFrom) {
  rc->viewNumber = 2;
  rc->viewMode = 3;
  rc->camera.m_eye = CVector3D(100, 200, 300);
  rc->SetBackColor(CColor(0.25f, 0.5f, 0.75f));
  rc->EnableSolid(1);
  rc->EnableTransparency(1);
  CViewStateAry states;
  states.Update({rc.get()});
  ASSERT_EQ(states.GetSize(), 1);

  rc->viewMode = 1;
  rc->camera.m_eye = CVector3D(0, 0, 1);
  rc->EnableSolid(0);
  rc->EnableTransparency(0);
  // Only the number differs from the saved state's now, so it alone must keep Apply from restoring
  // the view mode to 3.
  rc->viewNumber = 5;
  states.Apply(rc.get());  // another view: left alone
  EXPECT_EQ(rc->viewMode, 1);

  rc->viewNumber = 2;
  // With the number back at 2 the state matches again, and the mode, eye, back colour and switches
  // return together.
  states.ApplyAll({rc.get()});
  EXPECT_EQ(rc->viewMode, 3);
  EXPECT_EQ(rc->camera.m_eye, CVector3D(100, 200, 300));
  EXPECT_FLOAT_EQ(rc->backColor.b, 0.75f);
  EXPECT_EQ(rc->solid, 1);
  EXPECT_EQ(rc->transparency, 1);
  EXPECT_EQ(rc->texturing, 0);
}

}  // namespace
