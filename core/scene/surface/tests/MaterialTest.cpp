/*
 * Checks a surface material and the array that owns such materials: copying and equality, what
 * reaches OpenGL, the small preview picture of a lit sphere, the stored record, files, the
 * clipboard, and lookup by name, colour or equality. One helper fills a material with known
 * values, another turns a material into record bytes, and a third compares two materials including
 * the fields that equality ignores; the storage tests combine them to go out to bytes and back.
 * The OpenGL tests need a current context and share a fixture that makes one. The light direction
 * is static, so the preview tests share it across materials.
 */
#include "core/scene/surface/Material.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/scene/surface/Bmp.h"
#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"
#include "testing/SkipWithoutGl.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Bytes of a 4 x 3 sample, 24-bit: rows of 12 bytes.
constexpr int kFixtureWidth = 4;
// A row of 4 pixels takes 4 x 3 = 12 bytes, already a multiple of four, so the rows need no
// padding and the picture data is 3 x 12 = 36 bytes. The file test counts on that 36 when it works
// out how much shorter a file without the sample is.
constexpr int kFixtureHeight = 3;

// ORV_TEST_DATA has to be defined by the build as the root folder of the test data.
fs::path FixturePath(const std::string& name) { return fs::path(ORV_TEST_DATA) / "material" / name; }

// Runs the real writer into memory, so a test can compare whole records byte for byte. The result
// depends on whether the material holds a sample at that moment.
std::vector<uint8_t> Bytes(const CMaterial& material) {
  return StoreBytes([&](CArchive& ar) { CMaterial::Write(ar, material); });
}

// A material with every stored field away from its default.
void SetUpMaterial(CMaterial& material) {
  // Reflection and its switch are not touched here and keep their default of 0, because a read
  // does not bring them back. Tests that need them set them afterwards.
  material.SetName("Brick");
  material.m_number = 12;
  material.m_template = 4;
  material.m_reflectanceOn = 1;
  material.m_glossOn = 1;
  material.m_highlightOn = 1;
  material.m_transparencyOn = 0;
  material.m_emissionOn = 1;
  material.m_color = CColor(0.5f, 0.25f, 0.125f);
  material.m_reflectance = 0.3f;
  material.m_gloss = 0.5f;
  material.m_highlight = 0.2f;
  material.m_transparency = 0.4f;
  material.m_emission = 60.0f;
}

// Everything that IsEqual leaves out, and the sample.
void ExpectSameState(const CMaterial& actual, const CMaterial& expected) {
  // IsEqual covers the name, the switches, the red, green and blue parts and the strengths.
  // Number, template and sample are outside it, so they need the separate checks that follow.
  EXPECT_EQ(actual.IsEqual(&expected), 1);
  EXPECT_EQ(actual.m_number, expected.m_number);
  EXPECT_EQ(actual.m_template, expected.m_template);
  // Both must have a sample or both must lack one. This line reports a mismatch, and the condition
  // after it keeps the pixel comparison from following a null pointer. The pixels are compared by
  // content, so two separate pictures with equal bytes pass.
  EXPECT_EQ(actual.GetSample() != nullptr, expected.GetSample() != nullptr);
  if (actual.GetSample() && expected.GetSample()) {
    EXPECT_EQ(actual.GetSample()->m_pBits, expected.GetSample()->m_pBits);
  }
}

TEST(MaterialTest, FindByNameGivesTheFirstOfTheName) {
  CMaterialAry materials;
  // A null element is allowed in the array, and the search has to step over it. The slots are then
  // null, 壁, 天空光, 天空光, so the first match is index 2 and not index 3.
  materials.Append(nullptr);
  for (const char* name : {"壁", "天空光", "天空光"}) {
    auto material = std::make_unique<CMaterial>();
    material->SetName(name);
    materials.Append(std::move(material));
  }
  EXPECT_EQ(materials.FindByName("天空光"), materials[2]);
  EXPECT_EQ(materials.FindByName("床"), nullptr);
}

TEST(MaterialTest, DefaultMaterial) {
  CMaterial material;
  EXPECT_EQ(material.m_category, kCategoryAtt);
  EXPECT_EQ(material.m_type, kTypeMtl);
  EXPECT_TRUE(material.IsAlive());
  EXPECT_EQ(material.m_color, CColor(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(material.m_color.a, 1.0f);
  for (uint8_t on : {material.m_reflectanceOn, material.m_glossOn, material.m_highlightOn, material.m_transparencyOn,
                     material.m_emissionOn, material.m_reflectionOn}) {
    EXPECT_EQ(on, 0);
  }
  for (float value : {material.m_reflectance, material.m_gloss, material.m_highlight, material.m_transparency,
                      material.m_emission, material.m_reflection}) {
    EXPECT_EQ(value, 0.0f);
  }
  EXPECT_EQ(material.m_emissionScale, 1.0f);
  // -1 is what number and template hold until something sets them.
  EXPECT_EQ(material.m_number, -1);
  EXPECT_EQ(material.m_template, -1);
  EXPECT_EQ(material.m_pDoc, nullptr);
  EXPECT_EQ(material.GetSample(), nullptr);
}

TEST(MaterialTest, CopyDuplicatesTheSample) {
  CMaterial source;
  SetUpMaterial(source);
  source.m_reflectionOn = 1;
  source.m_reflection = 0.5f;
  source.m_emissionScale = 3.0f;
  // The document and tree item are just addresses to compare. They point at the material itself
  // and not at a real document or item, so nothing in this test may follow them.
  source.m_pDoc = reinterpret_cast<CModelDoc*>(&source);
  source.GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&source));
  ASSERT_NE(source.CreateSample(9, 7), nullptr);

  CMaterial copy(source);
  // Equal pixels here, together with different sample pointers at the end, show that the copy
  // constructor makes its own picture. The document pointer and tree item are carried over
  // unchanged.
  ExpectSameState(copy, source);
  EXPECT_EQ(copy.m_reflection, 0.5f);
  EXPECT_EQ(copy.m_emissionScale, 3.0f);
  EXPECT_EQ(copy.m_pDoc, source.m_pDoc);
  EXPECT_EQ(copy.GetTreeInfo()->GetItem(), source.GetTreeInfo()->GetItem());
  EXPECT_NE(copy.GetSample(), source.GetSample());
}

