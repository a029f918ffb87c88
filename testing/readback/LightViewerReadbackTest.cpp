// The viewer file the lighting engine writes, read back with the player's
// reader: a room whose light the calculation refined shows that light, and
// the lighting window and the viewer show the same rooms alike.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/exchange/LgtQuad.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "testing/PickCamera.h"
#include "testing/SkipWithoutGl.h"
#include "testing/TempFolder.h"
#include "testing/TopView.h"

namespace {

// A 4 m square floor of two patches lit by one lamp off its centre; the
// second patch runs its shared side the other way round.
struct RefinedRoom {
  // `furnish` adds to the floor before the calculation.
  explicit RefinedRoom(const std::function<void(CLightDoc&, CLgtPanel&)>& furnish = {}) : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    CMaterial* material = doc.materials[0];
    doc.materials.Append(std::make_unique<CMaterial>());  // the sky-light material
    room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0})));
    floor->mesh = std::make_unique<CLgtMsh>();
    floor->mesh->mtl = material;
    floor->mesh->AddPatch(CQuad3D({0, 0, 0}, {2000, 0, 0}, {2000, 4000, 0}, {0, 4000, 0}), nullptr);
    floor->mesh->AddPatch(CQuad3D({4000, 4000, 0}, {2000, 4000, 0}, {2000, 0, 0}, {4000, 0, 0}), nullptr);
    floor->material = material;
    if (furnish) furnish(doc, *floor);
    auto lamp = std::make_unique<CLamp>();
    lamp->m_lightType = CLamp::kLightPoint;
    lamp->m_distribution = CLamp::kDistributionUniform;
    lamp->m_intensity = 2000.0f;
    CLampItem item;
    item.lamp = doc.lamps.Add(std::move(lamp));
    item.position = CVector3F(1300, 400, 1200);
    item.placement.SetOrigin(CVector3D(1300, 400, 1200));
    item.room = room;
    doc.lampItems.push_back(item);
    doc.state.setup.useDaylight = 0;
    EXPECT_EQ(doc.Prepare(nullptr), 1);
    // Cells split wherever the light's contrast passes 10 %, down to 50 mm.
    doc.clc->minSpacing = 50.0f;
    doc.clc->subdivByBrightness = 0;
    doc.clc->subdivThreshold = 0.1f;
    EXPECT_EQ(doc.clc->Calc(1, 1), 1);
    doc.clc->display.exposure = 50.0;
  }
  kvv::Rgb ViewerColor(const CLgtPat& patch, const std::array<float, 3>& light) {
    doc.clc->SetViewerMtl(patch.GetMtl(), patch.GetTxt(), room);
    kvv::Rgb out{};
    doc.clc->GetViewerColor(light.data(), out.data());
    return out;
  }
  CLightDoc doc;
  CLgtRoom* room = nullptr;
  CLgtPanel* floor = nullptr;
  CRC rc;
};

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LightViewerReadbackTest, ARefinedPatchReadsBackAsAFineMeshWithItsRefinedColours) {
  TempFolder folder;
  RefinedRoom room;
  const CLgtMsh& mesh = *room.floor->mesh;
  const CLgtQuad& quad = room.doc.clc->RecordsOf(&mesh)->quad;
  for (size_t p = 0; p < mesh.patches.size(); ++p)
    ASSERT_GT(quad.Leaves(static_cast<int32_t>(p)).size(), quad.baseCells[p].size()) << "patch " << p << " refined";

  const std::string path = (folder.Path() / "refined.kvv").string();
  const CKvvState settings;
  ASSERT_EQ(WriteLightViewer(room.doc, path, &room.rc, nullptr, settings, ViewerLight(room.doc, settings)), 1);
  kvv::CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(Bytes(path), scene).result, kvv::KvvLoadResult::kLoaded);

  std::vector<const kvv::CMeshElm*> fine;
  for (const auto& m : scene.meshes)
    if (m->coarse != nullptr) fine.push_back(m.get());
  ASSERT_EQ(fine.size(), mesh.patches.size()) << "each refined patch is one fine mesh";
  for (size_t p = 0; p < fine.size(); ++p) {
    const kvv::CMeshElm& read = *fine[p];
    const CLgtPat& patch = mesh.patches[p];
    const CQuadOutput& out = quad.output[p];
    EXPECT_EQ(read.positions.size(), out.vertices.size()) << "every vertex of patch " << p;
    EXPECT_GT(read.faceSizes.size(), read.coarse->faceSizes.size());
    // Each vertex read lies on a vertex of the patch's quadtree and has its colour.
    ASSERT_EQ(read.rawColors.size(), read.positions.size());
    for (size_t k = 0; k < read.positions.size(); ++k) {
      const CVector3F& at = read.positions[k];
      const int32_t v = quad.FindNear(quad.patchKey[p], CVector3D(at.x, at.y, at.z));
      ASSERT_GE(v, 0) << "patch " << p << " vertex " << k;
      EXPECT_EQ(read.rawColors[k], room.ViewerColor(patch, quad.verts.points[static_cast<size_t>(v)].light))
          << "patch " << p << " vertex " << k;
    }
  }
}

}  // namespace

