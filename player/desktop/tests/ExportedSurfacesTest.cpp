// Surfaces written by the lighting window's viewer export, read by the
// viewer's reader and drawn by its renderer: patterns laid as the lighting
// window lays them, and a part's highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/export/LightViewer.h"
#include "light/export/ObjViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace exported_surfaces_test {

using viewer_fixture::LitFloorFile;

constexpr float kSide = 2000.0f;
constexpr int kPicture = 64;  // pixels of a pattern's side: 2 x 2 blocks of 32
constexpr uint8_t kLight = 200;

// A pattern of 2 x 2 blocks, black at the first and last, white at the others.
std::unique_ptr<CTexture> Checker(const char* name) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kPicture * kPicture * 3));
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      const uint8_t v = ((x / (kPicture / 2)) + (y / (kPicture / 2))) % 2 == 0 ? 0 : 255;
      std::fill_n(rgb.begin() + (y * kPicture + x) * 3, 3, v);
    }
  }
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  texture->SetPicture(std::make_unique<CBMP>(kPicture, kPicture, rgb.data()));
  texture->m_filterOn = 0;  // nearest texels: the blocks keep their edges
  return texture;
}

// A panel of one patch whose pattern the frame lays.
CLgtPanel* AddPanel(CLgtRoom& room, CMaterial* material, CTexture* texture, int8_t type, const CVector3D& origin,
                    const CVector3D& x, const CVector3D& y, const CMatrix3D& frame) {
  return LitFloorFile::AddPanel(room, material, texture, type, origin, x, y, &frame);
}

// The frame of a panel at `origin` whose x runs along world x and y along
// `up`, the third axis their cross product, its face w x h.
CMatrix3D PanelFrame(const CVector3D& origin, const CVector3D& up, double w, double h) {
  const CVector3D x(1, 0, 0);
  const CVector3D z = x.Cross(up);
  // World to panel: the transpose of the panel's axes, after the move to its origin.
  CMatrix3D frame;
  frame.m = {x.x, up.x, z.x, w, x.y, up.y, z.y, h, x.z, up.z, z.z, 0, 0, 0, 0, 1};
  const CVector3D moved = CVector3D(-origin.x, -origin.y, -origin.z) * frame;
  frame.m[12] = moved.x;
  frame.m[13] = moved.y;
  frame.m[14] = moved.z;
  return frame;
}

// A lighting document whose panels are drawn in one light, and its viewer file read back.
struct Exported {
  Exported() : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    rc.EnableTexture(1);
  }

  void Write() {
    KvvLight light;
    light.patchColors = [](const CLgtPat&, std::array<std::array<uint8_t, 3>, 4>& corners) {
      corners.fill({kLight, kLight, kLight});
      return true;
    };
    const std::filesystem::path path = folder.Path() / "scene.kvv";
    ASSERT_EQ(WriteLightViewer(doc, path.string(), &rc, new std::vector<CBMP*>, CKvvState(), light), 1);
    const kvv::KvvLoad load = kvv::ReadKvvScene(ReadFile(path), scene);
    ASSERT_EQ(load.result, kvv::KvvLoadResult::kLoaded) << load.message;
  }

  TempFolder folder;
  CLightDoc doc;
  CLgtRoom* room = nullptr;
  ::CRC rc;
  std::vector<std::unique_ptr<CTexture>> textures;
  kvv::CKvvScene scene;
};

class ExportedSurfacesTest : public RenderFixture {
 protected:
  // The pixel where a world point is seen, its red.
  int RedAt(const CVector3D& world) const {
    const CVector3D s = rc->camera.WorldToScreen(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y))[0];
  }
};

