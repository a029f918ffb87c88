#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/io/ModelFile.h"
#include "model/props/PrpDrivers.h"
#include "model/tools/beams/BeamRecords.h"
#include "model/tools/beams/BeamTools.h"
#include "model/tools/tests/PlacementFixture.h"
#include "testing/ArchiveBytes.h"

namespace {

class BeamToolTest : public PlacementTest {
 protected:
  int Beam(int event) { return COrvModelApp::Beam(doc, &pc, event); }

  // A perpendicular beam typed on the south wall's inner face at (x, height).
  CBeam* TypeBeam(double x, double height) {
    TypeBeamOn(SouthInside(), {x, 75.0}, height);
    const auto beams = LiveBeams();
    return beams.size() == 1 ? beams[0] : nullptr;
  }
  // A perpendicular beam typed on the face at the plan point and height.
  void TypeBeamOn(CWalPnl* face, const CVector2D& at, double height) {
    SelectElement(kTypeWalPnl, face);
    doc->m_state.m_command = 209;
    Beam(kToolBegin);
    const CPln* plane = face->GetWalPln();
    doc->m_state.m_start = SetPoint(plane->ToPlane({at.x, at.y, height}));
    EXPECT_EQ(Beam(kToolTyped), 1);
    EXPECT_EQ(Beam(kToolCommit), 1);
  }
};

TEST_F(BeamToolTest, TypedBeamSpansTheRoomAndUndoes) {
  CBeam* beam = TypeBeam(2000, 2000);
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->m_kind, CBeam::kPerpendicular);
  EXPECT_EQ(beam->GetTreeInfo()->GetName(), "梁-1");
  EXPECT_EQ(beam->m_pAttach->m_outline, 0);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
  // Across the room to the north wall's face.
  const CBox3D box = beam->GetFaceBox();
  EXPECT_NEAR(box.min.y, 75.0, 1e-3);
  EXPECT_NEAR(box.max.y, 2925.0, 1e-3);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【梁の作成の取り消し】");
  EXPECT_TRUE(LiveBeams().empty());
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【梁の作成のやり直し】");
  EXPECT_EQ(LiveBeams().size(), 1u);
}

// The beam command (beams and panels themselves) picks a beam by any face
// the view shows, from above in the plan and from below in the room.
TEST_F(BeamToolTest, TheBeamCommandPicksABeamByItsFaces) {
  constexpr int32_t kFilterBeamCommand = 0x801;
  CBeam* beam = TypeBeam(2000, 2000);
  ASSERT_NE(beam, nullptr);
  const CVector3D middle = beam->GetFaceBox().GetCenter();
  CCamera below;
  below.m_perspective = 0;
  below.m_halfHeight = 0.5 * kViewSize * kPixel;
  pick_test::Aim(below, middle + CVector3D(-1500.0, 0.0, -1000.0), middle, {0.0, 0.0, 1.0}, kViewSize);
  for (CCamera* view : {&camera, &below}) {
    pc.camera = view;
    pc.faceFlags = CPC::kFrontFaces;
    PointAtWorld(middle);
    doc->m_state.ClearSelection();
    doc->m_state.m_pickFilter = kFilterBeamCommand;
    ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
    EXPECT_EQ(doc->m_state.m_selType, kTypeBem);
    ASSERT_FALSE(doc->m_state.m_selection.empty());
    EXPECT_EQ(doc->m_state.m_selection.front(), beam);
  }
}

TEST_F(BeamToolTest, PointerBeamOnTheSurfaceUnderThePointer) {
  FaceSouthWall();
  CWalPnl* face = SouthInside();
  doc->m_state.m_command = kCmdBeamHorizontal;
  Beam(kToolBegin);
  EXPECT_EQ(Text(), "【水平の梁作成】 ");
  // Over nothing that carries beams: no record.
  Preselect(nullptr);
  PointAtWorld({2000, 75, 1800});
  Beam(kToolClick);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(Beam(kToolCommit), 0);

  Preselect(face);
  Beam(kToolMove);
  ASSERT_EQ(Beam(kToolClick), 1);
  auto* pending = dynamic_cast<CBemAddRec*>(GetPendingRec());
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->m_pAttach->m_outline, 1);  // drawn as an outline until committed
  EXPECT_EQ(pending->m_pBeam->m_kind, CBeam::kHorizontal);
  ASSERT_EQ(Beam(kToolCommit), 1);
  EXPECT_EQ(pending->m_pAttach->m_outline, 0);
  EXPECT_EQ(LiveBeams().size(), 1u);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);

  // Ending the tool with a beam pending leaves nothing.
  Beam(kToolBegin);
  Beam(kToolClick);
  ASSERT_NE(GetPendingRec(), nullptr);
  EXPECT_EQ(Beam(kToolEnd), 1);
  EXPECT_EQ(LiveBeams().size(), 1u);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
}