namespace {

// Two rooms seen from above, each a floor of 2 x 2 patches: the left one lit
// by a lamp low over its corner, the right one higher than the lamp and facing
// away from it, so that no light reaches it.
constexpr int kPicture = 96;
constexpr double kPixel = 60.0;  // mm a pixel
constexpr double kFloorSide = 2000.0;
constexpr double kLitLeft = -2500.0;
constexpr double kDarkLeft = 500.0;
constexpr double kDarkHeight = 500.0;
// A dim display, where a light byte is a few steps: mean light x reflectance
// maps to this before the gamma.
constexpr double kDim = 0.08;

struct TwoRooms {
  TwoRooms() : doc(1) {
    auto pale = std::make_unique<CMaterial>();
    pale->m_color = CColor(0.8f, 0.8f, 0.8f);
    doc.materials.Append(std::move(pale));
    doc.materials.Append(std::make_unique<CMaterial>());  // the sky-light material
    lit = Floor(kLitLeft, 0.0);
    dark = Floor(kDarkLeft, kDarkHeight);
    auto lamp = std::make_unique<CLamp>();
    lamp->m_lightType = CLamp::kLightPoint;
    lamp->m_distribution = CLamp::kDistributionUniform;
    lamp->m_intensity = 2000.0f;
    CLampItem item;
    item.lamp = doc.lamps.Add(std::move(lamp));
    const CVector3D at(kLitLeft + 500.0, -500.0, 300.0);
    item.position = CVector3F(at);
    item.placement.SetOrigin(at);
    item.room = lit->room;
    doc.lampItems.push_back(item);
    doc.state.setup.useDaylight = 0;
    EXPECT_EQ(doc.Prepare(nullptr), 1);
    doc.clc->minSpacing = 50.0f;
    doc.clc->subdivByBrightness = 0;
    doc.clc->subdivThreshold = 0.1f;
    EXPECT_EQ(doc.clc->Calc(1, 1), 1);
    double sum = 0.0;
    double area = 0.0;
    for (const CElmClc& rec : doc.clc->RecordsOf(lit->mesh.get())->pats) {
      sum += static_cast<double>(rec.received[1]) * rec.area;
      area += rec.area;
    }
    doc.clc->display.exposure = 0.8 * sum / area / kDim;
    doc.clc->InitAmbient(0);
  }
  CLgtPanel* Floor(double left, double z) {
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    const double right = left + kFloorSide;
    const double half = kFloorSide / 2;
    floor->loops.Add(
        std::make_unique<CLoop3D>(CQuad3D({left, -half, z}, {right, -half, z}, {right, half, z}, {left, half, z})));
    floor->mesh = std::make_unique<CLgtMsh>();
    floor->mesh->mtl = doc.materials[0];
    floor->material = doc.materials[0];
    for (const double y : {-half, 0.0})
      for (const double x : {left, left + half})
        floor->mesh->AddPatch(CQuad3D({x, y, z}, {x + half, y, z}, {x + half, y + half, z}, {x, y + half, z}), nullptr);
    return floor;
  }
  CLightDoc doc;
  CLgtPanel* lit = nullptr;
  CLgtPanel* dark = nullptr;
};

class StagesTest : public TopViewTest {
 protected:
  StagesTest() : TopViewTest(kPicture) {}

  // The lighting window's picture, its GL lights on as a frame has them.
  std::vector<uint8_t> Lighting(CLightDoc& doc) {
    View(kPixel);
    ApplyLights();
    doc.Draw(rc.get());
    Capture();
    return pixels;
  }

  // The viewer's picture of the file the document writes, from the same camera.
  std::vector<uint8_t> Viewer(CLightDoc& doc) {
    const std::string path = (folder.Path() / "rooms.kvv").string();
    const CKvvState settings;
    EXPECT_EQ(WriteLightViewer(doc, path, rc.get(), nullptr, settings, ViewerLight(doc, settings)), 1);
    EXPECT_EQ(kvv::ReadKvvScene(Bytes(path), scene).result, kvv::KvvLoadResult::kLoaded);
    std::unique_ptr<kvv::CKvvRC> viewer = kvv::CKvvRC::CreateOffscreen(kPicture, kPicture);
    if (viewer == nullptr) return {};
    EXPECT_EQ(viewer->InitGL(kViewTop), 1);
    viewer->EnableSolid(1);
    scene.ready = 1;
    pick_test::SetUpTopCamera(viewer->camera, kPicture, kPixel);
    EXPECT_EQ(viewer->SetViewport(kPicture, kPicture), 1);
    kvv::CSceneRenderer renderer(scene);
    viewer->SetBackColor({0.0f, 0.0f, 0.0f});
    EXPECT_GE(viewer->BeginDraw(), 0);
    renderer.Draw(*viewer, 1);
    EXPECT_TRUE(viewer->hglrc->Finish());
    return viewer->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  }