// A wall's pattern of 1 m tiles on a 2 m wall lies two tiles up and two
// along: its corners map to (0, 0), (2, 0), (2, 2) and (0, 2), and the
// blocks of the tiles alternate up the wall as they do along it.
TEST_F(ExportedSurfacesTest, AWallsPatternRunsUpTheWallAsItRunsAlongIt) {
  Exported file;
  CTexture* tile = file.textures.emplace_back(Checker("tile")).get();
  AddPanel(*file.room, file.doc.materials[0], tile, kTypeWalPnl, {0, 0, 0}, {kSide, 0, 0}, {0, 0, kSide},
           PanelFrame({0, 0, 0}, {0, 0, 1}, kSide, kSide));
  file.Write();
  if (HasFatalFailure()) return;
  ASSERT_EQ(file.scene.meshes.size(), 1u);
  const kvv::CMeshElm& wall = *file.scene.meshes[0];
  ASSERT_EQ(wall.texCoords.size(), wall.positions.size());
  for (size_t i = 0; i < wall.positions.size(); ++i) {
    EXPECT_NEAR(wall.texCoords[i].u, wall.positions[i].x / 1000.0f, 1e-3) << i;
    EXPECT_NEAR(wall.texCoords[i].v, wall.positions[i].z / 1000.0f, 1e-3) << i;
  }

  kvv::CSceneRenderer renderer(file.scene);
  Look({1000.0, -2500.0, 1000.0}, {1000.0, 0.0, 1000.0});
  Frame(renderer);
  const int low = RedAt({250.0, 0.0, 250.0});
  const int high = RedAt({250.0, 0.0, 750.0});
  EXPECT_LT(std::min(low, high), 60) << low << " " << high;
  EXPECT_GT(std::max(low, high), 120) << "a block up the wall is the other colour: " << low << " " << high;
}

// A reflection pattern (ﾘﾌﾚｸｼｮﾝ) reaches the viewer as an environment map;
// a plain one whose size switch (画像の大きさ) is off is laid once over its
// face, as the lighting window lays it, its blocks in the face's quarters.
TEST_F(ExportedSurfacesTest, AReflectionPatternIsASphereMapAndAPlainOneIsLaidOnceOverItsFace) {
  Exported file;
  CTexture* chrome = file.textures.emplace_back(Checker("chrome")).get();
  chrome->m_reflectionOn = 1;
  CTexture* fitted = file.textures.emplace_back(Checker("fitted")).get();
  fitted->m_sizeOn = 0;
  AddPanel(*file.room, file.doc.materials[0], chrome, kTypeFlrPnl, {0, 0, 0}, {kSide, 0, 0}, {0, kSide, 0},
           PanelFrame({0, 0, 0}, {0, 1, 0}, kSide, kSide));
  AddPanel(*file.room, file.doc.materials[0], fitted, kTypeFlrPnl, {3000, 0, 0}, {kSide, 0, 0}, {0, kSide, 0},
           PanelFrame({3000, 0, 0}, {0, 1, 0}, kSide, kSide));
  file.Write();
  if (HasFatalFailure()) return;
  ASSERT_EQ(file.scene.textures.size(), 2u);
  ASSERT_EQ(file.scene.meshes.size(), 2u);
  EXPECT_TRUE(file.scene.textures[0]->sphereMap);
  EXPECT_TRUE(file.scene.meshes[0]->sphereMapped);
  EXPECT_FALSE(file.scene.textures[1]->sphereMap);
  EXPECT_FALSE(file.scene.textures[1]->tiled);
  const kvv::CMeshElm& plain = *file.scene.meshes[1];
  EXPECT_FALSE(plain.sphereMapped);
  ASSERT_EQ(plain.texCoords.size(), plain.positions.size());
  for (size_t i = 0; i < plain.positions.size(); ++i) {
    EXPECT_NEAR(plain.texCoords[i].u, (plain.positions[i].x - 3000.0f) / kSide, 1e-3) << i;
    EXPECT_NEAR(plain.texCoords[i].v, plain.positions[i].y / kSide, 1e-3) << i;
  }

  kvv::CSceneRenderer renderer(file.scene);
  Look({4000.0, -500.0, 3000.0}, {4000.0, 1000.0, 0.0});
  Frame(renderer);
  const int first = RedAt({3500.0, 500.0, 0.0});
  const int second = RedAt({4500.0, 500.0, 0.0});
  EXPECT_LT(std::min(first, second), 60) << first << " " << second;
  EXPECT_GT(std::max(first, second), 120)
      << "the face's quarters show the pattern's blocks: " << first << " " << second;
}