// A click that makes no beam says so, and the text stays when the button is
// let go, as the host sends a commit then; the next click that makes one
// brings the tool's own text back, a second release (of a double click)
// included.
// A click off a wall or column surface makes no beam and says nothing; a
// surface that refuses the beam says so; letting the button go shows the
// tool's own text again.
TEST_F(BeamToolTest, AClickThatMakesNoBeamSaysWhyOnlyWhereASurfaceRefusesIt) {
  FaceSouthWall();
  const std::string base = "【垂直の梁作成】 ";
  const std::string refused = "【垂直の梁作成】 梁を作成できない場所です";
  const struct {
    const char* what;
    CContainer* under;
    CVector3D at;
    std::string told;
  } cases[] = {
      {"nothing under the pointer", nullptr, {2000, 75, 1800}, base},
      {"the floor", Floor(), {2000, 1500, 0}, base},
      // Outside the room no face stands opposite to end a perpendicular beam.
      {"a face the beam cannot span from", SouthOutside(), {2000, -75, 1800}, refused},
  };
  doc->m_state.m_command = 209;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Beam(kToolBegin);
    Preselect(c.under);
    PointAtWorld(c.at);
    Beam(kToolMove);
    EXPECT_EQ(Beam(kToolClick), 1);
    EXPECT_EQ(Text(), c.told);
    EXPECT_EQ(Beam(kToolCommit), 0);
    EXPECT_EQ(Text(), base);
    EXPECT_EQ(GetPendingRec(), nullptr);
    EXPECT_EQ(doc->GetUndoCount(), undoBase);
  }

  Preselect(SouthInside());
  PointAtWorld({2000, 75, 1800});
  Beam(kToolMove);
  Beam(kToolClick);
  ASSERT_EQ(Beam(kToolCommit), 1);
  EXPECT_EQ(Beam(kToolCommit), 0);
  EXPECT_EQ(Text(), "【垂直の梁作成】 ");
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
}

