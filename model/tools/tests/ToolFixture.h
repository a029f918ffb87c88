#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "model/tools/common/ToolSupport.h"
#include "testing/PickCamera.h"

// A document whose main plane spans ±10000, seen from above as the host's
// top view: a pointer over a world point snaps to it on the 100 grid.
class ToolTest : public ModelTest {
 protected:
  static constexpr int kViewSize = 1000;
  static constexpr double kPixel = 20.0;  // world units per pixel

  void SetUp() override {
    ModelTest::SetUp();
    doc = NewPlanDoc();
    ASSERT_NE(doc, nullptr);
    pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
    // The eye above the ceilings, so that picks see the tops of walls.
    pick_test::Aim(camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
    pc.camera = &camera;
  }

  // The pointer over the world point.
  void PointAt(double x, double y) { pc.point.Set(kViewSize / 2 + x / kPixel, kViewSize / 2 - y / kPixel); }

  // One event of a tool export with the pointer over (x, y).
  using Export = int (*)(void*, CPC*, int);
  int Send(Export tool, int event, double x = 0.0, double y = 0.0) {
    PointAt(x, y);
    return tool(doc, &pc, event);
  }
  int Wall(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::Wall, event, x, y); }

  // Clicks the points in turn with the continuous wall tool and stops.
  void DrawWalls(const std::vector<CVector2D>& points) {
    doc->m_gui.m_continuous = 1;
    Wall(kToolBegin);
    for (const CVector2D& p : points) {
      Wall(kToolMove, p.x, p.y);
      Wall(kToolClick, p.x, p.y);
    }
    Wall(kToolEnd);
    doc->m_gui.m_continuous = 0;
  }
  // A closed rectangle of four walls.
  void DrawRoom(double x0, double y0, double x1, double y1) {
    DrawWalls({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  }

  std::vector<CWall*> LiveWalls() const {
    std::vector<CWall*> live;
    for (CWall* wall : doc->m_walls) {
      if (wall->IsAlive()) live.push_back(wall);
    }
    return live;
  }
  std::vector<CColumn*> LiveColumns() const {
    std::vector<CColumn*> live;
    for (CColumn* column : doc->m_columns) {
      if (column->IsAlive()) live.push_back(column);
    }
    return live;
  }
  // The live inner rooms.
  std::vector<CRoom*> InnerRooms() const {
    std::vector<CRoom*> live;
    for (CRoom* room : doc->m_rooms) {
      if (room->IsAlive() && !room->IsOuter()) live.push_back(room);
    }
    return live;
  }
  const std::string& Text() const { return doc->m_state.m_statusText; }

  CModelDoc* doc = nullptr;
  CCamera camera;
  CPC pc;
};

inline void ExpectLine(const CLine2D& line, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(line.start.x, x0, 1e-6);
  EXPECT_NEAR(line.start.y, y0, 1e-6);
  EXPECT_NEAR(line.end.x, x1, 1e-6);
  EXPECT_NEAR(line.end.y, y1, 1e-6);
}