TEST(MaterialTest, CopyValuesKeepsTheTreeItemAndTheSample) {
  CMaterial source;
  SetUpMaterial(source);
  source.m_reflection = 0.25f;
  source.GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&source));
  ASSERT_NE(source.CreateSample(9, 7), nullptr);
  CMaterial target;
  // The target gets its own tree item and a sample of another size, so anything wrongly taken from
  // the source would show. The sample pointer is kept to prove that the very same picture is still
  // there afterwards.
  target.GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&target));
  ASSERT_NE(target.CreateSample(5, 5), nullptr);
  const CBMP* sample = target.GetSample();

  // Unlike the copy constructor, CopyValues moves the values across, number, template and
  // reflection included, but leaves the target's place in the tree and its picture alone.
  target.CopyValues(source);
  EXPECT_EQ(target.IsEqual(&source), 1);
  EXPECT_EQ(target.m_number, source.m_number);
  EXPECT_EQ(target.m_template, source.m_template);
  EXPECT_EQ(target.m_reflection, 0.25f);
  EXPECT_EQ(target.GetTreeInfo()->GetItem(), reinterpret_cast<HTREEITEM>(&target));
  EXPECT_EQ(target.GetSample(), sample);
}

TEST(MaterialTest, EqualityTable) {
  // One row changes a single property of a material that otherwise equals the base, and says
  // whether IsEqual should still give 1. A field added to the comparison needs a row with 0, and
  // one left out of it needs a row with 1.
  struct Case {
    const char* what;
    std::function<void(CMaterial&)> change;
    int equal;
  };
  const Case cases[] = {
      {"nothing", [](CMaterial&) {}, 1},
      {"number", [](CMaterial& m) { m.m_number = 99; }, 1},
      {"template", [](CMaterial& m) { m.m_template = 8; }, 1},
      {"sample", [](CMaterial& m) { m.CreateSample(8, 8); }, 1},
      {"alpha", [](CMaterial& m) { m.m_color.a = 0.2f; }, 1},
      {"emission scale", [](CMaterial& m) { m.m_emissionScale = 7.0f; }, 1},
      {"document", [](CMaterial& m) { m.m_pDoc = reinterpret_cast<CModelDoc*>(&m); }, 1},
      {"name case", [](CMaterial& m) { m.SetName("brick"); }, 0},
      {"name", [](CMaterial& m) { m.SetName("Brick2"); }, 0},
      {"reflectance switch", [](CMaterial& m) { m.m_reflectanceOn = 0; }, 0},
      {"gloss switch", [](CMaterial& m) { m.m_glossOn = 0; }, 0},
      {"highlight switch", [](CMaterial& m) { m.m_highlightOn = 0; }, 0},
      {"transparency switch", [](CMaterial& m) { m.m_transparencyOn = 1; }, 0},
      {"emission switch", [](CMaterial& m) { m.m_emissionOn = 0; }, 0},
      {"reflection switch", [](CMaterial& m) { m.m_reflectionOn = 1; }, 0},
      {"red", [](CMaterial& m) { m.m_color.r = 0.51f; }, 0},
      {"green", [](CMaterial& m) { m.m_color.g = 0.0f; }, 0},
      {"blue", [](CMaterial& m) { m.m_color.b = 1.0f; }, 0},
      {"reflectance", [](CMaterial& m) { m.m_reflectance = 0.31f; }, 0},
      {"gloss", [](CMaterial& m) { m.m_gloss = 0.6f; }, 0},
      {"highlight", [](CMaterial& m) { m.m_highlight = 0.21f; }, 0},
      {"transparency", [](CMaterial& m) { m.m_transparency = 0.41f; }, 0},
      {"emission", [](CMaterial& m) { m.m_emission = 61.0f; }, 0},
      {"reflection", [](CMaterial& m) { m.m_reflection = 0.1f; }, 0},
  };
  for (const Case& c : cases) {
    CMaterial base;
    SetUpMaterial(base);
    CMaterial other;
    SetUpMaterial(other);
    c.change(other);
    // Compared both ways round, since IsEqual has to be symmetric.
    EXPECT_EQ(base.IsEqual(&other), c.equal) << c.what;
    EXPECT_EQ(other.IsEqual(&base), c.equal) << c.what;
  }
  CMaterial material;
  EXPECT_EQ(material.IsEqual(nullptr), 0);
}

// Gives a test an offscreen OpenGL context, made current before the test body runs because the
// material calls act on the current context. Where no context can be made, the tests go through
// the skip macro instead of failing. The context is held by the fixture, so it lasts as long as
// the test does.
class MaterialGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      m_context = orv::CreateOffscreenContext(kSize, kSize);
    } catch (const orv::GlContextError& e) {
      ORV_SKIP_WITHOUT_GL(e.what());
    }
    ASSERT_TRUE(m_context->MakeCurrent());
  }

  // The four components of a material parameter of one face side.
  static std::vector<float> Get(GLenum face, GLenum name) {
    // Filled with -1 first, so a query that writes nothing cannot pass for a real result. The face
    // must be GL_FRONT or GL_BACK, since OpenGL does not accept GL_FRONT_AND_BACK when reading a
    // material.
    GLfloat v[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    glGetMaterialfv(face, name, v);
    return {v[0], v[1], v[2], v[3]};
  }
  static float Shininess(GLenum face) {
    GLfloat v = -1.0f;
    glGetMaterialfv(face, GL_SHININESS, &v);
    return v;
  }

  static constexpr int kSize = 16;
  std::unique_ptr<orv::GlContext> m_context;
};