TEST_F(BeamToolTest, MovedBeamStaysOnItsWallAndUndoes) {
  CBeam* beam = TypeBeam(2000, 2000);
  ASSERT_NE(beam, nullptr);
  const CVector3D before = beam->m_pAttach->GetPosition();
  SelectElement(kTypeBem, beam);
  doc->m_gui.m_moveMode = 1;
  const CPln* plane = SouthInside()->GetWalPln();
  ASSERT_EQ(Beam(kToolBegin), 1);
  // Unmoved: no record, and escape clears the outline drawing.
  EXPECT_EQ(Beam(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);

  // Typed values, as the host's typed-value entry gives them, place the beam
  // at the typed point; the commit leaves no start point, and the still
  // chosen beam's values show where it stands when they are shown anew.
  doc->m_gui.m_valuesEntry = 1;
  ASSERT_EQ(Beam(kToolBegin), 1);
  doc->m_state.m_start = SetPoint(plane->ToPlane({1000, 75, 2000}));
  ASSERT_EQ(Beam(kToolTyped), 1);
  ASSERT_EQ(Beam(kToolCommit), 1);
  EXPECT_NEAR(beam->m_pAttach->GetPosition().x, 1000.0, 1e-6);
  EXPECT_NEAR(beam->GetFaceBox().max.y, 2925.0, 1e-3);
  EXPECT_FALSE(doc->m_state.m_start.IsSet());
  doc->UpdateActive(1);
  ASSERT_TRUE(doc->m_state.m_start.IsSet());
  EXPECT_NEAR(doc->m_state.m_start.point.x, plane->ToPlane({1000, 75, 2000}).x, 1e-6);
  EXPECT_NEAR(doc->m_state.m_start.point.y, plane->ToPlane({1000, 75, 2000}).y, 1e-6);
  doc->m_gui.m_valuesEntry = 0;

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【梁の移動の取り消し】");
  EXPECT_TRUE(beam->m_pAttach->GetPosition().IsEqual(before));
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【梁の移動のやり直し】");
  EXPECT_NEAR(beam->m_pAttach->GetPosition().x, 1000.0, 1e-6);

  // A typed measure, key by key, moves it by the distance from the measuring
  // line up the wall 1000 to its left.
  const double along = plane->ToPlane(beam->m_pAttach->GetPosition()).x;
  SouthInside()->GetWalPln()->SetMeasureAxis(CLine2D({along - 1000, -5000}, {along - 1000, 5000}));
  doc->UpdateActive(1);
  const double shown = doc->m_state.m_lengthValue.value;
  doc->m_gui.m_measureEntry = 1;
  ASSERT_EQ(Beam(kToolBegin), 1);
  for (const double typed : {shown + 30, shown + 300}) {
    doc->m_state.m_lengthValue.Set(typed);
    ASSERT_EQ(Beam(kToolTyped), 1);
  }
  ASSERT_EQ(Beam(kToolCommit), 1);
  doc->m_gui.m_measureEntry = 0;
  EXPECT_NEAR(plane->ToPlane(beam->m_pAttach->GetPosition()).x, along + 300, 1e-6);

  beam->m_pAttach->m_outline = 1;
  Beam(kToolBegin);
  EXPECT_EQ(Beam(kToolEnd), 1);
  EXPECT_EQ(beam->m_pAttach->m_outline, 0);
}

TEST_F(BeamToolTest, APickOnABeamChoosesTheBeamAndNotAPlacedPart) {
  CBeam* beam = TypeBeam(2000, 1500);
  ASSERT_NE(beam, nullptr);
  FaceSouthWall();
  pc.faceFlags = CPC::kFrontFaces;
  PointAtWorld({2000, 75, 1500});
  doc->m_state.m_pickFilter = 0xEF1F;  // the general selection's
  ASSERT_EQ(COrvModelApp::Select(doc, &pc), 1);
  EXPECT_EQ(doc->m_state.m_selType, kTypeBem);
  EXPECT_EQ(doc->m_state.m_selection, (std::vector<CElement*>{beam, beam}));
  EXPECT_EQ(Text(), "【梁】 名前=梁-1 : 種類=垂直の梁 ");
  EXPECT_EQ(COrvModelApp::GetLongValue(doc, "MdlBem", 0), CBeam::kPerpendicular);
  // A filter of placed parts alone passes the beam over.
  doc->m_state.m_pickFilter = 0x100;
  EXPECT_EQ(COrvModelApp::Select(doc, &pc), 0);
  EXPECT_TRUE(doc->m_state.m_selection.empty());
}

TEST_F(BeamToolTest, EndingOrCancellingAnyToolClearsItsPointerPick) {
  FaceSouthWall();
  doc->m_state.m_command = kCmdBeamHorizontal;
  const struct {
    Export tool;
    const char* name;
  } tools[] = {{COrvModelApp::Beam, "beam"}, {COrvModelApp::Column, "column"}, {COrvModelApp::Wall, "wall"}};
  for (const auto& t : tools) {
    for (const int event : {kToolCancel, kToolEnd}) {
      SCOPED_TRACE(testing::Message() << t.name << " " << event);
      t.tool(doc, &pc, kToolBegin);
      // The host's pick of the face under the pointer, drawn as its outline.
      Preselect(SouthInside());
      PointAtWorld({2000, 75, 1800});
      t.tool(doc, &pc, kToolMove);
      t.tool(doc, &pc, event);
      EXPECT_EQ(doc->m_state.m_preType, 0);
      EXPECT_TRUE(doc->m_state.m_preselection.empty());
    }
  }
}

// A wall drawn across the room cuts the face the beam hangs on in two: the
// beam stays on the part that holds its place, as it stood, and undo and
// redo bring back the face it stood on and then the new one.
TEST_F(BeamToolTest, ABeamStaysWhenAWallCutsItsFaceInTwo) {
  CBeam* beam = TypeBeam(1000, 2000);
  ASSERT_NE(beam, nullptr);
  CContainer* first = beam->m_pCarrier;
  const CBox3D box = beam->GetFaceBox();
  DrawWalls({{3000, 0}, {3000, 3000}});
  ASSERT_EQ(InnerRooms().size(), 2u);
  ASSERT_TRUE(beam->IsAlive());
  CContainer* second = beam->m_pCarrier;
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(beam->m_pAttach->GetCarrier(), second);
  EXPECT_TRUE(beam->GetFaceBox().min.IsEqual(box.min) && beam->GetFaceBox().max.IsEqual(box.max));

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(beam->IsAlive());
  EXPECT_EQ(beam->m_pCarrier, first);
  EXPECT_EQ(beam->m_pAttach->GetCarrier(), first);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(beam->m_pCarrier, second);
  EXPECT_TRUE(beam->GetFaceBox().min.IsEqual(box.min) && beam->GetFaceBox().max.IsEqual(box.max));
}

// The beams of an opened file count towards the numbers of new beams: one
// added to a file that holds "梁-1" is "梁-2", not a second "梁-1".
TEST_F(BeamToolTest, ABeamAddedAfterOpeningAFileTakesTheNextNumber) {
  // A file holds the document's default materials first.
  COrvModelApp::Delete(doc);
  doc = NewDoc(1);
  DrawRoom(0, 0, 4000, 3000);
  ASSERT_NE(TypeBeam(1000, 2000), nullptr);
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); });
  doc = NewDoc(0);
  LoadBytes(bytes, [&](CArchive& ar) { CModelFile(*doc).Read(ar); });
  COrvModelApp::ActivateDoc(doc);
  ASSERT_EQ(LiveBeams().size(), 1u);
  EXPECT_EQ(LiveBeams().front()->GetTreeInfo()->GetName(), "梁-1");
  CWalPnl* face = SouthInside();
  SelectElement(kTypeWalPnl, face);
  doc->m_state.m_command = 209;
  Beam(kToolBegin);
  doc->m_state.m_start = SetPoint(face->GetWalPln()->ToPlane({3000, 75.0, 2000}));
  Beam(kToolTyped);
  ASSERT_EQ(Beam(kToolCommit), 1);
  ASSERT_EQ(LiveBeams().size(), 2u);
  EXPECT_EQ(LiveBeams().back()->GetTreeInfo()->GetName(), "梁-2");
}

