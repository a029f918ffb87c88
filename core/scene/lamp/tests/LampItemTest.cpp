/*
 * Renders lamp previews, and sends lamps through item files, to pin down what the library lists
 * show. A lamp is built in memory by PointLamp, MakeImage draws it into the lamp's own thumbnail,
 * and At picks out single pixels to compare with brightness worked out by hand from the plane
 * geometry. The file tests write into a temporary folder and read back with and without the
 * picture, so the thumbnail and the lamp values are checked separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

// A 73 x 60 preview, as the library lists show lamps.
constexpr int kWidth = 73;
constexpr int kHeight = 60;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
// Steps by the picture's stride, because a row can be longer than three bytes a pixel, and turns
// the stored blue, green, red order round. Row and column must lie inside the picture.
Pixel At(const CBMP& picture, int row, int column) {
  const uint8_t* p = picture.m_pBits.data() + static_cast<size_t>(row) * picture.m_stride + 3 * column;
  return {p[2], p[1], p[0]};
}
constexpr Pixel kGrey{0x60, 0x60, 0x60};

CLamp PointLamp(uint8_t distribution, const CColor& color) {
  CLamp lamp;
  lamp.m_lightType = CLamp::kLightPoint;
  lamp.m_distribution = distribution;
  lamp.m_color = color;
  return lamp;
}

TEST(LampItemTest, SaveAndLoadCarryThePreviewOnlyWhenAskedFor) {
  TempFolder folder;
  CLamp lamp = PointLamp(1, CColor(1.0f, 0.5f, 0.25f));
  lamp.GetTreeInfo()->SetName("ﾀﾞｳﾝﾗｲﾄ");
  lamp.m_intensity = 800.0f;
  ASSERT_NE(lamp.MakeImage(kWidth, kHeight), nullptr);
  const std::string withImage = (folder.Path() / "a.kvl").string();
  const std::string without = (folder.Path() / "b.kvl").string();
  ASSERT_EQ(lamp.Save(withImage, 1), 1);
  ASSERT_EQ(lamp.Save(without, 0), 1);
  EXPECT_NE(lamp.GetThumbnail(), nullptr) << "saving keeps the lamp's own preview";
  // Item files start with the lamp's version record: kind 8, version 3.
  const auto bytes = ReadFile(withImage);
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 8);
  EXPECT_EQ(bytes[5], 3);

  CLamp loaded;
  ASSERT_EQ(loaded.Load(withImage, 1), 1);
  EXPECT_EQ(loaded.GetTreeInfo()->GetName(), "ﾀﾞｳﾝﾗｲﾄ");
  EXPECT_EQ(loaded.m_intensity, 800.0f);
  ASSERT_NE(loaded.GetThumbnail(), nullptr);
  EXPECT_EQ(loaded.GetThumbnail()->m_pBits, lamp.GetThumbnail()->m_pBits);

  // The lamp still holds the picture from the first load, so a load without keepImage has to drop
  // it and not just skip the one in the file.
  ASSERT_EQ(loaded.Load(withImage, 0), 1);
  EXPECT_EQ(loaded.GetThumbnail(), nullptr);
  ASSERT_EQ(loaded.Load(without, 1), 1);
  EXPECT_EQ(loaded.GetThumbnail(), nullptr);
}

TEST(LampItemTest, MissingFilesAndFoldersFail) {
  TempFolder folder;
  CLamp lamp = PointLamp(1, CColor::White);
  lamp.GetTreeInfo()->SetName("kept");
  EXPECT_EQ(lamp.Load((folder.Path() / "none.kvl").string(), 1), 0);
  EXPECT_EQ(lamp.GetTreeInfo()->GetName(), "kept");
  // Save does not create folders on the way, so a path through absent ones gives 0.
  EXPECT_EQ(lamp.Save((folder.Path() / "no" / "such" / "a.kvl").string(), 1), 0);
}

TEST(LampItemTest, PreviewHasAGreyFrameAndFourNinthsOfTheHeightAPlaneUnit) {
  // A uniform lamp half a unit over the plane: 0.5 x (-v.z) / |v|^2.
  CLamp lamp = PointLamp(1, CColor(0.2f, 0.1f, 0.05f));
  // The weak colour keeps the bright centre below the clamp at 255. There 2 x 0.05 x 255 = 25.5,
  // which is cut to 25, not rounded.
  const CBMP* preview = lamp.MakeImage(kWidth, kHeight);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->m_width, kWidth);
  EXPECT_EQ(preview->GetBitCount(), 24);
  // The frame is four pixels wide, so 3 and size - 4 are its innermost rows.
  for (int i : {0, 3, kHeight - 4, kHeight - 1}) EXPECT_EQ(At(*preview, i, 30), kGrey) << i;
  for (int j : {0, 3, kWidth - 4, kWidth - 1}) EXPECT_EQ(At(*preview, 30, j), kGrey) << j;

  // Right under the lamp: 0.5 x 0.5 / 0.25 = 2.
  EXPECT_EQ(At(*preview, 30, 36), (Pixel{102, 51, 25}));
  // Ten pixels to the side: x = 10 / (60 x 4/9) = 0.375, |v| = 0.625, 0.5 x 0.8 / 0.390625 = 1.024.
  EXPECT_EQ(At(*preview, 30, 46), (Pixel{52, 26, 13}));
  // The mirror pixel gets the same 1.024: times 0.2 x 255 = 51 that is 52.2, stored as 52.
  EXPECT_EQ(At(*preview, 30, 26), (Pixel{52, 26, 13}));
}

TEST(LampItemTest, SpotPreviewIsDarkOutsideItsCone) {
  // On a wall at y = 0.8, shining along -y; a narrow cone only lights far down.
  CLamp lamp = PointLamp(2, CColor::White);
  // 0.3 radians is about 17 degrees, between the two angles tested below.
  lamp.m_cutoff = 0.3f;
  lamp.m_spotExponent = 1.0f;
  const CBMP* preview = lamp.MakeImage(200, 200);
  ASSERT_NE(preview, nullptr);
  const double unit = 200 * 4.0 / 9.0;
  const int lit = static_cast<int>(100 - 1.0 * unit);   // y = -1: 6 degrees off the axis
  const int dark = static_cast<int>(100 + 0.7 * unit);  // y = 0.7: 63 degrees off
  EXPECT_GT(At(*preview, lit, 100).r, 0);
  EXPECT_EQ(At(*preview, dark, 100), (Pixel{0, 0, 0}));
}

TEST(LampItemTest, DistributionPreviewNeedsATable) {
  // The table test below reaches a value of about 78.5 under the lamp; this tiny colour brings it
  // to 78.5 x 0.001 x 255 = 20 instead of the clamp.
  CLamp lamp = PointLamp(4, CColor(0.001f, 0.001f, 0.001f));
  lamp.m_intensity = 10.0f;
  const CBMP* black = lamp.MakeImage(kWidth, kHeight);
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(At(*black, 30, 36), (Pixel{0, 0, 0}));
  EXPECT_EQ(At(*black, 2, 36), kGrey);

  // A uniform table of 10 cd: 10 / 0.16 over 10 / (4 pi) under the lamp.
  auto web = std::make_unique<CLampWeb>();
  web->m_kind = CLampWeb::kKindSymmetric;
  web->m_azimuthCount = 1;
  web->m_polarCount = 3;
  web->m_polarStep = 1.5707964f;
  web->m_table = {10, 10, 10};
  lamp.SetWeb(std::move(web));
  // MakeImage draws into the thumbnail the lamp already has, so the earlier picture had to be
  // checked before this call.
  const CBMP* lit = lamp.MakeImage(kWidth, kHeight);
  EXPECT_EQ(At(*lit, 30, 36).r, 20);
}

TEST(LampItemTest, KindsThePreviewCannotShowStayGreyAndBadSizesGiveNothing) {
  CLamp lamp = PointLamp(0, CColor::White);
  const CBMP* preview = lamp.MakeImage(kWidth, kHeight);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(At(*preview, 30, 36), kGrey);

  // A refused size also drops the picture made just before.
  EXPECT_EQ(lamp.MakeImage(0, kHeight), nullptr);
  EXPECT_EQ(lamp.GetThumbnail(), nullptr);
}

TEST(LampItemTest, LinePreviewIsSymmetricAlongTheTube) {
  // The five samples lie at -0.5 to 0.5 around the middle. Straight below they add up to about
  // 1.255, giving a byte of 32, well short of the clamp that would hide differences.
  CLamp lamp = PointLamp(1, CColor(0.1f, 0.1f, 0.1f));
  lamp.m_lightType = CLamp::kLightLine;
  const CBMP* preview = lamp.MakeImage(kWidth, kHeight);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(At(*preview, 30, 36 - 12), At(*preview, 30, 36 + 12));
  EXPECT_GT(At(*preview, 30, 36).r, At(*preview, 30, 36 + 24).r);
}

}  // namespace
