#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/mesh/LgtMsh.h"
#include "light/tests/BuildLengths.h"
#include "light/tests/LayeredPart.h"
#include "light/tests/SolverScene.h"
#include "testing/TopView.h"

namespace lgt_msh_draw_test {

constexpr int kViewSize = 64;
constexpr uint8_t kGrey = 128;
constexpr uint8_t kWhiteBits = 255;
constexpr double kHalfSide = 10.0;  // the test squares, 20 wide around the origin
constexpr size_t kCorners = 4;

// A square 20 wide around the origin, facing up, as one patch in the material.
std::unique_ptr<CLgtMsh> SquarePatch(CMaterial* material) {
  return solver_test::Grid({-kHalfSide, -kHalfSide, 0}, {2 * kHalfSide, 0, 0}, {0, 2 * kHalfSide, 0}, 1, 1, material);
}

// Refined faces of a patch: one face over its corners, each vertex in the colour.
void RefineInto(CLgtPat& patch, const std::array<uint8_t, 3>& rgb) {
  CLgtRefined& refined = patch.refined;
  // The patch's corners in perimeter order (its grid holds them as 0, 1, 3, 2).
  for (const size_t i : {0, 1, 3, 2}) refined.pos.push_back(patch.vtx[i].pos);
  for (size_t k = 0; k < kCorners; ++k) refined.colors.insert(refined.colors.end(), rgb.begin(), rgb.end());
  refined.faceSizes = {static_cast<uint8_t>(kCorners)};
  refined.indices = {0, 1, 2, 3};
}

// A square polygon record 20 wide around the origin, of one face, every
// vertex with the normal.
CLgtPgn& AddSquareRecord(CLgtMsh& mesh, const CVector3F& normal) {
  CLgtPgn& record = mesh.pgns.emplace_back();
  record.owner = &mesh;
  for (const auto& [x, y] :
       {std::pair{-kHalfSide, -kHalfSide}, {kHalfSide, -kHalfSide}, {kHalfSide, kHalfSide}, {-kHalfSide, kHalfSide}}) {
    CLgtVtx v;
    v.pos = CVector3F(static_cast<float>(x), static_cast<float>(y), 0.0f);
    v.normal = normal;
    record.vtx.push_back(v);
  }
  record.faceSizes = {static_cast<uint8_t>(kCorners)};
  record.indices = {0, 1, 2, 3};
  record.faceCount = 1;
  return record;
}

// A 2 x 2 texture whose left half is white and right half a quarter grey.
constexpr uint8_t kQuarter = 64;
void HalvedTexture(CTexture& texture) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  for (int row = 0; row < 2; ++row) {
    uint8_t* line = &picture->m_pBits[static_cast<size_t>(row * picture->m_stride)];
    std::fill(line, line + 3, kWhiteBits);
    std::fill(line + 3, line + 6, kQuarter);
  }
  texture.SetPictureWithColor(std::move(picture));
}

class LgtMshDrawTest : public TopViewTest {
 protected:
  LgtMshDrawTest() : TopViewTest(kViewSize) {}
  // Faces longer than 15 are cut, into one patch each.
  ScopedBuildLengths lengths{2500.0, 10.0f};
};

