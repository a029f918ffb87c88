#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "core/geometry/Color.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/render/RenderContext.h"
#include "testing/PickCamera.h"

namespace {

using atc_test::Attach;
using atc_test::TestPanel;
using atc_test::TestPart;

// One world unit a pixel: world (x, y) is window (100 + x, 100 - y).
constexpr int kSize = 200;
constexpr int kCentre = kSize / 2;
constexpr uint8_t kBright = 200;
constexpr uint8_t kDark = 50;
constexpr uint8_t kGreyLow = 100;
constexpr uint8_t kGreyHigh = 160;
const CVector3D kUp(0, 0, 1);

struct Pixel {
  uint8_t r, g, b;
  bool IsBlack() const { return r < kDark && g < kDark && b < kDark; }
  bool IsWhite() const { return r > kBright && g > kBright && b > kBright; }
  bool IsYellow() const { return r > kBright && g > kBright && b < kDark; }
  bool IsGrey() const {
    auto mid = [](uint8_t v) { return v > kGreyLow && v < kGreyHigh; };
    return mid(r) && mid(g) && mid(b);
  }
};

// A white part of footprint 40 x 40 and a line lamp, placed on a floor and
// drawn from above in an off-screen context.
class AttachDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rc = CRC::CreateOffscreen(kSize, kSize);
    ASSERT_NE(rc, nullptr);
    ASSERT_EQ(rc->InitGL(kViewTop), 1);
    rc->EnableSolid(1);
    pick_test::SetUpTopCamera(rc->camera, kSize, 1.0);
    ASSERT_EQ(rc->SetViewport(kSize, kSize), 1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rc->SetDrawMode(kDrawFilled | kDrawNoCulling);

    pgn_test::MeshData square = pgn_test::Square(-atc_test::kPartHalf, -atc_test::kPartHalf, 2 * atc_test::kPartHalf);
    square.colors = {CColor::White};
    part.SetMesh(pgn_test::MakePolygon(square));
    lamp.m_lightType = CLamp::kLightLine;
    lamp.m_length = kLampLength;
  }

  void Capture() {
    ASSERT_TRUE(rc->hglrc->Finish());
    m_pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    ASSERT_EQ(m_pixels.size(), static_cast<size_t>(kSize * kSize * 3));
  }

  // The pixel of world point (x, y).
  Pixel At(double x, double y) const {
    const int wx = kCentre + static_cast<int>(x);
    const int wy = kCentre - static_cast<int>(y);
    const size_t at = (static_cast<size_t>(kSize - 1 - wy) * kSize + static_cast<size_t>(wx)) * 3;
    return {m_pixels[at], m_pixels[at + 1], m_pixels[at + 2]};
  }

  static constexpr float kLampLength = 60.0f;

  std::unique_ptr<CRC> rc;
  TestPanel floor;
  TestPart part;
  CLamp lamp;
  std::vector<uint8_t> m_pixels;
};

TEST_F(AttachDrawTest, DrawsEachElementUnderItsPlacement) {
  CAttach* placedPart = Attach(part, floor, kUp, {-50, 0, 0});
  // Turned a quarter: the lamp's tube runs along the world's y axis.
  CAttach* placedLamp = Attach(lamp, floor, kUp, {50, 0, 0}, std::numbers::pi / 2.0);
  ASSERT_NE(placedPart, nullptr);
  ASSERT_NE(placedLamp, nullptr);

  floor.ForEachAttach(rc.get());
  Capture();
  EXPECT_EQ(part.drawnUnder, placedPart);
  EXPECT_EQ(part.current, nullptr);

  EXPECT_TRUE(At(-50, 0).IsWhite());
  EXPECT_TRUE(At(-35, 15).IsWhite());
  EXPECT_TRUE(At(-25, 0).IsBlack());
  EXPECT_TRUE(At(0, 0).IsBlack());
  EXPECT_TRUE(At(50, 20).IsYellow());
  EXPECT_TRUE(At(50, -20).IsYellow());
  EXPECT_TRUE(At(70, 0).IsBlack());
}

TEST_F(AttachDrawTest, DeadOrHiddenAttachmentsDrawNothing) {
  CAttach* placed = Attach(part, floor, kUp, {0, 0, 0});
  ASSERT_NE(placed, nullptr);
  placed->SetAlive(false);
  placed->Draw(rc.get());
  placed->SetAlive(true);
  part.GetTreeInfo()->SetHidden();
  placed->Draw(rc.get());
  Capture();
  EXPECT_TRUE(At(0, 0).IsBlack());
  EXPECT_EQ(part.drawnUnder, nullptr);
}

// A tool moving a part draws its outline in grey on top, a crossed frame
// while the place is refused, and leaves the context shading again.
TEST_F(AttachDrawTest, OutlineOfAMovedAttachmentShowsEvenWhenDead) {
  CAttach* placed = Attach(part, floor, kUp, {-50, 0, 0});
  ASSERT_NE(placed, nullptr);
  placed->m_outline = 1;
  placed->SetAlive(false);
  placed->Draw(rc.get());
  Capture();
  EXPECT_EQ(part.drawnUnder, nullptr);
  EXPECT_TRUE(At(-70, 0).IsGrey());
  EXPECT_TRUE(At(-30, 0).IsGrey());
  EXPECT_TRUE(At(-50, 0).IsGrey());  // where the diagonals cross
  EXPECT_TRUE(At(-60, 0).IsBlack());
  EXPECT_EQ(rc->drawMode, kDrawDepthTest | kDrawFilled | kDrawLighting);
  EXPECT_EQ(rc->highlightMode, 0);
}

TEST_F(AttachDrawTest, HighlightedAttachmentShowsItsOutlineInsteadOfItsElement) {
  CAttach* placed = Attach(part, floor, kUp, {-50, 0, 0});
  ASSERT_NE(placed, nullptr);
  rc->SetHighlight(kHighlightSelected);
  placed->Draw(rc.get());
  Capture();
  EXPECT_EQ(part.drawnUnder, nullptr);
  EXPECT_TRUE(At(-70, 0).IsYellow());
  EXPECT_TRUE(At(-50, -20).IsYellow());
  EXPECT_TRUE(At(-50, 0).IsBlack());  // a live place has no diagonals
}

TEST_F(AttachDrawTest, LinkMeshIsDrawnUnderThePlacementWhenFilled) {
  TestPart cutting(1);
  CAttach* placed = Attach(cutting, floor, kUp, {50, 0, 0});
  ASSERT_NE(placed, nullptr);
  pgn_test::MeshData hole = pgn_test::Square(-10, -10, 20);
  hole.colors = {CColor::White};
  placed->GetLinks().front()->SetMesh(pgn_test::MakePolygon(hole));

  rc->SetDrawMode(0);
  placed->DrawLinkMesh(rc.get(), &floor);
  Capture();
  EXPECT_TRUE(At(50, 0).IsBlack());

  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  placed->DrawLinkMesh(rc.get(), &floor);
  Capture();
  EXPECT_TRUE(At(50, 0).IsWhite());
  EXPECT_TRUE(At(45, 5).IsWhite());
  EXPECT_TRUE(At(0, 0).IsBlack());
}

}  // namespace
