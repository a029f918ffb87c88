/*
 * Tests how a holder picks, cuts and finds the attachments in its list. The pick fixture places
 * one part on a floor, looks down on it through a camera and turns world points into window
 * points, so its tests read as plain coordinates. The remaining tests build small scenes of their
 * own for plate cuts, the outline flag, lookup by element and pointer removal. A dead attachment
 * stays in its holder's list here, and picking, cutting and lookup must pass over it.
 */
#include "core/scene/attach/AttachHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace atc_test {
namespace {

// One world unit a pixel; the handle unit is 5 pixels.
constexpr int kHolderViewSize = 400;
const CVector3D kUp(0, 0, 1);
const CVector3D kDown(0, 0, -1);

// A plate panel that cuts an object for every attached element it is asked
// for, and refuses the place unless it accepts.
class TestPlate : public TestPanel {
 public:
  explicit TestPlate(bool accepts) : accepts(accepts) { m_category = kCategoryPltPnl; }

  // The answer travels in the alive flag: a refusing plate still adds the attachment to its list,
  // only dead, and the caller has to take it off again. The raw pointer is read before the move
  // because Add takes ownership.
  CAttach* AttachAt(CAttachElm* elm, const CVector3D& point, int /*flag*/) override {
    ++asked;
    auto attach = std::make_unique<CAttach>();
    attach->SetElement(elm, this);
    attach->SetAlive(accepts);
    attach->Place(kUp, point);
    CAttach* made = attach.get();
    Add(std::move(attach));
    return made;
  }

  bool accepts;
  int asked = 0;
};

// A part of footprint 40 x 40 placed at (100, 0) on a floor, picked from
// above.
class AttachPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pick_test::SetUpTopCamera(camera, kHolderViewSize);
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    placed = PlaceOnCarrier(part, floor, kUp, {100, 0, 0});
    ASSERT_NE(placed, nullptr);
  }

  // A fresh pick at the window point of world (x, y).
  CAttach* PickAt(double x, double y, bool elements = false) {
    // Cutting to whole pixels moves a pick by less than one world unit at this scale.
    const CVector2D window = pick_test::Window(camera, {x, y, 0});
    pc.SetPoint(static_cast<int>(window.x), static_cast<int>(window.y));
    // The bit is added here and not taken off, so later picks of the same test keep it.
    if (elements) pc.pickMode |= CPC::kPickAttachedParts;
    pc.ResetHit();
    return floor.HitTest(&pc);
  }

  CCamera camera;
  CPC pc;
  TestPanel floor;
  HolderPart part{1};
  CAttach* placed = nullptr;
};

TEST_F(AttachPickTest, OutlineIsPickedAtItsCornersThenOverItsArea) {
  // The footprint spans (80, -20) to (120, 20). A pick at (121, 21) is one unit off a corner and
  // still within its handle, while (130, 0) lies 10 units past the edge and misses.
  const CLoop3D& outline = placed->GetLinks().front()->m_outline;
  EXPECT_EQ(PickAt(80, -20), placed);
  EXPECT_EQ(pc.hitObject, &outline.points[0]);
  EXPECT_EQ(PickAt(121, 21), placed);
  EXPECT_EQ(pc.hitObject, &outline.points[2]);
  EXPECT_EQ(PickAt(105, 5), placed);
  EXPECT_EQ(pc.hitObject, &outline);
  EXPECT_EQ(PickAt(0, 0), nullptr);
  EXPECT_EQ(PickAt(130, 0), nullptr);
}

TEST_F(AttachPickTest, HiddenDeadOrForeignAttachmentsAreNotPicked) {
  part.GetTreeInfo()->SetHidden();
  EXPECT_EQ(PickAt(100, 0), nullptr);
  part.GetTreeInfo()->SetShown();
  placed->SetAlive(false);
  EXPECT_EQ(PickAt(100, 0), nullptr);
  placed->SetAlive(true);

  // Carried by a ceiling, only cutting this floor.
  TestPanel ceiling;
  // The floor lists this attachment because the part cuts it, yet a pick on the floor must pass
  // over it: its carrier is the ceiling.
  HolderPart hanging(1);
  hanging.second = &floor;
  ASSERT_NE(PlaceOnCarrier(hanging, ceiling, kDown, {-100, 0, 0}), nullptr);
  EXPECT_EQ(PickAt(-100, 0), nullptr);
  EXPECT_EQ(PickAt(100, 0), placed);
}

