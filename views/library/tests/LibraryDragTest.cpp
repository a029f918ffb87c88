// Library items dragged from the lists onto a Model view, through the drag
// session the control runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/tests/BoxRoom.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "views/drop/tests/DragData.h"
#include "views/library/tests/LibraryFixture.h"
#include "views/model/ModelTools.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

using namespace library_fixture;

// A Model view beside the library browser on a library of the test's own;
// the drag loop moves the pointer onto the view and lets go there.
class LibraryDragTest : public ModelViewTest {
 protected:
  // The base here is the Model view fixture and not LibraryTest, so the install folder and the
  // library's sub-folders are set up by hand.
  void SetUp() override {
    ModelViewTest::SetUp();
    theApp.m_installDirectory = m_library.Path().string();
    RegisterDragFormats();
    for (const char* folder : {"Parts", "Material"}) fs::create_directories(m_library.Path() / folder);
    // The loop reads m_target when a drag starts, so a test may set it after SetUp but must do so
    // before DragFirst, as it is dereferenced without a check.
    m_previousLoop = CImageCtrl::SetDragLoop([this](QWidget&, const COleDataSource& data, DROPEFFECT allowed) {
      EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
      orv::DragSession drag(data);
      QWidget& window = *m_target;
      // The effect from entering the window is what a successful drop reports; the second move
      // stays inside the same window.
      const DROPEFFECT shown = drag.MoveTo(window, 30, 40);
      drag.MoveTo(window, 35, 42);
      return drag.Drop() ? shown : DROPEFFECT_NONE;
    });
  }
  void TearDown() override {
    // The loop captures this fixture, so the earlier one is put back before the fixture ends.
    CImageCtrl::SetDragLoop(m_previousLoop);
    ModelViewTest::TearDown();
  }

  // Drags the first item of list `kind` as the mouse would.
  static void DragFirst(CImageCtrl& control, int kind) {
    // ChangeList comes first because CurrentList returns the list now shown. StartDrag runs the
    // whole loop before it returns, so the drop is over when the test goes on.
    control.ChangeList(kind);
    control.CurrentList()->setCurrentRow(0);
    ASSERT_EQ(control.StartDrag(kind), 1);
  }

  TempFolder m_library{"library"};
  QWidget* m_target = nullptr;
  CImageCtrl::DragLoop m_previousLoop;
};

TEST_F(LibraryDragTest, AMaterialFromTheListLandsOnTheWallFaceAsOneUndoStep) {
  WriteMaterial(m_library.Path() / "Material" / "w.kvc", "漆喰");
  ModelTools().attach = m_tools.attach;
  ASSERT_NE(NewModel("間取り"), nullptr);
  CModelCtrl* view = View("間取り");
  void* engine = view->GetDocument()->m_engine;
  CModelDoc& doc = *COrvModelApp::FindDocHandle(engine);
  AddBoxWalls(4000.0, 3000.0);
  RebuildAll(doc);
  CLinPnl* face = FaceAlong(*FindRoom(doc, false), 0.0);
  ASSERT_NE(face, nullptr);
  // Stands in for picking by position: whatever the point, the wall face becomes the preselection,
  // so the drop does not depend on how the view projects the room.
  ModelTools().select = [face](void* doc, CPC*) {
    CModelState* state = COrvModelApp::GetState(doc);
    state->m_preType = face->m_type;
    state->m_preselection = {face};
    return 1;
  };
  m_target = view->m_dropTarget.GetWindow();
  // Counted after the walls are built, so the difference is the drop alone.
  const int undo = doc.GetUndoCount();

  CImageCtrl control;
  DragFirst(control, CImageCtrl::kMaterials);

  EXPECT_EQ(doc.GetUndoCount(), undo + 1);
  ASSERT_NE(face->m_pMaterial, nullptr);
  EXPECT_EQ(face->m_pMaterial->GetName(), "漆喰");
}

TEST_F(LibraryDragTest, APartFromTheListIsPlacedByTheDropTool) {
  WritePart(m_library.Path() / "Parts" / "desk.kve");
  std::vector<std::string> committed;
  // The item is cast to CParts only for a commit of the part drop tool; other events are accepted
  // without being noted.
  ModelTools().attach = [&](int tool, void*, void* item, int event) {
    if (event == kEventCommit && tool == kToolDropPart) {
      committed.push_back(static_cast<CParts*>(item)->GetTreeInfo()->GetName());
    }
    return 1;
  };
  ASSERT_NE(NewModel("間取り"), nullptr);
  m_target = View("間取り")->m_dropTarget.GetWindow();
  CImageCtrl control;
  DragFirst(control, CImageCtrl::kParts);
  EXPECT_EQ(committed, std::vector<std::string>{"desk"});
}

}  // namespace
