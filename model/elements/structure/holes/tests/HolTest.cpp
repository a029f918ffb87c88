/*
 * Checks the shapes that sink into, stand out of or pass through the faces of a box room. A test
 * writes the document's hole settings, draws a shape on a panel and then examines its display
 * polygons, its cut-out loops or the groups that CreateParts builds. Settings must run before
 * Draw, because a shape takes the settings current when it is made. The fixture remembers just the
 * attachment of the last successful draw, and WorldBox measures through it, so a shape has to be
 * measured before the next one is drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/surface/Material.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/tests/RoomBoxFixture.h"

namespace {

class HolTest : public RoomBoxTest {
 protected:
  // A room 4000 x 3000; the shapes go on its face along y = 0, whose wall
  // body lies towards -y, 150 thick.
  void SetUp() override {
    RoomBoxTest::SetUp();
    // The document's drawing material is registered before any shape exists. The recess test later
    // compares it with the material on the plate and expects two different objects.
    CMaterial drawing;
    drawing.GetTreeInfo()->SetName("作図");
    doc->m_defMtl[CModelDoc::kMtlDrawing] = doc->m_materials.Add(&drawing);
    AddBox(4000, 3000);
    room = TheRoom();
    ASSERT_NE(room, nullptr);
    // The wall is looked up by the two plan ends of its line, (0, 0) and (4000, 0). A fatal
    // assertion here makes the framework skip the test body, so tests may use room and wall
    // without checking them again.
    wall = FindFace({0, 0}, {4000, 0});
    ASSERT_NE(wall, nullptr);
  }

  // The settings the next shape takes.
  void Settings(int8_t kind, double depth, uint8_t fit = 0, uint8_t remove = 0) {
    doc->m_holDef.m_kind = kind;
    doc->m_holDef.m_depth = depth;
    doc->m_holDef.m_fitToBack = fit;
    doc->m_holDef.m_removeEdges = remove;
  }

  // A shape drawn as the rectangle and ellipse tools draw it: its corners
  // set, then attached at the outline's centre; null when refused.
  template <typename Shape>
  Shape* Draw(CContainer* panel, const CLine2D& corners) {
    // The unique_ptr owns the shape until Append takes it over, so both refusals below free it by
    // simply returning null.
    auto shape = std::make_unique<Shape>(panel);
    shape->m_drawing = 1;
    if (shape->SetRect(nullptr, corners) == 0) return nullptr;
    // AttachAt wants a world point while the corners are in plane coordinates. The midpoint of the
    // diagonal is the centre: (1000, 500) to (2000, 1500) gives (1500, 1000).
    const CVector3D centre = panel->GetPlane(0)->ToWorld(corners.GetPoint(0.5));
    CAttach* attach = panel->AttachAt(shape.get(), centre, 0);
    // A refusal shows either as null or as an attachment that is no longer alive. The dead one
    // still has to be deleted here, and this happens before the shape it was made for is freed on
    // return. Deleting null does nothing.
    if (attach == nullptr || !attach->CElement::IsAlive()) {
      delete attach;
      return nullptr;
    }
    // Recorded on success alone, so after a refused draw this still points to the attachment of an
    // earlier shape.
    attachment = attach;
    return static_cast<Shape*>(doc->m_parts.Append(std::move(shape)));
  }
  // A rectangle 1000 x 1000 on the wall, 500 above the floor from the left end plus `from`.
  CRctHol* WallRect(double from = 1000) {
    // Plane coordinates need not start at 0, so the left end is read from the plane; `from` = 0
    // puts the rectangle exactly on the panel's edge.
    const CPln* plane = wall->GetPlane(0);
    return Draw<CRctHol>(wall, CLine2D({plane->m_xmin + from, 500}, {plane->m_xmin + from + 1000, 1500}));
  }

  // The world box of a display polygon of the placed shape.
  CBox3D WorldBox(const CPolygon* polygon) const {
    CBox3D box;
    // Positions are floats local to the shape. They are widened to double before the placement
    // moves them into the world, and the tests' tolerances of 1e-4 and 1e-3 allow for the float
    // rounding.
    for (const CVector3F& p : polygon->m_positions) box.Extend(attachment->m_placement.Transform(CVector3D(p)));
    return box;
  }

  // Reads the first group, so CreateParts must have run on the shape before; the names come in
  // child order, the plate ahead of the frames.
  static std::vector<std::string> ChildNames(const CHol* shape) {
    std::vector<std::string> names;
    const CShapeGrp* top = shape->m_groups[0];
    for (int i = 0; i < top->m_children.GetSize(); ++i) names.push_back(top->m_children[i]->GetTreeInfo()->GetName());
    return names;
  }

  // Plain pointers that the fixture never deletes. The framework makes a new fixture object for
  // every test, so they start as null each time.
  CRoom* room = nullptr;
  CWalPnl* wall = nullptr;
  CAttach* attachment = nullptr;
};

const std::string kPlate = CHol::kPlateName;
const std::string kFrame = CHol::kFrameName;

TEST_F(HolTest, RecessOnAWallHasItsPlateBehindTheFaceAndFourFrames) {
  Settings(CHolDef::kRecess, 100);
  CRctHol* recess = WallRect();
  ASSERT_NE(recess, nullptr);
  EXPECT_EQ(recess->GetAttachKind(), CHol::kAttachRecess);
  EXPECT_NE(attachment->GetHoleLoop(wall), nullptr);
  ASSERT_EQ(recess->m_shapes.GetSize(), 5);
  // Display polygon 0 is the plate. It is flat and parallel to the wall, so both its y limits
  // equal the depth: the wall body lies towards -y, and 100 deep means y = -100.
  const CBox3D plate = WorldBox(recess->m_shapes[0]);
  EXPECT_NEAR(plate.min.y, -100.0, 1e-4);
  EXPECT_NEAR(plate.max.y, -100.0, 1e-4);
  EXPECT_NEAR(plate.max.x - plate.min.x, 1000.0, 1e-3);
  EXPECT_NEAR(plate.min.z, 500.0, 1e-3);
  // Polygons 1 to 4 are the frames, one per side, each bridging the gap from the wall face at y =
  // 0 to the plate at y = -100.
  for (int i = 1; i < 5; ++i) {
    const CBox3D frame = WorldBox(recess->m_shapes[i]);
    EXPECT_NEAR(frame.min.y, -100.0, 1e-4);
    EXPECT_NEAR(frame.max.y, 0.0, 1e-4);
  }

  // Up to here the polygons sat in m_shapes for display. After CreateParts that list is empty and
  // the same five pieces are children of a single group.
  recess->m_drawing = 0;
  recess->CreateParts();
  EXPECT_EQ(recess->m_shapes.GetSize(), 0);
  ASSERT_EQ(recess->m_groups.GetSize(), 1);
  EXPECT_EQ(recess->m_groups[0]->GetTreeInfo()->GetName(), "矩形");
  EXPECT_EQ(ChildNames(recess), (std::vector<std::string>{kPlate, kFrame, kFrame, kFrame, kFrame}));
  const CPolygon* plateShape = recess->m_groups[0]->m_children[0]->m_polygons[0];
  EXPECT_EQ(plateShape->m_pOwner, recess->m_groups[0]->m_children[0]);
  // Masking and comparing with the whole constant demands all of its bits, however many it has.
  EXPECT_EQ(plateShape->m_attr.flags & CPgnAttr::kMark, CPgnAttr::kMark);
  // The part's own copy of the processing material, one for all five.
  ASSERT_EQ(recess->m_materials.GetSize(), 1);
  EXPECT_EQ(plateShape->m_pMaterial, recess->m_materials[0]);
  EXPECT_NE(plateShape->m_pMaterial, doc->GetDefaultMaterial(CModelDoc::kMtlDrawing));
  EXPECT_NE(recess->m_placeFlags & CParts::kPlaceNoSkyLight, 0);
  EXPECT_EQ(recess->CountPolygon(1), 5);  // the plate and the frames, one quad each
}

TEST_F(HolTest, ProtrusionStandsOutOfTheFace) {
  Settings(CHolDef::kProtrude, 100);
  CRctHol* protrusion = WallRect();
  ASSERT_NE(protrusion, nullptr);
  EXPECT_EQ(protrusion->GetAttachKind(), CHol::kAttachProtrude);
  // The same depth of 100 as in the recess test now counts towards the room, so the plate lies at
  // +100 instead of -100.
  EXPECT_NEAR(WorldBox(protrusion->m_shapes[0]).min.y, 100.0, 1e-4);
  protrusion->CreateParts();
  EXPECT_NE(protrusion->m_placeFlags & CParts::kPlaceNoSkyLight, 0);
}

TEST_F(HolTest, PenetrationOfAWallReachesTheFaceAcrossAndHasOnlyFrames) {
  Settings(CHolDef::kPenetrate, 100);
  CRctHol* through = WallRect();
  ASSERT_NE(through, nullptr);
  EXPECT_EQ(through->GetAttachKind(), CHol::kAttachPenetrate);
  EXPECT_EQ(through->m_through, 1);
  EXPECT_EQ(through->m_fixing, CParts::kFixThroughWall);
  // One loop for the face drawn on and one for the face across the wall.
  ASSERT_EQ(through->m_attachLoops.size(), 2u);
  // The face across the wall is cut too.
  ASSERT_EQ(attachment->GetLinks().size(), 2u);
  const CTreeElm* back = attachment->GetLinks()[1]->GetTarget();
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, wall);
  EXPECT_NE(attachment->GetHoleLoop(back), nullptr);
  // No plate; the reveals run 100 into the wall.
  ASSERT_EQ(through->m_shapes.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    const CBox3D frame = WorldBox(through->m_shapes[i]);
    EXPECT_NEAR(frame.min.y, -100.0, 1e-4);
    EXPECT_NEAR(frame.max.y, 0.0, 1e-4);
  }
  through->CreateParts();
  EXPECT_EQ(ChildNames(through), (std::vector<std::string>{kFrame, kFrame, kFrame, kFrame}));
  // The flag stays clear for a penetration, whereas recesses and protrusions set it.
  EXPECT_EQ(through->m_placeFlags & CParts::kPlaceNoSkyLight, 0);
}

TEST_F(HolTest, DepthDecidesPlatesAndFrames) {
  struct Case {
    const char* what;
    int8_t kind;
    double depth;
    bool ellipse;
    int shapes;       // display polygons
    double farthest;  // how far behind the face the frames reach
  };
  // The cases sit around a depth of 0.001. At exactly that depth a rectangle still has four frames
  // plus its plate, 5 polygons, while an ellipse has the plate alone; at 0.0005 the rectangle
  // loses its frames too.
  const Case cases[] = {
      {"a penetration without depth takes a reveal of 1", CHolDef::kPenetrate, 0.0, false, 4, 1.0},
      {"a shallow recess has its plate only", CHolDef::kRecess, 0.0005, false, 1, 0.0005},
      {"a rectangle at the limit keeps its frames", CHolDef::kRecess, 0.001, false, 5, 0.001},
      {"an ellipse at the limit has no frame", CHolDef::kRecess, 0.001, true, 1, 0.001},
  };
  for (const Case& c : cases) {
    Settings(c.kind, c.depth);
    const CPln* plane = wall->GetPlane(0);
    const CLine2D corners({plane->m_xmin + 1000, 500}, {plane->m_xmin + 2000, 1500});
    // The two branches yield unrelated pointer types, so one is cast to the common base and the
    // other then converts by itself.
    CHol* shape = c.ellipse ? static_cast<CHol*>(Draw<CCirHol>(wall, corners)) : Draw<CRctHol>(wall, corners);
    ASSERT_NE(shape, nullptr) << c.what;
    ASSERT_EQ(shape->m_shapes.GetSize(), c.shapes) << c.what;
    CBox3D box;
    for (int i = 0; i < shape->m_shapes.GetSize(); ++i) box.Extend(WorldBox(shape->m_shapes[i]));
    // The box joins the plate and the frames, so its lowest y is the farthest reach into the wall.
    // The tolerance of 1e-4 is fine enough to tell a depth of 0.0005 from 0.001.
    EXPECT_NEAR(box.min.y, -c.farthest, 1e-4) << c.what;
    // The next case draws on the same spot. Shape and attachment are both marked dead before the
    // panels are updated, so that the wall no longer counts this one.
    shape->SetAlive(false);
    attachment->SetAlive(false);
    attachment->UpdatePanels(1);
  }
}

TEST_F(HolTest, EllipseHasOneFrameOfTwentyFourFacesAndFillsItsRectangle) {
  Settings(CHolDef::kRecess, 100);
  const CPln* plane = wall->GetPlane(0);
  CCirHol* ellipse = Draw<CCirHol>(wall, CLine2D({plane->m_xmin + 1000, 500}, {plane->m_xmin + 2000, 1100}));
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->m_placeFlags & CParts::kPlacePolygonHole, CParts::kPlacePolygonHole);
  ASSERT_EQ(ellipse->m_shapes.GetSize(), 2);
  const CPolygon* frame = ellipse->m_shapes[1];
  EXPECT_EQ(frame->m_nFace, 24);
  // Two vertices per face, 24 x 2 = 48, so neighbouring faces share their vertices; separate quads
  // would need 96.
  EXPECT_EQ(frame->m_nVertex, 48);
  // The ring is 1000 x 600 about the shape's centre.
  const CBox3D ring = WorldBox(frame);
  EXPECT_NEAR(ring.max.x - ring.min.x, 1000.0, 1e-3);
  EXPECT_NEAR(ring.max.z - ring.min.z, 600.0, 1e-3);
  // The fill mesh covers the corners of the rectangle the wall loses.
  const CPolygon* fill = ellipse->GetHoleOutlineAt(0);
  ASSERT_NE(fill, nullptr);
  EXPECT_GT(fill->m_nFace, 0);
  ellipse->CreateParts();
  EXPECT_EQ(ellipse->m_groups[0]->GetTreeInfo()->GetName(), "楕円");
  EXPECT_EQ(ChildNames(ellipse), (std::vector<std::string>{kPlate, kFrame}));
}

TEST_F(HolTest, FittingToTheBackWallReachesTheOuterCornerAndCanDropThatReveal) {
  // The rectangle starts at the panel's left end, where the side wall meets it.
  for (const uint8_t remove : {0, 1}) {
    // Both rounds fit the outline to the back wall, and the last argument alone changes whether
    // the reveal at the corner is dropped.
    Settings(CHolDef::kPenetrate, 100, 1, remove);
    CRctHol* through = WallRect(0);
    // The cast matters for the message: a uint8_t would be streamed as a character, not as a
    // number.
    ASSERT_NE(through, nullptr) << int(remove);
    // The back outline runs 150 further, to the outer face's end.
    CBox3D front;
    CBox3D back;
    for (const CVector3D& p : through->m_attachLoops[0]->points) front.Extend(p);
    for (const CVector3D& p : through->m_attachLoops[1]->points) back.Extend(p);
    // Widths are compared rather than positions: with a front 1000 wide the back measures 1150,
    // the extra being the wall's thickness of 150.
    EXPECT_NEAR((back.max.x - back.min.x) - (front.max.x - front.min.x), 150.0, 1e-6) << int(remove);
    // End flags, one for each of the four sides, exist only when a reveal is dropped; then three
    // frames are left.
    EXPECT_EQ(through->m_endFlags.size(), remove != 0 ? 4u : 0u);
    EXPECT_EQ(through->m_shapes.GetSize(), remove != 0 ? 3 : 4) << int(remove);
    through->SetAlive(false);
    attachment->SetAlive(false);
    attachment->UpdatePanels(1);
  }
}

TEST_F(HolTest, FloorRecessSinksBelowTheFloor) {
  Settings(CHolDef::kRecess, 100);
  CRomPnl* floor = FirstSurface(room->m_floor);
  ASSERT_NE(floor, nullptr);
  const CPln* plane = floor->GetPlane(0);
  // The world point is converted first, because Draw takes corners in the floor's own plane
  // coordinates.
  const CVector2D at = plane->ToPlane(CVector3D(2000, 1500, 0));
  CRctHol* recess = Draw<CRctHol>(floor, CLine2D(at, at + CVector2D(800, 600)));
  ASSERT_NE(recess, nullptr);
  EXPECT_EQ(recess->m_carrierKind, CParts::kCarrierFloor);
  EXPECT_NE(attachment->GetHoleLoop(floor), nullptr);
  const CBox3D plate = WorldBox(recess->m_shapes[0]);
  // The floor lies at z = 0, so a recess 100 deep has its plate at z = -100.
  EXPECT_NEAR(plate.max.z, -100.0, 1e-4);
  EXPECT_NEAR(plate.max.x - plate.min.x, 800.0, 1e-3);
}

TEST_F(HolTest, EditingRefusesDegenerateAndRepeatedShapes) {
  Settings(CHolDef::kRecess, 100);
  CRctHol* rect = WallRect();
  ASSERT_NE(rect, nullptr);
  // A copy, not a reference: it must keep the old corners for the comparison after the refused
  // edits.
  const CLine2D corners = rect->m_corners;
  // Setting the corners the shape already has is refused as no change, and the next call is
  // refused because it leaves a width of only 0.0005.
  EXPECT_EQ(rect->SetRect(attachment, corners), 0);
  EXPECT_EQ(rect->SetRect(attachment, CLine2D(corners.start, {corners.start.x + 0.0005, corners.end.y})), 0);
  // Beyond the wall's top: the wall no longer holds it, and the old corners stay.
  EXPECT_EQ(rect->SetRect(attachment, CLine2D(corners.start, {corners.end.x, 9000})), 0);
  EXPECT_TRUE(rect->m_corners.IsEqual(corners));
  EXPECT_TRUE(attachment->CElement::IsAlive());
  // Growing the height from 1000 to 1500 stays on the wall, so the earlier refusals have not
  // blocked later edits.
  EXPECT_EQ(rect->SetRect(attachment, CLine2D(corners.start, {corners.end.x, 2000})), 1);

  CPlyHol polygon(wall);
  EXPECT_EQ(polygon.AddPoint(nullptr, {0, 100}), 1);
  // Only 0.0005 from the point before, so it counts as a repeat and is not added.
  EXPECT_EQ(polygon.AddPoint(nullptr, {0.0005, 100}), 0);
  EXPECT_EQ(polygon.AddPoint(nullptr, {500, 100}), 1);
  EXPECT_EQ(polygon.AddPoint(nullptr, {500, 600}), 1);
  EXPECT_EQ(polygon.m_shapes.GetSize(), 4);  // a plate and three frames
  // Two points are left, which enclose no area, so the display polygons disappear altogether.
  EXPECT_EQ(polygon.RemoveLastPoint(nullptr), 1);
  EXPECT_EQ(polygon.m_outline.GetSize(), 2);
  EXPECT_EQ(polygon.m_shapes.GetSize(), 0);
}

TEST_F(HolTest, PolygonClosesOnItsFirstPointOnlyWithEnoughPoints) {
  CPlyHol polygon(wall);
  for (const CVector2D& p : {CVector2D(0, 0), CVector2D(1000, 0), CVector2D(1000, 1000)}) polygon.AddPoint(nullptr, p);
  COptVector3D near(CVector3D(10, 10, 0), COptVector3D::kSet);
  // The outline holds three points in both calls, so the count passed in decides: 3 is refused and
  // 4 is accepted. The probe is about 14 from the first point, well inside the range of 500.
  EXPECT_EQ(polygon.SnapToFirst(near, 3, 500), 0);
  EXPECT_EQ(polygon.SnapToFirst(near, 4, 500), 1);
  EXPECT_EQ(near.kind, 0x83);
  // The probe itself is changed: it now lies exactly on the first point.
  ExpectPoint3(near.point, 0, 0, 0);
  // This one is 600 away and the range is 500, so the accepted count does not help.
  COptVector3D far(CVector3D(600, 0, 0), COptVector3D::kSet);
  EXPECT_EQ(polygon.SnapToFirst(far, 4, 500), 0);

  const COptVector3D first(CVector3D(0, 0, 0), COptVector3D::kSet);
  // With three points even an exact hit does not close the outline. After the fourth it does, but
  // a point 1 unit off still does not.
  EXPECT_EQ(polygon.IsClosing(first), 0);
  polygon.AddPoint(nullptr, {0, 1000});
  EXPECT_EQ(polygon.IsClosing(first), 1);
  EXPECT_EQ(polygon.IsClosing(COptVector3D(CVector3D(1, 0, 0), COptVector3D::kSet)), 0);
}

TEST_F(HolTest, NamesCountFromOneInEachDocument) {
  Settings(CHolDef::kRecess, 100);
  // The rectangles cover 500 to 1500 and 2000 to 3000 from the left end, so they do not overlap on
  // the wall.
  CRctHol* first = WallRect(500);
  CRctHol* second = WallRect(2000);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(first->GetTreeInfo()->GetName(), "加工面");
  // The number is given when SetDefName runs, not when the shape is drawn; until then both carry
  // the bare name.
  first->SetDefName();
  second->SetDefName();
  EXPECT_EQ(first->GetTreeInfo()->GetName(), "加工面-1");
  EXPECT_EQ(second->GetTreeInfo()->GetName(), "加工面-2");

  CModelDoc* other = NewDoc();
  // Made without a panel, the shape belongs to the document just created, where counting starts
  // again at 1.
  CPlyHol shape(nullptr);
  EXPECT_EQ(shape.m_pDoc, other);
  shape.SetDefName();
  EXPECT_EQ(shape.GetTreeInfo()->GetName(), "加工面-1");
}

}  // namespace
