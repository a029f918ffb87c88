#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/render/context/RenderContext.h"
#include "model/tests/BoxRoom.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "views/drop/tests/DragData.h"
#include "views/model/ModelTools.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

using namespace orv;

// One call of a drag tool's attach export.
struct AttachCall {
  int tool;
  int event;
  bool operator==(const AttachCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AttachCall& call) {
  return out << "{" << call.tool << ", " << call.event << "}";
}

// A Model view with the engine's attach exports recorded. The pick puts
// `hit` under the pointer; with `adopt` the engine keeps a part it placed,
// as the model engine does.
class ModelDropTest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    RegisterDragFormats();
    ModelTools().select = [this](void* doc, CPC*) {
      COrvModelApp::GetState(doc)->m_preselection = {&hit};
      return 1;
    };
    ModelTools().attach = [this](int tool, void*, void* item, int event) {
      attaches.push_back({tool, event});
      if (event == kEventCommit) committed.push_back(NameOf(tool, item));
      if (event == kEventCommit && tool == kToolDropPart && adopt) {
        auto* part = static_cast<CParts*>(item);
        part->SetAlive(true);
        kept.reset(part);
      }
      return 1;
    };
  }

  static std::string NameOf(int tool, void* item) {
    switch (tool) {
      case kToolDropPart:
        return static_cast<CParts*>(item)->GetTreeInfo()->GetName();
      case kToolDropMaterial:
        return static_cast<CMaterial*>(item)->GetName();
      default:
        return static_cast<CTexture*>(item)->GetName();
    }
  }

  CMaterial hit;  // the element every pick finds
  std::vector<AttachCall> attaches;
  std::vector<std::string> committed;
  bool adopt = false;
  std::unique_ptr<CParts> kept;
};

// Each dragged item runs its attach tool from the first move to the drop:
// begin, a preview, and one commit (the engine's one undo record), and the
// tool that was current before the drag comes back.
TEST_F(ModelDropTest, EachItemIsAttachedOnceByItsTool) {
  struct Case {
    COleDataSource data;
    int tool;
    std::string name;
  };
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  CModelViewGUI* gui = view->GetDocument()->GetGUI();
  CModelState* state = COrvModelApp::GetState(view->GetDocument()->m_engine);
  QWidget& window = *view->m_dropTarget.GetWindow();
  adopt = true;
  const Case cases[] = {{PartDrag("机"), kToolDropPart, "机"},
                        {MaterialDrag("壁紙"), kToolDropMaterial, "壁紙"},
                        {TextureDrag("ﾀｲﾙ"), kToolDropTexture, "ﾀｲﾙ"}};
  for (const Case& c : cases) {
    attaches.clear();
    const int before = gui->m_tool;
    DragSession drag(c.data);
    EXPECT_EQ(drag.MoveTo(window, 40, 30), DROPEFFECT_COPY) << c.tool;
    EXPECT_EQ(gui->m_tool, c.tool);
    EXPECT_EQ(state->m_command, c.tool);
    drag.MoveTo(window, 60, 45);
    EXPECT_TRUE(drag.Drop());
    ASSERT_GE(attaches.size(), 3u) << c.tool;
    EXPECT_EQ(attaches.front(), (AttachCall{c.tool, kEventBegin}));
    EXPECT_EQ(attaches[1], (AttachCall{c.tool, kEventPreview}));
    EXPECT_EQ(attaches.back(), (AttachCall{c.tool, kEventCommit}));
    EXPECT_EQ(std::count(attaches.begin(), attaches.end(), AttachCall{c.tool, kEventCommit}), 1);
    EXPECT_EQ(committed.back(), c.name);
    EXPECT_EQ(gui->m_tool, before);
    EXPECT_EQ(gui->m_dropSource, nullptr);
    EXPECT_EQ(state->m_command, 0);
  }
  // The placed part is the engine's now; the material and texture were freed.
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsAlive());
}

TEST_F(ModelDropTest, LeavingTheViewEndsTheToolWithoutAttaching) {
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  CModelViewGUI* gui = view->GetDocument()->GetGUI();
  const int before = gui->m_tool;
  for (const COleDataSource& data : {PartDrag("棚"), MaterialDrag("床")}) {
    attaches.clear();
    DragSession drag(data);
    EXPECT_EQ(drag.MoveTo(*view->m_dropTarget.GetWindow(), 10, 10), DROPEFFECT_COPY);
    drag.Cancel();
    ASSERT_FALSE(attaches.empty());
    EXPECT_EQ(attaches.back().event, kEventEnd);
    EXPECT_TRUE(committed.empty());
    EXPECT_EQ(gui->m_tool, before);
  }
}