TEST_F(MaterialGlTest, SetColorStoresTheColourAndAppliesItWhenAsked) {
  using V = std::vector<float>;
  CMaterial material;
  // Puts the default white into OpenGL, which gives the next check a known colour to find
  // unchanged.
  material.Apply();
  // With 0 as the second argument the colour is stored in the material and OpenGL keeps the old
  // one; with 1 it is also applied, to both face sides.
  material.SetColor(CColor(0.2f, 0.4f, 0.6f), 0);
  EXPECT_EQ(material.m_color, CColor(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(Get(GL_FRONT, GL_DIFFUSE), (V{1.0f, 1.0f, 1.0f, 1.0f}));
  material.SetColor(CColor(0.2f, 0.4f, 0.6f), 1);
  for (GLenum face : {GL_FRONT, GL_BACK}) EXPECT_EQ(Get(face, GL_DIFFUSE), (V{0.2f, 0.4f, 0.6f, 1.0f})) << face;
}

TEST_F(MaterialGlTest, ApplySetsBothSides) {
  using V = std::vector<float>;
  const V black = {0.0f, 0.0f, 0.0f, 1.0f};
  // A row holds a change to a default material and the OpenGL state expected after Apply. Ambient
  // is not in the table because it is black in all the rows.
  struct Case {
    const char* what;
    std::function<void(CMaterial&)> setUp;
    V diffuse;
    V specular;
    V emission;
    float shininess;
  };
  const Case cases[] = {
      {"default", [](CMaterial&) {}, {1.0f, 1.0f, 1.0f, 1.0f}, black, black, 0.0f},
      {"highlight",
       [](CMaterial& m) {
         // The highlight strength becomes the three specular parts, and a gloss of 0.5 comes out
         // as a shininess of 27.5. Both depend on the switch: with the same values and the switch
         // off, specular is black and shininess 0.
         m.m_highlightOn = 1;
         m.m_gloss = 0.5f;
         m.m_highlight = 0.2f;
       },
       {1.0f, 1.0f, 1.0f, 1.0f},
       {0.2f, 0.2f, 0.2f, 1.0f},
       black,
       27.5f},
      {"highlight values without the switch",
       [](CMaterial& m) {
         m.m_gloss = 0.5f;
         m.m_highlight = 0.2f;
       },
       {1.0f, 1.0f, 1.0f, 1.0f},
       black,
       black,
       0.0f},
      {"emission without the switch",
       [](CMaterial& m) {
         // The emission switch does not matter to Apply. Each part is colour x emission x scale,
         // so red is 0.25 x 50 x 2 = 25, green 0.5 x 100 = 50 and blue 0.75 x 100 = 75. The
         // default material emits black because its emission value is 0.
         m.m_color = CColor(0.25f, 0.5f, 0.75f);
         m.m_emission = 50.0f;
         m.m_emissionScale = 2.0f;
       },
       {0.25f, 0.5f, 0.75f, 1.0f},
       black,
       {25.0f, 50.0f, 75.0f, 1.0f},
       0.0f},
      {"transparency",
       [](CMaterial& m) {
         // Alpha is worked out from the transparency, 1 - 0.25 = 0.75, and the 0.1 stored in the
         // colour is overwritten.
         m.m_transparencyOn = 1;
         m.m_transparency = 0.25f;
         m.m_color.a = 0.1f;
       },
       {1.0f, 1.0f, 1.0f, 0.75f},
       black,
       black,
       0.0f},
      {"transparency value without the switch",
       [](CMaterial& m) {
         // With the switch off the transparency value is ignored and alpha becomes 1, again
         // replacing the stored 0.1.
         m.m_transparency = 0.25f;
         m.m_color.a = 0.1f;
       },
       {1.0f, 1.0f, 1.0f, 1.0f},
       black,
       black,
       0.0f},
  };
  for (const Case& c : cases) {
    CMaterial material;
    c.setUp(material);
    // Something else first, so that every parameter has to be set.
    const GLfloat junk[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) glMaterialfv(GL_FRONT_AND_BACK, name, junk);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 99.0f);
    material.Apply();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    // Apply also changes the material: the alpha it computes is written back into m_color.
    EXPECT_EQ(material.m_color.a, c.diffuse[3]) << c.what;
    for (GLenum face : {GL_FRONT, GL_BACK}) {
      EXPECT_EQ(Get(face, GL_AMBIENT), black) << c.what;
      EXPECT_EQ(Get(face, GL_DIFFUSE), c.diffuse) << c.what;
      EXPECT_EQ(Get(face, GL_SPECULAR), c.specular) << c.what;
      EXPECT_EQ(Get(face, GL_EMISSION), c.emission) << c.what;
      EXPECT_FLOAT_EQ(Shininess(face), c.shininess) << c.what;
    }
  }
}

// Pixel of a sample at memory row i, column j.
COLORREF SamplePixel(const CBMP& picture, int i, int j) {
  // Rows are found through the stride because they can be padded, and pixels are stored as blue,
  // green, red, hence the reversed order in RGB. This holds for 24-bit pictures, and the indices
  // are not checked.
  const uint8_t* p = picture.m_pBits.data() + static_cast<size_t>(i) * static_cast<size_t>(picture.m_stride) +
                     static_cast<size_t>(j) * 3;
  return RGB(p[2], p[1], p[0]);
}

constexpr COLORREF kFrameGrey = RGB(96, 96, 96);
constexpr COLORREF kBackGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The frame is three pixels wide on each side of a square sample. At size 57 it covers rows and
// columns 0 to 2 and 54 to 56.
bool IsFrame(int i, int j, int size) { return i <= 2 || j <= 2 || i >= size - 3 || j >= size - 3; }

TEST(MaterialSampleTest, SphereOnGreyInsideAFrame) {
  constexpr int kSize = 57;
  constexpr int kCentre = 28;
  // 57 x 4 / 9 gives a radius of about 25.3 pixels, which leaves some background between the
  // sphere and the frame.
  const double radius = kSize * 4.0 / 9.0;
  CMaterial material;
  material.m_color = CColor(1.0f, 0.0f, 0.0f);
  const CBMP* sample = material.CreateSample(kSize, kSize);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample, material.GetSample());
  EXPECT_EQ(sample->m_width, kSize);
  EXPECT_EQ(sample->GetBitCount(), 24);
  // The direction is of unit length and in the ratio 1.5 between z and x, which the expected
  // brightness values below depend on.
  EXPECT_NEAR(CMaterial::m_lightDirection.Length(), 1.0, 1e-12);
  EXPECT_NEAR(CMaterial::m_lightDirection.z / CMaterial::m_lightDirection.x, 1.5, 1e-12);

  int frame = 0;
  int sphere = 0;
  double sumI = 0.0;
  double sumJ = 0.0;
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j) {
      const COLORREF c = SamplePixel(*sample, i, j);
      if (IsFrame(i, j, kSize)) {
        // Counts frame pixels of the right colour and leaves them out of the sphere. One pixel of
        // another colour makes the total fall short of the number checked after the loop.
        frame += c == kFrameGrey;
        continue;
      }
      // Inside the frame, whatever is not background grey is taken for sphere. That works because
      // a red sphere has no green or blue and so cannot contain that grey.
      if (c == kBackGrey) continue;
      // A red sphere: no green or blue anywhere on it.
      EXPECT_EQ(GetGValue(c), 0) << i << "," << j;
      EXPECT_EQ(GetBValue(c), 0) << i << "," << j;
      ++sphere;
      sumI += i;
      sumJ += j;
    }
  }
  // The whole picture less its inner square: 57 x 57 - 51 x 51 = 648 pixels.
  EXPECT_EQ(frame, kSize * kSize - (kSize - 6) * (kSize - 6));
  // A disc drawn in pixels differs from the exact area along its edge, so the tolerance is one
  // pixel around the circumference: about 2016 pixels, give or take 159.
  EXPECT_NEAR(sphere, M_PI * radius * radius, 2.0 * M_PI * radius);
  // The mean row and column of the sphere's pixels give its centre, which must be the middle
  // pixel, 57 / 2 = 28.
  EXPECT_NEAR(sumI / sphere, kCentre, 0.1);
  EXPECT_NEAR(sumJ / sphere, kCentre, 0.1);

  // Facing the viewer: 255 x (0.8 x 1.5 / |(1, 1, 1.5)| + 0.3) = 224.4.
  EXPECT_EQ(SamplePixel(*sample, kCentre, kCentre), RGB(224, 0, 0));
  // The light comes from +x, +y: the far side has only the ambient 0.3.
  EXPECT_EQ(SamplePixel(*sample, kCentre - 17, kCentre - 17), RGB(76, 0, 0));
  // Towards the light the sphere is brighter than at its centre. Row and column both grow here, so
  // memory rows run in the direction of +y.
  EXPECT_GT(GetRValue(SamplePixel(*sample, kCentre + 12, kCentre + 12)), 224);
  EXPECT_EQ(SamplePixel(*sample, 4, 4), kBackGrey);
}

