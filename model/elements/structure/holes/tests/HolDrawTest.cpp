#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"
#include "testing/TopView.h"

namespace {

constexpr int kHolViewSize = 400;
constexpr double kHolPixel = 20.0;  // mm per pixel: the view spans 8 m
constexpr double kHolRoomSide = 4000.0;

// A square room of 4 m whose floor carries the shapes, drawn off screen from above.
class HolDrawTest : public TopViewTest {
 protected:
  HolDrawTest() : TopViewTest(kHolViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(1, ORV_LIBRARY_DIR);
    ASSERT_NE(doc, nullptr);
    const std::vector<CVector2D> corners{{0, 0}, {kHolRoomSide, 0}, {kHolRoomSide, kHolRoomSide}, {0, kHolRoomSide}};
    std::vector<CElement*> walls;
    for (size_t i = 0; i < corners.size(); ++i) {
      walls.push_back(new CWall(CLine2D(corners[i], corners[(i + 1) % corners.size()])));
    }
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure(walls, removed, added);
    doc->FinishRebuild(1);
    for (CRoom* room : doc->m_rooms) {
      if (room->IsAlive() && !room->IsOuter() && !room->m_floor.m_surfaces.empty()) {
        floor = room->m_floor.m_surfaces.front();
      }
    }
    ASSERT_NE(floor, nullptr);
    View(kHolPixel);
  }
  void TearDown() override { COrvModelApp::Exit(); }

  // The world point at the centre of the pixels of the colour, or null when
  // there are none.
  std::optional<CVector2D> CentreOf(const CColor& colour) const {
    CVector2D sum;
    int count = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!At(x, y).Is(colour)) continue;
        sum += CVector2D((x + 0.5 - size / 2) * kHolPixel, (size / 2 - y - 0.5) * kHolPixel);
        ++count;
      }
    }
    if (count == 0) return std::nullopt;
    return sum * (1.0 / count);
  }

  COrvState settings;
  CModelDoc* doc = nullptr;
  CContainer* floor = nullptr;
};

}  // namespace

// While the polygon tool draws a shape, its points are marked where they lie
// on the floor (the last one in yellow), not shifted by the shape's own
// placement at the outline's centre.
TEST_F(HolDrawTest, APolygonBeingDrawnMarksItsPointsWhereTheyLie) {
  const CPln* plane = floor->GetPlane(0);
  ASSERT_NE(plane, nullptr);
  const std::vector<CVector3D> points{{1000, 1000, 0}, {2000, 1000, 0}, {2000, 2000, 0}};
  auto shape = std::make_unique<CPlyHol>(floor);
  shape->m_pDoc = doc;
  shape->m_drawing = 1;
  shape->m_outline.points = {plane->ToPlane(points[0])};
  shape->Rebuild(nullptr, 0);
  CAttach* attach = floor->AttachAt(shape.get(), points[0], 0);
  ASSERT_NE(attach, nullptr);
  for (size_t i = 1; i < points.size(); ++i) ASSERT_EQ(shape->AddPoint(attach, plane->ToPlane(points[i])), 1);
  doc->m_parts.Append(std::move(shape));
  ASSERT_GT(attach->m_placement.GetOrigin().Length(), 1000.0) << "the placement stands at the outline's centre";

  Clear();
  attach->Draw(rc.get());
  Capture();
  // The last point's marker is the only yellow: a ring around the point.
  const std::optional<CVector2D> marker = CentreOf(CColor::Yellow);
  ASSERT_TRUE(marker.has_value());
  EXPECT_NEAR(marker->x, points[2].x, kHolPixel);
  EXPECT_NEAR(marker->y, points[2].y, kHolPixel);
}