// A lamp goes only into parts-editor views: the Model view shows the
// refusing cursor, its tool never starts and the drop does nothing.
TEST_F(ModelDropTest, ALampIsRefused) {
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  const int before = view->GetDocument()->GetGUI()->m_tool;
  DragSession drag(LampDrag());
  EXPECT_EQ(drag.MoveTo(*view->m_dropTarget.GetWindow(), 10, 10), DROPEFFECT_NONE);
  EXPECT_FALSE(drag.Drop());
  EXPECT_TRUE(attaches.empty());
  EXPECT_EQ(view->GetDocument()->GetGUI()->m_tool, before);
}

// With the engine's own material tool, a material dragged onto the wall
// face under the pointer lands there as one undo step.
TEST_F(ModelDropTest, AMaterialDroppedOnAWallFaceIsOneUndoStep) {
  ModelTools().attach = m_tools.attach;
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  void* engine = view->GetDocument()->m_engine;
  CModelDoc& doc = *COrvModelApp::FindDocHandle(engine);
  AddBoxWalls(4000.0, 3000.0);
  RebuildAll(doc);
  ASSERT_NE(FindRoom(doc, false), nullptr);
  CLinPnl* face = FaceAlong(*FindRoom(doc, false), 0.0);
  ASSERT_NE(face, nullptr);
  // The pick finds the face wherever the pointer is.
  ModelTools().select = [face](void* doc, CPC*) {
    CModelState* state = COrvModelApp::GetState(doc);
    state->m_preType = face->m_type;
    state->m_preselection = {face};
    return 1;
  };
  CMaterial probe;
  ASSERT_NE(COrvModelApp::AttachMtl(engine, &probe, nullptr, kEventBegin), 0) << "the material tool starts";
  COrvModelApp::AttachMtl(engine, &probe, nullptr, kEventEnd);
  CMaterial* before = face->m_pMaterial;
  const int undo = doc.GetUndoCount();

  DragSession drag(MaterialDrag("壁紙"));
  QWidget& window = *view->m_dropTarget.GetWindow();
  EXPECT_EQ(drag.MoveTo(window, 30, 40), DROPEFFECT_COPY);
  drag.MoveTo(window, 35, 42);
  EXPECT_TRUE(drag.Drop());

  EXPECT_EQ(doc.GetUndoCount(), undo + 1);
  ASSERT_NE(face->m_pMaterial, nullptr);
  EXPECT_EQ(face->m_pMaterial->GetName(), "壁紙");
  ASSERT_EQ(doc.Undo(), 1);
  EXPECT_EQ(face->m_pMaterial, before);
}

// A part that stands on floors, or hangs from ceilings: a square footprint
// of the side about its reference point.
COleDataSource SquarePartDrag(const std::string& name, double side, uint8_t carrier = CParts::kCarrierFloor) {
  CParts part;
  part.GetTreeInfo()->SetName(name);
  part.m_carrierKind = carrier;
  auto footprint = std::make_unique<CLoop3D>();
  const double h = side / 2.0;
  footprint->points = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  footprint->CalcNormal();
  part.m_attachLoops.push_back(std::move(footprint));
  COleDataSource data;
  data.CacheGlobalData(theApp.m_partsFormat, GetPartsGlobalData(part));
  return data;
}

// The view turned to the preset view and fitted to the box between the two corners.
void ShowBox(CRC& rc, int view, const CVector3D& low, const CVector3D& high) {
  rc.camera.SetView(view);
  CBox3D box;
  box.Extend(low);
  box.Extend(high);
  rc.camera.Fit(box);
  rc.SetProjection();
  rc.LookAt();
}

// The position of the part placed last; none when no part is placed.
std::optional<CVector3D> LastPlaced(CModelDoc& doc) {
  const CParts* placed = doc.m_parts.GetSize() > 0 ? doc.m_parts[doc.m_parts.GetSize() - 1] : nullptr;
  if (placed == nullptr) return std::nullopt;
  std::vector<CAttach*> attachments;
  doc.CollectAttachmentsOfPart(placed, attachments);
  if (attachments.empty()) return std::nullopt;
  return attachments.back()->GetPosition();
}

