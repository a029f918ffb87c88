#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/WallDocFixture.h"

// A document whose sections span the main plane, with rooms built from
// walls 150 thick; faces are found by their plan segments.
class RoomBoxTest : public WallTest {
 protected:
  static constexpr double kHalfWall = 75.0;

  void SetUp() override {
    WallTest::SetUp();
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  }

  // Four walls around the inside (0, 0) to (w, d).
  std::vector<CWall*> AddBox(double w, double d) {
    const double h = kHalfWall;
    std::vector<CWall*> box = {AddWall(-h, -h, w + h, -h), AddWall(w + h, -h, w + h, d + h),
                               AddWall(w + h, d + h, -h, d + h), AddWall(-h, d + h, -h, -h)};
    RebuildAll(std::vector<CElement*>(box.begin(), box.end()));
    return box;
  }

  // The live wall-surface panel on the plan segment between the points (in
  // either direction), or null.
  CWalPnl* FindFace(const CVector2D& a, const CVector2D& b) const {
    for (const CWall* wall : doc->m_walls) {
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (CWalPnl* panel : LivePanels(*plate)) {
          const CLine2D& s = panel->m_segment;
          if ((s.start.IsEqual(a) && s.end.IsEqual(b)) || (s.start.IsEqual(b) && s.end.IsEqual(a))) return panel;
        }
      }
    }
    return nullptr;
  }

  CRoom* TheRoom() const {
    CRoom* found = nullptr;
    for (CRoom* room : doc->m_rooms) {
      if (!room->IsAlive() || room->IsOuter()) continue;
      if (found != nullptr) return nullptr;
      found = room;
    }
    return found;
  }

  static CRomPnl* FirstSurface(const CRomPlt& plate) {
    for (CContainer* surface : plate.m_surfaces) {
      if (surface->IsAlive()) return static_cast<CRomPnl*>(surface);
    }
    return nullptr;
  }

  static bool Lists(const CContainer* panel, const CAttach* attach) {
    const auto& listed = panel->GetAttaches();
    return std::find(listed.begin(), listed.end(), attach) != listed.end();
  }
};

inline void ExpectPoint3(const CVector3D& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.x, x, 1e-6);
  EXPECT_NEAR(actual.y, y, 1e-6);
  EXPECT_NEAR(actual.z, z, 1e-6);
}
