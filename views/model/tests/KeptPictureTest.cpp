#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridWalls.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/dialogs/glwindow/OffscreenGlWidget.h"
#include "views/model/ModelTools.h"
#include "views/model/tests/ModelViewFixture.h"

// Views that keep their picture and draw only the region a wall drawn by the
// pointer changes must show, step after step, what whole frames show.
namespace {

constexpr int kRooms = 3;
constexpr double kCell = 3000.0;  // mm
constexpr double kWallHeight = 2400.0;
constexpr int kViewWidth = 240;
constexpr int kViewHeight = 180;
constexpr double kMiddle = 1.5 * kCell;

// Where the wall's end goes, step by step: within the middle room, across
// its right wall into the next room, back, across its lower and upper walls.
const CVector2D kSteps[] = {{5200.0, 4700.0}, {7500.0, 4800.0}, {7600.0, 3900.0}, {5100.0, 4400.0},
                            {4800.0, 1500.0}, {4300.0, 7600.0}, {1400.0, 4600.0}, {5300.0, 4600.0}};

class KeptPictureTest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    ModelTools() = m_tools;
  }

  // A document of a grid of rooms (three along each side unless told) seen
  // from above, in perspective and from the front, with the wall tool
  // started in the middle room, or no tool.
  CModelViewDoc* Grid(const std::string& name, bool keep, bool seeThrough, bool wallTool = true, int rooms = kRooms) {
    CModelViewDoc* doc = NewModel(name);
    if (doc == nullptr) return nullptr;
    doc->m_keepPictures = keep;
    CModelDoc& model = *COrvModelApp::FindDocHandle(doc->m_engine);
    CMaterial& floor = *model.GetDefaultMaterial(CModelDoc::kMtlFloor);
    floor.m_transparencyOn = seeThrough ? 1 : 0;
    floor.m_transparency = seeThrough ? 0.5f : 0.0f;
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    model.RebuildStructure(GridWalls(rooms, kCell), removed, added);
    model.FinishRebuild(1);
    plan = View(name, 0, kViewWidth, kViewHeight);
    perspective = View(name, 1, kViewWidth, kViewHeight);
    elevation = View(name, 2, kViewWidth, kViewHeight);
    CBox3D box;
    box.Extend({0.0, 0.0, 0.0});
    box.Extend({rooms * kCell, rooms * kCell, kWallHeight});
    for (auto [view, mode] :
         {std::pair{plan, kViewTop}, std::pair{perspective, kViewPerspective}, std::pair{elevation, kViewFront}}) {
      view->SetShade(true);
      view->SetTrans(seeThrough);
      CRC* rc = view->GetRC();
      rc->MakeCurrent(1);
      rc->camera.SetView(mode);
      rc->camera.Fit(box);
      rc->SetProjection();
      rc->LookAt();
    }
    plan->Activate();
    if (!wallTool) return doc;
    if (plan->Command("MdlWalDrw") != "MdlWalDrw") return nullptr;
    Click(kMiddle, kMiddle);
    return doc;
  }

  // The pointer to a plan point in the plan view, the buttons held so.
  void Move(double x, double y, unsigned held = 0) {
    const CVector3D at = plan->GetRC()->camera.WorldToScreen({x, y, 0.0});
    plan->OnMouseMove(held, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  void Click(double x, double y) {
    Move(x, y);
    const CVector3D at = plan->GetRC()->camera.WorldToScreen({x, y, 0.0});
    plan->OnLButtonDown(orv::MK_LBUTTON, static_cast<int>(at.x), static_cast<int>(at.y));
    plan->OnLButtonUp(0, static_cast<int>(at.x), static_cast<int>(at.y));
  }

  // The pictures of both views after each step, and what their windows show at the end.
  std::vector<std::vector<uint8_t>> Drag(std::vector<QImage>& shown) {
    std::vector<std::vector<uint8_t>> pictures;
    for (const CVector2D& end : kSteps) {
      Move(end.x, end.y);
      pictures.push_back(plan->ReadPixels());
      pictures.push_back(perspective->ReadPixels());
    }
    for (CModelCtrl* view : {plan, perspective}) {
      const auto* window = view->findChild<orv::OffscreenGlWidget*>();
      shown.push_back(window != nullptr ? window->Frame() : QImage());
    }
    return pictures;
  }

  // Both views drawn whole now, as they show it.
  std::vector<std::vector<uint8_t>> WholeFrames(CModelViewDoc& doc) {
    std::vector<std::vector<uint8_t>> pictures;
    for (CModelCtrl* view : {plan, perspective}) {
      doc.DrawView(view->GetRC(), 0);
      pictures.push_back(view->ReadPixels());
    }
    return pictures;
  }

  // The pictures of both views, plan first.
  std::vector<std::vector<uint8_t>> Pictures() const { return {plan->ReadPixels(), perspective->ReadPixels()}; }

  // Whether the view's window shows what its surface holds, pixel for pixel.
  static bool ShowsItsSurface(CModelCtrl& view) {
    const auto* window = view.findChild<orv::OffscreenGlWidget*>();
    const std::vector<uint8_t> surface = view.ReadPixels();
    if (window == nullptr || surface.empty()) return false;
    const QImage frame = window->Frame();
    const int width = frame.width();
    const int height = frame.height();
    // The surface's rows run from the bottom, three bytes a pixel, padded to four bytes.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width == 0 || surface.size() != row * static_cast<std::size_t>(height)) return false;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = surface.data() + static_cast<std::size_t>(height - 1 - y) * row;
      for (int x = 0; x < width; ++x, in += 3) {
        // GL's alpha is not the window's.
        const QRgb shown = frame.pixel(x, y);
        if (qRed(shown) != in[0] || qGreen(shown) != in[1] || qBlue(shown) != in[2]) return false;
      }
    }
    return true;
  }

  CModelCtrl* plan = nullptr;
  CModelCtrl* perspective = nullptr;
  // Seen from the front; only the test of dragged lines reads it.
  CModelCtrl* elevation = nullptr;
};

