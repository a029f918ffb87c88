// Textures of the lighting engine's viewer file, read back and drawn by the
// player: every picture keeps its colours and its way up, from the texture
// the lighting window draws to the viewer's screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvState.h"
#include "library/LibraryMaterial.h"
#include "library/SampleMaterials.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "player/core/doc/SceneDisplay.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/scene/KvvTexture.h"
#include "testing/FileBytes.h"
#include "testing/PointLamp.h"
#include "testing/TempFolder.h"

namespace {

using Rgb = std::array<int, 3>;

// The parquet's picture: its bottom half (the first rows) red-brown, its top
// half green; 512 pixels a side, so that the export halves it.
constexpr Rgb kBrown{170, 90, 40};
constexpr Rgb kGreen{40, 150, 60};
constexpr int kPictureSide = 512;
// The colour of the texture that has no picture: the export writes a swatch.
constexpr Rgb kOchre{204, 127, 51};
// JPEG and the halving move a channel by a few levels.
constexpr int kLevels = 8;

// A picture of `side` pixels a side coloured by `colourAt` (x, y; row 0 the bottom).
template <class F>
std::unique_ptr<CBMP> Picture(int side, F colourAt) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Rgb c = colourAt(x, y);
      uint8_t* p = picture->m_pBits.data() + static_cast<size_t>(y) * picture->m_stride + static_cast<size_t>(x) * 3;
      p[0] = static_cast<uint8_t>(c[2]);
      p[1] = static_cast<uint8_t>(c[1]);
      p[2] = static_cast<uint8_t>(c[0]);
    }
  }
  return picture;
}

std::unique_ptr<CBMP> Parquet() {
  return Picture(kPictureSide, [](int, int y) { return y < kPictureSide / 2 ? kBrown : kGreen; });
}

// A panel of the room in `material` and `texture`, its mesh textured by the
// panel's placement; the caller adds the patches.
CLgtPanel& TexturedPanel(CLgtRoom& room, int8_t type, const CQuad3D& outline, CMaterial* material, CTexture& texture) {
  CLgtPanel* panel = room.panels.Append(std::make_unique<CLgtPanel>(type));
  panel->room = &room;
  panel->loops.Add(std::make_unique<CLoop3D>(outline));
  panel->material = material;
  panel->texture = &texture;
  panel->mesh = std::make_unique<CLgtMsh>();
  CLgtMsh& mesh = *panel->mesh;
  mesh.room = &room;
  mesh.mtl = panel->material;
  mesh.txt = panel->texture;
  mesh.placement = &panel->matrix;
  return *panel;
}

// A 4 m square floor of two panels: the left one (x 0 to 2000) laid once
// with the parquet (2000 x 4000 mm, so that y 0 to 2000 shows the picture's
// bottom half), the right one with the pictureless texture. The calculation
// left every vertex white.
struct TexturedFloor {
  TexturedFloor() : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    auto parquet = std::make_unique<CTexture>();
    parquet->SetName("寄木");
    parquet->m_width = 2000.0;
    parquet->m_height = 4000.0;
    parquet->SetPictureWithColor(Parquet());
    doc.textures.Append(std::move(parquet));
    auto ochre = std::make_unique<CTexture>();
    ochre->SetName("土色");
    ochre->m_color = CColor(kOchre[0] / 255.0f, kOchre[1] / 255.0f, kOchre[2] / 255.0f);
    doc.textures.Append(std::move(ochre));
    room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    AddPanel(0.0, *doc.textures[0]);
    AddPanel(2000.0, *doc.textures[1]);
    rc.texturing = 1;
  }
  void AddPanel(double left, CTexture& texture) {
    const CQuad3D quad({left, 0, 0}, {left + 2000, 0, 0}, {left + 2000, 4000, 0}, {left, 4000, 0});
    CLgtPanel& panel = TexturedPanel(*room, kTypeFlrPnl, quad, doc.materials[0], texture);
    panel.mesh->AddPatch(quad, nullptr)->litColors.assign(4 * 3, 255);
    panel.mesh->SetTexCoords(panel.matrix, panel.texture);
  }
  CLightDoc doc;
  CLgtRoom* room = nullptr;
  CRC rc;
};

