// A wall previewed on the way and thrown away before it is committed, with
// the pointer or with typed values, leaves the model as it was: the beams,
// columns and parts that the walls carry included. The house: walls round
// (0, 0) to (8000, 5000), an inner wall at x = 2500 and one at y = 2500 east
// of it; a preview from (2500, -1500) to (2500, 0) extends the inner wall at
// x = 2500 across the south wall and forms every room anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/io/ModelFile.h"
#include "model/tools/beams/BeamRecords.h"
#include "model/tools/beams/BeamTools.h"
#include "model/tools/tests/PlacementFixture.h"
#include "model/tools/walls/WallRecords.h"
#include "testing/ArchiveBytes.h"

namespace {

// What a wall carries, each on a face that the preview replaces, moves or
// leaves alone.
enum class Carried {
  kBeamInside,   // a beam on the north wall's inner face: its placement cuts the room's ceiling
  kBeamOnInner,  // a beam on the east face of the inner wall that the preview extends
  kWindow,       // a window on the south wall's outer face
  kColumn,       // a column standing on the south wall east of the inner wall
};

class ThrownWallPreviewTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // With the default materials, which the file refers to.
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000, 10000, -10000, 10000);
    // The pointer takes the points of the 100 grid, not reference lines.
    doc->m_state.m_snapAxisX = doc->m_state.m_snapAxisY = doc->m_state.m_snapAxisFree = 0;
    DrawWalls({{0, 0}, {8000, 0}, {8000, 5000}, {0, 5000}, {0, 0}});
    DrawWalls({{2500, 0}, {2500, 5000}});
    DrawWalls({{2500, 2500}, {8000, 2500}});
    ASSERT_EQ(InnerRooms().size(), 3u);
  }

  // The live wall face whose plan segment holds the point.
  CWalPnl* FaceAt(double x, double y) const {
    for (CWall* wall : LiveWalls()) {
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (const auto& panel : plate->GetPanels()) {
          if (panel->IsAlive() && panel->m_segment.IsNear(CVector2D(x, y))) return panel.get();
        }
      }
    }
    return nullptr;
  }

  // A horizontal beam committed on the face at the point.
  CBeam* AddBeam(const CVector3D& point) {
    CWalPnl* face = FaceAt(point.x, point.y);
    if (face == nullptr) return nullptr;
    std::unique_ptr<CBemAddRec> rec = BuildBeamRecord(doc, face, point, 1);
    if (rec == nullptr) return nullptr;
    CBeam* beam = rec->m_pBeam;
    doc->Commit(std::move(rec));
    return beam;
  }

  void Place(Carried carried) {
    switch (carried) {
      case Carried::kBeamInside:
        beam = AddBeam({5250, 4925, 2350});
        ASSERT_NE(beam, nullptr);
        break;
      case Carried::kBeamOnInner:
        beam = AddBeam({2575, 1250, 2350});
        ASSERT_NE(beam, nullptr);
        break;
      case Carried::kWindow: {
        CWalPnl* face = FaceAt(5000, -75);
        ASSERT_NE(face, nullptr);
        window = AddOpening(*doc, 800, 1000);
        placement = face->AttachAt(window, {5000, -75, 900}, 0);
        ASSERT_TRUE(placement != nullptr && placement->CElement::IsAlive());
        break;
      }
      case Carried::kColumn: {
        doc->m_gui.m_moveMode = 0;
        Send(COrvModelApp::Column, kToolBegin);
        Send(COrvModelApp::Column, kToolClick, 4000, 0);
        Send(COrvModelApp::Column, kToolCommit);
        ASSERT_EQ(LiveColumns().size(), 1u);
        break;
      }
    }
  }

  // The document as its file holds it.
  std::vector<uint8_t> Written() const {
    return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); });
  }

  // The file as it was before: the first byte that differs is named.
  void ExpectWrittenAs(const std::vector<uint8_t>& before) const {
    const std::vector<uint8_t> now = Written();
    const auto differ = std::mismatch(now.begin(), now.end(), before.begin(), before.end());
    EXPECT_TRUE(differ.first == now.end() && differ.second == before.end())
        << "the file differs from byte " << (differ.first - now.begin()) << " of " << now.size() << " ("
        << before.size() << " before)";
  }

  // The beam stands on a live face of a live wall that lists its live
  // placement, and every panel its placement links to is alive: none of
  // them is one that a discarded record freed.
  void ExpectBeamCarried(const char* when) const {
    SCOPED_TRACE(when);
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->IsAlive());
    CAttach* attach = beam->m_pAttach;
    ASSERT_NE(attach, nullptr);
    EXPECT_TRUE(attach->IsAlive());
    auto* face = dynamic_cast<CWalPnl*>(beam->m_pCarrier);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(attach->GetCarrier(), face);
    EXPECT_TRUE(face->IsAlive());
    EXPECT_TRUE(face->m_pPlate->m_pOwner->IsAlive());
    const auto& listed = face->GetAttaches();
    EXPECT_NE(std::find(listed.begin(), listed.end(), attach), listed.end());
    for (const auto& link : attach->GetLinks()) {
      if (link->GetTarget() != nullptr) EXPECT_TRUE(link->GetTarget()->IsAlive());
    }
  }

  CBeam* beam = nullptr;
  CParts* window = nullptr;
  CAttach* placement = nullptr;
};

