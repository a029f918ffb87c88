#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "model/app/ModelApp.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tests/RoomBoxFixture.h"

namespace {

class BeamTest : public RoomBoxTest {
 protected:
  // A room 4000 x 3000 under the common ceiling at 2500; the beams stand on
  // its face along y = 0.
  void SetUp() override {
    RoomBoxTest::SetUp();
    AddBox(4000, 3000);
    room = TheRoom();
    ASSERT_NE(room, nullptr);
    carrier = FindFace({0, 0}, {4000, 0});
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->m_pRoom, room);
  }

  // A beam made and attached as the beam tool does; null when refused.
  CBeam* Place(CContainer* on, CVector3D point, int horizontal) {
    auto beam = std::make_unique<CBeam>(on, point, horizontal);
    CAttach* attach = on->AttachAt(beam.get(), point, 0);
    if (attach == nullptr || !attach->CElement::IsAlive()) {
      delete attach;
      return nullptr;
    }
    return beam.release();
  }

  // The right face of a wall standing apart, as on a wall whose rooms are
  // not formed yet.
  CWalPnl* FreeFace() {
    CWall* wall = AddWall(0, 6000, 3000, 6000);
    RebuildAll({wall});
    CWalPnl* free = LivePanels(wall->m_right).front();
    free->m_pRoom = nullptr;
    return free;
  }

  static const CLoop3D& LinkLoop(const CBeam* beam, size_t i) { return beam->m_pAttach->GetLinks()[i]->m_outline; }
  static const CTreeElm* LinkTarget(const CBeam* beam, size_t i) { return beam->m_pAttach->GetLinks()[i]->GetTarget(); }

  CRoom* room = nullptr;
  CWalPnl* carrier = nullptr;
};

TEST_F(BeamTest, ClampingKeepsTheBeamInsideTheCarriersPlane) {
  const CPln* plane = carrier->GetPlane(0);
  const double left = plane->m_xmin;
  // A default perpendicular beam reaches 150 to each side and 150 up.
  CVector3D point = plane->ToWorld({left + 50, 2600});
  CBeam perpendicular(carrier, point, 0);
  ExpectPoint(carrier->GetPlane(0)->ToPlane(point), left + 150, 2350);
  ExpectPoint(perpendicular.m_pos, left + 150, 2350);

  // A horizontal beam spans the whole panel, so it is always centred.
  CVector3D along = plane->ToWorld({left + 300, 1000});
  CBeam horizontal(carrier, along, 1);
  ExpectPoint(carrier->GetPlane(0)->ToPlane(along), 0, 1000);
  EXPECT_EQ(horizontal.m_kind, CBeam::kHorizontal);
  EXPECT_EQ(perpendicular.m_kind, CBeam::kPerpendicular);
}