// A part's glossy material reaches the viewer with its highlight: the
// file's first byte is the highlight's strength and its second the gloss,
// and the surface draws a highlight where the plain one draws none.
TEST_F(ExportedSurfacesTest, APartsHighlightAndGlossReachTheViewersSurface) {
  TempFolder folder;
  const auto write = [&](bool glossy, kvv::CKvvScene& scene) {
    CParts part;
    auto material = std::make_unique<CMaterial>();
    material->m_color = CColor(0.4f, 0.4f, 0.4f);
    material->m_highlightOn = glossy ? 1 : 0;
    material->m_glossOn = material->m_highlightOn;
    material->m_highlight = 1.0f;
    material->m_gloss = 0.2f;
    CMaterial* grey = material.get();
    part.m_materials.Append(std::move(material));
    auto quad = std::make_unique<CPolygon>();
    quad->m_pOwner = &part;
    quad->AllocVertex(4, CPolygon::kPositions | CPolygon::kVertexNormals);
    quad->AllocFace(1);
    quad->AllocIndex(4);
    const CVector3F corners[] = {{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}};
    for (int k = 0; k < 4; ++k) {
      quad->m_positions[static_cast<size_t>(k)] = corners[k];
      quad->m_normals[static_cast<size_t>(k)] = CVector3F(0, 0, 1);
      quad->m_indices[static_cast<size_t>(k)] = k;
    }
    quad->m_corners[0] = 4;
    quad->m_pMaterial = grey;
    part.m_shapes.Add(std::move(quad));
    ::CRC partRc;
    LitFloorFile::Look(partRc.camera, {1000, -3000, 2000}, {1000, 1000, 0}, kWidth, kHeight);
    const std::filesystem::path path = folder.Path() / (glossy ? "glossy.kvv" : "plain.kvv");
    float progress = 0.0f;
    ASSERT_EQ(WriteObjViewer(&part, path.string(), &partRc, new std::vector<CBMP*>, CKvvState(), progress), 1);
    ASSERT_EQ(kvv::ReadKvvScene(ReadFile(path), scene).result, kvv::KvvLoadResult::kLoaded);
  };
  kvv::CKvvScene glossy;
  kvv::CKvvScene plain;
  write(true, glossy);
  write(false, plain);
  if (HasFatalFailure()) return;
  ASSERT_EQ(glossy.meshes.size(), 1u);
  const kvv::CMeshElm& shiny = *glossy.meshes[0];
  EXPECT_TRUE(shiny.highlight);
  EXPECT_FLOAT_EQ(shiny.specular, 1.0f);
  EXPECT_FLOAT_EQ(shiny.gloss, 0.2f);
  EXPECT_FALSE(plain.meshes.at(0)->highlight);

  // The brightest pixel of the quad seen from above its near edge, with the highlight and without.
  const auto brightest = [&](kvv::CKvvScene& scene) {
    scene.ready = 1;
    kvv::CSceneRenderer renderer(scene);
    Look({1000.0, -1500.0, 1500.0}, {1000.0, 1000.0, 0.0});
    Frame(renderer);
    int most = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) most = std::max(most, static_cast<int>(pixels[i + 1]));
    return most;
  };
  const int withHighlight = brightest(glossy);
  const int without = brightest(plain);
  EXPECT_GT(withHighlight, without + 40) << withHighlight << " " << without;
}

}  // namespace exported_surfaces_test
