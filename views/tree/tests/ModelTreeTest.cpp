#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/render/camera/CameraElm.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/props/MtlPrpRec.h"
#include "model/props/RomPrpRec.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/sections/SectionRecords.h"
#include "model/tools/sections/SectionTools.h"
#include "model/tools/walls/WallRecords.h"
#include "model/tools/walls/WallTools.h"
#include "platform/io/File.h"
#include "testing/PaintCounter.h"
#include "testing/TempFolder.h"
#include "views/tree/tests/TreeFixture.h"

namespace {

// Event identifiers of the tree control.
constexpr orv::DISPID kUpdateSelect = 3;
constexpr orv::DISPID kUpdateCamera = 4;
constexpr orv::DISPID kUpdate = 5;

constexpr unsigned kPaste = CElmTreeCtrl::kCmdPaste;
constexpr unsigned kCopy = CElmTreeCtrl::kCmdCopy;
constexpr unsigned kDelete = CElmTreeCtrl::kCmdDelete;
constexpr unsigned kUnselect = CElmTreeCtrl::kCmdUnselect;
constexpr unsigned kShow = CElmTreeCtrl::kCmdShow;
constexpr unsigned kHide = CElmTreeCtrl::kCmdHide;
constexpr unsigned kSettings = CElmTreeCtrl::kCmdSettings;

// The west room as the tree lists it with its surfaces, all shown.
constexpr char kWestRoom[] =
    "西の部屋 [1]\n"
    "  天井断面\n"
    "  床断面\n"
    "  壁面 [1]\n"
    "  壁面 [1]\n"
    "  壁面 [1]\n"
    "  壁面 [1]\n"
    "  天井面 [1]\n"
    "  床面 [1]\n";

TEST_F(TreeTest, TheFirstActivationAttachesAndBuildsTheTree) {
  CModelViewDoc* doc = TwoRooms("間取り");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(control->ShownTree(), nullptr) << "the placeholder until a document is active";
  EXPECT_TRUE(control->Placeholder().isVisible());

  doc->SetActive();
  ASSERT_NE(Tree(), nullptr);
  EXPECT_EQ(Tree(), doc->m_tree.get());
  EXPECT_EQ(Tree()->ChildId(), CETreeCtrl::kFirstChildId);
  EXPECT_EQ(Tree()->geometry(), QRect(0, 0, 300, 600));
  EXPECT_FALSE(control->Placeholder().isVisible());
  EXPECT_EQ(control->m_dropTarget.GetDocument(), doc);
  EXPECT_EQ(Dump(),
            "部屋\n"
            "  東の部屋 [1]\n"
            "    天井断面\n"
            "    床断面\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    天井面 [1]\n"
            "    床面 [1]\n"
            "  西の部屋 [1]\n"
            "    天井断面\n"
            "    床断面\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    天井面 [1]\n"
            "    床面 [1]\n"
            "外壁\n"
            "  外壁 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "    壁面 [1]\n"
            "天井と床\n"
            "  天井\n"
            "  床\n"
            "  地面\n"
            "壁\n"
            "  壁-1\n"
            "  壁-2\n"
            "  壁-3\n"
            "  壁-4\n"
            "  壁-5\n"
            "柱\n"
            "梁\n"
            "質感\n"
            "  内壁\n"
            "  柱\n"
            "  梁\n"
            "  外壁\n"
            "  床\n"
            "  天井\n"
            "  幅木\n"
            "  廻り縁\n"
            "  断面\n"
            "  作図\n"
            "模様\n"
            "視点\n");
  const CModelDoc& engine = Engine(*doc);
  EXPECT_EQ(Tree()->m_ceilingItem->element, static_cast<CElement*>(engine.m_ceilingSlp.get()));
  EXPECT_EQ(Tree()->m_floorItem->element, static_cast<CElement*>(engine.m_floorSlp.get()));
  EXPECT_EQ(Tree()->m_groundItem->element, static_cast<CElement*>(engine.m_groundSlp.get()));
  HTREEITEM west = Tree()->ItemOf(Room(*doc, false));
  ASSERT_NE(west, nullptr);
  EXPECT_EQ(west->element, Room(*doc, false));

  // Another document gets the next window; coming back only shows the first.
  CModelViewDoc* other = TwoRooms("別棟");
  other->SetActive();
  EXPECT_EQ(Tree(), other->m_tree.get());
  EXPECT_EQ(Tree()->ChildId(), CETreeCtrl::kFirstChildId + 1);
  EXPECT_FALSE(static_cast<CElmTreeCtrl*>(dynamic_cast<CModelTreeCtrl*>(doc->m_tree.get()))->isVisible());
  const int nodes = dynamic_cast<CElmTreeCtrl*>(doc->m_tree.get())->ItemCount();
  doc->SetActive();
  EXPECT_EQ(Tree(), doc->m_tree.get());
  EXPECT_EQ(Tree()->ChildId(), CETreeCtrl::kFirstChildId);
  EXPECT_EQ(Tree()->ItemCount(), nodes);

  // Resizing the control resizes the shown tree; a closed document's tree
  // leaves the placeholder.
  control->resize(250, 500);
  EXPECT_EQ(Tree()->geometry(), QRect(0, 0, 250, 500));
  delete doc;
  EXPECT_EQ(control->ShownTree(), nullptr);
  EXPECT_TRUE(control->Placeholder().isVisible());
  EXPECT_EQ(control->Placeholder().geometry(), QRect(0, 0, 250, 500));
}

// The engine's change lists of a beam added, deleted while one of its faces
// was selected, a room hidden, the deletion undone and done again.
TEST_F(TreeTest, TheTreeFollowsTheEnginesChanges) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelState& state = Engine(*doc).m_state;
  CRoom* west = Room(*doc, false);
  const std::string westRoom = kWestRoom;