// A drag of a move tool: the tool that picks what it moves, the point
// pressed, where the pointer then goes with the button held, and whether
// the button is let go there or Escape pressed.
struct MoveDrag {
  const char* name;
  const char* select;
  CVector2D from;
  std::vector<CVector2D> steps;
  bool escape;
};

// A dining table from the library stands in the middle room.
void PlaceTable(CModelDoc& model) {
  std::unique_ptr<CParts> table =
      LoadPartsFile(std::string(ORV_LIBRARY_DIR) + "/Parts/テーブル/ダイニングテーブル.kve");
  ASSERT_NE(table, nullptr);
  CRoom* middle = nullptr;
  for (CRoom* room : model.m_rooms) {
    const CBox3D box = room->GetBox();
    if (room->IsAlive() && !room->IsOuter() && box.min.x < kMiddle && box.max.x > kMiddle && box.min.y < kMiddle &&
        box.max.y > kMiddle) {
      middle = room;
    }
  }
  ASSERT_NE(middle, nullptr);
  ASSERT_FALSE(middle->m_floor.m_surfaces.empty());
  CContainer* floor = middle->m_floor.m_surfaces.front();
  CModelState& state = model.m_state;
  COrvModelApp::Attach(&model, table.get(), nullptr, kEventBegin);
  state.m_preType = floor->m_type;
  state.m_preselection = {floor};
  state.m_cursor = COptVector3D(CVector3D(kMiddle, kMiddle, 0.0), COptVector3D::kSet);
  state.m_pSnapPlane = nullptr;
  ASSERT_EQ(COrvModelApp::Attach(&model, table.get(), nullptr, kEventPreview), 1);
  ASSERT_EQ(COrvModelApp::Attach(&model, table.get(), nullptr, kEventCommit), 1);
  state.m_preType = 0;
  state.m_preselection.clear();
}