TEST_F(BeamTest, HorizontalBeamCutsTheWallTheCornersAndTheCeilingItTouches) {
  CBeam* beam = Place(carrier, CVector3D(1000, 0, 2350), 1);
  ASSERT_NE(beam, nullptr);
  ASSERT_EQ(beam->m_pAttach->GetLinks().size(), 5u);

  // The footprint: a 300-high strip along the whole wall.
  const CLoop3D& footprint = LinkLoop(beam, 0);
  EXPECT_EQ(LinkTarget(beam, 0), carrier);
  CBox3D box;
  footprint.ExtendBox(box);
  ExpectPoint3(box.min, 0, 0, 2200);
  ExpectPoint3(box.max, 4000, 0, 2500);

  // Each end cuts a 300 x 300 square into the neighbouring wall at the corner.
  const CWalPnl* left = FindFace({0, 0}, {0, 3000});
  const CWalPnl* right = FindFace({4000, 0}, {4000, 3000});
  ASSERT_TRUE(left != nullptr && right != nullptr);
  const CTreeElm* end1 = LinkTarget(beam, 1);
  const CTreeElm* end2 = LinkTarget(beam, 2);
  EXPECT_TRUE((end1 == left && end2 == right) || (end1 == right && end2 == left));
  for (size_t i : {1u, 2u}) {
    CBox3D square;
    LinkLoop(beam, i).ExtendBox(square);
    EXPECT_NEAR(square.max.y - square.min.y, 300.0, 1e-6);
    EXPECT_NEAR(square.max.z - square.min.z, 300.0, 1e-6);
    EXPECT_NEAR(square.min.y, 0.0, 1e-6);
  }
  EXPECT_TRUE(Lists(left, beam->m_pAttach));
  EXPECT_TRUE(Lists(right, beam->m_pAttach));

  // The top lies on the ceiling and cuts it; the bottom is in the air.
  EXPECT_EQ(LinkTarget(beam, 3), FirstSurface(room->m_ceiling));
  EXPECT_NE(beam->m_pAttach->GetHoleLoop(FirstSurface(room->m_ceiling)), nullptr);
  EXPECT_EQ(LinkTarget(beam, 4), nullptr);

  // Faces: top, bottom and a front 4000 long facing the room; no B side.
  for (int i : {CBeam::kFaceTop, CBeam::kFaceBottom, CBeam::kFaceFront}) EXPECT_TRUE(beam->GetFace(i)->IsAlive());
  EXPECT_FALSE(beam->GetFace(CBeam::kFaceSideB)->IsAlive());
  const CLoop3D* front = beam->GetFace(CBeam::kFaceFront)->GetOutline();
  CBox3D frontBox;
  front->ExtendBox(frontBox);
  ExpectPoint3(frontBox.min, 0, 300, 2200);
  ExpectPoint3(frontBox.max, 4000, 300, 2500);
  ExpectPoint3(front->normal, 0, 1, 0);
  ExpectPoint3(beam->GetFace(CBeam::kFaceTop)->GetOutline()->normal, 0, 0, 1);
  ExpectPoint3(beam->GetFace(CBeam::kFaceBottom)->GetOutline()->normal, 0, 0, -1);

  std::vector<CContainer*> faces;
  EXPECT_EQ(COrvModelApp::GetBeamPanelAry(beam, &faces), carrier);
  EXPECT_EQ(faces.size(), 3u);
}

TEST_F(BeamTest, PerpendicularBeamRunsAcrossTheRoomToTheFaceOpposite) {
  CBeam* beam = Place(carrier, CVector3D(1000, 0, 2000), 0);
  ASSERT_NE(beam, nullptr);
  ASSERT_EQ(beam->m_pAttach->GetLinks().size(), 4u);
  EXPECT_EQ(LinkTarget(beam, 1), FindFace({0, 3000}, {4000, 3000}));
  // The far end is the footprint's trapezoid on the face opposite.
  CBox3D far;
  LinkLoop(beam, 1).ExtendBox(far);
  ExpectPoint3(far.min, 850, 3000, 1850);
  ExpectPoint3(far.max, 1150, 3000, 2150);
  // Below the ceiling and above the floor: no cuts there.
  EXPECT_EQ(LinkTarget(beam, 2), nullptr);
  EXPECT_EQ(LinkTarget(beam, 3), nullptr);
  for (int i = 0; i < CBeam::kFaceCount; ++i) EXPECT_TRUE(beam->GetFace(i)->IsAlive()) << i;
  // The sides face away from the beam (the A side towards where the room's
  // loop runs along the carrier, +x here), the top up.
  ExpectPoint3(beam->GetFace(CBeam::kFaceFront)->GetOutline()->normal, 1, 0, 0);
  ExpectPoint3(beam->GetFace(CBeam::kFaceSideB)->GetOutline()->normal, -1, 0, 0);
  ExpectPoint3(beam->GetFace(CBeam::kFaceTop)->GetOutline()->normal, 0, 0, 1);
  CBox3D top;
  beam->GetFace(CBeam::kFaceTop)->GetOutline()->ExtendBox(top);
  ExpectPoint3(top.min, 850, 0, 2150);
  ExpectPoint3(top.max, 1150, 3000, 2150);
}

