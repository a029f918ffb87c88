#pragma once

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Container.h"
#include "model/elements/reference/planes/Pln.h"

// A wall-surface panel standing on the plan from (x0, y) to (x1, y), from
// the floor up to the height, facing -y; it owns the plane it is given.
class TestPanel : public CContainer {
 public:
  TestPanel(double x0, double x1, double y, double height) {
    m_category = kCategoryPltPnl;
    m_type = kTypeWalPnl;
    SetAlive(true);
    GetTreeInfo()->SetName("壁面");
    m_outline.points = {{x0, y, 0}, {x1, y, 0}, {x1, y, height}, {x0, y, height}};
    m_outline.CalcNormal();
  }
  ~TestPanel() override { delete m_plane; }

  CLoop3D* GetLoop() override { return &m_outline; }
  CLoop3D* GetOutline() override { return &m_outline; }
  CPln* GetPlane(int /*ownOnly*/) override { return m_plane; }
  void SetOwnPlane(CPln* plane) override { m_plane = plane; }

  CLoop3D m_outline;
  CPln* m_plane = nullptr;
};