// Beams typed along the east wall's inner face, which the wall's new
// thickness or a move of the wall carries into the room: undo puts each
// beam back where it stood to the last bit, with the saved bytes. Taken
// back from its distance to the face's middle, along a direction that the
// face's length rounds, a beam would come back a rounding off. Redone, the
// beams stand on the face where the edit took it, with the edited bytes.
TEST_F(BeamToolTest, AWallThickenedOrMovedAndUndoneGivesBackItsBeamsPlacesExactly) {
  CWalPnl* face = nullptr;
  for (CWall* wall : LiveWalls()) {
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive() && panel->m_segment.start.x == 3925 && panel->m_segment.end.x == 3925) face = panel.get();
      }
    }
  }
  ASSERT_NE(face, nullptr);
  auto* east = static_cast<CWall*>(face->GetOwner(CLinPnl::kOwnerWall));
  // Beams a tenth of the face apart, as they are typed along it.
  for (int tenth = 2; tenth <= 8; ++tenth) TypeBeamOn(face, face->m_segment.GetPoint(tenth / 10.0), 2300);
  std::vector<CVector3D> places;
  for (CBeam* beam : LiveBeams()) places.push_back(beam->m_pAttach->GetPosition());
  ASSERT_EQ(places.size(), 7u);
  const auto save = [this] { return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); }); };
  const struct {
    const char* what;
    std::function<int()> edit;
  } edits[] = {
      {"thickened",
       [&] {
         CWallDef thicker(east->m_def);
         thicker.m_thickness = 200;
         return ApplyWallSettings(doc, east, east->GetTreeInfo()->GetName(), thicker);
       }},
      {"moved by its fields",
       [&] {
         SelectElement(kTypeWal, east);
         doc->m_state.m_selSubKind = CWall::kHitBody;
         return Type(COrvModelApp::Wall, kTypedPoints,
                     {Coordinate(&CModelState::m_start, 0, 3900), Coordinate(&CModelState::m_end, 0, 3900)}, true);
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    const std::vector<uint8_t> saved = save();
    ASSERT_EQ(e.edit(), 1);
    ASSERT_NE(face->m_segment.start.x, 3925);
    const std::vector<uint8_t> edited = save();
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    const std::vector<CBeam*> beams = LiveBeams();
    ASSERT_EQ(beams.size(), places.size());
    for (size_t i = 0; i < beams.size(); ++i) {
      const CVector3D& at = beams[i]->m_pAttach->GetPosition();
      EXPECT_EQ(std::memcmp(&at, &places[i], sizeof at), 0) << i << ": y " << at.y << " was " << places[i].y;
    }
    EXPECT_TRUE(save() == saved);
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_TRUE(save() == edited);
    for (CBeam* beam : LiveBeams()) EXPECT_NEAR(beam->m_pAttach->GetPosition().x, face->m_segment.start.x, 1e-9);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  }
}

// A column 2365 wide in the room's middle with beams typed along its south
// face and shelves dropped on its north face, then resized in its settings
// so that those faces go out: undo puts every beam and shelf back where it
// stood to the last bit, with the saved bytes. Taken back from its distance
// to the face's middle, along a direction that the face's length rounds, a
// placement would come back a rounding off. Redone, the resized bytes.
TEST_F(BeamToolTest, AColumnResizedAndUndoneGivesBackWhatItsFacesCarryExactly) {
  doc->m_gui.m_moveMode = 0;
  Send(COrvModelApp::Column, kToolBegin);
  Send(COrvModelApp::Column, kToolClick, 2000, 1500);
  Send(COrvModelApp::Column, kToolCommit);
  ASSERT_EQ(LiveColumns().size(), 1u);
  CColumn* column = LiveColumns().front();
  const std::string name = column->GetTreeInfo()->GetName();
  CColumnDef wide(column->m_def);
  wide.m_sides = {400, 1182.5, 400, 1182.5};
  ASSERT_EQ(ApplyColumnSettings(doc, column, name, wide), 1);
  CWalPnl* south = column->m_plates[0].GetFirstLive();
  CWalPnl* north = column->m_plates[2].GetFirstLive();
  ASSERT_TRUE(south != nullptr && north != nullptr);
  ASSERT_DOUBLE_EQ(south->m_segment.GetLength(), 2365);
  for (int tenth = 2; tenth <= 8; ++tenth) TypeBeamOn(south, south->m_segment.GetPoint(tenth / 10.0), 2300);
  std::vector<std::unique_ptr<CParts>> shelves;
  for (const double t : {0.2, 0.5, 0.8}) {
    shelves.push_back(MakeWindow());
    shelves.back()->m_fixing = CParts::kFixOnSurface;
    const CVector2D at = north->m_segment.GetPoint(t);
    ASSERT_NE(DropPart(shelves.back().get(), north, {at.x, at.y, 900}), nullptr) << t;
  }
  const auto carried = [column] {
    std::vector<CAttach*> attaches;
    column->CollectCarried(attaches);
    return attaches;
  };
  const std::vector<CAttach*> placed = carried();
  ASSERT_EQ(placed.size(), 10u);
  std::vector<CVector3D> places;
  for (const CAttach* attach : placed) places.push_back(attach->GetPosition());
  const auto save = [this] { return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); }); };
  const std::vector<uint8_t> saved = save();

  CColumnDef resized(wide);
  resized.m_sides = {500, 1182.5, 450, 1182.5};
  ASSERT_EQ(ApplyColumnSettings(doc, column, name, resized), 1);
  ASSERT_EQ(south->m_segment.start.y, 1000);
  const std::vector<uint8_t> edited = save();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(carried(), placed);
  for (size_t i = 0; i < placed.size(); ++i) {
    const CVector3D& at = placed[i]->GetPosition();
    EXPECT_EQ(std::memcmp(&at, &places[i], sizeof at), 0) << i << ": x " << at.x << " was " << places[i].x;
  }
  EXPECT_TRUE(save() == saved);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_TRUE(save() == edited);
}

}  // namespace