TEST_F(LgtMshDrawTest, ALitElementsLayerIsDrawnInTheLightOfWhiteSurfacesOverItsOwnColours) {
  // Left a patch (20 wide), right a polygon record (a 10 wide face, kept
  // whole), each with an opaque white layer; all lit grey, the patch's
  // layer lit green.
  layered_part::Part fixture;
  CParts& part = fixture.part;
  part.m_shapes.DeleteAll();
  part.m_projections.GetAt(1)->SetAlive(false);
  auto picture = std::make_unique<CBMP>();
  picture->Create(8, 8);
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), kWhiteBits);
  fixture.textures[0]->SetPicture(std::move(picture));
  auto patch = layered_part::FacingUp(part, 20.0f);
  layer_test::SetLayers(*patch, {fixture.projections[0]});
  part.m_shapes.Add(std::move(patch));
  auto kept = layered_part::FacingUp(part, 10.0f);
  for (CVector3F& p : kept->m_positions) p.x += 25.0f;
  layer_test::SetLayers(*kept, {fixture.projections[0]});
  part.m_shapes.Add(std::move(kept));
  fixture.attach.m_placement.SetIdentity();
  fixture.attach.m_placement.Translate(-25.0, -10.0, 0.0);
  CLgtMsh mesh(&fixture.attach);
  ASSERT_EQ(mesh.PatchCount(), 1);
  ASSERT_EQ(mesh.PgnCount(), 1);
  mesh.patches[0].litColors.assign(4 * 3, kGrey);
  mesh.patches[0].layerColors = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
  mesh.pgns[0].litColors.assign(mesh.pgns[0].vtx.size() * 3, kGrey);
  mesh.dirty = 0;

  const auto render = [&](int texturing) {
    Clear();
    rc->EnableTexture(texturing);
    // As the light document's drawing does.
    if (texturing != 0)
      glEnable(GL_TEXTURE_2D);
    else
      glDisable(GL_TEXTURE_2D);
    mesh.CreateGL(rc.get());
    mesh.Draw(rc.get());
    Capture();
  };
  render(1);
  EXPECT_TRUE(AtWorld(-15, 0).Is(CColor::Green)) << "the layer in its own colours";
  EXPECT_TRUE(AtWorld(5, -5).IsGrey()) << "a record without them takes the element's";
  render(0);
  EXPECT_TRUE(AtWorld(-15, 0).IsGrey()) << "without texturing the element's own face";
  EXPECT_TRUE(AtWorld(5, -5).IsGrey());
}

TEST_F(LgtMshDrawTest, ASeeThroughElementKeepsItsOpacityUnderItsCalculatedColours) {
  // Black calculated colours over a white background: a glass of opacity a
  // quarter lets three quarters of the white through, whatever the kind of element.
  CMaterial glass;
  glass.m_color = CColor(1.0f, 1.0f, 1.0f);
  glass.m_transparencyOn = 1;
  glass.m_transparency = 0.75f;
  struct Case {
    const char* name;
    std::unique_ptr<CLgtMsh> mesh;
  };
  std::vector<Case> cases;
  cases.push_back({"a patch", SquarePatch(&glass)});
  cases.back().mesh->patches[0].litColors.assign(kCorners * 3, 0);
  cases.push_back({"a refined patch", SquarePatch(&glass)});
  cases.back().mesh->patches[0].litColors.assign(kCorners * 3, 0);
  RefineInto(cases.back().mesh->patches[0], {0, 0, 0});
  cases.push_back({"a polygon record", std::make_unique<CLgtMsh>()});
  {
    CLgtMsh& mesh = *cases.back().mesh;
    mesh.mtl = &glass;
    CLgtPgn& record = mesh.pgns.emplace_back();
    record.owner = &mesh;
    for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
      CLgtVtx v;
      v.pos = CVector3F(x * static_cast<float>(kHalfSide), y * static_cast<float>(kHalfSide), 0.0f);
      v.normal = CVector3F(0, 0, 1);
      record.vtx.push_back(v);
    }
    record.faceCount = 1;
    record.faceSizes = {static_cast<uint8_t>(kCorners)};
    record.indices = {0, 1, 2, 3};
    record.litColors.assign(kCorners * 3, 0);
    mesh.dirty = 0;
  }
  rc->EnableTransparency(1);
  for (Case& c : cases) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // As the light document's drawing sets it.
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    rc->SetMaterial(nullptr);
    rc->SetBlendMode(kPassTransparent);
    c.mesh->Draw(rc.get());
    rc->SetBlendMode(kPassNone);
    Capture();
    const TopViewPixel seen = AtWorld(0, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], 191, 8) << c.name << " channel " << k;
  }
}

