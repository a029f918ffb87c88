/*
 * Sets a box-shaped part on flat panels and checks what comes out: the placement matrix, the links
 * to the panels it touches, the holes cut in them and the length it stretches to. MakePart builds
 * the part from Settings, and Surface plays the panel along with what lies across the room or wall
 * from it. PlaceOn runs SetElement, Place and SetupAttach in that order and leaves the attachment
 * with the carrier's list, so it is valid only while the carrier lives. Stretching tests then call
 * UpdateStretchBox, SetAttach and FitStretchBox. Other tests query the part directly, without a
 * carrier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/FixedRange.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"

namespace {

constexpr double kNear = 1e-9;
// The box is 40 by 20 by 30, a different size along each axis, so a mixed-up axis shows in the
// expected numbers. It is centred in x and y but starts at z 0, so a part standing on a floor at
// height 0 has a z translation of 0.
const CVector3D kBoxMin(-20, -10, 0);
const CVector3D kBoxMax(20, 10, 30);
const CVector3D kUp(0, 0, 1);
const CVector3D kDown(0, 0, -1);
const CVector3D kRoomSide(0, -1, 0);  // a wall face at y = 0 facing the room
constexpr double kRoomHeight = 250.0;
constexpr double kWallHalf = 200.0;
constexpr double kWallThickness = 20.0;

// A flat panel with its outline in world coordinates, and the panels facing
// it: the one listed last whose x start is at or left of the point.
class Surface : public CContainer {
 public:
  // The normal is worked out from the order of the points, so the outline has to be moved in
  // before CalcNormal runs. An empty outline is accepted too and gives a surface whose GetLoop
  // returns null.
  Surface(std::vector<CVector3D> points, int8_t type) {
    m_type = type;
    m_alive = kElementAlive;
    loop.points = std::move(points);
    loop.CalcNormal();
  }

  // An empty outline is reported as null, which is how a test gets a carrier that has no outline
  // to fit against.
  CLoop3D* GetLoop() override { return loop.points.empty() ? nullptr : &loop; }
  CLoop3D* GetOutline() override { return GetLoop(); }
  // Later entries override earlier ones, so the list must run from left to right. With entries at
  // -200 and 100, x 80 finds the first panel, while x 100 and x 120 find the second. A point left
  // of every entry, or an empty list, gives null.
  CContainer* GetFacingPanel(const CVector3D& point) override {
    CContainer* found = nullptr;
    for (const auto& [fromX, panel] : facing) {
      if (point.x >= fromX) found = panel;
    }
    return found;
  }
  // Accepts every point, so no placement in these tests fails for lying outside the panel.
  int ContainsPoint(CAttach* /*attach*/, CAtcLink* /*link*/) override { return 1; }

  // Returns a count instead of a yes or no, so that an attachment listed twice fails a check for
  // 1.
  int TimesListed(const CAttach* attach) const {
    int count = 0;
    for (const CAttach* listed : GetAttaches()) count += listed == attach ? 1 : 0;
    return count;
  }

  CLoop3D loop;
  // Holds plain pointers that are not owned, so the panels put here must live as long as the
  // surface is used.
  std::vector<std::pair<double, CContainer*>> facing;
};

// The points run counter-clockwise seen from above, which makes the normal point up into the room.
// Ceiling goes the other way round so that its normal points down.
Surface Floor(double z = 0.0) {
  return Surface(
      {{-kWallHalf, -kWallHalf, z}, {kWallHalf, -kWallHalf, z}, {kWallHalf, kWallHalf, z}, {-kWallHalf, kWallHalf, z}},
      kTypeFlrPnl);
}

Surface Ceiling(double z) {
  return Surface(
      {{-kWallHalf, -kWallHalf, z}, {-kWallHalf, kWallHalf, z}, {kWallHalf, kWallHalf, z}, {kWallHalf, -kWallHalf, z}},
      kTypeCelPnl);
}

// The wall face at y = 0 facing the room (-y), its floor line first, rising
// by `floorRise` from left to right.
Surface Wall(double floorRise = 0.0) {
  return Surface(
      {{-kWallHalf, 0, 0}, {kWallHalf, 0, floorRise}, {kWallHalf, 0, kRoomHeight}, {-kWallHalf, 0, kRoomHeight}},
      kTypeWalPnl);
}

// The wall's other face, facing away from the room.
Surface BackFace() {
  return Surface({{kWallHalf, kWallThickness, 0},
                  {-kWallHalf, kWallThickness, 0},
                  {-kWallHalf, kWallThickness, kRoomHeight},
                  {kWallHalf, kWallThickness, kRoomHeight}},
                 kTypeWalPnl);
}

