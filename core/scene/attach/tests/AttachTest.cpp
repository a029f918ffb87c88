/*
 * Tests a single attachment through its whole life: placing an element on a carrier, building the
 * placement matrix, linking to the panels it cuts, and going away. Most tests place a lamp or a
 * HolderPart through PlaceOnCarrier, while the matrix tests call SetElement and then SetMatrix or
 * Place on a bare CAttach. Lamps make no links; a cutting part links to its carrier first and to
 * its second panel after that, and both panels list the attachment. The carrier owns it, so the
 * last tests destroy attachments, panels and parts in turn and look at which lists still hold
 * what.
 */
#include "core/scene/attach/Attach.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/lamp/Lamp.h"

namespace atc_test {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;
const CVector3D kUp(0, 0, 1);

// Compares within a tolerance, since turned coordinates carry rounding errors.
void ExpectPoint(const CVector3D& actual, const CVector3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Compares exactly, unlike ExpectPoint: it serves to show that a refused call left the matrix
// untouched, where even a rebuilt, nearly equal matrix should fail.
void ExpectSameMatrix(const CMatrix3D& a, const CMatrix3D& b) {
  for (int i = 0; i < CMatrix3D::kSize; ++i) EXPECT_EQ(a.m[i], b.m[i]) << i;
}

TEST(AttachTest, AttachingALampCopiesItsNameAndTakesItsKind) {
  TestPanel floor;
  CLamp lamp;
  lamp.GetTreeInfo()->SetName("Downlight");
  CAttach* attach = PlaceOnCarrier(lamp, floor, kUp, {100, 50, 0});
  ASSERT_NE(attach, nullptr);
  EXPECT_EQ(attach->m_category, kCategoryAtc);
  EXPECT_EQ(attach->m_type, kTypePnlAtc);
  EXPECT_EQ(attach->m_kind, kAttachKindLamp);
  EXPECT_EQ(attach->GetTreeInfo()->GetName(), "Downlight");
  EXPECT_TRUE(attach->GetLinks().empty());
  EXPECT_EQ(floor.GetAttaches(), std::vector<CAttach*>{attach});
  EXPECT_EQ(floor.FindByElement(&lamp), attach);
  EXPECT_TRUE(attach->IsAlive());
  EXPECT_TRUE(attach->IsNotBeam());
}

// Where the lamp's local points land: its origin on the point, its Z along
// the surface normal, its X turned by the angle about that normal.
TEST(AttachTest, LampPlacementFollowsNormalPositionAndAngle) {
  struct Case {
    const char* name;
    CVector3D normal;
    CVector3D position;
    double angle;
    std::vector<CVector3D> directions;
    CVector3D localX;  // where (1, 0, 0) goes, relative to the position
    CVector3D localZ;
  };
  // A quarter turn on the floor takes X to Y. On the ceiling X is reversed at angle 0, and on the
  // wall it runs level. In the last case X follows the line from the first direction point to the
  // second; their distance of 5 does not matter, as the result still has length 1.
  const Case cases[] = {
      {"floor", kUp, {100, 50, 0}, 0.0, {}, {1, 0, 0}, {0, 0, 1}},
      {"floor turned", kUp, {100, 50, 0}, kQuarterTurn, {}, {0, 1, 0}, {0, 0, 1}},
      {"ceiling", {0, 0, -1}, {0, 0, 240}, 0.0, {}, {-1, 0, 0}, {0, 0, -1}},
      {"wall", {0, -1, 0}, {0, 300, 120}, 0.0, {}, {1, 0, 0}, {0, -1, 0}},
      {"floor along a direction", kUp, {10, 0, 0}, 0.0, {{0, 0, 0}, {0, 5, 0}}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLamp lamp;
    CAttach attach;
    attach.SetElement(&lamp, nullptr);
    attach.m_angle = c.angle;
    // An empty list is passed as null, which stands for placing without a direction.
    ASSERT_EQ(attach.Place(c.normal, c.position, c.directions.empty() ? nullptr : &c.directions), 1);
    ExpectPoint(attach.GetPosition(), c.position);
    ExpectPoint(attach.m_placement.Transform(CVector3D()), c.position);
    // Taking the position off leaves the pure direction of the axis.
    ExpectPoint(attach.m_placement.Transform(CVector3D(1, 0, 0)) - c.position, c.localX);
    ExpectPoint(attach.m_placement.Transform(CVector3D(0, 0, 1)) - c.position, c.localZ);
  }
}

// A part sits on the surface by its reference point, scaled about it.
TEST(AttachTest, PartPlacementScalesAboutItsReferencePoint) {
  HolderPart part;
  // With the reference at (10, 0, 0), that point must land on p = (100, 100, 0). Local (11, 0, 0)
  // is one unit further along X; doubled and turned a quarter it lands on (100, 102, 0). Scaling
  // about the local origin instead would push the reference itself 20 units off p.
  part.reference = {10, 0, 0};
  CAttach attach;
  attach.SetElement(&part, nullptr);
  attach.m_scale = 2.0;
  attach.m_angle = kQuarterTurn;
  const CVector3D p(100, 100, 0);
  ASSERT_EQ(attach.SetMatrix(kUp, p), 1);
  ExpectPoint(attach.m_placement.Transform(part.reference), p);
  ExpectPoint(attach.m_placement.Transform(part.reference + CVector3D(1, 0, 0)), p + CVector3D(0, 2, 0));
  EXPECT_DOUBLE_EQ(attach.m_placement.GetAxisScale(), 2.0);

  // SetScale rebuilds the placement from the stored angle and position, so the same point moves on
  // to (100, 103, 0) and the reference stays put.
  ASSERT_EQ(attach.SetScale(3.0), 1);
  EXPECT_EQ(attach.m_scale, 3.0);
  ExpectPoint(attach.m_placement.Transform(part.reference), p);
  ExpectPoint(attach.m_placement.Transform(part.reference + CVector3D(1, 0, 0)), p + CVector3D(0, 3, 0));
}

// A part that hangs stands plumb on a ceiling however it slopes; on a wall
// face, on a surface facing up or on another part it stands on the surface's
// own normal, along a beam face's edge as well.
TEST(AttachTest, AHangingPartStandsPlumbOnlyOnASurfaceThatFacesDown) {
  struct Case {
    const char* name;
    int8_t carrier;
    CVector3D normal;
    CVector3D standing;
  };
  const CVector3D down(0, 0, -1);
  const CVector3D sloped(0.6, 0, -0.8);
  const CVector3D wall(0, -1, 0);
  // The sloped normal has length 1 and points down. It gives a plumb stand on a ceiling or a beam
  // underside but not on a part, so the carrier's type counts as well as the normal.
  const Case cases[] = {
      {"flat ceiling", kTypeCelPnl, down, down},
      {"sloped ceiling", kTypeCelPnl, sloped, down},
      {"sloped beam underside", kTypeBemPnl, sloped, down},
      {"wall face", kTypeWalPnl, wall, wall},
      {"column face", kTypeClmPnl, wall, wall},
      {"floor", kTypeFlrPnl, kUp, kUp},
      {"on a part", kTypePrt, sloped, sloped},
  };
  const CVector3D p(100, 200, 300);
  const std::vector<CVector3D> edge = {{0, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPanel carrier;
    // The type has to be set before the placement is built, since the choice between plumb and
    // normal depends on it.
    carrier.m_type = c.carrier;
    HolderPart part;
    part.plumb = down;
    CAttach attach;
    attach.SetElement(&part, &carrier);
    // A turn of 30 degrees, to show that turning the part does not tilt its standing axis.
    attach.m_angle = kQuarterTurn / 3.0;
    ASSERT_EQ(attach.SetMatrix(c.normal, p), 1);
    ExpectPoint(attach.m_placement.Transform(part.reference + CVector3D::AxisZ) - p, c.standing);
    // Placing along an edge must lead to the same standing axis as placing without one.
    ASSERT_EQ(attach.Place(c.normal, p, &edge), 1);
    ExpectPoint(attach.m_placement.Transform(part.reference + CVector3D::AxisZ) - p, c.standing);
  }
}

TEST(AttachTest, OnlyAPartSetOnItsSurfaceRescales) {
  CLamp lamp;
  HolderPart embedded(2);
  // Neither a lamp nor a part made with 2 takes a new scale: the call returns 0 and leaves both
  // the matrix and the stored scale of 1 alone.
  for (CAttachElm* elm : std::vector<CAttachElm*>{&lamp, &embedded}) {
    CAttach attach;
    attach.SetElement(elm, nullptr);
    ASSERT_EQ(attach.SetMatrix(kUp, {5, 5, 0}), 1);
    const CMatrix3D before = attach.m_placement;
    EXPECT_EQ(attach.SetScale(2.0), 0);
    ExpectSameMatrix(attach.m_placement, before);
    EXPECT_EQ(attach.m_scale, 1.0);
  }
}

TEST(AttachTest, PartWithoutFootprintCannotBeAttached) {
  TestPanel floor;
  HolderPart part;
  part.hasFootprint = false;
  EXPECT_EQ(PlaceOnCarrier(part, floor, kUp, {0, 0, 0}), nullptr);
  EXPECT_EQ(floor.GetSize(), 0);

  CAttach attach;
  attach.SetElement(&part, &floor);
  // Moves the placement off its default first; otherwise a call that reset the matrix would look
  // like one that left it alone.
  attach.m_placement.Translate(7, 8, 9);
  const CMatrix3D before = attach.m_placement;
  const std::vector<CVector3D> directions = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(attach.SetMatrix(kUp, {1, 2, 0}), 0);
  EXPECT_EQ(attach.Place(kUp, {1, 2, 0}, &directions), 0);
  EXPECT_EQ(attach.SetScale(2.0), 0);
  ExpectSameMatrix(attach.m_placement, before);
  CLoop3D outline;
  EXPECT_EQ(attach.GetOutline(outline), 0);
}

TEST(AttachTest, OutlineIsTheElementsFootprintPlacedThenMoved) {
  TestPanel floor;
  CLamp lamp;  // a square of side 100
  HolderPart part;
  CAttach* onLamp = PlaceOnCarrier(lamp, floor, kUp, {100, 50, 0});
  // The part's local corner (-20, -20) turns to (20, -20), and moving it by -100 along X gives
  // (-80, -20), the first point expected below.
  CAttach* onPart = PlaceOnCarrier(part, floor, kUp, {-100, 0, 0}, kQuarterTurn);
  ASSERT_NE(onLamp, nullptr);
  ASSERT_NE(onPart, nullptr);
  CMatrix3D raised;
  raised.Translate(0, 0, 10);
  CLoop3D outline;
  // The extra matrix applies after the placement: the lamp's corner lands on (50, 0, 0) first and
  // is then raised to z = 10.
  ASSERT_EQ(onLamp->GetOutline(outline, &raised), 1);
  ASSERT_EQ(outline.GetSize(), 4);
  ExpectPoint(outline.points[0], {50, 0, 10});
  ExpectPoint(outline.points[2], {150, 100, 10});
  ExpectPoint(outline.normal, {0, 0, 1});
  // Reuses the loop that still holds the lamp's outline; the call replaces the old points.
  ASSERT_EQ(onPart->GetOutline(outline), 1);
  ExpectPoint(outline.points[0], {-80, -20, 0});
  ExpectPoint(outline.points[1], {-80, 20, 0});
}

TEST(AttachTest, CuttingPartLinksToEveryPanelItCutsAndListsThemOnce) {
  TestPanel floor;
  TestPanel ceiling;
  HolderPart part(1);
  part.second = &ceiling;
  CAttach* attach = PlaceOnCarrier(part, floor, kUp, {50, 0, 0});
  ASSERT_NE(attach, nullptr);
  ASSERT_EQ(attach->GetLinks().size(), 2u);
  EXPECT_EQ(ceiling.GetAttaches(), std::vector<CAttach*>{attach});

  const CLoop3D* loop = attach->GetLinkLoop(&floor);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(loop->GetSize(), 4);
  ExpectPoint(loop->points[0], {30, -20, 0});
  ExpectPoint(loop->points[2], {70, 20, 0});
  // The hole is the link's own loop, not a copy, so changes to the link's outline show in it at
  // once.
  EXPECT_EQ(attach->GetHoleLoop(&floor), loop);

  // The ceiling is in the list beforehand. It is not added again, and the return value counts only
  // the floor, which is new.
  std::vector<CTreeElm*> related = {&ceiling};
  EXPECT_EQ(attach->GetRelatedElms(related), 1);
  EXPECT_EQ(related, (std::vector<CTreeElm*>{&ceiling, &floor}));

  attach->UpdatePanels(1);
  EXPECT_EQ(floor.updates, 1);
  EXPECT_EQ(ceiling.updates, 1);
}

TEST(AttachTest, LampCutsNothingAndUpdatesNoPanel) {
  TestPanel floor;
  CLamp lamp;
  CAttach* attach = PlaceOnCarrier(lamp, floor, kUp, {0, 0, 0});
  ASSERT_NE(attach, nullptr);
  // Even a link that would cut is ignored for an attachment of kind 1.
  auto link = std::make_unique<CAtcLink>();
  link->m_cut = 1;
  link->SetTarget(&floor);
  attach->AddLink(std::move(link));
  std::vector<CTreeElm*> related;
  EXPECT_EQ(attach->GetRelatedElms(related), 0);
  EXPECT_TRUE(related.empty());
  attach->UpdatePanels(1);
  EXPECT_EQ(floor.updates, 0);
}

TEST(AttachTest, HoleLoopNeedsACutLiveAttachmentAndThreePoints) {
  TestPanel floor;
  HolderPart part(1);
  CAttach* attach = PlaceOnCarrier(part, floor, kUp, {0, 0, 0});
  ASSERT_NE(attach, nullptr);
  CAtcLink& link = *attach->GetLinks().front();
  ASSERT_NE(attach->GetHoleLoop(&floor), nullptr);

  // Two points enclose no area. Three are enough, and only their number is looked at: the third
  // point added back by the second resize is a default one.
  link.m_outline.points.resize(2);
  EXPECT_EQ(attach->GetHoleLoop(&floor), nullptr);
  link.m_outline.points.resize(3);
  EXPECT_NE(attach->GetHoleLoop(&floor), nullptr);
  link.m_cut = 0;
  EXPECT_EQ(attach->GetHoleLoop(&floor), nullptr);
  link.m_cut = 1;
  // The attachment's own flag is left set; it counts as dead because its element is.
  part.SetAlive(false);
  EXPECT_EQ(attach->GetHoleLoop(&floor), nullptr);
  EXPECT_FALSE(attach->IsAlive());
  EXPECT_EQ(attach->GetHoleLoop(nullptr), nullptr);
  // Left on a carrier that was taken away, it cuts nothing.
  part.SetAlive(true);
  floor.SetAlive(false);
  EXPECT_EQ(attach->GetHoleLoop(&floor), nullptr);
}

TEST(AttachTest, CheckLinksFailsOnAMissingRequiredTargetOrARefusal) {
  // Dead means that the target still exists with its alive flag cleared, Gone that the link no
  // longer points at anything. Both fail the check only where the link is required, whereas a live
  // target that refuses fails it even where the link is optional.
  enum class Second { Alive, Dead, Gone, Refusing };
  struct Case {
    const char* name;
    Second second;
    bool required;
    int expected;
  };
  const Case cases[] = {
      {"both accept", Second::Alive, true, 1},          {"required target deleted", Second::Dead, true, 0},
      {"required target gone", Second::Gone, true, 0},  {"optional target deleted", Second::Dead, false, 1},
      {"optional target gone", Second::Gone, false, 1}, {"live target refuses", Second::Refusing, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPanel floor;
    // A panel with a half size of 5 is too small for a footprint that reaches 20 units from its
    // centre, so it refuses.
    TestPanel ceiling(c.second == Second::Refusing ? 5.0 : atc_test::kPanelHalf);
    HolderPart part(1);
    part.second = &ceiling;
    part.secondRequired = c.required;
    CAttach* attach = PlaceOnCarrier(part, floor, kUp, {0, 0, 0});
    ASSERT_NE(attach, nullptr);
    // Changed only after placing, because the links have to exist before one of their targets can
    // be lost.
    if (c.second == Second::Dead) ceiling.SetAlive(false);
    if (c.second == Second::Gone) attach->GetLinks()[1]->SetTarget(nullptr);
    EXPECT_EQ(attach->CheckLinks(), c.expected);
  }
}

TEST(AttachTest, MeasurePointIsTheOutlinePointNearestTheLine) {
  TestPanel floor;
  HolderPart part(1);
  CAttach* attach = PlaceOnCarrier(part, floor, kUp, {100, 0, 0});
  ASSERT_NE(attach, nullptr);
  CMatrix3D shift;
  shift.Translate(0, 10, 0);
  struct Case {
    const char* name;
    CLine2D line;
    const CMatrix3D* matrix;
    int flag;
    CVector2D expected;
  };
  // The footprint spans (80, -20) to (120, 20). For the line x = 0 the left edge at x = 80 is
  // nearer than the right one at 120. The line through (0, 100) and (100, 0) passes exactly
  // through the corner (120, -20). With the flag set the outline is ignored, and the position
  // (100, 0), moved by the matrix, is returned.
  const Case cases[] = {
      // Parallel to the footprint's left edge: the middle of that edge.
      {"parallel edge", {{0, 0}, {0, 1}}, nullptr, 0, {80, 0}},
      {"parallel edge, moved", {{0, 0}, {0, 1}}, &shift, 0, {80, 10}},
      // Parallel to no edge: the nearest corner.
      {"corner", {{0, 100}, {100, 0}}, nullptr, 0, {120, -20}},
      {"position", {{0, 0}, {0, 1}}, &shift, 1, {100, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CVector2D p = attach->GetMeasurePoint(c.line, c.matrix, c.flag);
    EXPECT_NEAR(p.x, c.expected.x, kEps);
    EXPECT_NEAR(p.y, c.expected.y, kEps);
  }
}

// Set up anew (its carrier changed shape), a placement keeps its place in
// its carrier's list, which is the order the carrier's record writes; only
// the other panels it cuts take it off and list it again.
TEST(AttachTest, PlacementSetUpAnewKeepsItsPlaceInItsCarriersList) {
  TestPanel floor;
  TestPanel ceiling;
  HolderPart door(1);
  door.second = &ceiling;
  HolderPart frame(1);
  CAttach* first = PlaceOnCarrier(door, floor, kUp, {-100, 0, 0});
  CAttach* second = PlaceOnCarrier(frame, floor, kUp, {100, 0, 0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  // Taking the attachment off the floor and adding it again would turn the order into second,
  // first. The two links at the end show that the old ones are replaced, not added to.
  ASSERT_EQ(door.SetupAttach(first, 1), 1);
  EXPECT_EQ(floor.GetAttaches(), (std::vector<CAttach*>{first, second}));
  EXPECT_EQ(ceiling.GetAttaches(), std::vector<CAttach*>{first});
  ASSERT_EQ(first->GetLinks().size(), 2u);
}

TEST(AttachTest, DeletedAttachmentLeavesEveryListThatHeldIt) {
  TestPanel floor;
  TestPanel ceiling;
  HolderPart part(1);
  part.second = &ceiling;
  CAttach* attach = PlaceOnCarrier(part, floor, kUp, {0, 0, 0});
  ASSERT_NE(attach, nullptr);
  // Takes the attachment over although the floor lists it. This works because its destructor
  // removes it from the floor and the ceiling, so neither is left with a dangling pointer to
  // delete later.
  std::unique_ptr<CAttach> owned(attach);
  owned.reset();
  EXPECT_EQ(floor.GetSize(), 0);
  EXPECT_EQ(ceiling.GetSize(), 0);
}

// A panel that goes deletes the attachments it carries; one that only cuts
// it (a beam's far end, a door through the wall's other face) belongs to its
// own carrier, and to the undo records that keep it: it stays there and only
// forgets the panel that went.
TEST(AttachTest, DestroyedPanelDeletesWhatItCarriesAndLetsGoOfWhatCutsIt) {
  TestPanel floor;
  HolderPart cutting(1);
  // Held by pointer so that the test can destroy it before the floor and the parts.
  auto ceiling = std::make_unique<TestPanel>();
  cutting.second = ceiling.get();
  CAttach* cut = PlaceOnCarrier(cutting, floor, kUp, {0, 0, 0});
  ASSERT_NE(cut, nullptr);
  CLamp lamp;
  ASSERT_NE(PlaceOnCarrier(lamp, *ceiling, {0, 0, -1}, {0, 0, 240}), nullptr);
  // One entry is the cutting part's link from the floor, the other is the lamp the ceiling carries
  // itself.
  ASSERT_EQ(ceiling->GetSize(), 2);

  ceiling.reset();
  ASSERT_EQ(floor.GetSize(), 1);
  EXPECT_EQ(floor.GetAttaches().front(), cut);
  EXPECT_EQ(cut->GetCarrierHolder(), &floor);
  // The link stays in its slot with a null target, so the attachment still has two links.
  EXPECT_EQ(cut->GetLinks()[1]->GetTarget(), nullptr);
}

TEST(AttachTest, DestroyedCarrierPartDeletesTheAttachmentsItCarries) {
  TestPanel floor;
  CLamp lamp;
  // Declared before the carrying part, so child and lamp are still there when that part is
  // destroyed and deletes their attachments.
  HolderPart child(1);
  child.second = &floor;
  auto part = std::make_unique<HolderPart>();
  const CVector3D top(0, 0, atc_test::kPartHeight);
  ASSERT_NE(PlaceOnCarrier(lamp, *part, kUp, top), nullptr);
  ASSERT_NE(PlaceOnCarrier(child, *part, kUp, top), nullptr);
  ASSERT_EQ(part->GetSize(), 2);
  ASSERT_EQ(floor.GetSize(), 1);

  // The child's attachment belonged to the part but was also listed by the floor it cuts. Its
  // deletion has to clear that entry too, or the floor would keep a pointer to freed memory.
  part.reset();
  EXPECT_EQ(floor.GetSize(), 0);
}

}  // namespace
}  // namespace atc_test