  CBeam* beam = AddBeam(*doc, Face(*doc, {75.0, 75.0}, {3925.0, 75.0}), 2000.0, 2000.0);
  ASSERT_NE(beam, nullptr);
  ASSERT_EQ(state.m_treeAdd.size(), 1u) << "the beam alone";
  Tree()->ApplyChanges();
  const std::string withBeam =
      "西の部屋 [1]\n"
      "  天井断面\n"
      "  床断面\n"
      "  壁面 [1]\n"
      "  壁面 [1]\n"
      "  壁面 [1]\n"
      "  壁面 [1]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "  天井面 [1]\n"
      "  床面 [1]\n";
  const std::string beamsFolder = "梁\n  梁-1\n";
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(west)), withBeam);
  EXPECT_EQ(Tree()->Dump(Tree()->m_beamsFolder), beamsFolder);
  EXPECT_EQ(state.m_treeUpdate, 0);
  EXPECT_TRUE(state.m_treeAdd.empty());

  // A click on a face node selects it; deleting the beam takes the faces
  // and leaves no node selected.
  std::vector<CContainer*> faces;
  beam->GetFaces(faces);
  ASSERT_EQ(faces.size(), 4u);
  Tree()->OnClick(PointOf(Tree()->ItemOf(faces[1])));
  ASSERT_EQ(Tree()->GetSelectedItem(), Tree()->ItemOf(faces[1]));
  state.m_treeUpdate = 0;
  state.m_selType = kTypeBem;
  state.m_selection = {beam};
  ASSERT_EQ(COrvModelApp::DeleteElm(doc->m_engine), 1);
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(west)), westRoom);
  EXPECT_EQ(Tree()->Dump(Tree()->m_beamsFolder), "梁\n");
  EXPECT_EQ(Tree()->GetSelectedItem(), nullptr);
  EXPECT_EQ(Tree()->ItemOf(faces[1]), nullptr);
  EXPECT_EQ(Tree()->m_clicked, nullptr);

  // Hiding the room through the menu hides its surfaces with it.
  state.m_modified = 0;
  choice = kHide;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(west)));
  const std::string hidden =
      "西の部屋 [3]\n"
      "  天井断面\n"
      "  床断面\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "  天井面 [3]\n"
      "  床面 [3]\n";
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(west)), hidden);
  EXPECT_EQ(state.m_modified, 1);

  // Undo brings the beam back with its faces; redo takes them again.
  state.m_treeUpdate = 0;
  ASSERT_EQ(COrvModelApp::Undo(doc->m_engine), 1);
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->m_beamsFolder), beamsFolder);
  const std::string undone =
      "西の部屋 [3]\n"
      "  天井断面\n"
      "  床断面\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "  壁面 [3]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "    梁面 [1]\n"
      "  天井面 [3]\n"
      "  床面 [3]\n";
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(west)), undone);
  state.m_treeUpdate = 0;
  ASSERT_EQ(COrvModelApp::Redo(doc->m_engine), 1);
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(west)), hidden);
  EXPECT_EQ(Tree()->Dump(Tree()->m_beamsFolder), "梁\n");
}

