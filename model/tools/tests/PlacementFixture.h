#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/parts/PartRecords.h"
#include "model/tools/tests/ToolFixture.h"

// A library part for walls: a footprint 800 wide and 1000 high, its
// reference point in the middle of its bottom edge, cutting the wall.
inline std::unique_ptr<CParts> MakeWindow() {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("窓");
  part->m_carrierKind = CParts::kCarrierWall;
  part->m_fixing = CParts::kFixEmbedded;
  auto footprint = std::make_unique<CLoop3D>();
  footprint->points = {{-400, 0, 0}, {400, 0, 0}, {400, 1000, 0}, {-400, 1000, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return part;
}

// A room of four walls round (0, 0) to (4000, 3000), 150 thick, for the
// tools that work on its surfaces: the host's selection and pre-selection
// are set as its picks leave them.
class PlacementTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    DrawRoom(0, 0, 4000, 3000);
    ASSERT_EQ(InnerRooms().size(), 1u);
    undoBase = doc->GetUndoCount();
  }

  // The live wall surface whose plan segment lies on the line y = const.
  CWalPnl* FaceAtY(double y) const {
    for (CWall* wall : LiveWalls()) {
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (const auto& panel : plate->GetPanels()) {
          const CLine2D& s = panel->m_segment;
          if (panel->IsAlive() && std::fabs(s.start.y - y) < 1e-6 && std::fabs(s.end.y - y) < 1e-6) {
            return panel.get();
          }
        }
      }
    }
    return nullptr;
  }
  CWalPnl* SouthInside() const { return FaceAtY(75.0); }
  CWalPnl* SouthOutside() const { return FaceAtY(-75.0); }
  CRomPnl* Floor() const {
    for (CContainer* surface : InnerRooms().front()->m_floor.m_surfaces) {
      if (surface->IsAlive()) return static_cast<CRomPnl*>(surface);
    }
    return nullptr;
  }
  CRomPnl* Ceiling() const {
    for (CContainer* surface : InnerRooms().front()->m_ceiling.m_surfaces) {
      if (surface->IsAlive()) return static_cast<CRomPnl*>(surface);
    }
    return nullptr;
  }

  void SelectElement(int type, CElement* element) {
    doc->m_state.m_selType = type;
    doc->m_state.m_selection = {element};
  }
  void Preselect(CContainer* panel) {
    doc->m_state.m_preType = panel != nullptr ? panel->m_type : 0;
    doc->m_state.m_preselection.clear();
    if (panel != nullptr) doc->m_state.m_preselection.push_back(panel);
  }

  // Drags the host's part over the face to the world point and drops it;
  // the placement made, or null (a refused one goes with its record).
  CAttach* DropPart(CParts* part, CContainer* face, const CVector3D& point) {
    COrvModelApp::Attach(doc, part, nullptr, kToolBegin);
    Preselect(face);
    doc->m_state.m_cursor = COptVector3D(point, COptVector3D::kSet);
    doc->m_state.m_pSnapPlane = nullptr;
    EXPECT_EQ(COrvModelApp::Attach(doc, part, nullptr, kToolDrag), 1);
    auto* pending = dynamic_cast<CPrtAtcRec*>(GetPendingRec());
    CAttach* placed = pending != nullptr && pending->GetAttach()->IsAlive() ? pending->GetAttach() : nullptr;
    EXPECT_EQ(COrvModelApp::Attach(doc, part, nullptr, kToolCommit), 1);
    return placed;
  }

  // A parallel camera inside the room facing the south wall from the
  // north, z up: the pointer then points at wall points.
  void FaceSouthWall() {
    side.m_perspective = 0;
    side.m_halfHeight = 0.5 * kViewSize * kPixel;
    pick_test::Aim(side, {2000.0, 2500.0, 1200.0}, {2000.0, 0.0, 1200.0}, {0.0, 0.0, 1.0}, kViewSize);
    pc.camera = &side;
  }
  void PointAtWorld(const CVector3D& p) { pc.point = pick_test::Window(*pc.camera, p); }

  int undoBase = 0;
  CCamera side;
};