  // The mean colour of a picture over a floor, a pixel row and column in from its edges.
  static std::array<double, 3> Mean(const std::vector<uint8_t>& picture, double left) {
    std::array<double, 3> sum{};
    int count = 0;
    const int x0 = kPicture / 2 + static_cast<int>(left / kPixel) + 1;
    const int x1 = kPicture / 2 + static_cast<int>((left + kFloorSide) / kPixel) - 1;
    const int y0 = kPicture / 2 - static_cast<int>(kFloorSide / 2 / kPixel) + 1;
    const int y1 = kPicture / 2 + static_cast<int>(kFloorSide / 2 / kPixel) - 1;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const size_t at = (static_cast<size_t>(kPicture - 1 - y) * kPicture + static_cast<size_t>(x)) * 3;
        for (size_t c = 0; c < 3; ++c) sum[c] += picture[at + c];
        ++count;
      }
    }
    for (double& v : sum) v /= count;
    return sum;
  }

  TempFolder folder;
  kvv::CKvvScene scene;
};

TEST_F(StagesTest, ARoomNoLightReachesIsDarkAndALitFloorLooksAlikeInTheLightingWindowTheFileAndTheViewer) {
  TwoRooms rooms;
  const std::vector<uint8_t> lighting = Lighting(rooms.doc);
  const std::vector<uint8_t> viewer = Viewer(rooms.doc);
  if (viewer.empty()) ORV_SKIP_WITHOUT_GL("no off-screen viewer context");
  ASSERT_EQ(viewer.size(), lighting.size());

  // The room no light reaches: black in the window, in the file's colours and in the viewer.
  for (const auto& [name, picture] : {std::pair{"lighting window", &lighting}, {"viewer", &viewer}})
    for (const double c : Mean(*picture, kDarkLeft)) EXPECT_LT(c, 1.0) << name;
  int darkVertices = 0;
  for (const auto& m : scene.meshes) {
    for (size_t k = 0; k < m->positions.size(); ++k) {
      if (m->positions[k].z < kDarkHeight - 1.0 || k >= m->rawColors.size()) continue;
      ++darkVertices;
      EXPECT_EQ(m->rawColors[k], (kvv::Rgb{0, 0, 0})) << "vertex " << k;
    }
  }
  EXPECT_GT(darkVertices, 0) << "the dark room is in the file";

  // The lit floor, dim: the viewer's colours come within a few percent of the window's.
  const std::array<double, 3> window = Mean(lighting, kLitLeft);
  const std::array<double, 3> shown = Mean(viewer, kLitLeft);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_GT(window[c], 30.0) << "channel " << c;
    EXPECT_LT(window[c], 150.0) << "channel " << c;
    EXPECT_NEAR(shown[c], window[c], 0.03 * window[c]) << "channel " << c;
  }
}

}  // namespace

namespace {

// A display setting of the lighting window written to the viewer file: the
// light bytes' span (the exposures a byte of 255 stands for) follows from the
// surface colour when colours are optimised.
struct DisplayCase {
  const char* name;
  double gamma;
  double contrast;
  CColor highlight, midtone, shadow;
  uint8_t colorOptimize;
  float surface;  // the floor's material colour in the file
  double span;
};

// The viewer maps every light byte it reads as the lighting window maps the
// light that byte stands for: the same curve, contrast and colour balance, so
// that what the two show apart is the light's rounding to bytes alone.
TEST(LightViewerReadbackTest, TheViewerMapsEachLightByteAsTheLightingWindowMapsTheLightItStandsFor) {
  const CColor none{0.0f, 0.0f, 0.0f};
  const DisplayCase cases[] = {
      {"as calculated", 2.0, 0.5, none, none, none, 0, 0.8f, 4.0},
      {"soft and flat", 1.5, 0.3, none, none, none, 0, 0.8f, 4.0},
      {"steep and hard", 3.0, 0.75, none, none, none, 0, 0.8f, 4.0},
      {"balanced", 2.2, 0.5, {0.2f, 0.0f, 0.05f}, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.15f}, 0, 0.8f, 4.0},
      {"optimised, pale", 2.0, 0.6, none, none, none, 1, 0.8f, 2.0},
      {"optimised, dark", 2.0, 0.5, none, none, none, 1, 0.1f, 8.0},
  };
  TempFolder folder;
  TwoRooms rooms;
  CLgtDsp& display = rooms.doc.clc->display;
  CRC rc;
  for (const DisplayCase& c : cases) {
    display.gamma = c.gamma;
    display.contrast = c.contrast;
    display.highlight = c.highlight;
    display.midtone = c.midtone;
    display.shadow = c.shadow;
    rooms.doc.materials[0]->m_color = CColor(c.surface, c.surface, c.surface);
    rooms.doc.clc->InitAmbient(0);
    CKvvState settings;
    settings.colorOptimize = c.colorOptimize;
    const std::string path = (folder.Path() / "display.kvv").string();
    ASSERT_EQ(WriteLightViewer(rooms.doc, path, &rc, nullptr, settings, ViewerLight(rooms.doc, settings)), 1) << c.name;
    kvv::CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(Bytes(path), scene).result, kvv::KvvLoadResult::kLoaded) << c.name;