// Empty lists only close the batch; a display list relabels its elements.
TEST_F(TreeTest, EmptyListsCloseTheBatchAndTheDisplayListRelabels) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelState& state = Engine(*doc).m_state;
  const std::string before = Dump();
  state.m_treeUpdate = 1;
  Tree()->ApplyChanges();
  EXPECT_EQ(state.m_treeUpdate, 0);
  EXPECT_EQ(Dump(), before);

  CRoom* east = Room(*doc, true);
  east->GetTreeInfo()->SetName("客間");
  east->GetTreeInfo()->SetDisplay(kDisplayState2);
  state.m_treeDisplay = {east};
  Tree()->ApplyDisplay();
  EXPECT_EQ(Tree()->ItemOf(east)->label, "客間");
  EXPECT_EQ(Tree()->ItemOf(east)->state, kDisplayState2);
  EXPECT_TRUE(state.m_treeDisplay.empty());
}

// Renaming is label editing: a text that is not empty becomes the element's
// name and marks the document modified, so that closing asks to save it, and
// drops the steps to redo.
TEST_F(TreeTest, RenamingAnElementRenamesItAndMarksTheDocumentModified) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelState& state = Engine(*doc).m_state;
  CRoom* west = Room(*doc, false);
  HTREEITEM item = Tree()->ItemOf(west);

  state.m_modified = 0;
  Tree()->OnEndLabelEdit(item, "");
  EXPECT_EQ(west->GetTreeInfo()->GetName(), "西の部屋");
  EXPECT_EQ(item->label, "西の部屋");
  EXPECT_EQ(state.m_modified, 0);

  // A change undone leaves a step to redo.
  CModelDoc& engine = Engine(*doc);
  auto edited = std::make_unique<CMaterial>(*engine.m_materials.GetAt(0));
  edited->SetName("漆喰");
  ASSERT_EQ(ChangeMaterial(&engine, engine.m_materials.GetAt(0), std::move(edited)), 1);
  ASSERT_EQ(COrvModelApp::Undo(&engine), 1);
  state.m_modified = 0;
  // The box left with the name as it was changes nothing: the step stays.
  Tree()->OnEndLabelEdit(item, "西の部屋");
  EXPECT_EQ(state.m_canRedo, 1);
  EXPECT_EQ(state.m_modified, 0);

  // Through the view's editor, as the user types it.
  const QModelIndex index = Tree()->model()->index(item->row, 0, Tree()->model()->index(0, 0, {}));
  ASSERT_TRUE(Tree()->model()->flags(index) & Qt::ItemIsEditable);
  Tree()->model()->setData(index, QString("書斎"), Qt::EditRole);
  EXPECT_EQ(west->GetTreeInfo()->GetName(), "書斎");
  EXPECT_EQ(item->label, "書斎");
  EXPECT_EQ(state.m_modified, 1);
  EXPECT_TRUE(events.empty()) << "renaming fires no event";
  // The rename makes no undo step: no redo can bring the old state back over it.
  EXPECT_EQ(state.m_canRedo, 0);
  EXPECT_EQ(COrvModelApp::Redo(&engine), 0);
  EXPECT_EQ(engine.m_materials.GetAt(0)->GetName(), "内壁");

  // Closing the document now asks about the change.
  answer = orv::IDNO;
  messages.clear();
  EXPECT_EQ(doc->SaveModified(doc->m_name, doc->m_id), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front().find("間取り"), std::string::npos);

  // The default sections and the folders keep their captions.
  EXPECT_FALSE(Tree()->OnBeginLabelEdit(Tree()->m_ceilingItem));
  EXPECT_FALSE(Tree()->OnBeginLabelEdit(Tree()->m_floorItem));
  EXPECT_FALSE(Tree()->OnBeginLabelEdit(Tree()->m_roomsFolder));
  Tree()->OnEndLabelEdit(Tree()->m_ceilingItem, "屋根");
  EXPECT_EQ(Tree()->m_ceilingItem->label, "天井");
}