// The viewer file of the floor, the patches' corners in their calculated colours.
std::vector<uint8_t> Export(TexturedFloor& floor) {
  KvvLight light;
  light.patchColors = [](const CLgtPat& patch, std::array<std::array<uint8_t, 3>, 4>& corners) {
    for (size_t c = 0; c < corners.size(); ++c)
      for (size_t i = 0; i < 3; ++i) corners[c][i] = patch.litColors[c * 3 + i];
    return true;
  };
  TempFolder folder;
  const std::string path = (folder.Path() / "floor.kvv").string();
  EXPECT_EQ(WriteLightViewer(floor.doc, path, &floor.rc, nullptr, CKvvState(), light), 1);
  return ReadFile(path);
}

void Read(const std::vector<uint8_t>& bytes, kvv::CKvvScene& scene) {
  ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, kvv::KvvLoadResult::kLoaded);
}

// The first pixel of every JPEG of a file without icons (the texture
// records': their length, then the stream), components in their order.
std::vector<Rgb> FirstPixels(const std::vector<uint8_t>& bytes) {
  static constexpr std::array<uint8_t, 4> kStart{0xFF, 0xD8, 0xFF, 0xE0};
  std::vector<Rgb> found;
  for (size_t at = 4; at + kStart.size() < bytes.size(); ++at) {
    if (!std::equal(kStart.begin(), kStart.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at))) continue;
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + at - 4, sizeof length);
    CImageJpgImpl jpeg("");
    jpeg.SetMemory(bytes.data() + at, static_cast<size_t>(std::abs(length)) - 4);
    if (jpeg.Read("") == 0) continue;
    found.push_back({jpeg.bits[0], jpeg.bits[1], jpeg.bits[2]});
  }
  return found;
}

Rgb Texel(const kvv::CTexture& texture, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(texture.width) + static_cast<size_t>(x)) * 4;
  return {texture.rgba[at], texture.rgba[at + 1], texture.rgba[at + 2]};
}

testing::AssertionResult Near(const Rgb& seen, const Rgb& expected) {
  for (size_t c = 0; c < 3; ++c)
    if (std::abs(seen[c] - expected[c]) > kLevels)
      return testing::AssertionFailure() << "(" << seen[0] << ", " << seen[1] << ", " << seen[2] << ") is not ("
                                         << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
  return testing::AssertionSuccess();
}

TEST(LightViewerTextureTest, TheReducedPictureAndTheSwatchReadBackInTheirColoursAndRowOrder) {
  TexturedFloor floor;
  const std::vector<uint8_t> bytes = Export(floor);
  // The JPEGs inside hold the pictures' bytes in their stored order, blue
  // first: the parquet's first row (the bottom one) and the swatch.
  const std::vector<Rgb> jpegs = FirstPixels(bytes);
  const auto blueFirst = [](const Rgb& rgb) { return Rgb{rgb[2], rgb[1], rgb[0]}; };
  ASSERT_EQ(jpegs.size(), 2u);
  EXPECT_TRUE(Near(jpegs[0], blueFirst(kBrown)));
  EXPECT_TRUE(Near(jpegs[1], blueFirst(kOchre)));

  kvv::CKvvScene scene;
  Read(bytes, scene);
  ASSERT_EQ(scene.textures.size(), 2u);

  const kvv::CTexture& parquet = *scene.textures[0];
  ASSERT_EQ(parquet.width, kPictureSide / 2) << "halved to the largest side allowed";
  ASSERT_EQ(parquet.height, kPictureSide / 2);
  EXPECT_TRUE(Near(Texel(parquet, 10, 10), kBrown)) << "the first rows are the picture's bottom";
  EXPECT_TRUE(Near(Texel(parquet, 10, parquet.height - 10), kGreen));
  EXPECT_EQ(parquet.rgba[3], 255);
  EXPECT_NEAR(parquet.color.r * 255.0f, (kBrown[0] + kGreen[0]) / 2.0f, kLevels);
  EXPECT_NEAR(parquet.color.b * 255.0f, (kBrown[2] + kGreen[2]) / 2.0f, kLevels);

  const kvv::CTexture& ochre = *scene.textures[1];
  ASSERT_EQ(ochre.width, 1);
  EXPECT_TRUE(Near(Texel(ochre, 0, 0), kOchre));
}