// The defaults describe a part set on the surface of a floor, with no flags and no contact. Tests
// name only the fields they change, and designated initializers must follow the declaration order,
// so moving a field here breaks those calls.
struct Settings {
  uint8_t carrier = CParts::kCarrierFloor;
  uint8_t side = CParts::kWallSideBack;
  uint8_t fixing = CParts::kFixOnSurface;
  uint8_t flags = 0;
  uint8_t contact = CParts::kContactNone;
};

// A part with the box kBoxMin..kBoxMax, the reference point and the
// settings, whose footprint is its attach loop.
std::unique_ptr<CParts> MakePart(const Settings& s, const CVector3D& reference) {
  auto part = std::make_unique<CParts>();
  pgn_test::MeshData corners;
  // Two opposite corners are enough, since only the extent of the shape matters for the box.
  corners.positions = {CVector3F(kBoxMin), CVector3F(kBoxMax)};
  part->m_shapes.Add(pgn_test::MakePolygon(corners));
  // The box has to be known before GetAttachLoop is called below, because the footprint is one of
  // its faces.
  part->UpdateBox();
  part->m_carrierKind = s.carrier;
  part->m_wallSide = s.side;
  part->m_fixing = s.fixing;
  part->m_placeFlags = s.flags;
  part->m_contact = s.contact;
  part->m_reference = reference;
  // Comes after the settings because the carrier kind and wall side decide which face of the box
  // becomes the footprint. This is entry 0, the footprint on the carrier; tests that reach a
  // second panel append entry 1.
  part->m_attachLoops.push_back(std::make_unique<CLoop3D>(part->GetAttachLoop()));
  return part;
}

// A square hole outline of side 10 about (x, y, z) in part coordinates.
std::unique_ptr<CPolygon> Hole(float x, float y, float z) {
  return pgn_test::MakePolygon(pgn_test::Square(x - 5, y - 5, 10, z));
}

// Holds the value returned by SetupAttach and a pointer that owns nothing. The attachment is there
// to inspect even when the result is 0.
struct Placement {
  CAttach* attach;
  int result;
};

// Places the part on the carrier at the position, as the placing tools do,
// and sets it up anew. The carrier's list keeps the attachment.
Placement PlaceOn(CParts& part, Surface& carrier, const CVector3D& normal, const CVector3D& position) {
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(&part, &carrier);
  EXPECT_EQ(attach->Place(normal, position), 1);
  // Place must have run first: SetupAttach starts from the placement it made and may then shift it
  // to fit the floor or ceiling.
  const int result = part.SetupAttach(attach.get(), 1);
  CAttach* placed = attach.get();
  // Setup may already have put the attachment in the carrier's list. Adding it again would list it
  // twice, and letting the unique_ptr delete it would leave the list with a dangling pointer, so
  // in that case ownership is only released.
  if (carrier.TimesListed(placed) == 0) {
    // The qualified name calls the CAttachHolder version directly, whatever a derived class
    // declares under the same name.
    carrier.CAttachHolder::Add(std::move(attach));
  } else {
    attach.release();
  }
  return {placed, result};
}

void ExpectPoint(const CVector3D& actual, const CVector3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, kNear);
  EXPECT_NEAR(actual.y, expected.y, kNear);
  EXPECT_NEAR(actual.z, expected.z, kNear);
}

void ExpectPoints(const CLoop3D& loop, const std::vector<CVector3D>& expected) {
  // The size is asserted first so that the loop cannot index past the shorter list. A failure
  // leaves only this helper, and the calling test carries on.
  ASSERT_EQ(loop.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(loop.points[i], expected[i]);
  }
}

// Every placement below keeps the axes of the world: the part's attach frame
// and the surface frame turn alike, so only the translation is left.
void ExpectTranslation(const CMatrix3D& m, const CVector3D& t) {
  ExpectPoint(m.GetAxis(0), CVector3D::AxisX);
  ExpectPoint(m.GetAxis(1), CVector3D::AxisY);
  ExpectPoint(m.GetAxis(2), CVector3D::AxisZ);
  ExpectPoint(m.GetOrigin(), t);
}

