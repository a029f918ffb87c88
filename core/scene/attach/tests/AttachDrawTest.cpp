#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/render/context/RenderContext.h"
#include "testing/PickCamera.h"
#include "testing/TopView.h"

namespace atc_test {
namespace {

// One world unit a pixel: world (x, y) is window (100 + x, 100 - y).
constexpr int kAttachViewSize = 200;
const std::filesystem::path kAttachImages = ExpectedImages(ORV_TEST_DATA);
const CVector3D kUp(0, 0, 1);

// A white part of footprint 40 x 40 and a line lamp, placed on a floor and
// drawn from above in an off-screen context.
class AttachDrawTest : public TopViewTest {
 protected:
  AttachDrawTest() : TopViewTest(kAttachViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    rc->SetDrawMode(kDrawFilled | kDrawNoCulling);

    pgn_test::MeshData square = pgn_test::Square(-atc_test::kPartHalf, -atc_test::kPartHalf, 2 * atc_test::kPartHalf);
    square.colors = {CColor::White};
    part.SetMesh(pgn_test::MakePolygon(square));
    lamp.m_lightType = CLamp::kLightLine;
    lamp.m_length = kLampLength;
  }

  TopViewPixel At(double x, double y) const { return AtWorld(x, y); }

  static constexpr float kLampLength = 60.0f;

  TestPanel floor;
  HolderPart part;
  CLamp lamp;
};

TEST_F(AttachDrawTest, DrawsEachElementUnderItsPlacement) {
  CAttach* placedPart = PlaceOnCarrier(part, floor, kUp, {-50, 0, 0});
  // Turned a quarter: the lamp's tube runs along the world's y axis.
  CAttach* placedLamp = PlaceOnCarrier(lamp, floor, kUp, {50, 0, 0}, std::numbers::pi / 2.0);
  ASSERT_NE(placedPart, nullptr);
  ASSERT_NE(placedLamp, nullptr);

  floor.ForEachAttach(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kAttachImages / "attachments.png", 2));
  EXPECT_EQ(part.drawnUnder, placedPart);
  EXPECT_EQ(part.current, nullptr);

  EXPECT_TRUE(At(-50, 0).IsWhite());
  EXPECT_TRUE(At(-35, 15).IsWhite());
  EXPECT_TRUE(At(-25, 0).IsBlack());
  EXPECT_TRUE(At(0, 0).IsBlack());
  EXPECT_TRUE(At(50, 20).Is(CColor::Yellow));
  EXPECT_TRUE(At(50, -20).Is(CColor::Yellow));
  EXPECT_TRUE(At(70, 0).IsBlack());
}

TEST_F(AttachDrawTest, DeadOrHiddenAttachmentsDrawNothing) {
  CAttach* placed = PlaceOnCarrier(part, floor, kUp, {0, 0, 0});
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
  CAttach* placed = PlaceOnCarrier(part, floor, kUp, {-50, 0, 0});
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
  CAttach* placed = PlaceOnCarrier(part, floor, kUp, {-50, 0, 0});
  ASSERT_NE(placed, nullptr);
  rc->SetHighlight(kHighlightSelected);
  placed->Draw(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kAttachImages / "highlighted_attachment.png", 2));
  EXPECT_EQ(part.drawnUnder, nullptr);
  EXPECT_TRUE(At(-70, 0).Is(CColor::Yellow));
  EXPECT_TRUE(At(-50, -20).Is(CColor::Yellow));
  EXPECT_TRUE(At(-50, 0).IsBlack());  // a live place has no diagonals
  EXPECT_EQ(floor.draws, 1) << "the carrier is drawn in the highlight with it";
  EXPECT_EQ(rc->currentElement, placed);
}

// Two placements highlighted in one pointer pass: the second, over the
// first's corner, is dimmed, and the first's corner markers show again in
// the highlight colour over it.
TEST_F(AttachDrawTest, APlacementHighlightedAfterAnotherIsDimmedUnderTheFirstOnesMarkers) {
  CAttach* first = PlaceOnCarrier(part, floor, kUp, {-50, 0, 0});
  CAttach* second = PlaceOnCarrier(part, floor, kUp, {-30, 0, 0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  rc->SetHighlight(kHighlightDimmed);
  const CColor highlight = rc->highlightColor;
  first->Draw(rc.get());
  second->Draw(rc.get());
  Capture();
  const auto shows = [](const TopViewPixel& p, const CColor& c) {
    const auto near = [](int channel, float value) { return std::abs(channel - static_cast<int>(value * 255)) <= 2; };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
  };
  EXPECT_TRUE(shows(At(-10, 0), rc->dimColor)) << "the second's far edge";
  EXPECT_TRUE(shows(At(-30, 20), highlight)) << "the first's corner over the second's edge";
  EXPECT_EQ(rc->currentElement, second);
}

// A part whose drawing deletes another attachment, as a tool's handler may.
class DeletingPart : public HolderPart {
 public:
  void Draw(CRC* rc) override {
    HolderPart::Draw(rc);
    delete victim;
    victim = nullptr;
  }
  CAttach* victim = nullptr;
};

TEST_F(AttachDrawTest, AnAttachmentDeletedDuringTheWalkIsSkipped) {
  DeletingPart deleting;
  HolderPart deleted;
  HolderPart last;
  ASSERT_NE(PlaceOnCarrier(deleting, floor, kUp, {-50, 0, 0}), nullptr);
  deleting.victim = PlaceOnCarrier(deleted, floor, kUp, {0, 0, 0});
  CAttach* lastPlaced = PlaceOnCarrier(last, floor, kUp, {50, 0, 0});
  ASSERT_NE(deleting.victim, nullptr);
  ASSERT_NE(lastPlaced, nullptr);

  floor.ForEachAttach(rc.get());
  EXPECT_EQ(deleting.victim, nullptr);
  EXPECT_EQ(deleted.drawnUnder, nullptr) << "not drawn after it was deleted";
  EXPECT_EQ(last.drawnUnder, lastPlaced) << "the walk goes on after it";
  EXPECT_EQ(floor.GetSize(), 2);
}

TEST_F(AttachDrawTest, LinkMeshIsDrawnUnderThePlacementWhenFilled) {
  HolderPart cutting(1);
  CAttach* placed = PlaceOnCarrier(cutting, floor, kUp, {50, 0, 0});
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
}  // namespace atc_test
