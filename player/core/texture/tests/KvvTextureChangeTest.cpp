#include "player/core/texture/KvvTextureChange.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "core/scene/surface/Bmp.h"

namespace kvv_texture_change_test {

using namespace kvv;

// A scene of two textures; the second is 4 x 4 with pixel (x, y) red x, green y.
CKvvScene TwoTextures() {
  CKvvScene scene;
  for (int i = 0; i < 2; ++i) {
    auto texture = std::make_unique<kvv::CTexture>();
    texture->width = texture->height = 4;
    texture->rgba.resize(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        uint8_t* p = &texture->rgba[static_cast<size_t>((y * 4 + x) * 4)];
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[3] = 255;
      }
    scene.textures.push_back(std::move(texture));
  }
  return scene;
}

// The source pixel (red, green) of each pixel of a transformed picture.
std::vector<std::pair<int, int>> Sources(const std::vector<uint8_t>& rgba) {
  std::vector<std::pair<int, int>> out;
  for (size_t p = 0; p < rgba.size(); p += 4) out.emplace_back(rgba[p], rgba[p + 1]);
  return out;
}

TEST(KvvTextureChangeTest, WrapIndexCountsRoundFromEitherEnd) {
  struct Case {
    int32_t a, n, wrapped;
  };
  for (const Case& c :
       {Case{3, 4, 3}, Case{4, 4, 0}, Case{9, 4, 1}, Case{-1, 4, 3}, Case{-5, 4, 3}, Case{-4, 4, 0}, Case{-8, 4, 0}})
    EXPECT_EQ(WrapIndex(c.a, c.n), c.wrapped) << c.a << " of " << c.n;
}

TEST(KvvTextureChangeTest, ATransformMovesThePictureAboutItsCentreAndWrapsIt) {
  const CKvvScene scene = TwoTextures();
  std::vector<uint8_t> rgba;
  ASSERT_EQ(TransformTexture(scene, 2, CMatrix2D(), rgba), 1);
  EXPECT_EQ(rgba, scene.textures[1]->rgba);
  // Half a unit is one pixel of a 4 x 4 picture: each pixel shows its right neighbour.
  CMatrix2D shift;
  shift.Translate(0.5, 0.0);
  ASSERT_EQ(TransformTexture(scene, 2, shift, rgba), 1);
  EXPECT_EQ(Sources(rgba)[0], std::make_pair(1, 0));
  EXPECT_EQ(Sources(rgba)[3], std::make_pair(0, 0)) << "wrapped round";
  // A half turn: (x, y) shows (4 - x, 4 - y) wrapped.
  CMatrix2D turn;
  turn.Rotate(std::numbers::pi);
  ASSERT_EQ(TransformTexture(scene, 2, turn, rgba), 1);
  EXPECT_EQ(Sources(rgba)[0], std::make_pair(0, 0));
  EXPECT_EQ(Sources(rgba)[1 * 4 + 1], std::make_pair(3, 3));
  EXPECT_EQ(Sources(rgba)[2 * 4 + 3], std::make_pair(1, 2));
  EXPECT_EQ(scene.textures[1]->rgba[4], 1) << "the texture keeps its picture";
  EXPECT_EQ(TransformTexture(scene, 3, shift, rgba), 0);
  // A page's transform far out or of no number still picks pixels of the picture.
  CMatrix2D wild;
  wild.Translate(1e30, std::numeric_limits<double>::quiet_NaN());
  ASSERT_EQ(TransformTexture(scene, 2, wild, rgba), 1);
  EXPECT_EQ(Sources(rgba)[0].second, 0);
}

TEST(KvvTextureChangeTest, PictureAndAlphaChangesTakeTheirIndexFromOneToTheCount) {
  CKvvScene scene = TwoTextures();
  CBMP picture;
  ASSERT_EQ(picture.Create(8, 2), 1);
  std::fill(picture.m_pBits.begin(), picture.m_pBits.end(), uint8_t{200});
  picture.m_pBits[0] = picture.m_pBits[1] = picture.m_pBits[2] = 10;  // a black pixel
  for (int index : {0, 3}) EXPECT_EQ(ChangeTexture(scene, index, picture), 0) << index;
  ASSERT_EQ(ChangeTexture(scene, 2, picture), 1);
  const kvv::CTexture& changed = *scene.textures[1];
  EXPECT_EQ(changed.width, 8);
  EXPECT_EQ(changed.height, 2);
  EXPECT_EQ(changed.rgba[3], 0) << "black is transparent";
  EXPECT_EQ(changed.rgba[4 + 3], 255);
  EXPECT_EQ(scene.textures[0]->width, 4);

  // A 2 x 2 grey mask stretched over the first texture's 4 x 4 pixels.
  CBMP mask;
  ASSERT_EQ(mask.Create(2, 2), 1);
  const uint8_t greys[2][2] = {{10, 20}, {30, 40}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) std::fill_n(mask.m_pBits.begin() + y * mask.m_stride + x * 3, 3, greys[y][x]);
  EXPECT_EQ(ChangeAlpha(scene, 3, mask), 0);
  ASSERT_EQ(ChangeAlpha(scene, 1, mask), 1);
  const kvv::CTexture& masked = *scene.textures[0];
  EXPECT_EQ(masked.rgba[3], 10);
  EXPECT_EQ(masked.rgba[(1 * 4 + 3) * 4 + 3], 20);
  EXPECT_EQ(masked.rgba[(3 * 4 + 0) * 4 + 3], 30);
  EXPECT_EQ(masked.rgba[(2 * 4 + 2) * 4], 2) << "the colours stay";
}

}  // namespace kvv_texture_change_test