// In every case the normal points from the footprint into the part, and its length is the size of
// the box in that direction. Adding it to the footprint therefore lands on the opposite face: for
// the right side, x 20 plus -40 gives x -20.
TEST(PlacementTest, FootprintOnEachCarrierFace) {
  struct Case {
    const char* name;
    uint8_t carrier;
    uint8_t side;
    CVector3D reference;
    std::vector<CVector3D> points;
    CVector3D normal;  // scaled by the part's depth off the face
  };
  const Case cases[] = {
      {"floor",
       CParts::kCarrierFloor,
       0,
       {0, 0, 0},
       {{-20, -10, 0}, {20, -10, 0}, {20, 10, 0}, {-20, 10, 0}},
       {0, 0, 30}},
      {"ceiling, mirrored in x",
       CParts::kCarrierCeiling,
       0,
       {0, 0, 30},
       {{20, -10, 30}, {-20, -10, 30}, {-20, 10, 30}, {20, 10, 30}},
       {0, 0, -30}},
      {"wall, back",
       CParts::kCarrierWall,
       CParts::kWallSideBack,
       {0, 10, 15},
       {{-20, 10, 0}, {20, 10, 0}, {20, 10, 30}, {-20, 10, 30}},
       {0, -20, 0}},
      {"wall, front",
       CParts::kCarrierWall,
       CParts::kWallSideFront,
       {0, -10, 15},
       {{20, -10, 0}, {-20, -10, 0}, {-20, -10, 30}, {20, -10, 30}},
       {0, 20, 0}},
      {"wall, right",
       CParts::kCarrierWall,
       CParts::kWallSideRight,
       {20, 0, 15},
       {{20, 10, 0}, {20, -10, 0}, {20, -10, 30}, {20, 10, 30}},
       {-40, 0, 0}},
      {"wall, left",
       CParts::kCarrierWall,
       CParts::kWallSideLeft,
       {-20, 0, 15},
       {{-20, -10, 0}, {-20, 10, 0}, {-20, 10, 30}, {-20, -10, 30}},
       {40, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.carrier = c.carrier;
    s.side = c.side;
    std::unique_ptr<CParts> part = MakePart(s, c.reference);
    const CLoop3D loop = part->GetAttachLoop();
    ExpectPoints(loop, c.points);
    ExpectPoint(loop.normal, c.normal);
  }
}

TEST(PlacementTest, PartSetOnTheFloorLinksToItWithoutCutting) {
  Surface floor = Floor();
  std::unique_ptr<CParts> part = MakePart({}, {0, 0, 0});
  // The part is given a hole outline on purpose: a part fixed on the surface must ignore it, so
  // the link below has no cut and no mesh.
  part->m_holeOutlines.Add(Hole(0, 0, 0));
  const auto [attach, result] = PlaceOn(*part, floor, kUp, {100, 50, 0});
  ASSERT_EQ(result, 1);
  ExpectTranslation(attach->m_placement, {100, 50, 0});
  ASSERT_EQ(attach->GetLinks().size(), 1u);
  const CAtcLink& link = *attach->GetLinks()[0];
  EXPECT_EQ(link.GetTarget(), &floor);
  EXPECT_EQ(link.m_cut, 0);
  EXPECT_EQ(link.m_required, 1);
  EXPECT_EQ(link.GetMesh(), nullptr);
  // The footprint is moved by the placement into world coordinates, so x -20 to 20 becomes 80 to
  // 120. The normal checked next has length 1, unlike that of GetAttachLoop, which is scaled by
  // the part's depth.
  ExpectPoints(link.m_outline, {{80, 40, 0}, {120, 40, 0}, {120, 60, 0}, {80, 60, 0}});
  ExpectPoint(link.m_outline.normal, kUp);
  EXPECT_EQ(floor.TimesListed(attach), 1);
  EXPECT_EQ(attach->m_depth, 0.0);
}

TEST(PlacementTest, EmbeddedPartCutsItsHoleOutline) {
  Surface floor = Floor();
  std::unique_ptr<CParts> part = MakePart({.fixing = CParts::kFixEmbedded}, {0, 0, 0});
  part->m_holeOutlines.Add(Hole(0, 0, 0));
  const auto [attach, result] = PlaceOn(*part, floor, kUp, {100, 50, 0});
  ASSERT_EQ(result, 1);
  const CAtcLink& link = *attach->GetLinks()[0];
  EXPECT_EQ(link.m_cut, 1);
  ASSERT_NE(link.GetMesh(), nullptr);
  // The link must hold its own copy of the outline, not the part's polygon. The equal positions
  // show that the copy stays in part coordinates and is not moved by the placement.
  EXPECT_NE(link.GetMesh(), part->GetHoleOutlineAt(0));
  EXPECT_EQ(link.GetMesh()->m_positions, part->GetHoleOutlineAt(0)->m_positions);

  // Set up again in place, the link and its mesh stay and the carrier lists
  // the attachment once.
  const CPolygon* mesh = link.GetMesh();
  // Comparing the mesh pointer from before with the one after shows that a repeated setup reuses
  // the link instead of building a new one.
  EXPECT_EQ(part->SetupAttach(attach, 0), 1);
  ASSERT_EQ(attach->GetLinks().size(), 1u);
  EXPECT_EQ(attach->GetLinks()[0]->GetMesh(), mesh);
  EXPECT_EQ(floor.TimesListed(attach), 1);
}

TEST(PlacementTest, CeilingPartHangsBelowTheCeiling) {
  Surface ceiling = Ceiling(kRoomHeight);
  std::unique_ptr<CParts> part = MakePart({.carrier = CParts::kCarrierCeiling}, {0, 0, 30});
  const auto [attach, result] = PlaceOn(*part, ceiling, kDown, {100, 50, kRoomHeight});
  ASSERT_EQ(result, 1);
  // The reference point at the top of the part meets the ceiling.
  ExpectTranslation(attach->m_placement, {100, 50, kRoomHeight - 30});
  // The corners start at the larger x, keeping the mirrored order of a ceiling footprint, which
  // fits the downward normal.
  ExpectPoints(attach->GetLinks()[0]->m_outline,
               {{120, 40, kRoomHeight}, {80, 40, kRoomHeight}, {80, 60, kRoomHeight}, {120, 60, kRoomHeight}});
  ExpectPoint(attach->GetLinks()[0]->m_outline.normal, kDown);
}

// A wall part with its back on the wall face, placed with its reference
// point at (50, 0, 100): before any fitting its box spans z 85 to 115.
TEST(PlacementTest, WallPartFitsToTheFloorAndTheCeiling) {
  struct Case {
    const char* name;
    uint8_t contact;
    uint8_t flags;
    double floorRise;
    int result;
    CVector3D translation;
    double depth;
  };
  const Case cases[] = {
      {"attached where placed", CParts::kContactNone, 0, 0, 1, {50, -10, 85}, 0},
      {"standing on the floor", CParts::kContactFloor, 0, 0, 1, {50, -10, 0}, 0},
      // The floor line is 23 under the left corner and 27 under the right.
      {"standing on the higher floor point", CParts::kContactFloor, 0, 40, 1, {50, -10, 27}, 0},
      {"reaching the ceiling", CParts::kContactCeiling, 0, 0, 1, {50, -10, kRoomHeight - 30}, 0},
      {"centred between floor and ceiling",
       CParts::kContactBoth,
       CParts::kPlaceRoomHeight,
       0,
       1,
       {50, -10, 110},
       kRoomHeight},
      {"floor not level under the corners", CParts::kContactBoth, CParts::kPlaceRoomHeight, 40, 0, {50, -10, 85}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface wall = Wall(c.floorRise);
    std::unique_ptr<CParts> part =
        MakePart({.carrier = CParts::kCarrierWall, .flags = c.flags, .contact = c.contact}, {0, 10, 15});
    const auto [attach, result] = PlaceOn(*part, wall, kRoomSide, {50, 0, 100});
    EXPECT_EQ(result, c.result);
    ExpectTranslation(attach->m_placement, c.translation);
    // The position follows the reference point, which sits 15 above the bottom of the part. The y
    // component of the offset holds the vertical shift made by the fitting, for example 0 - 85 =
    // -85 for the part standing on the floor.
    EXPECT_NEAR(attach->GetPosition().z, c.translation.z + 15, kNear);
    EXPECT_NEAR(attach->m_offset.y, c.translation.z - 85, kNear);
    EXPECT_NEAR(attach->m_depth, c.depth, kNear);
    // The first link is set even when the fitting failed.
    ASSERT_EQ(attach->GetLinks().size(), 1u);
    EXPECT_EQ(attach->GetLinks()[0]->GetTarget(), &wall);
    const double bottom = c.translation.z;
    ExpectPoints(attach->GetLinks()[0]->m_outline,
                 {{30, 0, bottom}, {70, 0, bottom}, {70, 0, bottom + 30}, {30, 0, bottom + 30}});
  }
}

// Contact with the floor is found from the carrier's outline. With GetLoop returning null the
// setup gives 0 and the translation from Place stays as it was.
TEST(PlacementTest, WallPartWithoutACarrierOutlineIsNotFitted) {
  Surface wall({}, kTypeWalPnl);
  std::unique_ptr<CParts> part =
      MakePart({.carrier = CParts::kCarrierWall, .contact = CParts::kContactFloor}, {0, 10, 15});
  const auto [attach, result] = PlaceOn(*part, wall, kRoomSide, {50, 0, 100});
  EXPECT_EQ(result, 0);
  ExpectTranslation(attach->m_placement, {50, -10, 85});
}

TEST(PlacementTest, PartWithoutFootprintIsNotSetUp) {
  Surface floor = Floor();
  std::unique_ptr<CParts> part = MakePart({}, {0, 0, 0});
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(part.get(), &floor);
  // The part is placed while its footprint still exists, so the failures below come from
  // SetupAttach and not from Place.
  ASSERT_EQ(attach->Place(kUp, {0, 0, 0}), 1);
  // A null entry and an empty list are separate ways to lack a footprint. Each must return 0
  // before a link is made or the floor lists the attachment.
  part->m_attachLoops[0].reset();
  EXPECT_EQ(part->SetupAttach(attach.get(), 1), 0);
  part->m_attachLoops.clear();
  EXPECT_EQ(part->SetupAttach(attach.get(), 1), 0);
  EXPECT_TRUE(attach->GetLinks().empty());
  EXPECT_EQ(floor.TimesListed(attach.get()), 0);
}

// A window through a wall 20 thick that reaches 5 into each face.
class ThroughWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panels are members with initializers, so they exist before SetUp takes this address and
    // stay put for the whole test.
    wall.facing = {{-kWallHalf, &back}};
    part = MakePart(
        {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixThroughWall, .flags = CParts::kPlacePolygonHole},
        {0, 10, 15});
    // Entry 1 of the footprints and entry 1 of the hole outlines belong to the opposite face. They
    // start out equal to entry 0, and setup moves them across the wall.
    part->m_attachLoops.push_back(std::make_unique<CLoop3D>(*part->GetAttachLoopAt(0)));
    part->m_holeOutlines.Add(Hole(0, 10, 15));
    part->m_holeOutlines.Add(Hole(0, 10, 15));
  }

  Surface wall = Wall();
  Surface back = BackFace();
  // Declared last and so destroyed first, while the surfaces and the attachments they keep still
  // exist.
  std::unique_ptr<CParts> part;
};

TEST_F(ThroughWallTest, LinksTheOtherFaceAndMeasuresTheWall) {
  // Negative offsets reach into the wall. They lengthen the measured depth but do not move the
  // linked outline, which stays on the face at y 20.
  part->m_depthOffsets = {-5, -5};
  const auto [attach, result] = PlaceOn(*part, wall, kRoomSide, {50, 0, 100});
  ASSERT_EQ(result, 1);
  ASSERT_EQ(attach->GetLinks().size(), 2u);
  EXPECT_EQ(attach->GetLinks()[0]->m_cut, 1);
  const CAtcLink& link = *attach->GetLinks()[1];
  EXPECT_EQ(link.GetTarget(), &back);
  EXPECT_EQ(link.m_cut, 1);
  EXPECT_EQ(link.m_required, 1);
  EXPECT_EQ(back.TimesListed(attach), 1);
  // The footprint dropped onto the other face.
  ExpectPoints(link.m_outline, {{30, 20, 85}, {70, 20, 85}, {70, 20, 115}, {30, 20, 115}});
  // The hole outline moved onto the other face, in part coordinates.
  ASSERT_NE(link.GetMesh(), nullptr);
  // The part is moved by -10 in y, so the face at world y 20 lies at y 30 in part coordinates. The
  // hole spans y 5 to 15 at first and ends at 30 to 40, its near edge on that face.
  EXPECT_EQ(link.GetMesh()->m_positions[0], CVector3F(-5, 30, 15));
  EXPECT_EQ(link.GetMesh()->m_positions[2], CVector3F(5, 40, 15));
  // The wall's thickness and the depth into each face.
  EXPECT_NEAR(attach->m_depth, kWallThickness + 5 + 5, kNear);

  // Drawn for this attachment, the part stretches through the wall along y.
  part->UpdateStretchBox();
  part->SetAttach(attach);
  ASSERT_NE(part->FitStretchBox(), nullptr);
  // The measured depth is 30 against the part's own 20 in y, so only that axis changes and x and z
  // stay as they are.
  EXPECT_EQ(part->GetStretchMap()->GetAxis(1).m_identity, 0);
  EXPECT_EQ(part->GetStretchMap()->GetAxis(0).m_identity, 1);
  EXPECT_EQ(part->GetStretchMap()->GetAxis(2).m_identity, 1);
  part->SetAttach(nullptr);
}

TEST_F(ThroughWallTest, MissingDepthOffsetsMeasureTheWallAlone) {
  const auto [attach, result] = PlaceOn(*part, wall, kRoomSide, {50, 0, 100});
  ASSERT_EQ(result, 1);
  EXPECT_NEAR(attach->m_depth, kWallThickness, kNear);
}

// A missing opposite face is not an error: setup still returns 1, but with no wall thickness to
// measure the depth stays 0, and FitStretchBox then returns null.
TEST_F(ThroughWallTest, WithoutTheOtherFaceOnlyTheCarrierIsLinked) {
  wall.facing.clear();
  const auto [attach, result] = PlaceOn(*part, wall, kRoomSide, {50, 0, 100});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(attach->GetLinks().size(), 1u);
  EXPECT_EQ(attach->m_depth, 0.0);
  part->UpdateStretchBox();
  part->SetAttach(attach);
  EXPECT_EQ(part->FitStretchBox(), nullptr);
  part->SetAttach(nullptr);
}

// A floor part stretched to the ceiling, its top footprint at z 30.
class RoomHeightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    floor.facing = {{-kWallHalf, &ceiling}};
    part =
        MakePart({.fixing = CParts::kFixHoleCut, .flags = CParts::kPlaceRoomHeight, .contact = CParts::kContactCeiling},
                 {0, 0, 0});
    auto top = std::make_unique<CLoop3D>(*part->GetAttachLoopAt(0));
    // The copy of the floor footprint is lifted to the top of the box, so entry 1 is the face that
    // meets the ceiling.
    for (CVector3D& p : top->points) p.z = 30;
    part->m_attachLoops.push_back(std::move(top));
    // The null keeps slot 0 for the floor, so that the real outline lands in slot 1 and goes to
    // the ceiling link. The floor link is still marked as cut without an outline.
    part->m_holeOutlines.Add(nullptr);
    part->m_holeOutlines.Add(Hole(0, 0, 30));
  }

  Surface floor = Floor();
  Surface ceiling = Ceiling(kRoomHeight);
  Surface lowCeiling = Ceiling(kRoomHeight - 10);
  std::unique_ptr<CParts> part;
};

