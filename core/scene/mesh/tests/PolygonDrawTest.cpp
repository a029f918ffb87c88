/*
 * Draws small polygons into an off-screen top view and reads the pixels back. The fixture sets up
 * the context, its lights and a grey material; a test builds a MeshData, turns it into a polygon,
 * draws it, calls Capture and then compares levels or a stored image. Capture has to come after
 * the draw and before Level, which reads the captured pixels. Expected grey levels come from
 * LitLevel, which repeats the lighting sum by hand, and several tests also check that the GL state
 * and the draw mode come back unchanged.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "testing/TopView.h"

namespace pgn_test {
namespace {

// One world unit a pixel: world (x, y) is window (32 + x, 32 - y).
constexpr int kPolygonViewSize = 64;
const std::filesystem::path kPolygonImages = ExpectedImages(ORV_TEST_DATA);
constexpr int kPolygonCentre = kPolygonViewSize / 2;
constexpr float kPolygonHalf = 16.0f;
// Pixel 36 is 4 units from the centre, well within the square's half side of 16; pixel 4 is 28
// units away and shows the background.
constexpr int kInside = kPolygonCentre + 4;
constexpr int kOutside = 4;
constexpr int kPolygonLevelTolerance = 4;
constexpr float kPolygonGrey = 0.5f;

// The render context's three directional lights, as (direction, intensity).
struct Light {
  CVector3D direction;
  double intensity;
};
const Light kLights[] = {{{-1.5, 1.0, 0.5}, 0.75}, {{1.0, -1.5, 1.0}, 1.75}, {{-0.5, 1.0, -1.5}, 0.75}};

// The diffuse level (0 to 255) of a surface of colour `diffuse` facing +z.
int LitLevel(float diffuse) {
  double sum = 0.0;
  // A directional light adds its intensity times the cosine between its direction and +z, and
  // nothing from behind. The three give about 0.200 + 0.849 + 0 = 1.049, so grey 0.5 comes to
  // 0.525 * 255, rounded to 134.
  for (const Light& light : kLights) sum += light.intensity * std::max(0.0, light.direction.GetUnit().z);
  return static_cast<int>(std::lround(std::min(1.0, diffuse * sum) * 255.0));
}

// The square facing the eye, or away from it.
MeshData FacingSquare(bool away = false) {
  MeshData mesh = pgn_test::Square(-kPolygonHalf, -kPolygonHalf, 2 * kPolygonHalf);
  if (away) {
    // Corner order and normal are turned together, so culling and lighting agree on which side is
    // the front.
    mesh.indices = {3, 2, 1, 0};
    mesh.normals = {{0, 0, -1}};
  }
  return mesh;
}

// The top view in an off-screen context, black, lit by the context's lights.
class PolygonDrawTest : public TopViewTest {
 protected:
  PolygonDrawTest() : TopViewTest(kPolygonViewSize) {}

  void SetUp() override {
    // The base class goes first, as the lines below already use rc.
    TopViewTest::SetUp();
    rc->EnableTransparency(1);
    ApplyLights();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    grey.m_color = CColor(kPolygonGrey, kPolygonGrey, kPolygonGrey);
  }

  // Channel c (0 red, 1 green, 2 blue) at window x, y (y downwards).
  int Level(int x, int y, int c = 0) const { return At(x, y)[c]; }

  void ExpectLevel(int x, int y, int red, int green, int blue) const {
    EXPECT_NEAR(Level(x, y, 0), red, kPolygonLevelTolerance) << x << "," << y;
    EXPECT_NEAR(Level(x, y, 1), green, kPolygonLevelTolerance) << x << "," << y;
    EXPECT_NEAR(Level(x, y, 2), blue, kPolygonLevelTolerance) << x << "," << y;
  }

  // A modelview depth of 1 means that each matrix pushed while drawing was popped again. A vertex
  // array left enabled would leak into later draws.
  static void ExpectGlStateRestored() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    GLboolean vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    EXPECT_EQ(vertexArray, GL_FALSE);
  }

  CMaterial grey;
};

TEST_F(PolygonDrawTest, LitQuadInBothTransparencyPasses) {
  struct Case {
    const char* name;
    float transparency;  // below 0 for an opaque material
    int pass;
    int level;
  };
  const int lit = LitLevel(kPolygonGrey);
  // An opaque material is drawn with no pass or in the opaque pass, a transparent one in the
  // transparent pass. Over black, half transparency leaves half of 134, which is 67, and full
  // transparency leaves nothing.
  const Case cases[] = {
      {"opaque, no pass", -1.0f, kPassNone, lit},
      {"opaque, opaque pass", -1.0f, kPassOpaque, lit},
      {"opaque, transparent pass", -1.0f, kPassTransparent, 0},
      {"half transparent, opaque pass", 0.5f, kPassOpaque, 0},
      {"half transparent, transparent pass", 0.5f, kPassTransparent, lit / 2},
      {"fully transparent, transparent pass", 1.0f, kPassTransparent, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CMaterial material;
    material.m_color = grey.m_color;
    material.m_transparencyOn = c.transparency >= 0.0f ? 1 : 0;
    material.m_transparency = std::max(c.transparency, 0.0f);
    // The material is a new local in each round and may get the address of the last one. Clearing
    // the context's material first keeps a round from resting on the one before.
    rc->SetMaterial(nullptr);
    rc->SetBlendMode(c.pass);
    std::unique_ptr<CPolygon> polygon = MakePolygon(FacingSquare());
    polygon->m_pMaterial = &material;
    polygon->Draw(rc.get(), nullptr);
    // Back to no pass before the checks, so that a round leaves no blending behind.
    rc->SetBlendMode(kPassNone);
    ExpectGlStateRestored();
    Capture();
    ExpectLevel(kInside, kInside, c.level, c.level, c.level);
    ExpectLevel(kOutside, kInside, 0, 0, 0);
    EXPECT_EQ(rc->drawMode, kDrawDepthTest | kDrawFilled | kDrawLighting);
  }
}

TEST_F(PolygonDrawTest, VertexNormalsAndPlacement) {
  MeshData mesh = FacingSquare();
  // The flag has to be set before MakePolygon, which allocates by it; the single face normal then
  // gives way to one normal per vertex.
  mesh.flags |= CPolygon::kVertexNormals;
  mesh.normals.assign(4, {0, 0, 1});
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  polygon->m_pMaterial = &grey;
  CMatrix3D moved;
  // The square moves to world x from 4 to 36, cut off by the view's edge at 32. Pixel 62 (x = 30)
  // becomes lit, and pixel 22 (x = -10), which the unmoved square would cover, stays black.
  moved.Translate(20, 0, 0);
  polygon->Draw(rc.get(), &moved);
  ExpectGlStateRestored();
  Capture();
  EXPECT_TRUE(MatchesExpected(kPolygonImages / "vertex_normals.png", 1));
  const int lit = LitLevel(kPolygonGrey);
  ExpectLevel(kPolygonCentre + 30, kPolygonCentre, lit, lit, lit);
  ExpectLevel(kPolygonCentre - 10, kPolygonCentre, 0, 0, 0);
}

TEST_F(PolygonDrawTest, UnlitColourAndTheDrawModeComesBack) {
  // No material and no normals: the polygon's colour, lighting off while it draws.
  MeshData mesh = FacingSquare();
  mesh.colors = {CColor::Red};
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  // Square supplies a face normal, so it has to be removed here.
  polygon->m_normals.clear();
  polygon->Draw(rc.get(), nullptr);
  Capture();
  EXPECT_TRUE(MatchesExpected(kPolygonImages / "unlit_colour.png", 1));
  ExpectLevel(kInside, kInside, 255, 0, 0);
  EXPECT_EQ(rc->drawMode, kDrawDepthTest | kDrawFilled | kDrawLighting);
  EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
}

TEST_F(PolygonDrawTest, TwoSidedPolygonIsDrawnFromBehind) {
  for (bool twoSided : {false, true}) {
    SCOPED_TRACE(twoSided);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::unique_ptr<CPolygon> polygon = MakePolygon(FacingSquare(true));
    polygon->m_pMaterial = &grey;
    polygon->m_attr.flags = twoSided ? CPgnAttr::kTwoSided : 0;
    polygon->Draw(rc.get(), nullptr);
    ExpectGlStateRestored();
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    // Starts at the wrong value, so a query that fails to write cannot pass for a restored state.
    GLint twoSide = 1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, 0);
    Capture();
    // Seen from behind, the two-sided square must reach the full 134 of a front face. With its own
    // normal (0, 0, -1) it would catch just the third light and come to about 77, so this also
    // shows that the normal is turned for the back.
    const int level = twoSided ? LitLevel(kPolygonGrey) : 0;
    ExpectLevel(kInside, kInside, level, level, level);
  }
}

TEST_F(PolygonDrawTest, HighlightFillsTranslucently) {
  struct Case {
    int bits;
    CColor color;
    int level;  // of the red and green channels
  };
  // The selected fill covers half of the black background: 255 / 2 gives 128. Dimmed covers a
  // quarter: 0.6 * 255 = 153 gives 38. With both bits set, selected wins.
  const Case cases[] = {
      {kHighlightSelected, CColor::Yellow, 128},
      {kHighlightSelected | kHighlightDimmed, CColor::Yellow, 128},
      {kHighlightDimmed, CColor(0.6f, 0.6f, 0.0f), 38},
      {kHighlightGray, CColor::Gray50, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rc->SetHighlight(c.bits);
    std::unique_ptr<CPolygon> polygon = MakePolygon(FacingSquare());
    polygon->m_pMaterial = &grey;
    polygon->Draw(rc.get(), nullptr);
    ExpectGlStateRestored();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    Capture();
    // The material is set but must not show through: blue stays 0 under the yellow fills, where
    // lit grey would raise it.
    ExpectLevel(kInside, kInside, c.level, c.level, c.color.b > 0 ? c.level : 0);
    ExpectLevel(kOutside, kOutside, 0, 0, 0);
  }
  rc->SetHighlight(0);
  // With no highlight set DrawHighlight reports 0, meaning it has drawn nothing in place of the
  // polygon.
  EXPECT_EQ(MakePolygon(FacingSquare())->DrawHighlight(rc.get(), nullptr), 0);
}

// Shape groups and placed parts set the context's display state while they draw.
TEST_F(PolygonDrawTest, NothingIsDrawnWhileTheContextDrawsSomethingHidden) {
  std::unique_ptr<CPolygon> polygon = MakePolygon(FacingSquare());
  polygon->m_pMaterial = &grey;
  rc->displayState = kDisplayHidden;
  rc->SetHighlight(kHighlightSelected);
  // Reports 1 although nothing appears: the highlight counts as dealt with while the context is
  // hidden. The normal Draw below must leave the picture black as well.
  EXPECT_EQ(polygon->DrawHighlight(rc.get(), nullptr), 1);
  rc->SetHighlight(0);
  polygon->Draw(rc.get(), nullptr);
  Capture();
  ExpectLevel(kInside, kInside, 0, 0, 0);
}

// Faces go to GL in batches kept from draw to draw; faces changed in place
// are drawn as they now are.
TEST_F(PolygonDrawTest, FacesChangedInPlaceAreDrawnAsTheyNowAre) {
  MeshData mesh = pgn_test::Square(-24.0f, -8.0f, 16.0f);
  // Adds the positions of a second square but no face for it, so the mesh has 8 vertices and one
  // face on the first 4.
  const MeshData right = pgn_test::Square(8.0f, -8.0f, 16.0f);
  mesh.positions.insert(mesh.positions.end(), right.positions.begin(), right.positions.end());
  mesh.flags |= CPolygon::kVertexNormals;
  mesh.normals.assign(mesh.positions.size(), {0, 0, 1});
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  polygon->m_pMaterial = &grey;
  const int lit = LitLevel(kPolygonGrey);
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved);
    if (moved) {
      // Indices 0 to 3 become 4 to 7, which moves the face from the left square to the right one.
      // The array is written directly with no call to announce it, so Draw has to notice the
      // change in what it kept.
      for (int32_t& index : polygon->m_indices) index += 4;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    polygon->Draw(rc.get(), nullptr);
    Capture();
    ExpectLevel(kPolygonCentre - 16, kPolygonCentre, moved ? 0 : lit, moved ? 0 : lit, moved ? 0 : lit);
    ExpectLevel(kPolygonCentre + 16, kPolygonCentre, moved ? lit : 0, moved ? lit : 0, moved ? lit : 0);
  }
}

// Faces with a normal each go to GL in runs of one normal: the picture is
// the one drawing them face by face gives, and the last face's normal stays
// current.
TEST_F(PolygonDrawTest, FacesOfOneNormalEachAreDrawnAsFaceByFace) {
  // Four quads side by side: the third tilted towards the lights, the first
  // two and the last facing the eye; a triangle of its own normal ends them.
  MeshData mesh;
  const CVector3F up{0.0f, 0.0f, 1.0f};
  const CVector3F tilted = CVector3F(-0.6f, 0.0f, 0.8f);
  const CVector3F last = CVector3F(0.0f, 0.6f, 0.8f);
  for (int q = 0; q < 4; ++q) {
    const MeshData square = pgn_test::Square(-30.0f + 15.0f * static_cast<float>(q), -7.0f, 14.0f);
    const auto base = static_cast<int32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), square.positions.begin(), square.positions.end());
    mesh.corners.push_back(4);
    // Indices in a square count from 0, so they are shifted past the positions already there: the
    // second quad uses 4 to 7.
    for (int32_t i : square.indices) mesh.indices.push_back(base + i);
    // The normals form the runs up up, tilted, up, last. The up after the tilted quad shows
    // whether a run ends where the normal changes, even if the same normal returns later.
    mesh.normals.push_back(q == 2 ? tilted : up);
  }
  const auto base = static_cast<int32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), {{-30.0f, 10.0f, 0.0f}, {-16.0f, 10.0f, 0.0f}, {-23.0f, 26.0f, 0.0f}});
  mesh.corners.push_back(3);
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
  mesh.normals.push_back(last);
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  // Set on the context and not on the polygon, so the hand-drawn frame and the polygon's own use
  // the same material.
  rc->SetMaterial(&grey);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The reference picture, drawn in immediate mode. The index position runs on across the faces,
  // because their corners lie end to end in one list.
  for (size_t face = 0, at = 0; face < mesh.corners.size(); ++face) {
    glBegin(GL_POLYGON);
    glNormal3fv(&mesh.normals[face].x);
    for (int k = 0; k < mesh.corners[face]; ++k)
      glVertex3fv(&mesh.positions[static_cast<size_t>(mesh.indices[at++])].x);
    glEnd();
  }
  Capture();
  // A copy, since the next Capture replaces pixels.
  const std::vector<uint8_t> faceByFace = pixels;

  // The loop above left the last face's normal current. Without this other value, the check of the
  // current normal would pass even if Draw never set one.
  glNormal3f(1.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  polygon->Draw(rc.get(), nullptr);
  std::array<float, 4> current{};
  glGetFloatv(GL_CURRENT_NORMAL, current.data());
  Capture();
  EXPECT_TRUE(pixels == faceByFace);
  // Guards the comparison itself: the first quad is at about 134 and the tilted third at about 88,
  // so ignored normals would show.
  EXPECT_NE(Level(kPolygonCentre - 23, kPolygonCentre), Level(kPolygonCentre + 7, kPolygonCentre));
  EXPECT_FLOAT_EQ(current[0], last.x);
  EXPECT_FLOAT_EQ(current[1], last.y);
  EXPECT_FLOAT_EQ(current[2], last.z);
  ExpectGlStateRestored();
}

// Outlines are drawn face by face: a quad shows its four sides and no diagonal.
TEST_F(PolygonDrawTest, OutlinesShowNoDiagonal) {
  MeshData mesh = FacingSquare();
  mesh.colors = {CColor::Red};
  mesh.flags |= CPolygon::kVertexNormals;
  mesh.normals.assign(4, {0, 0, 1});
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  polygon->m_normals.clear();
  // Without the filled bit, edges alone are drawn.
  rc->SetDrawMode(kDrawDepthTest);
  polygon->Draw(rc.get(), nullptr);
  Capture();
  EXPECT_TRUE(MatchesExpected(kPolygonImages / "outlines.png", 1));
  int side = 0;
  // The left side lies at x = -16, on the border of pixels 15 and 16. The line may fall on either,
  // so the brightest of pixels 15 to 17 counts.
  for (int x = kPolygonCentre - static_cast<int>(kPolygonHalf) - 1;
       x <= kPolygonCentre - static_cast<int>(kPolygonHalf) + 1; ++x) {
    side = std::max(side, Level(x, kPolygonCentre));
  }
  EXPECT_EQ(side, 255);
  // Neither diagonal comes near the middle of the square.
  for (int d = -8; d <= 8; ++d) {
    // Follows both diagonals, since a quad can be split along either, with one pixel of slack to
    // each side. Staying within 8 of the centre keeps clear of the sides 16 away.
    for (int x = kPolygonCentre + d - 1; x <= kPolygonCentre + d + 1; ++x) {
      EXPECT_EQ(Level(x, kPolygonCentre + d), 0) << x << "," << kPolygonCentre + d;
      EXPECT_EQ(Level(x, kPolygonCentre - d), 0) << x << "," << kPolygonCentre - d;
    }
  }
}

}  // namespace
}  // namespace pgn_test