TEST_F(BeamTest, OffsetsWidenTheTopOfAPerpendicularBeam) {
  doc->m_beamDef.m_offsetA = 100;
  doc->m_beamDef.m_offsetB = 50;
  CBeam* beam = Place(carrier, CVector3D(2000, 0, 1000), 0);
  ASSERT_NE(beam, nullptr);
  CBox3D top;
  beam->GetFace(CBeam::kFaceTop)->GetOutline()->ExtendBox(top);
  EXPECT_NEAR(top.max.x - top.min.x, 450.0, 1e-6);
  CBox3D bottom;
  beam->GetFace(CBeam::kFaceBottom)->GetOutline()->ExtendBox(bottom);
  EXPECT_NEAR(bottom.max.x - bottom.min.x, 300.0, 1e-6);
}

TEST_F(BeamTest, OnAWallOfNoRoomOnlyAHorizontalBeamStands) {
  CWalPnl* free = FreeFace();
  const CVector2D mid = free->m_segment.GetPoint(0.5);
  CBeam* horizontal = Place(free, CVector3D(mid.x, mid.y, 1500), 1);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_EQ(horizontal->m_pAttach->GetLinks().size(), 3u);
  EXPECT_EQ(LinkTarget(horizontal, 0), free);
  EXPECT_EQ(LinkTarget(horizontal, 1), nullptr);
  EXPECT_EQ(LinkTarget(horizontal, 2), nullptr);
  for (int i = 0; i < CBeam::kFaceCount; ++i) EXPECT_FALSE(horizontal->GetFace(i)->IsAlive());

  // A perpendicular beam finds no far face: only its footprint cuts, and the
  // required far end refuses the place.
  CVector3D point(mid.x, mid.y, 1500);
  CBeam perpendicular(free, point, 0);
  std::unique_ptr<CAttach> attach(free->AttachAt(&perpendicular, point, 0));
  ASSERT_NE(attach, nullptr);
  EXPECT_FALSE(attach->CElement::IsAlive());
  EXPECT_EQ(attach->GetLinks()[0]->GetTarget(), free);
  EXPECT_EQ(attach->GetLinks()[1]->GetTarget(), nullptr);
  EXPECT_EQ(perpendicular.m_pAttach, nullptr);
}

// A panel that an undo record frees may carry the placement of a part or
// shape that a newer record freed first; the panel still lets its beams go.
TEST_F(BeamTest, AFreedPanelLetsItsBeamsGoWithoutReadingItsPlacementsElements) {
  CWalPnl* free = FreeFace();
  const CVector2D mid = free->m_segment.GetPoint(0.5);
  CBeam* beam = Place(free, CVector3D(mid.x, mid.y, 1500), 1);
  ASSERT_NE(beam, nullptr);
  auto part = std::make_unique<CParts>();
  auto placed = std::make_unique<CAttach>();
  placed->SetElement(part.get(), free);
  free->Add(std::move(placed));
  part.reset();

  free->RemoveFromOwner();
  delete free;
  EXPECT_EQ(beam->m_pCarrier, nullptr);
  EXPECT_EQ(beam->m_pAttach, nullptr);
}

TEST_F(BeamTest, MovingOffTheCeilingTakesTheBeamOutOfTheCeilingsList) {
  CBeam* beam = Place(carrier, CVector3D(1000, 0, 2350), 1);
  ASSERT_NE(beam, nullptr);
  CRomPnl* ceiling = FirstSurface(room->m_ceiling);
  ASSERT_TRUE(Lists(ceiling, beam->m_pAttach));
  const size_t links = beam->m_pAttach->GetLinks().size();

  CAttach* attach = beam->m_pAttach;
  const CVector3D lower(2000, 0, 2000);
  attach->SetMatrix(carrier->GetOutline()->normal, lower);
  beam->SetupAttach(attach, 0);
  EXPECT_EQ(attach->GetLinks().size(), links);
  EXPECT_EQ(LinkTarget(beam, 3), nullptr);
  EXPECT_FALSE(Lists(ceiling, attach));
  EXPECT_TRUE(Lists(carrier, attach));
  EXPECT_TRUE(attach->CheckLinks());
  ExpectPoint(beam->m_pos, 0, 2000);

  // And back onto it.
  attach->SetMatrix(carrier->GetOutline()->normal, CVector3D(2000, 0, 2350));
  beam->SetupAttach(attach, 0);
  EXPECT_EQ(LinkTarget(beam, 3), ceiling);
  EXPECT_TRUE(Lists(ceiling, attach));
}