class ThrownWallPreviewTableTest : public ThrownWallPreviewTest, public testing::WithParamInterface<Carried> {};

TEST_P(ThrownWallPreviewTableTest, ATypedEndThrownAwayLeavesTheModelAsItWas) {
  Place(GetParam());
  const std::vector<uint8_t> before = Written();
  CModelState& state = doc->m_state;
  Wall(kToolBegin);
  // 2500 Tab -1500 Tab 2500: the end's y not typed yet reads as 0, and the
  // preview extends the inner wall across the south wall.
  state.m_start = SetPoint({2500, -1500});
  Wall(kToolTyped);
  state.m_end = SetPoint({2500, 0});
  Wall(kToolTyped);
  ASSERT_NE(dynamic_cast<CWallLineRec*>(GetPendingRec()), nullptr);
  // Tab "-": no number, the preview goes.
  state.m_end = kNoPoint;
  Wall(kToolTyped);
  EXPECT_EQ(GetPendingRec(), nullptr);
  if (beam != nullptr) ExpectBeamCarried("thrown away");
  ExpectWrittenAs(before);
  Wall(kToolEnd);
  ExpectWrittenAs(before);
}

TEST_P(ThrownWallPreviewTableTest, APointerPassingOverAWallLeavesTheModelAsItWas) {
  Place(GetParam());
  const std::vector<uint8_t> before = Written();
  Wall(kToolBegin);
  Wall(kToolMove, 2500, -1500);
  Wall(kToolClick, 2500, -1500);
  // The rubber band passes over the inner wall's end on its way.
  Wall(kToolMove, 2500, 0);
  ASSERT_NE(dynamic_cast<CWallLineRec*>(GetPendingRec()), nullptr);
  Wall(kToolMove, 2500, -500);
  ASSERT_NE(dynamic_cast<CWallNewRec*>(GetPendingRec()), nullptr);
  if (beam != nullptr) ExpectBeamCarried("passed over");
  Wall(kToolEnd);
  if (beam != nullptr) ExpectBeamCarried("ended");
  ExpectWrittenAs(before);
}

INSTANTIATE_TEST_SUITE_P(Carried, ThrownWallPreviewTableTest,
                         testing::Values(Carried::kBeamInside, Carried::kBeamOnInner, Carried::kWindow,
                                         Carried::kColumn));

// The wall typed after a thrown preview is committed, undone and redone; the
// beam stays on its wall through all of it and in the file written and read.
TEST_F(ThrownWallPreviewTest, TheBeamStaysOnItsWallThroughTheTypedWallItsUndoAndRedoAndTheFile) {
  Place(Carried::kBeamInside);
  CModelState& state = doc->m_state;
  Wall(kToolBegin);
  state.m_start = SetPoint({2500, -1500});
  state.m_end = SetPoint({2500, 0});
  Wall(kToolTyped);
  state.m_end = kNoPoint;
  Wall(kToolTyped);
  state.m_end = SetPoint({2500, -500});
  Wall(kToolTyped);
  ASSERT_EQ(Wall(kToolCommit), 1);
  Wall(kToolEnd);
  ExpectBeamCarried("committed");
  const int steps = doc->GetUndoCount();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ExpectBeamCarried("undone");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  ExpectBeamCarried("redone");
  EXPECT_EQ(doc->GetUndoCount(), steps);

  const std::vector<uint8_t> written = Written();
  CModelDoc* read = NewDoc(0);
  LoadBytes(written, [&](CArchive& ar) { CModelFile(*read).Read(ar); });
  doc = read;
  std::vector<CBeam*> beams;
  for (CBeam* candidate : doc->m_beams) {
    if (candidate->IsAlive()) beams.push_back(candidate);
  }
  ASSERT_EQ(beams.size(), 1u);
  beam = beams[0];
  EXPECT_EQ(beam->GetTreeInfo()->GetName(), "梁-1");
  ExpectBeamCarried("read");
  const CVector3D& at = beam->m_pAttach->GetPosition();
  EXPECT_NEAR(at.x, 5250, 1e-6);
  EXPECT_NEAR(at.y, 4925, 1e-6);
}

}  // namespace