TEST_F(KeptPictureTest, AWallDraggedAcrossRoomsLooksAsInWholeFrames) {
  for (bool seeThrough : {false, true}) {
    SCOPED_TRACE(seeThrough ? "see-through floors" : "opaque floors");
    const std::string suffix = seeThrough ? " see-through" : "";
    CModelViewDoc* whole = Grid("whole" + suffix, false, seeThrough);
    ASSERT_NE(whole, nullptr);
    std::vector<QImage> expectedShown;
    const std::vector<std::vector<uint8_t>> expected = Drag(expectedShown);
    EXPECT_EQ(whole->m_regionFrames, 0);

    CModelViewDoc* kept = Grid("kept" + suffix, true, seeThrough);
    ASSERT_NE(kept, nullptr);
    std::vector<QImage> shown;
    const std::vector<std::vector<uint8_t>> pictures = Drag(shown);
    // Every step drew a region in each view, and the wall moved in them.
    EXPECT_GE(kept->m_regionFrames, 2 * static_cast<int>(std::size(kSteps)));
    ASSERT_EQ(pictures.size(), expected.size());
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[3]);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_TRUE(pictures[i] == expected[i]) << "step " << i / 2 << (i % 2 == 0 ? ", plan" : ", perspective");
    }
    // The windows copied the regions out of the surfaces into what they show.
    ASSERT_EQ(shown.size(), 2u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_FALSE(shown[i].isNull());
      EXPECT_TRUE(shown[i] == expectedShown[i]) << (i == 0 ? "plan" : "perspective");
    }
  }
}