// Showing one element alone hides a beam on a wall face together with its
// faces, which draw and are picked by their own display state; the element
// shown alone keeps its state.
TEST_F(BeamTest, ShowingAnElementAloneTakesTheBeamsFacesAlong) {
  CBeam* beam = Place(carrier, CVector3D(1000, 0, 1000), 0);
  ASSERT_NE(beam, nullptr);
  std::vector<CContainer*> faces;
  beam->GetFaces(faces);
  ASSERT_GE(faces.size(), 3u);
  const auto state = [](const CTreeElm* element) { return element->GetTreeInfo()->GetDisplay(); };
  const auto listed = [](const std::vector<CTreeElm*>& changed, const CTreeElm* element) {
    return std::find(changed.begin(), changed.end(), element) != changed.end();
  };
  struct Case {
    CElement* alone;
    uint8_t beamState;
    uint8_t firstFaceState;
    uint8_t otherFaceState;
  };
  const Case cases[] = {
      {room, kDisplayHidden, kDisplayHidden, kDisplayHidden},
      {nullptr, kDisplayShown, kDisplayShown, kDisplayShown},
      {faces[0], kDisplayHidden, kDisplayShown, kDisplayHidden},
      {beam, kDisplayHidden, kDisplayShown, kDisplayHidden},
  };
  for (const Case& c : cases) {
    std::vector<CTreeElm*> changed;
    carrier->SetDisplayTree(c.alone, &changed);
    EXPECT_EQ(state(beam), c.beamState);
    EXPECT_EQ(state(faces[0]), c.firstFaceState);
    EXPECT_EQ(listed(changed, faces[0]), faces[0] != c.alone && beam != c.alone);
    for (size_t i = 1; i < faces.size(); ++i) {
      EXPECT_EQ(state(faces[i]), c.otherFaceState);
      EXPECT_EQ(listed(changed, faces[i]), beam != c.alone);
    }
  }
}

TEST_F(BeamTest, NamesCountFromOneAndTheKindIsReported) {
  CBeam* first = Place(carrier, CVector3D(1000, 0, 1000), 0);
  CBeam* second = Place(carrier, CVector3D(3000, 0, 1000), 1);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(first->GetTreeInfo()->GetName(), "梁");
  first->SetDefName();
  second->SetDefName();
  EXPECT_EQ(first->GetTreeInfo()->GetName(), "梁-1");
  EXPECT_EQ(second->GetTreeInfo()->GetName(), "梁-2");

  EXPECT_EQ(COrvModelApp::GetLongValue(doc, "MdlBem", 0), -1);
  for (CBeam* beam : {first, second}) {
    doc->m_state.m_selType = kTypeBem;
    doc->m_state.m_selection = {beam};
    EXPECT_EQ(COrvModelApp::GetLongValue(doc, "MdlBem", 0), beam->m_kind);
  }
}

TEST_F(BeamTest, ShapeChangeRebuildsOnReplacing) {
  CBeam* beam = Place(carrier, CVector3D(1000, 0, 1000), 0);
  ASSERT_NE(beam, nullptr);
  CBeamDef wide;
  wide.m_width = 600;
  beam->SetShape(wide);
  EXPECT_EQ(beam->m_def.m_pOwner, beam);
  carrier->UpdateAttachPositions();
  CBox3D bottom;
  beam->GetFace(CBeam::kFaceBottom)->GetOutline()->ExtendBox(bottom);
  EXPECT_NEAR(bottom.max.x - bottom.min.x, 600.0, 1e-6);
}

}  // namespace