// With the engine's own pick and part tool, a floor part dropped in a
// zoomed-out plan view (about 20 mm a pixel) within the snap distance of the
// floor's edge stands where it was dropped: the floor's own edges do not
// pull its centre onto them, where half of it would hang off the floor.
TEST_F(ModelDropTest, AFloorPartDroppedNearAWallInAPlanViewStandsWhereDropped) {
  constexpr double kSide = 400.0;
  constexpr double kPlanScale = 20.0;  // mm a pixel
  ModelTools() = m_tools;
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り", 0, 600, 450);
  void* engine = view->GetDocument()->m_engine;
  CModelDoc& doc = *COrvModelApp::FindDocHandle(engine);
  AddBoxWalls(3600.0, 2700.0);
  RebuildAll(doc);
  CRC* rc = view->GetRC();
  ASSERT_NE(rc, nullptr);
  ShowBox(*rc, kViewTop, {-4200, -3150, 0}, {7800, 5850, 0});
  const CVector3D a = rc->camera.WorldToScreen({0, 0, 0});
  const CVector3D b = rc->camera.WorldToScreen({1000, 0, 0});
  ASSERT_NEAR(1000.0 / (b - a).Length(), kPlanScale, kPlanScale / 2) << "a zoomed-out plan view";
  QWidget& window = *view->m_dropTarget.GetWindow();
  // Points 525 and 325 mm from the inner faces of the back and right walls.
  const CVector3D points[] = {{3000, 2100, 0}, {3200, 2300, 0}};
  for (const CVector3D& point : points) {
    const int undo = doc.GetUndoCount();
    const CVector3D screen = rc->camera.WorldToScreen(point);
    DragSession drag(SquarePartDrag("ﾗﾝﾌﾟ", kSide));
    EXPECT_EQ(drag.MoveTo(window, static_cast<int>(screen.x), static_cast<int>(screen.y)), DROPEFFECT_COPY);
    EXPECT_TRUE(drag.Drop());
    EXPECT_EQ(doc.GetUndoCount(), undo + 1) << point.x << ", " << point.y << ": " << doc.m_state.m_statusText;
    const std::optional<CVector3D> at = LastPlaced(doc);
    ASSERT_TRUE(at.has_value()) << point.x << ", " << point.y;
    EXPECT_NEAR(at->x, point.x, doc.m_state.m_gridSpacing) << point.y;
    EXPECT_NEAR(at->y, point.y, doc.m_state.m_gridSpacing) << point.x;
  }
}

// With the engine's own pick and part tool, a ceiling part dragged in the
// view from below and let go in the middle of a room's ceiling hangs there,
// whatever the drag passed over before: a place that takes nothing, or the
// middle of the next room's ceiling, which is the same point in its own
// plane as the middle of this one.
TEST_F(ModelDropTest, ACeilingPartLetGoInTheMiddleOfARoomHangsThereWhateverTheDragPassedOver) {
  ModelTools() = m_tools;
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り", 0, 600, 450);
  CModelDoc& doc = *COrvModelApp::FindDocHandle(view->GetDocument()->m_engine);
  // Two rooms of 3000 x 3000 side by side.
  AddBoxWalls(6000.0, 3000.0);
  new CWall(CLine2D({3000.0, 0.0}, {3000.0, 3000.0}));
  RebuildAll(doc);
  CRC* rc = view->GetRC();
  ASSERT_NE(rc, nullptr);
  ShowBox(*rc, kViewBottom, {-1500, -1000, 0}, {7500, 4000, 2500});
  QWidget& window = *view->m_dropTarget.GetWindow();
  const auto moveTo = [&](DragSession& drag, const CVector3D& point) {
    const CVector3D screen = rc->camera.WorldToScreen(point);
    drag.MoveTo(window, static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  const CVector3D middle{4500, 1500, 2500};
  const CVector3D passed[] = {{-1000, 1500, 2500}, {1500, 1500, 2500}};
  for (const CVector3D& over : passed) {
    SCOPED_TRACE(over.x);
    const int undo = doc.GetUndoCount();
    DragSession drag(SquarePartDrag("ﾀﾞｳﾝﾗｲﾄ", 200.0, CParts::kCarrierCeiling));
    moveTo(drag, over);
    moveTo(drag, middle);
    EXPECT_TRUE(drag.Drop());
    ASSERT_EQ(doc.GetUndoCount(), undo + 1) << doc.m_state.m_statusText;
    const std::optional<CVector3D> at = LastPlaced(doc);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, middle.x, 1.0);
    EXPECT_NEAR(at->y, middle.y, 1.0);
    EXPECT_NEAR(at->z, middle.z, 1.0) << "on the ceiling";
  }
}

}  // namespace
