#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/beams/Beam.h"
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
  static constexpr double kPixel = 20.0;           // world units per pixel
  static constexpr uint8_t kPlaneOfSelection = 2;  // tool input lands on the selection's plane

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
  // The pointer over the world point as the camera shows it.
  void PointAt(const CVector3D& p) { pc.point = pick_test::Window(camera, p); }

  // One event of a tool export with the pointer over (x, y).
  using Export = int (*)(void*, CPC*, int);
  int Send(Export tool, int event, double x = 0.0, double y = 0.0) {
    PointAt(x, y);
    return tool(doc, &pc, event);
  }
  int Wall(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::Wall, event, x, y); }

  // The host's routes into the tools, as the Model view sends them.
  // A press of the select tool under the pointer: a pick with the tool's
  // filter (back faces first with Shift held), then the point on the plane
  // of the selection.
  int PressSelect(int filter, const CVector3D& at, bool shift = false) {
    PointAt(at);
    doc->m_state.m_pickFilter = filter;
    pc.faceFlags = shift ? CPC::kBackFaces : CPC::kFrontFaces;
    const int picked = COrvModelApp::Select(doc, &pc);
    pc.planeSource = kPlaneOfSelection;
    COrvModelApp::GetPoint(doc, &pc);
    return picked;
  }
  // A drag of what the press selected, by its move tool: the tool begins
  // under the press (walls, columns and beams with the move byte set),
  // follows the pointer with the button held and commits on release; the
  // view then takes the select tool back, which ends the move tool. The
  // commit's result.
  int Drag(Export tool, const std::vector<CVector3D>& path, bool moveByte) {
    if (moveByte) doc->m_gui.m_moveMode = 1;
    tool(doc, &pc, kToolBegin);
    for (const CVector3D& p : path) {
      PointAt(p);
      tool(doc, &pc, kToolMove);
    }
    const int committed = tool(doc, &pc, kToolCommit);
    tool(doc, &pc, kToolEnd);
    if (moveByte) doc->m_gui.m_moveMode = 0;
    return committed;
  }
  // Values typed into the toolbar for the selection: the view begins the
  // typed-value tool of the kind (0 the points, 1 a measure, 2 an angle),
  // each field's text reaches the state record and is fed to the tool (5),
  // and Enter commits (8). The commit's result.
  enum TypedKind : int { kTypedPoints = 0, kTypedMeasure = 1, kTypedAngle = 2 };
  using Field = std::function<void(CModelState&)>;
  int Type(Export tool, int kind, const std::vector<Field>& fields, bool moveByte) {
    doc->m_gui.m_valuesEntry = kind == kTypedPoints ? 1 : 0;
    doc->m_gui.m_measureEntry = kind == kTypedMeasure ? 1 : 0;
    doc->m_gui.m_angleEntry = kind == kTypedAngle ? 1 : 0;
    if (moveByte) doc->m_gui.m_moveMode = 1;
    tool(doc, &pc, kToolBegin);
    for (const Field& field : fields) {
      field(doc->m_state);
      tool(doc, &pc, kToolTyped);
    }
    const int committed = tool(doc, &pc, kToolCommit);
    // The next tool the view chooses clears the entry bytes.
    doc->m_gui.m_valuesEntry = doc->m_gui.m_measureEntry = doc->m_gui.m_angleEntry = 0;
    if (moveByte) doc->m_gui.m_moveMode = 0;
    return committed;
  }
  // A field's number as the view reads it: one coordinate of a point, which
  // the reading marks as set.
  static Field Coordinate(COptVector3D CModelState::*point, int i, double value) {
    return [point, i, value](CModelState& state) {
      COptVector3D& p = state.*point;
      (i == 0 ? p.point.x : i == 1 ? p.point.y : p.point.z) = value;
      p.kind = COptVector3D::kSet;
    };
  }
  static Field Number(COptDouble CModelState::*field, double value) {
    return [field, value](CModelState& state) { (state.*field).Set(value); };
  }

  // Clicks the points in turn with the continuous wall tool and stops.
  void DrawWalls(const std::vector<CVector2D>& points) {
    doc->m_gui.m_moveMode = 0;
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
  std::vector<CBeam*> LiveBeams() const {
    std::vector<CBeam*> live;
    for (CBeam* beam : doc->m_beams) {
      if (beam->IsAlive()) live.push_back(beam);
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