// The popup greys what the element does not allow; paste is offered only
// where the engine can paste what the clipboard holds.
TEST_F(TreeTest, ThePopupGreysWhatTheElementDoesNotAllow) {
  CModelViewDoc* doc = TwoRooms("間取り");
  CCamera camera;
  COrvModelApp::AddCamera(doc->m_engine, &camera);
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  CWalPnl* face = Face(*doc, {75.0, 75.0}, {3925.0, 75.0});
  struct Case {
    const char* what;
    CElement* element;
    std::vector<unsigned> enabled;
  };
  const Case cases[] = {
      {"wall", engine.m_walls.front(), {kDelete, kUnselect, kSettings}},
      {"room", Room(*doc, false), {kShow, kHide, kSettings}},
      {"wall face", face, {kUnselect, kShow, kHide, kSettings}},
      {"material", engine.m_materials.GetAt(0), {kCopy, kSettings}},
      {"camera", engine.m_cameras.GetAt(0), {kCopy, kDelete}},
  };
  for (const Case& c : cases) {
    menus.clear();
    Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(c.element)));
    ASSERT_EQ(menus.size(), 1u) << c.what;
    EXPECT_EQ(Enabled(menus.front()), c.enabled) << c.what;
  }
  // A folder has no menu.
  menus.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->m_wallsFolder));
  EXPECT_TRUE(menus.empty());

  // A copied material can be pasted on a wall face and on another material.
  choice = kCopy;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(engine.m_materials.GetAt(1))));
  choice = 0;
  menus.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(face)));
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(engine.m_materials.GetAt(2))));
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(Enabled(menus[0]), (std::vector<unsigned>{kPaste, kUnselect, kShow, kHide, kSettings}));
  EXPECT_EQ(Enabled(menus[1]), (std::vector<unsigned>{kPaste, kCopy, kSettings}));

  // Pasting it on the face is one undo step and an Update.
  const int undo = engine.GetUndoCount();
  events.clear();
  choice = kPaste;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(face)));
  EXPECT_EQ(engine.GetUndoCount(), undo + 1);
  ASSERT_NE(face->m_pMaterial, nullptr);
  EXPECT_EQ(face->m_pMaterial->GetName(), engine.m_materials.GetAt(1)->GetName());
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
}

// The labels of the nodes under the node whose element is no longer in the
// model (dead, or a surface of a dead room), from the node down.
void CollectStale(const TreeItem& item, std::vector<std::string>& stale) {
  if (item.element != nullptr && !IsInModel(item.element)) stale.push_back(item.label);
  for (const auto& child : item.children) CollectStale(*child, stale);
}