// The camera of both screens, looking down the floor from its front edge.
const CVector3D kEye{2000.0, -1500.0, 4000.0};
const CVector3D kTarget{2000.0, 2000.0, 0.0};
// On the parquet's bottom and top halves, and on the swatch.
const CVector3D kBottom{1000.0, 1000.0, 0.0};
const CVector3D kTop{1000.0, 3000.0, 0.0};
const CVector3D kRight{3000.0, 2000.0, 0.0};

// The viewer's screen against the lighting window's.
class LightViewerTextureDrawTest : public RenderFixture {
 protected:
  Rgb Seen(const CVector3D& world) const {
    const CVector3D s = rc->camera.WorldToScreen(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // The floor as the lighting window draws it, read back.
  void DrawAsTheLightingWindow(CLightDoc& doc) {
    std::unique_ptr<CRC> light = CRC::CreateOffscreen(kWidth, kHeight);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->InitGL(kViewPerspective), 1);
    light->EnableSolid(1);
    light->EnableTexture(1);
    light->camera = rc->camera;
    ASSERT_EQ(light->SetViewport(kWidth, kHeight), 1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    doc.Draw(light.get());
    ASSERT_TRUE(light->hglrc->Finish());
    pixels = light->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  }

  // Writes `doc` as a viewer file with colours as they are and optimised,
  // reads each back and draws it looking from `eye` at `target`; `check`
  // reads `pixels` with the optimisation byte.
  template <class Check>
  void DrawEachViewerFile(CLightDoc& doc, CRC& docRc, const CVector3D& eye, const CVector3D& target, Check check) {
    TempFolder folder;
    const std::string path = (folder.Path() / "viewer.kvv").string();
    for (const uint8_t optimize : {uint8_t{0}, uint8_t{1}}) {
      CKvvState settings;
      settings.colorOptimize = optimize;
      ASSERT_EQ(WriteLightViewer(doc, path, &docRc, nullptr, settings, ViewerLight(doc, settings)), 1);
      kvv::CKvvScene read;
      Read(ReadFile(path), read);
      read.ready = 1;
      kvv::CSceneRenderer renderer(read);
      kvv::TakeDisplay(*rc, read);
      Look(eye, target);
      Frame(renderer);
      check(optimize);
      renderer.ReleaseTextures(*rc);
      kvv::ReleaseDisplay(*rc, read);
    }
  }
};

TEST_F(LightViewerTextureDrawTest, TheViewerShowsTheFloorsPictureAsTheLightingWindowDoes) {
  TexturedFloor floor;
  Look(kEye, kTarget);
  DrawAsTheLightingWindow(floor.doc);
  const Rgb lightBottom = Seen(kBottom);
  const Rgb lightTop = Seen(kTop);
  EXPECT_TRUE(Near(lightBottom, kBrown));
  EXPECT_TRUE(Near(lightTop, kGreen));

  Read(Export(floor), scene);
  kvv::CSceneRenderer renderer(scene);
  kvv::TakeDisplay(*rc, scene);
  Look(kEye, kTarget);
  Frame(renderer);
  EXPECT_TRUE(Near(Seen(kBottom), lightBottom)) << "red-brown, not blue, and the picture's bottom near its origin";
  EXPECT_TRUE(Near(Seen(kTop), lightTop));
  EXPECT_TRUE(Near(Seen(kRight), kOchre));
  renderer.ReleaseTextures(*rc);
  kvv::ReleaseDisplay(*rc, scene);
}

}  // namespace

namespace {

// Oak's two tones in stripes across the picture.
constexpr Rgb kOakLight{196, 150, 98};
constexpr Rgb kOakDark{150, 104, 60};
constexpr int kOakSide = 64;
constexpr int kStripe = 8;
// A raised ceiling's slope: its height over x, mm.
constexpr double kCeiling = 2400.0;
constexpr double kSlope = 0.1;

double CeilingAt(double x) { return kCeiling + kSlope * x; }

std::unique_ptr<CBMP> Oak() {
  return Picture(kOakSide, [](int x, int) { return (x / kStripe) % 2 == 0 ? kOakLight : kOakDark; });
}

// How far a calculation runs: one shooter, or to the stop rule.
constexpr int32_t kOneShot = 1;
constexpr int32_t kStopRule = 2;

// A lamp under one corner of the room's ceiling, without daylight, and the
// calculation run as far as asked with cells cut down to 50 mm where the
// light changes by `threshold`; the display's automatic brightness maps it.
void LightFromBelow(CLightDoc& doc, CLgtRoom* room, float threshold, int32_t run) {
  AddPointLamp(doc, room, CVector3F(1000, 1000, 1000), 2000.0f);
  doc.state.setup.useDaylight = 0;
  EXPECT_EQ(doc.Prepare(nullptr), 1);
  doc.clc->minSpacing = 50.0f;
  doc.clc->subdivByBrightness = 0;
  doc.clc->subdivThreshold = threshold;
  EXPECT_EQ(doc.clc->Calc(1, run), 1);
  doc.clc->AdjustDisplay();
}

// Where both screens look up at the ceiling from.
const CVector3D kUnderCeiling{2000.0, -1500.0, 300.0};
const CVector3D kCeilingMiddle{2000.0, 2000.0, 2600.0};

// A 4 m square sloping ceiling of 2 x 2 patches finished in oak, lit from
// below by a lamp under one corner; the calculation refines its cells where
// the light changes, and the display's automatic brightness maps it.
struct LitOakCeiling {
  LitOakCeiling() : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    auto oak = std::make_unique<CTexture>();
    oak->SetName("オーク");
    oak->m_width = 500.0;
    oak->m_height = 500.0;
    oak->SetPictureWithColor(Oak());
    doc.textures.Append(std::move(oak));
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    // Corners wound to face down, into the room.
    const auto quad = [](double x0, double y0, double x1, double y1) {
      return CQuad3D({x0, y0, CeilingAt(x0)}, {x0, y1, CeilingAt(x0)}, {x1, y1, CeilingAt(x1)},
                     {x1, y0, CeilingAt(x1)});
    };
    CLgtPanel& panel = TexturedPanel(*room, kTypeCelPnl, quad(0, 0, 4000, 4000), doc.materials[0], *doc.textures[0]);
    CLgtMsh& mesh = *panel.mesh;
    for (const double y : {0.0, 2000.0})
      for (const double x : {0.0, 2000.0}) mesh.AddPatch(quad(x, y, x + 2000, y + 2000), nullptr);
    mesh.SetTexCoords(panel.matrix, panel.texture);
    LightFromBelow(doc, room, 0.1f, kOneShot);
    rc.texturing = 1;
  }
  CLightDoc doc;
  CRC rc;
};

// Looking up at the lit oak: the viewer draws the textured, refined cells
// as bright as the lighting window, with colours optimised or not.
TEST_F(LightViewerTextureDrawTest, ALitOakCeilingShowsAsBrightInTheViewerAsInTheLightingWindow) {
  LitOakCeiling ceiling;
  Look(kUnderCeiling, kCeilingMiddle);
  DrawAsTheLightingWindow(ceiling.doc);
  const std::vector<uint8_t> window = pixels;
  // The mean grey of the 5 x 5 pixels about a window point.
  const auto greyAbout = [](const std::vector<uint8_t>& picture, int x, int y) {
    constexpr int kReach = 2;
    double sum = 0.0;
    int count = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
      for (int dx = -kReach; dx <= kReach; ++dx) {
        const size_t at = (static_cast<size_t>(kHeight - 1 - (y + dy)) * kWidth + static_cast<size_t>(x + dx)) * 3;
        sum += (picture[at] + picture[at + 1] + picture[at + 2]) / 3.0;
        ++count;
      }
    }
    return sum / count;
  };