TEST_F(AttachPickTest, WithTheElementBitTheElementIsPickedUnderThePlacement) {
  EXPECT_EQ(PickAt(110, 10, true), placed);
  EXPECT_EQ(PickAt(0, 0, true), nullptr);
  placed->m_outline = 1;
  EXPECT_EQ(PickAt(110, 10, true), nullptr);
}

TEST_F(AttachPickTest, PartsCarriedByAPickedPartComeFirstUnlessSnapping) {
  HolderPart child(0, 5.0);
  // The position is in the carrying part's own coordinates: x = 10 on a part standing at 100 is
  // world x = 110.
  CAttach* onPart = PlaceOnCarrier(child, part, kUp, {10, 0, atc_test::kPartHeight});
  ASSERT_NE(onPart, nullptr);
  pc.refSnap = 0;
  EXPECT_EQ(PickAt(110, 0, true), onPart);
  EXPECT_EQ(PickAt(90, 0, true), placed);
  pc.refSnap = 1;
  EXPECT_EQ(PickAt(110, 0, true), placed);
}

TEST(AttachHolderTest, PlatesCutEveryLiveCarriedAttachmentOnce) {
  TestPanel floor;
  CLamp lamp;
  CLamp deadLamp;
  CAttach* placed = PlaceOnCarrier(lamp, floor, kUp, {10, 20, 0});
  CAttach* dead = PlaceOnCarrier(deadLamp, floor, kUp, {0, 0, 0});
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(dead, nullptr);
  dead->SetAlive(false);
  TestPlate refusing(false);
  TestPlate accepting(true);
  TestPlate later(true);
  TestPanel notPlate;

  // A non-plate and a null entry are passed over, the refused cut is removed again, and the first
  // acceptance ends the search before the last plate. One question per plate also shows that the
  // dead lamp was not offered.
  const std::vector<CTreeElm*> panels = {&notPlate, &refusing, nullptr, &accepting, &later};
  EXPECT_EQ(floor.BuildPlateCuts(panels), 1);
  EXPECT_EQ(refusing.asked, 1);
  EXPECT_EQ(refusing.GetSize(), 0);
  EXPECT_EQ(accepting.asked, 1);
  ASSERT_EQ(accepting.GetSize(), 1);
  EXPECT_EQ(accepting.GetAttaches()[0]->m_pElm, &lamp);
  EXPECT_EQ(accepting.GetAttaches()[0]->GetPosition().x, 10.0);
  EXPECT_EQ(later.asked, 0);
}

TEST(AttachHolderTest, OutlineFlagIsSetOnTheElementsAttachmentsOnly) {
  TestPanel floor;
  CLamp lamp;
  CLamp other;
  CAttach* first = PlaceOnCarrier(lamp, floor, kUp, {0, 0, 0});
  CAttach* second = PlaceOnCarrier(lamp, floor, kUp, {50, 0, 0});
  CAttach* third = PlaceOnCarrier(other, floor, kUp, {90, 0, 0});
  floor.SetOutline(&lamp, 1);
  EXPECT_EQ(first->m_outline, 1);
  EXPECT_EQ(second->m_outline, 1);
  EXPECT_EQ(third->m_outline, 0);
  // With the first attachment dead, lookup goes on to the lamp's next one.
  first->SetAlive(false);
  EXPECT_EQ(floor.FindByElement(&lamp), second);
  EXPECT_EQ(floor.FindByElement(&other), third);
}

TEST(AttachHolderTest, RemovePtrTakesTheFirstOccurrenceOnly) {
  int a = 0;
  int b = 0;
  std::vector<int*> list = {&a, &b, &a};
  EXPECT_EQ(RemovePtr(list, &a), 1);
  EXPECT_EQ(list, (std::vector<int*>{&b, &a}));
  EXPECT_EQ(RemovePtr(list, static_cast<int*>(nullptr)), 0);
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace atc_test