TEST_F(RoomHeightTest, CutsTheCeilingAboveAndStretchesToIt) {
  const auto [attach, result] = PlaceOn(*part, floor, kUp, {100, 50, 0});
  ASSERT_EQ(result, 1);
  EXPECT_EQ(attach->GetLinks()[0]->m_cut, 1);
  EXPECT_NEAR(attach->m_depth, kRoomHeight, kNear);
  ASSERT_EQ(attach->GetLinks().size(), 2u);
  const CAtcLink& link = *attach->GetLinks()[1];
  EXPECT_EQ(link.GetTarget(), &ceiling);
  EXPECT_EQ(link.m_cut, 1);
  EXPECT_EQ(ceiling.TimesListed(attach), 1);
  // Only z changes, from 30 to 250. The corners keep the order of the floor footprint and not the
  // mirrored one of a part hanging from a ceiling.
  ExpectPoints(link.m_outline,
               {{80, 40, kRoomHeight}, {120, 40, kRoomHeight}, {120, 60, kRoomHeight}, {80, 60, kRoomHeight}});
  // The hole outline raised to the ceiling, in part coordinates.
  ASSERT_NE(link.GetMesh(), nullptr);
  EXPECT_EQ(link.GetMesh()->m_positions[0].z, static_cast<float>(kRoomHeight));

  part->UpdateStretchBox();
  part->SetAttach(attach);
  const CStretchMap* map = part->FitStretchBox();
  ASSERT_NE(map, nullptr);
  CVector3D top(0, 0, 30);
  // Map changes the point in place. The top of the part at z 30 has to land on the ceiling at 250.
  map->Map(top);
  EXPECT_NEAR(top.z, kRoomHeight, kNear);
  part->SetAttach(nullptr);
}