TEST(MaterialSampleTest, WideSampleCentresOnTheMiddlePixel) {
  CMaterial material;
  // The radius follows the shorter side. Column 28 is 8 pixels from the centre and on the sphere,
  // while column 29 is 9 away and off it; columns 12 and 11 mirror that on the left.
  const CBMP* sample = material.CreateSample(40, 20);
  ASSERT_NE(sample, nullptr);
  // Radius 20 x 4/9 = 8.9 around row 10, column 20.
  EXPECT_NE(SamplePixel(*sample, 10, 28), kBackGrey);
  EXPECT_EQ(SamplePixel(*sample, 10, 29), kBackGrey);
  EXPECT_NE(SamplePixel(*sample, 10, 12), kBackGrey);
  EXPECT_EQ(SamplePixel(*sample, 10, 11), kBackGrey);
  EXPECT_NE(SamplePixel(*sample, 18, 20), kBackGrey);
  // Column 35 is 15 pixels from the centre. A radius taken from the width, 40 x 4/9 = 17.8, would
  // put it on the sphere.
  EXPECT_EQ(SamplePixel(*sample, 10, 35), kBackGrey);
}

TEST(MaterialSampleTest, ChequerShowsThroughATransparentSphere) {
  constexpr int kSize = 57;
  CMaterial material;
  material.m_color = CColor(0.0f, 0.0f, 1.0f);
  material.m_transparencyOn = 1;
  material.m_transparency = 0.5f;
  const CBMP* sample = material.CreateSample(kSize, kSize);
  ASSERT_NE(sample, nullptr);
  const double radius = kSize * 4.0 / 9.0;
  int light = 0;
  int dark = 0;
  int sphereOverLight = 0;
  int sphereOverDark = 0;
  // Starting at 3 and stopping 3 short skips the frame, leaving the sphere and the background.
  for (int i = 3; i < kSize - 3; ++i) {
    for (int j = 3; j < kSize - 3; ++j) {
      const COLORREF c = SamplePixel(*sample, i, j);
      // Decides by distance, not by colour, which pixels belong to the sphere, because the chequer
      // now shows on both sides of its edge.
      const bool inside = std::hypot(i - 28, j - 28) <= radius;
      if (!inside) {
        light += c == kWhite;
        dark += c == kBlack;
        EXPECT_TRUE(c == kWhite || c == kBlack) << i << "," << j;
        continue;
      }
      // Half the chequer shows through: red and green are 127 or 0.
      EXPECT_EQ(GetRValue(c), GetGValue(c));
      // A blue sphere adds no red or green of its own, so these come from behind: 0.5 x 255 =
      // 127.5, cut to 127, over white and 0 over black.
      sphereOverLight += GetRValue(c) == 127;
      sphereOverDark += GetRValue(c) == 0;
    }
  }
  // The exact counts depend on where the squares fall, so it is enough that both chequer colours
  // occur often, beside the sphere and through it.
  EXPECT_GT(light, 100);
  EXPECT_GT(dark, 100);
  EXPECT_GT(sphereOverLight, 100);
  EXPECT_GT(sphereOverDark, 100);
}

TEST(MaterialSampleTest, BackgroundChequerSquares) {
  CMaterial material;
  COLORREF c = 0;
  // An opaque material gets plain grey at this point; the chequer appears once transparency is
  // switched on.
  material.GetSampleBack(0.5, 0.5, c);
  EXPECT_EQ(c, kBackGrey);
  material.m_transparencyOn = 1;
  struct Case {
    double x;
    double y;
    COLORREF expected;
  };
  // Squares of 11/40: 0.1 lies in square 0, 0.3 in square 1, and the
  // squares just below zero take the parity opposite to those above. Far
  // out the squares still alternate (huge values count as even).
  const Case cases[] = {{0.1, 0.1, kWhite},   {0.3, 0.1, kBlack},  {0.3, 0.3, kWhite},  {-0.1, 0.1, kBlack},
                        {-0.1, -0.1, kWhite}, {-0.3, 0.1, kWhite}, {-0.3, 0.3, kBlack}, {1e30, -1e30, kBlack}};
  // The parities of the two squares are added, and an even sum is white. (0.3, 0.1) is squares 1
  // and 0, odd, so black. (-0.3, 0.3) is the second square below zero, even, with square 1, odd,
  // so black. For 1e30 and -1e30 the first counts as even and the second takes the opposite
  // parity, which is black too.
  for (const Case& k : cases) {
    material.GetSampleBack(k.x, k.y, c);
    EXPECT_EQ(c, k.expected) << k.x << "," << k.y;
  }
}