// Edits that replace the floor and ceiling surfaces of rooms that stay (the
// section records), and the records that make rooms anew (walls, beams), in
// turn and each undone and redone: after each, the tree shows the live
// elements only, so that what is dropped or pasted on its nodes reaches the
// model. A command given an element the model dropped changes nothing.
TEST_F(TreeTest, EveryNodeShowsALiveElementAfterEditsThatReplaceSurfaces) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  const auto staleNodes = [this] {
    std::vector<std::string> stale;
    for (HTREEITEM folder : {Tree()->m_roomsFolder, Tree()->m_outerFolder, Tree()->m_sectionsFolder,
                             Tree()->m_wallsFolder, Tree()->m_beamsFolder}) {
      CollectStale(*folder, stale);
    }
    return stale;
  };
  const auto commit = [&engine](std::unique_ptr<CUndoRec> rec) {
    ASSERT_NE(rec, nullptr);
    engine.Commit(std::move(rec));
  };
  struct Edit {
    const char* what;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"the common floor raised", [&] { commit(BuildSectionHeightRecord(&engine, engine.m_floorSlp.get(), 200.0)); }},
      {"the common ceiling lowered",
       [&] { commit(BuildSectionHeightRecord(&engine, engine.m_ceilingSlp.get(), 2400.0)); }},
      {"the common ceiling made raised",
       [&] {
         ASSERT_EQ(COrvModelApp::SlopeSelect(&engine, 1), 1);
         ASSERT_EQ(SlopeChangeTool(&engine, 2), 1);
       }},
      {"the west room given its own floor",
       [&] {
         CRoomDef def = Room(*doc, false)->m_def;
         def.m_floorSlpChanged = 1;
         ASSERT_EQ(ChangeRoomDef(&engine, Room(*doc, false), def), 1);
       }},
      {"the middle wall moved",
       [&] {
         commit(BuildWallMoveRecord(&engine, engine.m_walls[4], {4300.0, 1500.0}, 40));
       }},
      {"a beam added",
       [&] {
         ASSERT_NE(AddBeam(*doc, Face(*doc, {75.0, 75.0}, {4225.0, 75.0}), 2000.0, 2000.0), nullptr);
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    const int undo = engine.GetUndoCount();
    edit.make();
    ASSERT_EQ(engine.GetUndoCount(), undo + 1);
    for (int step = 0; step < 3; ++step) {
      if (step == 1) ASSERT_EQ(COrvModelApp::Undo(&engine), 1);
      if (step == 2) ASSERT_EQ(COrvModelApp::Redo(&engine), 1);
      Tree()->ApplyChanges();
      EXPECT_EQ(staleNodes(), std::vector<std::string>{}) << "step " << step;
      for (CRoom* room : engine.m_rooms) {
        if (!room->IsAlive() || room->IsOuter()) continue;
        EXPECT_NE(Find({"部屋", room->GetTreeInfo()->GetName(), "床面"}), nullptr) << "step " << step;
        EXPECT_NE(Find({"部屋", room->GetTreeInfo()->GetName(), "天井面"}), nullptr) << "step " << step;
      }
    }
  }

  // A material copied and pasted on the west room's ceiling node reaches the
  // ceiling the room shows.
  choice = kCopy;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(engine.m_materials.GetAt(1))));
  HTREEITEM ceiling = Find({"部屋", "西の部屋", "天井面"});
  ASSERT_NE(ceiling, nullptr);
  auto* shown = static_cast<CContainer*>(static_cast<CTreeElm*>(ceiling->element));
  choice = kPaste;
  const int undo = engine.GetUndoCount();
  Tree()->OnRButtonUp(PointOf(ceiling));
  EXPECT_EQ(engine.GetUndoCount(), undo + 1);
  ASSERT_NE(shown->m_pMaterial, nullptr);
  EXPECT_EQ(shown->m_pMaterial->GetName(), engine.m_materials.GetAt(1)->GetName());

  // Raised once more: the surface the node showed is replaced. The engine
  // refuses every command on it, and no step is made for nothing.
  commit(BuildSectionHeightRecord(&engine, engine.m_ceilingSlp.get(), 2300.0));
  ASSERT_FALSE(IsInModel(shown));
  COleDataObject clipboard;
  clipboard.AttachClipboard();
  const int before = engine.GetUndoCount();
  EXPECT_EQ(COrvModelApp::Paste(&engine, &clipboard, shown, nullptr, 6), 0);
  EXPECT_EQ(COrvModelApp::OpenPrp(&engine, shown, nullptr), 0);
  EXPECT_EQ(COrvModelApp::Copy(&engine, shown), 0);
  std::vector<CTreeElm*> changed;
  COrvModelApp::SetDisplay(shown, &changed, kDisplayHidden);
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(engine.GetUndoCount(), before);
}