    int checked = 0;
    int lit = 0;
    int worst = 0;
    std::string where;
    for (const auto& mesh : scene.meshes) {
      if (mesh->coarse == nullptr) continue;  // the refined floors: their colours are light bytes
      ASSERT_EQ(mesh->shadedColors.size(), mesh->rawColors.size()) << c.name;
      for (size_t k = 0; k < mesh->rawColors.size(); ++k) {
        for (int ch = 0; ch < 3; ++ch) {
          const auto i = static_cast<size_t>(ch);
          const uint8_t byte = mesh->rawColors[k][i];
          const auto light = static_cast<float>(byte * c.span * display.exposure / 255.0);
          const int window = display.MapChannel(ch, light, mesh->color[i] / 255.0f, 0.0f, 1.0f);
          const int off = std::abs(mesh->shadedColors[k][i] - window);
          if (off > worst) {
            worst = off;
            where = "light byte " + std::to_string(byte) + " channel " + std::to_string(ch) + ": viewer " +
                    std::to_string(mesh->shadedColors[k][i]) + ", window " + std::to_string(window);
          }
          ++checked;
          lit += byte > 0 ? 1 : 0;
        }
      }
    }
    EXPECT_LE(worst, 1) << c.name << ", " << where;
    EXPECT_GT(checked, 0) << c.name;
    EXPECT_GT(lit, checked / 4) << c.name << ": most of the lit floor's light is in the bytes";
  }
}

// A part kept whole whose corners repeat: the merged vertices read back
// where they were written, a repeat after earlier repeats included.
TEST(LightViewerReadbackTest, RepeatedCornersReadBackWhereTheyWereWritten) {
  TempFolder folder;
  CLgtPgn record;
  // Two squares of one outline, facing apart: each corner twice in a row.
  const std::array<CVector3F, 4> corners{CVector3F(500, 500, 0), CVector3F(600, 500, 0), CVector3F(600, 600, 0),
                                         CVector3F(500, 600, 0)};
  for (const CVector3F& at : corners) {
    for (const float z : {1.0f, -1.0f}) {
      CLgtVtx v;
      v.pos = at;
      v.normal = CVector3F(0.0f, 0.0f, z);
      record.vtx.push_back(v);
    }
  }
  record.faceSizes = {4, 4};
  record.indices = {0, 2, 4, 6, 7, 5, 3, 1};
  record.faceCount = 2;
  RefinedRoom room([&](CLightDoc& doc, CLgtPanel& floor) {
    CLgtAtc* part = floor.parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    part->mesh = std::make_unique<CLgtMsh>();
    part->mesh->room = floor.room;
    record.owner = part->mesh.get();
    record.mtl = doc.materials[0];
    part->mesh->pgns.push_back(record);
    part->box = part->mesh->GetBox();
  });
  const std::string path = (folder.Path() / "corners.kvv").string();
  CKvvState settings;
  settings.vertexOptimize = 1;
  ASSERT_EQ(WriteLightViewer(room.doc, path, &room.rc, nullptr, settings, ViewerLight(room.doc, settings)), 1);
  kvv::CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(Bytes(path), scene).result, kvv::KvvLoadResult::kLoaded);
  const kvv::CMeshElm* read = nullptr;
  for (const auto& m : scene.meshes)
    if (m->positions.size() == record.vtx.size()) read = m.get();
  ASSERT_NE(read, nullptr);
  for (size_t k = 0; k < read->positions.size(); ++k) {
    const CVector3F& written = record.vtx[k].pos;
    EXPECT_NEAR(read->positions[k].x, written.x, 1.0f) << "vertex " << k;
    EXPECT_NEAR(read->positions[k].y, written.y, 1.0f) << "vertex " << k;
  }
}

}  // namespace