TEST(MaterialSampleTest, ShadingTerms) {
  // ShadeSample is called directly here, without CreateSample, and the direction is shared by all
  // materials, so the test sets the value its numbers rest on.
  CMaterial::m_lightDirection = CVector3D(1.0, 1.0, 1.5).GetUnit();
  const CVector3D facing(0.0, 0.0, 1.0);
  // `behind` is the colour already at the pixel. ShadeSample takes it through the same argument in
  // which it returns the result, so it matters to the transparent case. For a surface facing the
  // viewer the light factor is 0.8 x 0.7276 + 0.3 = 0.882, and 255 times that is cut, not rounded,
  // to 224.
  struct Case {
    const char* what;
    std::function<void(CMaterial&)> setUp;
    COLORREF behind;
    COLORREF expected;
  };
  const Case cases[] = {
      {"white", [](CMaterial&) {}, kBlack, RGB(224, 224, 224)},
      // The switch decides here, unlike the GL emission.
      {"emission without the switch", [](CMaterial& m) { m.m_emission = 50.0f; }, kBlack, RGB(224, 224, 224)},
      {"emission",
       [](CMaterial& m) {
         m.m_color = CColor(0.2f, 0.0f, 0.0f);
         m.m_emissionOn = 1;
         m.m_emission = 50.0f;
       },
       kBlack, RGB(70, 0, 0)},  // 51 x 0.882 + 0.2 x 127.5
      {"saturated",
       [](CMaterial& m) {
         // The sum goes far past 255 and has to stop there, not wrap round to a darker value.
         m.m_emissionOn = 1;
         m.m_emission = 100000.0f;
       },
       kBlack, kWhite},
      {"half transparent over white",
       [](CMaterial& m) {
         // A black surface gives no light of its own, so the result is the white behind it at half
         // strength, 127.5 cut to 127.
         m.m_color = CColor(0.0f, 0.0f, 0.0f);
         m.m_transparencyOn = 1;
         m.m_transparency = 0.5f;
       },
       kWhite, RGB(127, 127, 127)},
      {"damaged colour", [](CMaterial& m) { m.m_color = CColor(-3.0f, NAN, 1e30f); }, kBlack, RGB(0, 0, 224)},
  };
  // The damaged colour shows how bad parts are brought into range before shading: -3 and NaN count
  // as 0 and 1e30 as 1, giving 0, 0 and 224. Without this, turning them into bytes would have no
  // defined result.
  for (const Case& c : cases) {
    CMaterial material;
    c.setUp(material);
    COLORREF color = c.behind;
    material.ShadeSample(facing, color);
    EXPECT_EQ(color, c.expected) << c.what;
  }
  CMaterial shiny;
  // With a black colour the highlight is the one source of brightness, so full white at the end
  // comes from it alone.
  shiny.m_color = CColor(0.0f, 0.0f, 0.0f);
  shiny.m_highlightOn = 1;
  shiny.m_highlight = 1.0f;
  // The mirror direction of the light about this normal is the view direction.
  const CVector3D half = (CMaterial::m_lightDirection + facing).GetUnit();
  COLORREF color = 0;
  shiny.ShadeSample(half, color);
  EXPECT_EQ(color, kWhite);
}

TEST(MaterialSampleTest, BadSizeDropsTheSample) {
  CMaterial material;
  // A good sample has to exist first, so that the failed call is seen to remove it. A pointer kept
  // from an earlier CreateSample must therefore not be used after a later call, even one that
  // fails.
  ASSERT_NE(material.CreateSample(8, 8), nullptr);
  EXPECT_EQ(material.CreateSample(0, 8), nullptr);
  EXPECT_EQ(material.GetSample(), nullptr);
  EXPECT_EQ(material.CreateSample(8, -1), nullptr);
  EXPECT_EQ(material.GetSample(), nullptr);
}