// A viewpoint saved after the tree has taken every change so far still shows.
TEST_F(TreeTest, AViewpointSavedLaterAppearsUnderTheViewpoints) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  Tree()->ApplyChanges();
  ASSERT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n");
  CCamera camera;
  COrvModelApp::AddCamera(doc->m_engine, &camera);
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n  視点-0\n");
}

// A change list and a show or hide draw the tree before the call returns:
// the view's command may go on with a long call that pumps no drawing.
TEST_F(TreeTest, ChangesAndDisplayModesDrawTheTreeAtOnce) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  Tree()->ApplyChanges();
  constexpr int kHidden = 3;
  CCamera camera;
  const struct {
    const char* change;
    std::function<void()> run;
  } cases[] = {
      {"a viewpoint added",
       [&] {
         COrvModelApp::AddCamera(doc->m_engine, &camera);
         Tree()->ApplyChanges();
       }},
      {"a room hidden", [&] { Tree()->SetDisplayMode(Room(*doc, true), kHidden); }},
  };
  for (const auto& entry : cases) {
    QApplication::processEvents();
    PaintCounter painted(*Tree()->viewport());
    entry.run();
    EXPECT_GT(painted.count, 0) << entry.change;
  }
  EXPECT_EQ(Tree()->ItemOf(Room(*doc, true))->state, kHidden);
}

// Clicks select in the engine; materials are not selectable from the tree;
// a camera becomes the document's chosen camera.
TEST_F(TreeTest, ClicksSelectInTheEngine) {
  CModelViewDoc* doc = TwoRooms("間取り");
  CCamera camera;
  COrvModelApp::AddCamera(doc->m_engine, &camera);
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  CModelState& state = engine.m_state;
  ASSERT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n  視点-0\n");

  CWall* wall = engine.m_walls.front();
  Tree()->OnClick(PointOf(Tree()->ItemOf(wall)));
  EXPECT_EQ(state.m_selType, kTypeWal);
  ASSERT_EQ(state.m_selection.size(), 1u);
  EXPECT_EQ(state.m_selection.front(), wall);
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateSelect});
  EXPECT_EQ(events.front().args.at(0).toString(), "Wal");

  events.clear();
  Tree()->OnClick(PointOf(Tree()->ItemOf(engine.m_materials.GetAt(0))));
  EXPECT_EQ(Tree()->GetSelectedItem(), Tree()->ItemOf(engine.m_materials.GetAt(0)));
  EXPECT_EQ(state.m_selection.front(), wall) << "the engine's selection stays";
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Tree()->m_clicked, Tree()->ItemOf(engine.m_materials.GetAt(0)));

  CCameraElm* chosen = engine.m_cameras.GetAt(0);
  Tree()->OnClick(PointOf(Tree()->ItemOf(chosen)));
  EXPECT_EQ(doc->m_camera, chosen);
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateCamera});
  EXPECT_EQ(events.front().args.at(0).toString(), "Model");

  // A room's 天井断面 and 床断面 choose its ceiling and floor plates, whose
  // sections the section tools then work on.
  CRoom* west = Room(*doc, false);
  HTREEITEM room = Tree()->ItemOf(west);
  ASSERT_GE(room->children.size(), 2u);
  for (const auto& [row, plate] : {std::pair{0, &west->m_ceiling}, {1, &west->m_floor}}) {
    HTREEITEM node = room->children[static_cast<size_t>(row)].get();
    EXPECT_EQ(node->element, plate);
    Tree()->OnClick(PointOf(node));
    EXPECT_EQ(state.m_selType, kTypeRomPlt);
    ASSERT_EQ(state.m_selection.size(), 1u);
    EXPECT_EQ(state.m_selection.front(), plate);
  }
  Tree()->OnClick(PointOf(Tree()->ItemOf(wall)));

  // The engine's selection shown in the tree; none when nothing is selected.
  Tree()->SelectCurrent();
  EXPECT_EQ(Tree()->GetSelectedItem(), Tree()->ItemOf(wall));
  COrvModelApp::UnSelect(doc->m_engine);
  Tree()->SelectCurrent();
  EXPECT_EQ(Tree()->GetSelectedItem(), nullptr);
}