TEST_F(LgtMshDrawTest, ATexturedPatchsRefinedFacesCarryItsTextureInTheirOwnLight) {
  // The texture's left half white, its right half a quarter grey; the
  // patch's corners lit grey, its refined faces green: the refined light
  // shows, and the texture lies where the patch's own coordinates put it.
  CTexture texture;
  HalvedTexture(texture);
  ASSERT_EQ(texture.CreateGL(0), 1);
  CMaterial material;
  material.m_color = CColor(1.0f, 1.0f, 1.0f);
  const std::unique_ptr<CLgtMsh> mesh = SquarePatch(&material);
  CLgtPat& patch = mesh->patches[0];
  patch.mtl = &material;
  patch.txt = &texture;
  for (CLgtVtx& v : patch.vtx) {
    v.u = static_cast<float>((v.pos.x + kHalfSide) / (2 * kHalfSide));
    v.v = static_cast<float>((v.pos.y + kHalfSide) / (2 * kHalfSide));
  }
  patch.litColors.assign(kCorners * 3, kGrey);
  RefineInto(patch, {0, 255, 0});
  rc->EnableTexture(1);
  glEnable(GL_TEXTURE_2D);
  Clear();
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  mesh->Draw(rc.get());
  Capture();
  glDisable(GL_TEXTURE_2D);
  EXPECT_TRUE(AtWorld(-5, 0).Is(CColor::Green)) << "white texture in the refined green light";
  const TopViewPixel right = AtWorld(5, 0);
  EXPECT_LT(right.r, TopViewPixel::kDark);
  EXPECT_NEAR(right.g, kQuarter, 16) << "the grey half of the texture on the right";
  texture.DeleteGL();
}

TEST_F(LgtMshDrawTest, APolygonRecordWithAnEnvironmentMapTakesItsCoordinatesFromItsNormals) {
  // The texture's left half white, its right half a quarter grey; the
  // record's stored coordinates lie in the white half. Its normals lean
  // towards +x: a sphere map reflects the eye there into the grey half
  // (s = 0.8).
  CTexture texture;
  HalvedTexture(texture);
  ASSERT_EQ(texture.CreateGL(0), 1);
  CMaterial material;
  material.m_color = CColor(1.0f, 1.0f, 1.0f);
  CLgtMsh mesh;
  mesh.mtl = &material;
  mesh.txt = &texture;
  CLgtPgn& record = AddSquareRecord(mesh, CVector3F(0.6f, 0.0f, 0.8f));
  for (CLgtVtx& v : record.vtx) {
    v.u = 0.25f;
    v.v = 0.5f;
  }
  record.litColors.assign(kCorners * 3, kWhiteBits);
  mesh.dirty = 0;
  const auto render = [&](uint8_t environment) {
    texture.m_reflectionOn = environment;
    rc->EnableTexture(1);
    glEnable(GL_TEXTURE_2D);
    Clear();
    rc->SetTexture(nullptr);
    mesh.Draw(rc.get());
    Capture();
    glDisable(GL_TEXTURE_2D);
    return AtWorld(0, 0);
  };
  EXPECT_GT(render(0).g, TopViewPixel::kBright) << "the stored coordinates in the white half";
  EXPECT_LT(render(1).g, (kWhiteBits + kQuarter) / 2) << "the sphere map's in the grey half";
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_S), GL_FALSE) << "no generation is left on for what follows";
  texture.DeleteGL();
}

