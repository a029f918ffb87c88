#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/scene/surface/Bmp.h"
#include "light/mesh/LgtMsh.h"
#include "light/tests/BuildLengths.h"
#include "light/tests/LayeredPart.h"
#include "testing/TopView.h"

namespace lgt_msh_draw_test {

constexpr int kViewSize = 64;
constexpr uint8_t kGrey = 128;
constexpr uint8_t kWhiteBits = 255;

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

}  // namespace lgt_msh_draw_test
