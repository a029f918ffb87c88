// Texture layers drawn over their polygon in an off-screen context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "testing/TopView.h"

namespace layer_test {
namespace {

// One world unit a pixel: world (x, y) is window (32 + x, 32 - y).
constexpr int kLayerViewSize = 64;
const std::filesystem::path kLayerImages = ExpectedImages(ORV_TEST_DATA);
constexpr int kLayerCentre = kLayerViewSize / 2;
constexpr float kLayerHalf = 16.0f;
constexpr int kLayerLevelTolerance = 4;
constexpr float kLayerGrey = 0.5f;

constexpr layer_test::Texel kRed = {255, 0, 0};
constexpr layer_test::Texel kBlue = {0, 0, 255};
constexpr layer_test::Texel kSeeThrough = {0, 0, 0};

struct Rgb {
  int r;
  int g;
  int b;
};
constexpr Rgb kRedLevel = {255, 0, 0};
constexpr Rgb kBlueLevel = {0, 0, 255};

// The square facing the eye, as two faces: the left half and the right half.
pgn_test::MeshData HalvedSquare() {
  pgn_test::MeshData mesh;
  mesh.positions = {{-kLayerHalf, -kLayerHalf, 0}, {0, -kLayerHalf, 0}, {kLayerHalf, -kLayerHalf, 0},
                    {-kLayerHalf, kLayerHalf, 0},  {0, kLayerHalf, 0},  {kLayerHalf, kLayerHalf, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {4, 4};
  mesh.indices = {0, 1, 4, 3, 1, 2, 5, 4};
  return mesh;
}

// The top view in an off-screen context, black, lit by the context's lights,
// filled and textured.
class TextureLayerDrawTest : public TopViewTest {
 protected:
  TextureLayerDrawTest() : TopViewTest(kLayerViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    rc->EnableTexture(1);
    ApplyLights();
    glEnable(GL_TEXTURE_2D);
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    grey = part.AddMaterial(CColor(kLayerGrey, kLayerGrey, kLayerGrey), "grey");
    // The lit grey of the polygon's own pass, drawn without layers.
    std::unique_ptr<CPolygon> plain =
        LayeredPolygon(part, pgn_test::Square(-kLayerHalf, -kLayerHalf, 2 * kLayerHalf), {});
    Draw(*plain);
    const int level = At(kLayerCentre, kLayerCentre).r;
    greyLevel = {level, level, level};
    ASSERT_GT(level, kLayerLevelTolerance);
    Clear();
  }

  // A texture of the part with its GL texture made.
  CTexture* Texture(Cover cover, int w, int h, std::initializer_list<layer_test::Texel> texels) {
    CTexture* texture = part.AddLayerTexture("layer", cover, Picture(w, h, texels));
    texture->CreateGL(0);
    // As the part's textures leave it once made: nothing bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
  }

  void Draw(CPolygon& polygon) {
    polygon.m_pMaterial = grey;
    polygon.Draw(rc.get(), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    Capture();
  }

  // Every pixel of the window rectangle [x0, x1) x [y0, y1) has the level.
  void ExpectArea(int x0, int x1, int y0, int y1, const Rgb& level) const {
    int wrong = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const TopViewPixel p = At(x, y);
        const bool near = std::abs(p.r - level.r) <= kLayerLevelTolerance &&
                          std::abs(p.g - level.g) <= kLayerLevelTolerance &&
                          std::abs(p.b - level.b) <= kLayerLevelTolerance;
        if (!near && wrong++ == 0) {
          ADD_FAILURE() << "first at " << x << "," << y << ": " << p[0] << " " << p[1] << " " << p[2];
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // The inside of the square less a pixel at its edges, and of its halves.
  static constexpr int kLeft = kLayerCentre - static_cast<int>(kLayerHalf) + 1;
  static constexpr int kRight = kLayerCentre + static_cast<int>(kLayerHalf) - 1;

  LayerPart part;  // its textures go before the base's context
  CMaterial* grey = nullptr;
  Rgb greyLevel = {};
};

TEST_F(TextureLayerDrawTest, ADecalIsDrawnOverItsBaseWithAnOffset) {
  CPrjPlane* plane = part.AddPlane(Texture(Cover::decal, 1, 1, {kRed}), 0, 0, 2 * kLayerHalf, 2 * kLayerHalf);
  std::unique_ptr<CPolygon> polygon =
      LayeredPolygon(part, pgn_test::Square(-kLayerHalf, -kLayerHalf, 2 * kLayerHalf), {plane});
  // A stricter depth test than the context's: only the offset lets the layer
  // through where the polygon's own pass was drawn.
  glDepthFunc(GL_LESS);
  Draw(*polygon);
  glDepthFunc(GL_LEQUAL);
  ExpectArea(kLeft, kRight, kLeft, kRight, kRedLevel);
  EXPECT_TRUE(MatchesExpected(kLayerImages / "decal.png", 1));
}

TEST_F(TextureLayerDrawTest, AnOpaqueLayerReplacesTheBaseAndTheLayersBelow) {
  CPrjPlane* decal = part.AddPlane(Texture(Cover::decal, 1, 1, {kRed}), 0, 0, 2 * kLayerHalf, 2 * kLayerHalf);
  CPrjPlane* paint = part.AddPlane(Texture(Cover::opaque, 1, 1, {kBlue}), 0, 0, 2 * kLayerHalf, 2 * kLayerHalf);
  std::unique_ptr<CPolygon> polygon =
      LayeredPolygon(part, pgn_test::Square(-kLayerHalf, -kLayerHalf, 2 * kLayerHalf), {decal, paint});
  // Without offset the paint passes the strict depth test only where nothing
  // was drawn before it: neither the base nor the decal is.
  glDepthFunc(GL_LESS);
  Draw(*polygon);
  glDepthFunc(GL_LEQUAL);
  ExpectArea(kLeft, kRight, kLeft, kRight, kBlueLevel);
}

TEST_F(TextureLayerDrawTest, DecalsStackAndReachOnlyTheirFaces) {
  // Below: red on the left half only, its image clear of the right half.
  // Above: over the whole square, blue on the left and see-through on the right.
  CPrjPlane* left =
      part.AddPlane(Texture(Cover::decal, 1, 1, {kRed}), -kLayerHalf / 2 - 1, 0, kLayerHalf, 2 * kLayerHalf);
  CPrjPlane* over =
      part.AddPlane(Texture(Cover::decal, 2, 1, {kBlue, kSeeThrough}), 0, 0, 2 * kLayerHalf, 2 * kLayerHalf);
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, HalvedSquare(), {left, over});
  ASSERT_EQ(polygon->GetLayers()->GetAt(0)->GetFaceFlags(), (std::vector<uint8_t>{1, 0}));
  Draw(*polygon);
  ExpectArea(kLeft, kLayerCentre - 1, kLeft, kRight, kBlueLevel);
  // The clamped red would spread over the right half if it were drawn there.
  ExpectArea(kLayerCentre + 1, kRight, kLeft, kRight, greyLevel);

  // Without the upper layer the red shows on the left half.
  polygon->GetLayers()->GetAt(1)->SetAlive(false);
  polygon->GetLayers()->SetCurrent();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Draw(*polygon);
  ExpectArea(kLeft, kLayerCentre - 1, kLeft, kRight, kRedLevel);
  ExpectArea(kLayerCentre + 1, kRight, kLeft, kRight, greyLevel);
}

TEST_F(TextureLayerDrawTest, LayersDrawOnTheFacesOfAWeldedPolygon) {
  // The halved square with vertices of its own for each half; welding
  // replaces the vertex and index arrays the layers were made on.
  pgn_test::MeshData mesh;
  mesh.positions = {{-kLayerHalf, -kLayerHalf, 0}, {0, -kLayerHalf, 0}, {0, kLayerHalf, 0},
                    {-kLayerHalf, kLayerHalf, 0},  {0, -kLayerHalf, 0}, {kLayerHalf, -kLayerHalf, 0},
                    {kLayerHalf, kLayerHalf, 0},   {0, kLayerHalf, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {4, 4};
  mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7};
  CPrjPlane* left =
      part.AddPlane(Texture(Cover::decal, 1, 1, {kRed}), -kLayerHalf / 2 - 1, 0, kLayerHalf, 2 * kLayerHalf);
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, mesh, {left});
  ASSERT_EQ(polygon->Weld(), 1);
  ASSERT_EQ(polygon->m_nVertex, 6);
  Draw(*polygon);
  ExpectArea(kLeft, kLayerCentre - 1, kLeft, kRight, kRedLevel);
  ExpectArea(kLayerCentre + 1, kRight, kLeft, kRight, greyLevel);
}

TEST_F(TextureLayerDrawTest, ALayerWithoutProjectionLeavesTheBaseAsItIs) {
  std::unique_ptr<CPolygon> polygon =
      LayeredPolygon(part, pgn_test::Square(-kLayerHalf, -kLayerHalf, 2 * kLayerHalf), {nullptr});
  Draw(*polygon);
  ExpectArea(kLeft, kRight, kLeft, kRight, greyLevel);
}

}  // namespace
}  // namespace layer_test
