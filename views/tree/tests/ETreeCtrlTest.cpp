#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/dragdrop/DragSession.h"
#include "views/tree/KvvTreeCtrl.h"
#include "views/tree/tests/TreeFixture.h"

namespace {

constexpr orv::DISPID kUpdate = 5;
constexpr orv::DISPID kSelectKvvCamera = 6;

// Camera trees of viewer windows, called as the shell calls them: by
// dispatch identifier.
TEST_F(TreeTest, CameraTreesAreMadeShownAndDeletedById) {
  const auto call = [this](orv::DISPID id, const QVariantList& args) {
    const std::optional<QVariant> result = orv::Invoke(*control, CETreeCtrl::Dispatch(), id, args);
    EXPECT_TRUE(result.has_value()) << id;
    return result.value_or(QVariant()).toInt();
  };
  EXPECT_EQ(call(2, {1, 0}), 1);
  EXPECT_EQ(call(2, {2, 4}), 1);
  EXPECT_EQ(control->ShownTree(), nullptr) << "made, not shown";

  EXPECT_EQ(call(1, {2}), 2);
  CElmTreeCtrl* second = control->ShownTree();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ChildId(), CETreeCtrl::kFirstChildId + 1);
  EXPECT_EQ(second->Dump(), "視点\n  視点-1\n  視点-2\n  視点-3\n  視点-4\n");
  EXPECT_TRUE(second->isVisible());
  EXPECT_FALSE(control->Placeholder().isVisible());
  EXPECT_EQ(control->m_dropTarget.GetDocument(), nullptr);
  EXPECT_FALSE(second->OnBeginLabelEdit(second->GetSelectedItem()));

  // Clicking the third camera names it to the shell; the root names nothing.
  HTREEITEM third = nullptr;
  for (int y = 0; y < second->viewport()->height() && third == nullptr; ++y) {
    HTREEITEM hit = second->HitTest({60, y});
    if (hit != nullptr && hit->label == "視点-3") third = hit;
  }
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->number, 3);
  events.clear();
  second->OnClick(QPoint(60, second->visualRect(second->model()->index(0, 0, {})).center().y()));
  EXPECT_TRUE(events.empty());
  second->OnClick(
      QPoint(60, second->visualRect(second->model()->index(2, 0, second->model()->index(0, 0, {}))).center().y()));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().id, kSelectKvvCamera);
  EXPECT_EQ(events.front().args.at(0).toInt(), 3);

  // An empty camera tree, an unknown id and the deletion of the shown tree.
  EXPECT_EQ(call(1, {1}), 1);
  EXPECT_EQ(control->ShownTree()->Dump(), "視点\n");
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(call(1, {5}), -1);
  EXPECT_EQ(control->ShownTree(), nullptr);
  EXPECT_TRUE(control->Placeholder().isVisible());
  EXPECT_EQ(call(1, {2}), 2);
  EXPECT_EQ(call(3, {2}), 1);
  EXPECT_EQ(control->ShownTree(), nullptr);
  EXPECT_TRUE(control->Placeholder().isVisible());
  EXPECT_EQ(call(3, {2}), 0);
  EXPECT_EQ(call(1, {2}), -1);
}

// Activating a viewer window leaves no view document active; the next
// document activation shows its tree again.
TEST_F(TreeTest, AViewerWindowLeavesNoDocumentActive) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  control->CreateKvv(1, 2);
  EXPECT_EQ(control->ActivateKvv(1), 1);
  EXPECT_EQ(Documents().active, nullptr);
  EXPECT_FALSE(dynamic_cast<CElmTreeCtrl*>(doc->m_tree.get())->isVisible());
  doc->SetActive();
  EXPECT_EQ(control->ShownTree(), doc->m_tree.get());
  EXPECT_TRUE(control->ShownTree()->isVisible());
}

// A material dragged over the tree is pasted on the panel under the pointer
// and taken back when the pointer moves on; the drop keeps it as one undo
// step and fires Update.
TEST_F(TreeTest, AMaterialDroppedOnAPanelNodeIsOneUndoStep) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  CWalPnl* first = Face(*doc, {75.0, 75.0}, {3925.0, 75.0});
  CWalPnl* second = Face(*doc, {75.0, 2925.0}, {3925.0, 2925.0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CMaterial* before = second->m_pMaterial;
  const QPoint overFirst = Tree()->viewport()->mapTo(control.get(), PointOf(Tree()->ItemOf(first)));
  const QPoint overSecond = Tree()->viewport()->mapTo(control.get(), PointOf(Tree()->ItemOf(second)));
  const QPoint overWall = Tree()->viewport()->mapTo(control.get(), PointOf(Tree()->ItemOf(engine.m_walls.front())));
  const int undo = engine.GetUndoCount();

  {
    orv::DragSession drag(MaterialDrag("壁紙"));
    EXPECT_EQ(drag.MoveTo(*control, overFirst.x(), overFirst.y()), DROPEFFECT_COPY);
    ASSERT_NE(first->m_pMaterial, nullptr);
    EXPECT_EQ(first->m_pMaterial->GetName(), "壁紙") << "previewed";
    EXPECT_EQ(drag.MoveTo(*control, overWall.x(), overWall.y()), DROPEFFECT_NONE) << "a wall takes no material";
    EXPECT_NE(first->m_pMaterial != nullptr ? first->m_pMaterial->GetName() : "", "壁紙") << "taken back";
    EXPECT_EQ(drag.MoveTo(*control, overSecond.x(), overSecond.y()), DROPEFFECT_COPY);
    events.clear();
    EXPECT_TRUE(drag.Drop());
  }
  EXPECT_EQ(engine.GetUndoCount(), undo + 1);
  ASSERT_NE(second->m_pMaterial, nullptr);
  EXPECT_EQ(second->m_pMaterial->GetName(), "壁紙");
  EXPECT_NE(first->m_pMaterial != nullptr ? first->m_pMaterial->GetName() : "", "壁紙");
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
  const std::string materials = Tree()->Dump(Tree()->m_materialsFolder);
  ASSERT_NE(materials.find("壁紙"), std::string::npos) << "the pasted material joins the document's list";
  EXPECT_EQ(materials.find("壁紙"), materials.rfind("壁紙")) << "once: the preview taken back never reached the tree";
  ASSERT_EQ(COrvModelApp::Undo(doc->m_engine), 1);
  EXPECT_EQ(second->m_pMaterial, before);

  // Leaving the tree takes a preview back; without a document nothing is taken.
  {
    orv::DragSession drag(TextureDrag("ﾀｲﾙ"));
    EXPECT_EQ(drag.MoveTo(*control, overFirst.x(), overFirst.y()), DROPEFFECT_COPY);
    EXPECT_NE(first->m_pTexture, nullptr);
    drag.Cancel();
  }
  EXPECT_EQ(first->m_pTexture, nullptr);
  control->ShowTree();
  orv::DragSession drag(MaterialDrag("壁紙"));
  EXPECT_EQ(drag.MoveTo(*control, overFirst.x(), overFirst.y()), DROPEFFECT_NONE);
}

}  // namespace