TEST_F(LgtMshDrawTest, APolygonRecordShowsItsCalculatedColoursOnlyWhileItsMeshIsColoured) {
  // A red record holding green calculated colours: a mesh the solver reset
  // and has not coloured again shows the material, lit, not the old light.
  CMaterial red;
  red.m_color = CColor(1.0f, 0.0f, 0.0f);
  CLgtMsh mesh;
  mesh.mtl = &red;
  CLgtPgn& record = AddSquareRecord(mesh, CVector3F(0.0f, 0.0f, 1.0f));
  for (size_t k = 0; k < kCorners; ++k) record.litColors.insert(record.litColors.end(), {0, kWhiteBits, 0});
  rc->EnableTexture(0);
  ApplyLights();
  struct Case {
    uint8_t dirty;
    bool calculated;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    mesh.dirty = c.dirty;
    Clear();
    rc->SetMaterial(nullptr);
    mesh.Draw(rc.get());
    Capture();
    const TopViewPixel seen = AtWorld(0, 0);
    if (c.calculated) {
      EXPECT_TRUE(seen.Is(CColor::Green)) << "a coloured mesh shows its calculated light";
    } else {
      EXPECT_LT(seen.g, TopViewPixel::kDark) << "a reset mesh does not show the light it dropped";
      EXPECT_GT(seen.r, seen.g) << "but its material, lit";
    }
  }
}

// A 20 x 20 x 10 box below the plane z = 0 as one polygon of eight corners
// shared by flat faces without normals of their own, as a part's shape reads
// once its coincident corners are merged: the face towards +y comes first.
std::unique_ptr<CPolygon> SharedCornerBox(CMaterial* material) {
  auto box = std::make_unique<CPolygon>();
  box->AllocVertex(8, CPolygon::kPositions);
  // Corner i: x at bit 0, y at bit 1, z at bit 2 (0 the minimum).
  for (size_t i = 0; i < 8; ++i) {
    box->m_positions[i] = CVector3F((i & 1) != 0 ? kHalfSide : -kHalfSide, (i & 2) != 0 ? kHalfSide : -kHalfSide,
                                    (i & 4) != 0 ? 0.0f : -kHalfSide);
  }
  box->AllocFace(6);
  box->m_corners.assign(6, 4);
  box->AllocIndex(24);
  // +y, top, -y, bottom, +x, -x, each wound about its outward normal.
  box->m_indices = {3, 2, 6, 7, 4, 5, 7, 6, 0, 1, 5, 4, 0, 2, 3, 1, 1, 3, 7, 5, 0, 4, 6, 2};
  box->m_pMaterial = material;
  return box;
}

// A lamp beside the box on the +y side and below the plane of its top lights
// the face towards it and not the top, which faces away: drawn from above,
// the top is dark, its corners shared with the lit face not lighting it.
TEST_F(LgtMshDrawTest, EachFlatFaceOfAPolygonRecordIsDrawnInItsOwnLight) {
  // Faces of 20 are kept whole.
  ScopedBuildLengths whole{2500.0, 1000.0f};
  CParts part;
  part.m_category = kCategoryPrt;
  part.m_materials.Append(solver_test::Grey(1.0f));
  part.m_shapes.Add(SharedCornerBox(part.m_materials[0]));
  CAttach attach;
  attach.m_pElm = &part;
  solver_test::Scene scene;
  CLgtMsh* mesh = scene.Add(std::make_unique<CLgtMsh>(&attach));
  attach.m_pElm = nullptr;
  ASSERT_EQ(mesh->PatchCount(), 0);
  ASSERT_EQ(mesh->PgnCount(), 1);
  scene.AddLamp(solver_test::PointLamp(1.0f), {0.0, 200.0, -100.0});
  scene.Start();
  scene.SolveTo(0.0f);
  ASSERT_FALSE(mesh->pgns[0].litColors.empty());
  rc->EnableTexture(0);
  Clear();
  mesh->Draw(rc.get());
  Capture();
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 8.0}, {8.0, 8.0}, {-8.0, 8.0}})
    EXPECT_TRUE(AtWorld(x, y).IsBlack()) << "the top at " << x << " " << y;
}

}  // namespace lgt_msh_draw_test