// The record of SetUpMaterial without a sample, written out by hand.
std::vector<uint8_t> ExpectedRecord() {
  // In order: a 16-byte head holding tag 6 and version 3, the -1, the sample flag, the number,
  // seven bytes that came with version 2, the name after its length, and five switches. Then come
  // red, green, blue, reflectance, gloss, highlight, transparency and emission, the template, the
  // reflection switch and value, and the closing 6. Alpha and emission scale are not stored.
  return Concat({
      {1, 1, 0, 0, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      LeBytes<int32_t>(-1),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(12),
      {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01},
      {5, 'B', 'r', 'i', 'c', 'k'},
      {1, 1, 1, 0, 1},
      LeBytes(0.5f),
      LeBytes(0.25f),
      LeBytes(0.125f),
      LeBytes(0.3f),
      LeBytes(0.5f),
      LeBytes(0.2f),
      LeBytes(0.4f),
      LeBytes(60.0f),
      LeBytes<int32_t>(4),
      {1},
      LeBytes(0.75f),
      {6},
  });
}

TEST(MaterialRecordTest, ByteLayout) {
  CMaterial material;
  SetUpMaterial(material);
  // The expected record ends with a reflection that is on and 0.75, which SetUpMaterial does not
  // set.
  material.m_reflectionOn = 1;
  material.m_reflection = 0.75f;
  EXPECT_EQ(Bytes(material), ExpectedRecord());

  // With a sample the picture record follows the flag.
  ASSERT_NE(material.CreateSample(5, 2), nullptr);
  const std::vector<uint8_t> withSample = Bytes(material);
  // The flag is now 1 and the picture comes straight after it, ahead of the number. Just this
  // beginning is compared by content; the rest is covered by its length.
  const std::vector<uint8_t> start = Concat({{1, 1, 0, 0, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                             LeBytes<int32_t>(-1),
                                             LeBytes<int32_t>(1),
                                             {CBMP::kRecordTag}});
  ASSERT_GT(withSample.size(), start.size());
  EXPECT_EQ(std::vector<uint8_t>(withSample.begin(), withSample.begin() + static_cast<long>(start.size())), start);
  // Tag, end offset, 54 header bytes, 2 rows of 16, tag.
  EXPECT_EQ(withSample.size(), ExpectedRecord().size() + 1 + 4 + 54 + 32 + 1);
}

TEST(MaterialRecordTest, RoundTripDropsOnlyTheReflection) {
  CMaterial source;
  SetUpMaterial(source);
  source.SetName("茶色の煉瓦");
  ASSERT_NE(source.CreateSample(9, 5), nullptr);
  const std::vector<uint8_t> stored = Bytes(source);

  CMaterial read;
  LoadBytes(stored, [&](CArchive& ar) { CMaterial::Read(ar, read); });
  ExpectSameState(read, source);
  // Writing the material that was read must give the same bytes, which also covers stored fields
  // the comparison above might miss.
  EXPECT_EQ(Bytes(read), stored);

  source.m_reflectionOn = 1;
  source.m_reflection = 0.5f;
  // The reader starts with reflection values of its own, so the zeros afterwards must come from
  // Read. It takes the stored switch and value out of the record and then sets both to 0 instead
  // of using them.
  read.m_reflectionOn = 1;
  read.m_reflection = 0.25f;
  LoadBytes(Bytes(source), [&](CArchive& ar) { CMaterial::Read(ar, read); });
  EXPECT_EQ(read.m_reflectionOn, 0);
  EXPECT_EQ(read.m_reflection, 0.0f);
}

TEST(MaterialRecordTest, OlderVersionsKeepWhatTheyLack) {
  // A row gives a record version and what the material should hold after reading it. Fields the
  // version lacks keep the reader's own values.
  struct Case {
    uint8_t version;
    int32_t expectedTemplate;
    uint8_t expectedReflectionOn;
  };
  // The reader's material has template 7 and a reflection switched on.
  const Case cases[] = {{0, 7, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Concat({{1, 1, 0, 0, 6, c.version, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         LeBytes<int32_t>(-1),
                                         LeBytes<int32_t>(0),
                                         LeBytes<int32_t>(21)});
    // The record is put together in the order in which Read takes it, so a block that came with a
    // later version goes in at its place and not at the end.
    if (c.version >= 2) bytes = Concat({bytes, {0xFF, 0xFF, 0xFF, 0, 0, 0, 1}});
    bytes = Concat({bytes,
                    {3, 'O', 'l', 'd'},
                    {0, 0, 1, 0, 0},
                    LeBytes(0.1f),
                    LeBytes(0.2f),
                    LeBytes(0.3f),
                    LeBytes(0.0f),
                    LeBytes(0.9f),
                    LeBytes(0.8f),
                    LeBytes(0.0f),
                    LeBytes(0.0f)});
    // Version 0 has no template, so the reader keeps its 7; from version 1 on the stored 3
    // replaces it.
    if (c.version >= 1) bytes = Concat({bytes, LeBytes<int32_t>(3)});
    // Version 3 stores a reflection that is switched on, yet the expected result is 0, because
    // reading it clears it. Versions 0 to 2 do not touch it.
    if (c.version >= 3) bytes = Concat({bytes, {1}, LeBytes(0.6f)});
    bytes.push_back(6);

    CMaterial material;
    material.m_template = 7;
    material.m_reflectionOn = 1;
    material.m_reflection = 0.6f;
    LoadBytes(bytes, [&](CArchive& ar) {
      CMaterial::Read(ar, material);
      // Nothing may be left over: a reader that misjudges the version's layout would stop early or
      // run past the end. It is checked inside the callback, where the archive is at hand.
      EXPECT_EQ(ar.Remaining(), 0u) << int{c.version};
    });
    EXPECT_EQ(material.GetName(), "Old") << int{c.version};
    EXPECT_EQ(material.m_number, 21) << int{c.version};
    EXPECT_EQ(material.m_highlightOn, 1) << int{c.version};
    EXPECT_EQ(material.m_color, CColor(0.1f, 0.2f, 0.3f)) << int{c.version};
    // Gloss is loaded even though its switch is off in this record; a switch does not decide
    // whether its value is stored.
    EXPECT_EQ(material.m_gloss, 0.9f) << int{c.version};
    EXPECT_EQ(material.m_highlight, 0.8f) << int{c.version};
    EXPECT_EQ(material.m_template, c.expectedTemplate) << int{c.version};
    EXPECT_EQ(material.m_reflectionOn, c.expectedReflectionOn) << int{c.version};
  }
}

TEST(MaterialFileTest, LoadsTheFixtureAndSavesItBack) {
  const std::vector<uint8_t> fixture = ReadFile(FixturePath("white_wall.kvc"));
  ASSERT_FALSE(fixture.empty());
  CMaterial material;
  ASSERT_EQ(material.Load(FixturePath("white_wall.kvc").string(), 1), 1);
  EXPECT_EQ(material.GetName(), "白壁");
  EXPECT_EQ(material.m_number, 7);
  EXPECT_EQ(material.m_template, 2);
  EXPECT_EQ(material.m_reflectanceOn, 1);
  EXPECT_EQ(material.m_glossOn, 0);
  EXPECT_EQ(material.m_highlightOn, 1);
  EXPECT_EQ(material.m_transparencyOn, 1);
  EXPECT_EQ(material.m_emissionOn, 0);
  EXPECT_EQ(material.m_color, CColor(0.5f, 0.25f, 0.75f));
  EXPECT_EQ(material.m_reflectance, 0.3f);
  EXPECT_EQ(material.m_gloss, 0.5f);
  EXPECT_EQ(material.m_highlight, 0.2f);
  EXPECT_EQ(material.m_transparency, 0.4f);
  ASSERT_NE(material.GetSample(), nullptr);
  EXPECT_EQ(material.GetSample()->m_width, kFixtureWidth);
  EXPECT_EQ(material.GetSample()->m_height, kFixtureHeight);
  EXPECT_EQ(material.GetSample()->m_pBits[1], 48);  // (1 x 37 + 11) mod 256

  TempFolder folder;
  const fs::path saved = folder.Path() / "白壁.kvc";
  // The fixture, once loaded and saved with its sample, must come back byte for byte, here under a
  // file name that is not ASCII.
  ASSERT_EQ(material.Save(saved.string(), 1), 1);
  EXPECT_EQ(ReadFile(saved), fixture);
  // No temporary file of this name may be left beside the saved one.
  EXPECT_FALSE(fs::exists(folder.Path() / "白壁.kvc.tmp"));

  // Without the sample: the flag is 0 and the picture record is left out,
  // while the material keeps its sample.
  ASSERT_EQ(material.Save(saved.string(), 0), 1);
  const std::vector<uint8_t> bare = ReadFile(saved);
  // The picture record that is missing now was 96 bytes: tag, end offset, headers, three rows of
  // 12 and the closing tag.
  EXPECT_EQ(bare.size(), fixture.size() - (1 + 4 + 54 + 36 + 1));
  // Byte 20 is the first of the sample flag, after the 16-byte head and a four-byte number.
  EXPECT_EQ(bare[20], 0);
  EXPECT_NE(material.GetSample(), nullptr);

  CMaterial withoutSample;
  // With 0 the picture in the file is passed over, but what follows it still has to be read from
  // the right place. The comparison with the first material proves that.
  ASSERT_EQ(withoutSample.Load(FixturePath("white_wall.kvc").string(), 0), 1);
  EXPECT_EQ(withoutSample.GetSample(), nullptr);
  EXPECT_EQ(withoutSample.IsEqual(&material), 1);
}

TEST(MaterialFileTest, LoadFindsFilesWithoutRegardToCaseAndReportsMissingOnes) {
  TempFolder folder;
  CMaterial source;
  SetUpMaterial(source);
  ASSERT_EQ(source.Save((folder.Path() / "Brick.kvc").string(), 1), 1);

  CMaterial material;
  // The file was saved as Brick.kvc, so this finds it even on a file system where the case of
  // names counts.
  EXPECT_EQ(material.Load((folder.Path() / "BRICK.KVC").string(), 1), 1);
  EXPECT_EQ(material.IsEqual(&source), 1);

  CMaterial untouched;
  untouched.m_number = 5;
  // A file that is not there is reported by 0, not by an exception, and the material stays as it
  // was. Saving into a folder that does not exist gives 0 as well.
  EXPECT_EQ(untouched.Load((folder.Path() / "none.kvc").string(), 1), 0);
  EXPECT_EQ(untouched.m_number, 5);
  EXPECT_EQ(untouched.Save((folder.Path() / "no folder" / "a.kvc").string(), 1), 0);
}

TEST(MaterialFileTest, DamagedFilesThrowAndLeaveTheMaterialAsItWas) {
  const std::vector<uint8_t> fixture = ReadFile(FixturePath("white_wall.kvc"));
  ASSERT_FALSE(fixture.empty());
  TempFolder folder;
  const fs::path path = folder.Path() / "damaged.kvc";

  CMaterial before;
  SetUpMaterial(before);
  // The starting material has its own sample, so a half-finished load that replaced or dropped it
  // would be noticed.
  ASSERT_NE(before.CreateSample(6, 6), nullptr);

  // Every cut of the file, from empty to one byte short.
  for (size_t size = 0; size < fixture.size(); ++size) {
    WriteFile(path, std::vector<uint8_t>(fixture.begin(), fixture.begin() + static_cast<long>(size)));
    CMaterial material(before);
    const CBMP* sample = material.GetSample();
    EXPECT_THROW(material.Load(path.string(), 1), CArchiveException) << size;
    ExpectSameState(material, before);
    // The same pointer, not merely equal pixels: a failed load must leave the old picture in
    // place, so pointers to it stay good.
    EXPECT_EQ(material.GetSample(), sample) << size;
  }

  struct Damage {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // The offsets follow from the layout. The picture record starts at 24, and its headers at 29
  // after a tag and a four-byte offset. A bitmap keeps its width 18 bytes in, at 47 = 0x2F, and
  // its height at 51 = 0x33. The record is 96 bytes and ends at 120; four bytes of number and
  // seven more lead to the name's length at 131 = 0x83. Another fixture would need new offsets.
  const Damage damages[] = {
      {"picture height beyond the file", 0x33, {0xFF, 0xFF, 0x00, 0x00}},
      {"negative picture width", 0x2F, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"string length beyond the file", 0x83, {0xFF, 0x00, 0x10}},
  };
  for (const Damage& d : damages) {
    // Starts again from the good bytes, so damages do not add up. The file keeps its length and
    // differs in the overwritten bytes alone.
    std::vector<uint8_t> bytes = fixture;
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<long>(d.offset));
    WriteFile(path, bytes);
    CMaterial material(before);
    EXPECT_THROW(material.Load(path.string(), 1), CArchiveException) << d.what;
    ExpectSameState(material, before);
  }
  // The closing byte is read and not checked.
  std::vector<uint8_t> otherClose = fixture;
  otherClose.back() = 0;
  WriteFile(path, otherClose);
  CMaterial read;
  EXPECT_EQ(read.Load(path.string(), 1), 1);
}

TEST(MaterialClipboardTest, CopyDropsTheSampleAndPastes) {
  const CLIPFORMAT format = orv::RegisterClipboardFormat(kMaterialClipFormat);
  CMaterial copied;
  SetUpMaterial(copied);
  copied.SetName("床材");
  ASSERT_NE(copied.CreateSample(8, 8), nullptr);
  COleDataSource source;
  // GetGlobalData removes the sample from the material being copied, not just from the data it
  // returns. A caller that still wants the picture has to create it again.
  source.CacheGlobalData(format, copied.GetGlobalData());
  EXPECT_EQ(copied.GetSample(), nullptr);
  source.SetClipboard();

  COleDataObject clipboard;
  clipboard.AttachClipboard();
  const HGLOBAL data = clipboard.GetGlobalData(format);
  ASSERT_NE(data, nullptr);
  const std::vector<uint8_t> block = *data;
  // Equal because the sample is gone by now; before the copy, the material's own record would have
  // contained the picture.
  EXPECT_EQ(block, Bytes(copied));

  CMaterial pasted;
  EXPECT_EQ(pasted.SetGlobalData(data), 1);
  ExpectSameState(pasted, copied);
  // Pasting must not use up or alter the clipboard's block, so that it can be pasted again.
  EXPECT_EQ(*clipboard.GetGlobalData(format), block);

  // Null data is refused with 0 and leaves the values of the earlier paste in place.
  EXPECT_EQ(pasted.SetGlobalData(nullptr), 0);
  ExpectSameState(pasted, copied);
}

std::unique_ptr<CMaterial> Named(const std::string& name) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  return material;
}

TEST(MaterialAryTest, AddCopiesOrFindsAnEqualMaterial) {
  CMaterialAry ary;
  CMaterial brick;
  brick.SetName("Brick");
  // The cast picks the overload that takes a raw pointer. Null adds nothing and gives null back.
  EXPECT_EQ(ary.Add(static_cast<const CMaterial*>(nullptr)), nullptr);

  // This overload stores a copy and returns a pointer to it; the caller keeps its own object.
  // Elements are held by pointer, so `first` is still good after the array grows.
  CMaterial* first = ary.Add(&brick);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &brick);
  EXPECT_EQ(first->IsEqual(&brick), 1);
  // Without the flag an equal material is appended all the same.
  CMaterial* second = ary.Add(&brick);
  EXPECT_NE(second, first);
  EXPECT_EQ(ary.GetSize(), 2);

  int added = -1;
  // Passing the flag is what turns on the search. Two equal materials are in the array by now, and
  // the earlier one is returned with the flag set to 0. It starts at -1 to show that Add writes
  // it.
  EXPECT_EQ(ary.Add(&brick, &added), first);
  EXPECT_EQ(added, 0);
  CMaterial wood;
  wood.SetName("Wood");
  CMaterial* third = ary.Add(&wood, &added);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(ary.GetIndex(third), 2);
  EXPECT_EQ(ary.GetSize(), 3);
}

TEST(MaterialAryTest, AddTakesOverOnlyWhatItAppends) {
  CMaterialAry ary;
  std::unique_ptr<CMaterial> brick = Named("Brick");
  CMaterial* raw = brick.get();
  int added = -1;
  // This overload takes a unique_ptr by reference and moves it into the array without copying, so
  // the returned address is the original one and the caller's pointer becomes empty.
  EXPECT_EQ(ary.Add(brick, &added), raw);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(brick, nullptr);

  std::unique_ptr<CMaterial> again = Named("Brick");
  // An equal material is already there, so nothing is taken over and the caller still has to deal
  // with its own object.
  EXPECT_EQ(ary.Add(again, &added), raw);
  EXPECT_EQ(added, 0);
  ASSERT_NE(again, nullptr);  // still the caller's

  CMaterial* appended = again.get();
  // Without the flag there is no search: the material is appended despite its equal, and ownership
  // moves.
  EXPECT_EQ(ary.Add(again), appended);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(ary.GetSize(), 2);

  std::unique_ptr<CMaterial> none;
  EXPECT_EQ(ary.Add(none, &added), nullptr);
  EXPECT_EQ(ary.GetSize(), 2);
}

TEST(MaterialAryTest, IndicesAreByIdentity) {
  CMaterialAry ary;
  ary.Append(Named("A"));
  ary.Append(nullptr);
  ary.Append(Named("B"));
  CMaterial equalToA;
  equalToA.SetName("A");
  EXPECT_EQ(ary.GetIndex(ary[0]), 0);
  EXPECT_EQ(ary.GetIndex(ary[2]), 2);
  // Same values but another object, so it is not found: the search compares addresses. Null gives
  // -1 even though slot 1 is null.
  EXPECT_EQ(ary.GetIndex(&equalToA), -1);
  EXPECT_EQ(ary.GetIndex(nullptr), -1);
  EXPECT_EQ(ary[1], nullptr);
  // GetAt checks both ends of the range, so with three elements 3 and -1 throw.
  EXPECT_THROW(ary.GetAt(3), std::out_of_range);
  EXPECT_THROW(ary.GetAt(-1), std::out_of_range);
}

TEST(MaterialAryTest, DeleteRemovesTheFirstEqualMaterial) {
  CMaterialAry ary;
  ary.Append(Named("A"));
  ary.Append(nullptr);
  ary.Append(Named("B"));
  ary.Append(Named("A"));
  CMaterial* secondA = ary[3];
  CMaterial* b = ary[2];
  CMaterial a;
  a.SetName("A");
  // Delete goes by equality, so a separate material with the same values will do. The null slot is
  // stepped over and later elements move down: A, null, B, A becomes null, B, A. Indices kept from
  // before are then out of date.
  EXPECT_EQ(ary.Delete(&a), 1);
  ASSERT_EQ(ary.GetSize(), 3);
  EXPECT_EQ(ary[0], nullptr);
  EXPECT_EQ(ary[1], b);
  EXPECT_EQ(ary[2], secondA);
  // The element itself may be the one given.
  EXPECT_EQ(ary.Delete(secondA), 1);
  // No A is left, and null does not match the null slot, so both calls give 0 and two elements
  // remain.
  EXPECT_EQ(ary.Delete(&a), 0);
  EXPECT_EQ(ary.Delete(nullptr), 0);
  EXPECT_EQ(ary.GetSize(), 2);
  ary.DeleteAll();
  EXPECT_EQ(ary.GetSize(), 0);
}

TEST(MaterialAryTest, AddColorFindsByRedGreenBlue) {
  CMaterialAry ary;
  ary.Append(nullptr);
  CColor red(1.0f, 0.0f, 0.0f);
  red.a = 0.5f;
  // The new material takes the whole colour, alpha 0.5 included, while the search goes by red,
  // green and blue. The null in slot 0 is stepped over, so red lands at 1 and blue later at 2.
  CMaterial* first = ary.AddColor(red);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_color, red);
  EXPECT_EQ(first->m_color.a, 0.5f);
  EXPECT_EQ(first->m_number, -1);
  EXPECT_EQ(ary.AddColor(CColor(1.0f, 0.0f, 0.0f)), first);
  CMaterial* blue = ary.AddColor(CColor(0.0f, 0.0f, 1.0f));
  EXPECT_NE(blue, first);
  EXPECT_EQ(ary.GetIndex(blue), 2);
}

}  // namespace