// Changes made between two steps without a redraw are not the step's: the
// step after them draws whole frames.
TEST_F(KeptPictureTest, ChangesOutsideAStepRedrawTheWholeViews) {
  struct Case {
    const char* name;
    void (*change)(CModelViewDoc& doc);
  };
  const Case cases[] = {
      {"an undo", [](CModelViewDoc& doc) { COrvModelApp::Undo(doc.m_engine); }},
      {"the shown grid", [](CModelViewDoc& doc) { doc.GetState()->m_dispGridSpacing *= 2.0; }},
      {"a picked wall",
       [](CModelViewDoc& doc) {
         CModelDoc& model = *COrvModelApp::FindDocHandle(doc.m_engine);
         model.m_state.m_preselection = {model.m_walls.front()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CModelViewDoc* doc = Grid(c.name, true, false);
    ASSERT_NE(doc, nullptr);
    // A wall of its own to undo, then the next one started.
    Click(kSteps[1].x, kSteps[1].y);
    Click(kMiddle, kCell / 2);
    Move(kSteps[3].x, kSteps[3].y);
    const int regionFrames = doc->m_regionFrames;
    EXPECT_GT(regionFrames, 0);

    c.change(*doc);
    Move(kSteps[0].x, kSteps[0].y);
    EXPECT_EQ(doc->m_regionFrames, regionFrames);
    const std::vector<uint8_t> planPicture = plan->ReadPixels();
    const std::vector<uint8_t> perspectivePicture = perspective->ReadPixels();
    const std::vector<std::vector<uint8_t>> expected = WholeFrames(*doc);
    EXPECT_TRUE(planPicture == expected[0]);
    EXPECT_TRUE(perspectivePicture == expected[1]);
    for (CModelCtrl* view : {plan, perspective, elevation}) view->SetEnable(false);
  }
}

// Moving a selected wall, a reference line or a placed part draws each step
// as a region over the kept pictures (a bare line's from the second step on,
// over the layers the first kept); every step, the drop and Escape look as
// whole frames do.
TEST_F(KeptPictureTest, MovesDraggedWithTheButtonHeldLookAsInWholeFrames) {
  const MoveDrag drags[] = {
      {"a wall", "MdlWalSel", {2 * kCell, 4000.0}, {{6400.0, 4000.0}, {7300.0, 4100.0}, {5500.0, 4000.0}}, false},
      {"a reference line",
       "MdlAxsSel",
       {4200.0, -600.0},
       {{4400.0, -600.0}, {4600.0, -500.0}, {4800.0, -600.0}},
       false},
      {"a part", "Select", {kMiddle, kMiddle}, {{kMiddle + 300.0, kMiddle}, {4200.0, 5200.0}, {5100.0, 4000.0}}, false},
      {"a part put back", "Select", {kMiddle, kMiddle}, {{kMiddle + 300.0, kMiddle}, {4900.0, 3800.0}}, true},
  };
  // The move tool the selection's kind begins, as the modelling window does.
  const auto moveTool = [](int type) -> QString {
    switch (type) {
      case kTypeWal:
        return "MdlWalMov";
      case kTypeAxsX:
        return "AxsMovX";
      case kTypeAxsY:
        return "AxsMovY";
      case kTypePnlAtc:
        return "MdlPrtMov";
      default:
        return {};
    }
  };
  for (const MoveDrag& drag : drags) {
    SCOPED_TRACE(drag.name);
    std::vector<std::vector<uint8_t>> expected;
    for (bool keep : {false, true}) {
      const std::string name = std::string(drag.name) + (keep ? " kept" : " whole");
      CModelViewDoc* doc = Grid(name, keep, false, false);
      ASSERT_NE(doc, nullptr);
      CModelDoc& model = *COrvModelApp::FindDocHandle(doc->m_engine);
      model.m_basPln.AddAxisX(4200.0);
      PlaceTable(model);
      doc->RedrawAll();

      ASSERT_EQ(plan->Command(drag.select), QString(drag.select));
      Move(drag.from.x, drag.from.y);
      const CVector3D at = plan->GetRC()->camera.WorldToScreen({drag.from.x, drag.from.y, 0.0});
      plan->OnLButtonDown(orv::MK_LBUTTON, static_cast<int>(at.x), static_cast<int>(at.y));
      const QString tool = moveTool(doc->GetState()->m_selType);
      ASSERT_FALSE(tool.isEmpty()) << "picked kind " << static_cast<int>(doc->GetState()->m_selType);
      plan->Command(tool);
      const int regionFrames = doc->m_regionFrames;
      const int layerFrames = doc->m_layerFrames;
      std::vector<std::vector<uint8_t>> pictures = Pictures();
      for (const CVector2D& step : drag.steps) {
        Move(step.x, step.y, orv::MK_LBUTTON);
        for (std::vector<uint8_t>& picture : Pictures()) pictures.push_back(std::move(picture));
      }
      const CVector2D& last = drag.steps.back();
      if (drag.escape) {
        plan->OnKeyDown(VK_ESCAPE, 1, 0);
      } else {
        const CVector3D end = plan->GetRC()->camera.WorldToScreen({last.x, last.y, 0.0});
        plan->OnLButtonUp(0, static_cast<int>(end.x), static_cast<int>(end.y));
      }
      for (std::vector<uint8_t>& picture : Pictures()) pictures.push_back(std::move(picture));
      // What the views show after the drop is what they draw afresh.
      const std::vector<std::vector<uint8_t>> fresh = WholeFrames(*doc);
      EXPECT_TRUE(pictures[pictures.size() - 2] == fresh[0]) << "plan after the drag";
      EXPECT_TRUE(pictures.back() == fresh[1]) << "perspective after the drag";
      // The moved thing shows where the pointer took it.
      const std::size_t lastStep = 2 * drag.steps.size();
      EXPECT_NE(pictures[0], pictures[lastStep]);
      EXPECT_NE(pictures[1], pictures[lastStep + 1]);
      if (!keep) {
        EXPECT_EQ(doc->m_regionFrames, regionFrames);
        expected = std::move(pictures);
      } else {
        // A line's first steps draw whole, then the layers beneath it.
        const bool line = tool == "AxsMovX";
        EXPECT_GE(doc->m_regionFrames - regionFrames, 2 * static_cast<int>(drag.steps.size()) - (line ? 4 : 1));
        if (line) {
          EXPECT_GT(doc->m_layerFrames - layerFrames, 0);
        } else {
          EXPECT_EQ(doc->m_layerFrames, layerFrames);
        }
        ASSERT_EQ(pictures.size(), expected.size());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
          EXPECT_TRUE(pictures[i] == expected[i]) << "step " << i / 2 << (i % 2 == 0 ? ", plan" : ", perspective");
        }
      }
      for (CModelCtrl* view : {plan, perspective, elevation}) view->SetEnable(false);
    }
  }
}

// A reference line with nothing on it, dragged over see-through floors,
// under a measuring line that crosses it, with a wall hidden between two
// steps, or ending in a room with its large arrow head, looks at every step as in whole frames, in the surfaces and in
// what the windows show. Its steps but the first (and the first after the hidden wall) draw over the layers kept
// beneath it. A line that walls stand on moves them, the walls joined to them at T-joins and crossings and the rooms
// they bound; its steps draw their region anew, in the plan, the elevation and in perspective, where the line runs on
// behind the viewer. After the drop and after an undo the views show what they draw afresh.
TEST_F(KeptPictureTest, ALineDraggedLooksAsInWholeFrames) {
  struct Case {
    const char* name;
    bool seeThrough;
    double line;  // x
    std::vector<double> steps;
    bool measuring;
    bool hideWallMidway;
    int rooms;        // the grid's rooms along each side
    int layerSteps;   // per view: the first step after the press draws whole, the next the layers
    int regionSteps;  // per view, the layers' steps among them: the steps drawn over a kept picture
    // The plane ends in the middle room, where the views show the line's
    // end, and the handles are drawn large: the arrow head there reaches
    // across the line further than the margin of a region.
    bool endsShown;
  };
  const Case cases[] = {
      {"over opaque floors", false, 3900.0, {3700.0, 3500.0, 3300.0, 3200.0}, false, false, kRooms, 2, 2, false},
      {"over see-through floors", true, 3900.0, {3700.0, 3500.0, 3300.0, 3200.0}, false, false, kRooms, 2, 2, false},
      {"under a measuring line", false, 3900.0, {3700.0, 3500.0, 3300.0, 3200.0}, true, false, kRooms, 2, 2, false},
      {"with a wall hidden midway",
       false,
       3900.0,
       {3700.0, 3500.0, 3300.0, 3200.0, 3100.0},
       false,
       true,
       kRooms,
       1,
       2,
       false},
      {"with walls on it", false, kCell, {3400.0, 2600.0, 3300.0, 3100.0}, false, false, 5, 0, 3, false},
      {"with walls on it over see-through floors",
       true,
       kCell,
       {3400.0, 2600.0, 3300.0, 3100.0},
       false,
       false,
       5,
       0,
       3,
       false},
      {"with its end shown", false, 3900.0, {3700.0, 3500.0, 3300.0, 3200.0}, false, false, kRooms, 2, 2, true},
  };
  constexpr double kBelow = -600.0;  // clear of the rooms: the pick takes the line
  // Twelve times the handles of a first run: the arrow heads, three fifths
  // of the view's half height long, reach across their line by 18 pixels.
  constexpr double kLargeHandles = 3000.0;
  const auto views = [this] { return std::vector<CModelCtrl*>{plan, perspective, elevation}; };
  const auto pictures = [&views] {
    std::vector<std::vector<uint8_t>> all;
    for (CModelCtrl* view : views()) all.push_back(view->ReadPixels());
    return all;
  };
  const auto whole = [&views](CModelViewDoc& doc) {
    std::vector<std::vector<uint8_t>> all;
    for (CModelCtrl* view : views()) {
      doc.DrawView(view->GetRC(), 0);
      all.push_back(view->ReadPixels());
    }
    return all;
  };
  const char* const kViewNames[] = {"plan", "perspective", "elevation"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<uint8_t>> expected;
    std::vector<QImage> expectedShown;
    for (bool keep : {false, true}) {
      const std::string name = std::string("line ") + c.name + (keep ? " kept" : " whole");
      CModelViewDoc* doc = Grid(name, keep, c.seeThrough, false, c.rooms);
      ASSERT_NE(doc, nullptr);
      CModelDoc& model = *COrvModelApp::FindDocHandle(doc->m_engine);
      if (c.endsShown) {
        CBasPln& plane = model.m_basPln;
        plane.SetExtents(plane.m_xmin, plane.m_xmax, plane.m_ymin, c.rooms * kCell / 2);
        model.m_state.m_handleSize = kLargeHandles;
      }
      model.m_basPln.AddAxisX(c.line);
      if (c.measuring) model.m_basPln.SetMeasureAxis(CLine2D({0.0, kBelow / 2}, {kRooms * kCell, kBelow / 2}));
      doc->RedrawAll();
      ASSERT_EQ(plan->Command("MdlAxsSel"), QString("MdlAxsSel"));
      Move(c.line, kBelow);
      const CVector3D at = plan->GetRC()->camera.WorldToScreen({c.line, kBelow, 0.0});
      plan->OnLButtonDown(orv::MK_LBUTTON, static_cast<int>(at.x), static_cast<int>(at.y));
      ASSERT_EQ(doc->GetState()->m_selType, kTypeAxsX);
      plan->Command("AxsMovX");
      const int layerFrames = doc->m_layerFrames;
      const int regionFrames = doc->m_regionFrames;
      std::vector<std::vector<uint8_t>> shots;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        if (c.hideWallMidway && i == 2) model.m_walls.front()->GetTreeInfo()->SetDisplay(kDisplayHidden);
        Move(c.steps[i], kBelow, orv::MK_LBUTTON);
        for (std::vector<uint8_t>& picture : pictures()) shots.push_back(std::move(picture));
        // The views' frames, handed to GL one after another, are all shown
        // by the end of the step.
        for (std::size_t v = 0; v < views().size(); ++v) {
          EXPECT_TRUE(ShowsItsSurface(*views()[v])) << "step " << i << ", " << kViewNames[v];
        }
      }
      std::vector<QImage> shown;
      for (CModelCtrl* view : views()) {
        const auto* window = view->findChild<orv::OffscreenGlWidget*>();
        shown.push_back(window != nullptr ? window->Frame() : QImage());
      }
      const int stepLayerFrames = doc->m_layerFrames - layerFrames;
      const int stepRegionFrames = doc->m_regionFrames - regionFrames;
      // The drop, then an undo of it, as afresh.
      const CVector3D end = plan->GetRC()->camera.WorldToScreen({c.steps.back(), kBelow, 0.0});
      plan->OnLButtonUp(0, static_cast<int>(end.x), static_cast<int>(end.y));
      std::vector<std::vector<uint8_t>> dropped = pictures();
      EXPECT_TRUE(dropped == whole(*doc)) << "after the drop";
      plan->Command("Undo");
      std::vector<std::vector<uint8_t>> undone = pictures();
      EXPECT_TRUE(undone == whole(*doc)) << "after the undo";
      // The line moved in the plan and in perspective.
      EXPECT_NE(shots[0], shots[3]);
      EXPECT_NE(shots[1], shots[4]);
      if (!keep) {
        EXPECT_EQ(stepLayerFrames, 0);
        EXPECT_EQ(stepRegionFrames, 0);
        expected = std::move(shots);
        expectedShown = std::move(shown);
      } else {
        EXPECT_EQ(stepLayerFrames, 3 * c.layerSteps);
        EXPECT_EQ(stepRegionFrames, 3 * c.regionSteps);
        ASSERT_EQ(shots.size(), expected.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
          EXPECT_TRUE(shots[i] == expected[i]) << "step " << i / 3 << ", " << kViewNames[i % 3];
        }
        ASSERT_EQ(shown.size(), expectedShown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
          EXPECT_FALSE(shown[i].isNull());
          EXPECT_TRUE(shown[i] == expectedShown[i]) << kViewNames[i];
        }
      }
      for (CModelCtrl* view : views()) view->SetEnable(false);
    }
  }
}

}  // namespace