// Deleting through the menu: a wall goes through the engine's undoable
// delete with an Update; a camera leaves the tree and the document without one.
TEST_F(TreeTest, TheMenuDeletesWallsAndCameras) {
  CModelViewDoc* doc = TwoRooms("間取り");
  CCamera camera;
  COrvModelApp::AddCamera(doc->m_engine, &camera);
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  CWall* middle = engine.m_walls.back();

  choice = kDelete;
  const QPoint at = PointOf(Tree()->ItemOf(middle));
  Tree()->OnRButtonDown(at);
  events.clear();
  Tree()->OnRButtonUp(at);
  EXPECT_FALSE(middle->IsAlive());
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
  EXPECT_EQ(Tree()->Dump(Tree()->m_wallsFolder), "壁\n  壁-1\n  壁-2\n  壁-3\n  壁-4\n");
  EXPECT_EQ(Tree()->Dump(Tree()->m_roomsFolder).find("西の部屋"), std::string::npos) << "one room now";

  events.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(engine.m_cameras.GetAt(0))));
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n");
  EXPECT_EQ(engine.m_cameras.GetSize(), 0);
  EXPECT_TRUE(events.empty());
}

// The settings of a material run through the material dialog: OK applies
// the edited copy as one undo step and relabels the node; Cancel does nothing.
TEST_F(TreeTest, MaterialSettingsGoThroughTheMaterialDialog) {
  CModelViewDoc* doc = TwoRooms("間取り");
  doc->SetActive();
  CModelDoc& engine = Engine(*doc);
  bool cancel = false;
  CModelTreeCtrl::SetMaterialDialog([&cancel](const CMaterial& material) -> std::unique_ptr<CMaterial> {
    if (cancel) return nullptr;
    auto edited = std::make_unique<CMaterial>(material);
    edited->SetName("漆喰");
    return edited;
  });
  CMaterial* material = engine.m_materials.GetAt(0);
  const QPoint at = PointOf(Tree()->ItemOf(material));
  const int undo = engine.GetUndoCount();
  EXPECT_TRUE(Tree()->OnDblClk(at));
  EXPECT_EQ(material->GetName(), "漆喰");
  EXPECT_EQ(Tree()->ItemOf(material)->label, "漆喰");
  EXPECT_EQ(engine.GetUndoCount(), undo + 1);
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});

  cancel = true;
  events.clear();
  choice = kSettings;
  Tree()->OnRButtonUp(at);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(engine.GetUndoCount(), undo + 1);
  // A folder's double click is the tree view's own.
  EXPECT_FALSE(Tree()->OnDblClk(PointOf(Tree()->m_wallsFolder)));
  CModelTreeCtrl::SetMaterialDialog({});
}

// A tree attached while its document is still being read stays empty until
// the load has finished, then fills.
TEST_F(TreeTest, ATreeAttachedBeforeItsDocumentLoadedIsFilledAfterTheLoad) {
  TempFolder folder;
  const std::string path = (folder.Path() / "間取り.kvm").string();
  {
    CModelViewDoc* saved = TwoRooms("saved");
    std::string name = path;
    saved->m_untitled = 0;
    ASSERT_EQ(saved->SaveDoc(0, 0, name), 1);
    delete saved;
  }
  ASSERT_EQ(CModelViewDoc::NewDoc("Open", path), path);
  auto* doc = static_cast<CModelViewDoc*>(FindDocument(path, CViewDoc::kModel, CViewDoc::kNoId));
  doc->SetActive();
  ASSERT_EQ(Tree(), doc->m_tree.get());
  EXPECT_EQ(Tree()->Dump(Tree()->m_wallsFolder), "壁\n");
  EXPECT_EQ(Tree()->m_built, 0);

  ASSERT_NE(doc->OpenDoc(), 0);
  EXPECT_EQ(Tree()->m_built, 1);
  EXPECT_EQ(Tree()->Dump(Tree()->m_wallsFolder), "壁\n  壁-1\n  壁-2\n  壁-3\n  壁-4\n  壁-5\n");
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(Room(*doc, false))), kWestRoom);
}

}  // namespace