  DrawEachViewerFile(ceiling.doc, ceiling.rc, kUnderCeiling, kCeilingMiddle, [&](uint8_t optimize) {
    for (const auto& [x, y] :
         {std::pair{1000.0, 1000.0}, {2000.0, 2000.0}, {3000.0, 3000.0}, {1000.0, 3000.0}, {3000.0, 1000.0}}) {
      const CVector3D s = rc->camera.WorldToScreen({x, y, CeilingAt(x)});
      const double lit = greyAbout(window, static_cast<int>(s.x), static_cast<int>(s.y));
      EXPECT_GT(lit, 60.0) << x << ", " << y;
      EXPECT_NEAR(greyAbout(pixels, static_cast<int>(s.x), static_cast<int>(s.y)), lit, 0.03 * lit)
          << x << ", " << y << (optimize != 0 ? ", colours optimised" : "");
    }
  });
}

}  // namespace

namespace {

// The library's oak material (its colour and gloss, no texture) on the
// sloping ceiling of 2 x 2 patches over a grey floor, lit by a lamp under
// one corner and calculated to the stop rule: the floor passes light back
// up, and the cells are cut where the light changes.
struct OakMaterialCeiling {
  OakMaterialCeiling() : doc(1) {
    auto oak = std::make_unique<CMaterial>();
    oak->SetName("オーク");
    ApplyFinish(*oak, SampleFinish("オーク"));
    doc.materials.Append(std::move(oak));
    auto grey = std::make_unique<CMaterial>();
    grey->m_color = CColor(0.8f, 0.8f, 0.8f);
    doc.materials.Append(std::move(grey));
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    // Corners wound to face down, into the room.
    const auto ceiling = [](double x0, double y0, double x1, double y1) {
      return CQuad3D({x0, y0, CeilingAt(x0)}, {x0, y1, CeilingAt(x0)}, {x1, y1, CeilingAt(x1)},
                     {x1, y0, CeilingAt(x1)});
    };
    const auto floor = [](double x0, double y0, double x1, double y1) {
      return CQuad3D({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0});
    };
    AddPanel(*room, kTypeCelPnl, doc.materials[0], ceiling);
    AddPanel(*room, kTypeFlrPnl, doc.materials[1], floor);
    LightFromBelow(doc, room, 0.05f, kStopRule);
  }
  // A 4 m square panel of 2 x 2 patches in the material, `quad` giving each patch's outline.
  template <class Quad>
  static void AddPanel(CLgtRoom& room, int8_t type, CMaterial* material, Quad quad) {
    CLgtPanel* panel = room.panels.Append(std::make_unique<CLgtPanel>(type));
    panel->room = &room;
    panel->loops.Add(std::make_unique<CLoop3D>(quad(0, 0, 4000, 4000)));
    panel->material = material;
    panel->mesh = std::make_unique<CLgtMsh>();
    CLgtMsh& mesh = *panel->mesh;
    mesh.room = &room;
    mesh.mtl = material;
    mesh.placement = &panel->matrix;
    for (const double y : {0.0, 2000.0})
      for (const double x : {0.0, 2000.0}) mesh.AddPatch(quad(x, y, x + 2000, y + 2000), nullptr);
  }
  CLightDoc doc;
  CRC rc;
};

// Looking up at the oak: the viewer maps the light of the refined cells with
// the material's colour as the lighting window does, the whole picture over,
// with colours optimised or not.
TEST_F(LightViewerTextureDrawTest, AnOakMaterialCeilingShowsAsBrightInTheViewerAsInTheLightingWindow) {
  OakMaterialCeiling ceiling;
  Look(kUnderCeiling, kCeilingMiddle);
  DrawAsTheLightingWindow(ceiling.doc);
  const std::vector<uint8_t> window = pixels;
  // The mean channel value of a picture where the lighting window shows the ceiling.
  const auto meanOnCeiling = [&window](const std::vector<uint8_t>& picture) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t at = 0; at + 2 < window.size(); at += 3) {
      if (window[at] + window[at + 1] + window[at + 2] == 0) continue;
      sum += picture[at] + picture[at + 1] + picture[at + 2];
      count += 3;
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
  };
  const double lit = meanOnCeiling(window);
  ASSERT_GT(lit, 60.0) << "the ceiling is lit";
  DrawEachViewerFile(ceiling.doc, ceiling.rc, kUnderCeiling, kCeilingMiddle, [&](uint8_t optimize) {
    // Pixels whose grey differs by more than a few levels: the cells' edges
    // may fall a pixel apart, no more.
    int differ = 0;
    for (size_t at = 0; at + 2 < pixels.size(); at += 3) {
      const int seen = pixels[at] + pixels[at + 1] + pixels[at + 2];
      const int lit = window[at] + window[at + 1] + window[at + 2];
      if (std::abs(seen - lit) > 3 * kLevels) ++differ;
    }
    const std::string how = optimize != 0 ? "colours optimised" : "colours as they are";
    EXPECT_NEAR(meanOnCeiling(pixels), lit, 0.01 * lit) << how;
    EXPECT_LE(differ, static_cast<int>(pixels.size() / 3 / 1000)) << how;
  });
}

}  // namespace
