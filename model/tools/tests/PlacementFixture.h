#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/panels/RomPnl.h"
#include "model/panels/WalPnl.h"
#include "model/planes/Pln.h"
#include "model/tools/tests/ToolFixture.h"
#include "model/walls/Wall.h"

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

  void SelectElement(int type, CElement* element) {
    doc->m_state.m_selType = type;
    doc->m_state.m_selection = {element};
  }
  void Preselect(CContainer* panel) {
    doc->m_state.m_preType = panel != nullptr ? panel->m_type : 0;
    doc->m_state.m_preselection.clear();
    if (panel != nullptr) doc->m_state.m_preselection.push_back(panel);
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