TEST_F(RoomHeightTest, TwoCeilingsGiveTheHeightButNoLink) {
  // The border at x 100 runs through the footprint, which spans 80 to 120, so its corners lie
  // under different ceilings. No single panel can be linked, and the depth is that of the left
  // ceiling, 250, not the 240 of the lower one. The entry must come after the one at -200, since
  // the last match wins.
  floor.facing.emplace_back(100, &lowCeiling);
  const auto [attach, result] = PlaceOn(*part, floor, kUp, {100, 50, 0});
  ASSERT_EQ(result, 1);
  EXPECT_EQ(attach->GetLinks().size(), 1u);
  EXPECT_NEAR(attach->m_depth, kRoomHeight, kNear);
}

TEST_F(RoomHeightTest, NoCeilingLeavesNoLengthToStretchTo) {
  floor.facing.clear();
  const auto [attach, result] = PlaceOn(*part, floor, kUp, {100, 50, 0});
  ASSERT_EQ(result, 1);
  EXPECT_EQ(attach->GetLinks().size(), 1u);
  EXPECT_EQ(attach->m_depth, 0.0);
}

// The direction (1, 2, 3) is a marker: where the result is 0 it must come back untouched. Contact
// with the ceiling gives an upward link for the floor part but none for the wall part.
TEST(PlacementTest, LinkDirectionOfHangingAndCeilingHighParts) {
  struct Case {
    const char* name;
    Settings settings;
    int result;
    CVector3D direction;
  };
  const Case cases[] = {
      {"set on the floor", {}, 0, {1, 2, 3}},
      {"hanging", {.carrier = CParts::kCarrierCeiling, .flags = CParts::kPlaceHanging}, 1, kDown},
      {"floor to ceiling", {.contact = CParts::kContactCeiling}, 1, kUp},
      {"wall to ceiling", {.carrier = CParts::kCarrierWall, .contact = CParts::kContactCeiling}, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CParts> part = MakePart(c.settings, {0, 0, 0});
    CVector3D direction(1, 2, 3);
    EXPECT_EQ(part->GetLinkDirection(&direction), c.result);
    EXPECT_EQ(direction, c.direction);
  }
}

TEST(PlacementTest, LinkOffsetOfAFloorPartTurnedToTheCeiling) {
  std::unique_ptr<CParts> part = MakePart({.contact = CParts::kContactCeiling}, {0, 0, 0});
  CVector3D offset(5, 6, 7);
  // The direction is read as well as written. It already equals the link direction of this part,
  // so there is nothing to turn and the result is 0.
  CVector3D direction = kUp;
  EXPECT_EQ(part->GetLinkOffset(&offset, &direction), 0);

  // Lying on its side along +x, the footprint's lowest point is 10 under
  // the offset.
  direction = CVector3D::AxisX;
  EXPECT_EQ(part->GetLinkOffset(&offset, &direction), 1);
  EXPECT_EQ(direction, kUp);
  // Only z moves, 7 - 10 = -3, which brings the lowest point of the turned footprint level with
  // the original offset.
  ExpectPoint(offset, {5, 6, -3});

  std::unique_ptr<CParts> hanging = MakePart({.flags = CParts::kPlaceHanging}, {0, 0, 0});
  offset.Set(5, 6, 7);
  direction = CVector3D::AxisX;
  EXPECT_EQ(hanging->GetLinkOffset(&offset, &direction), 1);
  EXPECT_EQ(direction, kDown);
  // A hanging part has its direction set to down, but its offset is left exactly as it was passed
  // in.
  EXPECT_EQ(offset, CVector3D(5, 6, 7));
}

// Each offset keeps a strip of that depth at a face of the box from stretching. At the back face,
// y 10, an offset of -5 gives the range 5 to 10. Front and back sides use the y axis, left and
// right the x axis, and other axes get no range.
TEST(PlacementTest, EmbeddedDepthsBecomeFixedRanges) {
  struct Case {
    const char* name;
    Settings settings;
    std::vector<double> depths;
    int axis;
    CFixedRangeList expected;
  };
  const CFixedRangeList none;
  const Case cases[] = {
      {"set on the surface", {.carrier = CParts::kCarrierWall}, {-5}, 1, none},
      {"embedded, no depth offsets", {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixEmbedded}, {}, 1, none},
      {"embedded, back", {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixEmbedded}, {-5}, 1, {{5, 10}}},
      {"embedded, back, other axis", {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixEmbedded}, {-5}, 0, none},
      {"embedded, front",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideFront, .fixing = CParts::kFixEmbedded},
       {-5},
       1,
       {{-10, -5}}},
      {"embedded, right",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideRight, .fixing = CParts::kFixEmbedded},
       {-5},
       0,
       {{15, 20}}},
      {"embedded, left",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideLeft, .fixing = CParts::kFixEmbedded},
       {-5},
       0,
       {{-20, -15}}},
      {"through, back",
       {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixThroughWall},
       {-5, -3},
       1,
       {{-10, -5}, {7, 10}}},
      {"through, back, touching the floor",
       {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixThroughWall, .contact = CParts::kContactFloor},
       {-5, -3, -2},
       1,
       {{-10, -5}, {8, 10}}},
      {"through, front",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideFront, .fixing = CParts::kFixThroughWall},
       {-5, -3},
       1,
       {{-10, -7}, {5, 10}}},
      {"through, right",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideRight, .fixing = CParts::kFixThroughWall},
       {-5, -3},
       0,
       {{-20, -15}, {17, 20}}},
      {"through, left",
       {.carrier = CParts::kCarrierWall, .side = CParts::kWallSideLeft, .fixing = CParts::kFixThroughWall},
       {-5, -3},
       0,
       {{-20, -17}, {15, 20}}},
      // The opposite face's offset is missing: it counts as 0 and adds no range.
      {"through, opposite depth missing",
       {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixThroughWall},
       {-5},
       1,
       {{-10, -5}}},
      {"embedded in the floor", {.fixing = CParts::kFixEmbedded}, {-5}, 2, {{25, 30}}},
      {"embedded in the ceiling",
       {.carrier = CParts::kCarrierCeiling, .fixing = CParts::kFixEmbedded},
       {-5},
       2,
       {{0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CParts> part = MakePart(c.settings, {0, 0, 0});
    part->m_depthOffsets = c.depths;
    EXPECT_EQ(part->GetStretchRanges(c.axis, nullptr), c.expected);
  }
  // The part's own ranges are kept, the depth joined to an overlapping one.
  std::unique_ptr<CParts> part = MakePart({.carrier = CParts::kCarrierWall, .fixing = CParts::kFixEmbedded}, {0, 0, 0});
  part->m_depthOffsets = {-5};
  const CFixedRangeList own{{-2, 2}, {4, 6}};
  // The depth range 5 to 10 overlaps 4 to 6, and the two merge into 4 to 10. The range -2 to 2
  // touches neither and is kept apart.
  EXPECT_EQ(part->GetStretchRanges(1, &own), (CFixedRangeList{{-2, 2}, {4, 10}}));
}

// A map is built only where the length depends on the surroundings, that is the room height or the
// wall thickness. Being embedded adds fixed ranges but no map.
TEST(PlacementTest, StretchMapOnlyForPartsThatStretch) {
  struct Case {
    const char* name;
    Settings settings;
    bool hasMap;
  };
  const Case cases[] = {
      {"set on the floor", {}, false},
      {"embedded", {.fixing = CParts::kFixEmbedded}, false},
      {"to the room height", {.flags = CParts::kPlaceRoomHeight}, true},
      {"through the wall", {.carrier = CParts::kCarrierWall, .fixing = CParts::kFixThroughWall}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CParts> part = MakePart(c.settings, {0, 0, 0});
    part->UpdateStretchBox();
    EXPECT_EQ(part->GetStretchMap() != nullptr, c.hasMap);
  }
}

TEST(PlacementTest, FitStretchBoxNeedsALengthThatChangesThePart) {
  std::unique_ptr<CParts> part = MakePart({.flags = CParts::kPlaceRoomHeight}, {0, 0, 0});
  part->UpdateStretchBox();
  ASSERT_NE(part->GetStretchMap(), nullptr);
  EXPECT_EQ(part->GetStretchMap()->m_pOwner, part.get());
  // Declared after the part and therefore destroyed before it, so the part must let go of it with
  // SetAttach(nullptr) at the end.
  CAttach attach;
  EXPECT_EQ(part->FitStretchBox(), nullptr);  // no current attachment
  part->SetAttach(&attach);
  EXPECT_EQ(part->FitStretchBox(), nullptr);  // depth 0
  attach.m_depth = 30;
  // A depth of 30 equals the height of the box, so the map would change nothing and null is
  // returned, as for no length at all.
  EXPECT_EQ(part->FitStretchBox(), nullptr);  // the part's own height
  attach.m_depth = 60;
  EXPECT_EQ(part->FitStretchBox(), part->GetStretchMap());
  CVector3D p(20, 10, 15);
  part->FitStretchBox()->Map(p);
  // With no fixed ranges the whole height is stretched evenly: 60 / 30 doubles z from 15 to 30,
  // while x and y stay the same.
  EXPECT_EQ(p, CVector3D(20, 10, 30));
  part->SetAttach(nullptr);
}

}  // namespace
