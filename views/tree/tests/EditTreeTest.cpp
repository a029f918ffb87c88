/*
 * Tests the parts editor's tree on a document with a real engine behind it. Shelf builds a part
 * with known groups, placements and items and keeps pointers to them, so that a test can find
 * their nodes with ItemOf. The tests activate the document, drive the tree with mouse calls or
 * engine change steps, and compare the dumped tree, the engine's CEditState and the recorded
 * events. The popup is answered by the fixture: choice holds the command to pick, and menus
 * collects the popups shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "edit/app/EditApp.h"
#include "edit/state/EditState.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "views/edit/EditViewDoc.h"
#include "views/tree/EditTreeCtrl.h"
#include "views/tree/tests/TreeFixture.h"

namespace {

using parts_test::AttachToPart;
using parts_test::Translation;

constexpr orv::DISPID kEditParts = 2;
constexpr orv::DISPID kUpdateSelect = 3;
constexpr orv::DISPID kUpdate = 5;

constexpr unsigned kPaste = CEditTreeCtrl::kCmdPaste;
constexpr unsigned kCopy = CEditTreeCtrl::kCmdCopy;
constexpr unsigned kDelete = CEditTreeCtrl::kCmdDelete;
constexpr unsigned kUnselect = CEditTreeCtrl::kCmdUnselect;
constexpr unsigned kShow = CEditTreeCtrl::kCmdShow;
constexpr unsigned kHide = CEditTreeCtrl::kCmdHide;
constexpr unsigned kSettings = CEditTreeCtrl::kCmdSettings;

// The tree of a shelf: two shape groups, the second with a child group, a
// drawer placed on it and a lamp placed on it, and its own material,
// texture and lamp.
class EditTreeTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    // The formats are read from theApp, after the base fixture has been set up.
    COrvEditApp::Init(static_cast<int>(theApp.m_partsFormat), static_cast<int>(theApp.m_materialFormat),
                      static_cast<int>(theApp.m_textureFormat), static_cast<int>(theApp.m_lampFormat), 0, "");
  }
  void TearDown() override {
    // The base fixture is taken down while the parts editor is still initialised; Exit comes last.
    TreeTest::TearDown();
    COrvEditApp::Exit();
  }

  // The raw pointers kept in the fixture stay usable after the part is moved into the engine,
  // because moving the unique_ptr hands over the same objects. They end with the engine's part and
  // must not be deleted by a test.
  CEditViewDoc* Shelf() {
    auto part = std::make_unique<CParts>();
    part->GetTreeInfo()->SetName("棚");
    const pgn_test::MeshData face = pgn_test::Square(0.0f, 0.0f, 100.0f);
    material = parts_test::AddMaterial(*part, "木");
    texture = parts_test::AddTexture(*part, "木目");
    top = parts_test::AddGroup(*part, face, material);
    top->GetTreeInfo()->SetName("天板");
    legs = parts_test::AddGroup(*part, face, material);
    legs->GetTreeInfo()->SetName("脚");
    auto leg = std::make_unique<CShapeGrp>();
    // The child group is linked by hand in both directions: its parent pointer here, the parent's
    // child list below.
    leg->SetParent(legs);
    leg->GetTreeInfo()->SetName("脚-1");
    legs->m_children.Add(std::move(leg));
    lamp = parts_test::AddLamp(*part);
    lamp->GetTreeInfo()->SetName("電球");
    // The drawer is a whole part with a shape and material of its own. That material belongs to
    // the drawer, so it is absent from the shelf's expected tree.
    auto box = std::make_unique<CParts>();
    box->GetTreeInfo()->SetName("引出し");
    parts_test::AddShape(*box, face, parts_test::AddMaterial(*box, "板"));
    CParts* drawer = parts_test::AddChild(*part, std::move(box));
    drawerAttach = AttachToPart(*part, *drawer, Translation(0, 0, 100));
    drawerAttach->GetTreeInfo()->SetName("引出し-1");
    // The lamp shows up twice in the tree: as an item under the light sources and, through this
    // placement, under the placed lamps.
    lampAttach = AttachToPart(*part, *lamp, Translation(0, 0, 500));
    lampAttach->GetTreeInfo()->SetName("電球-1");
    auto* doc = new CEditViewDoc("棚");
    doc->m_engine = COrvEditApp::New(std::move(part));
    return doc;
  }

  // Null when no tree is shown or the shown one is not a parts editor's tree.
  CEditTreeCtrl* Tree() const { return dynamic_cast<CEditTreeCtrl*>(control->ShownTree()); }
  static CEditState& State(const CViewDoc& doc) { return *COrvEditApp::GetState(doc.m_engine); }

  CMaterial* material = nullptr;
  CTexture* texture = nullptr;
  CShapeGrp* top = nullptr;
  CShapeGrp* legs = nullptr;
  CLamp* lamp = nullptr;
  CAttach* drawerAttach = nullptr;
  CAttach* lampAttach = nullptr;
};

// Two spaces stand for one level, and the number in brackets is the state image. Folders,
// materials, textures and lamps have none, while groups and placements start with 1.
constexpr char kShelfTree[] =
    "棚\n"
    "  天板 [1]\n"
    "  脚 [1]\n"
    "    脚-1 [1]\n"
    "  設置部品\n"
    "    引出し-1 [1]\n"
    "  設置光源\n"
    "    電球-1 [1]\n"
    "質感\n"
    "  木\n"
    "模様\n"
    "  木目\n"
    "光源\n"
    "  電球\n";

TEST_F(EditTreeTest, TheTreeListsThePartWithItsGroupsPlacementsAndItems) {
  CEditViewDoc* doc = Shelf();
  ASSERT_NE(doc->m_tree, nullptr) << "made with the document";
  doc->SetActive();
  ASSERT_EQ(Tree(), doc->m_tree.get());
  EXPECT_EQ(Tree()->Dump(), kShelfTree);
  EXPECT_EQ(Tree()->ItemOf(legs)->element, legs);
  EXPECT_EQ(Tree()->m_built, 1);

  // A document without a part keeps its four root nodes until it has one.
  auto* empty = new CEditViewDoc("空");
  empty->m_engine = COrvEditApp::New("DXF", "", 0);
  empty->SetActive();
  // The dump begins with an empty line because the root node for the part has no label yet.
  EXPECT_EQ(Tree()->Dump(), "\n質感\n模様\n光源\n");
  // Staying at 0 keeps the tree open for a later Build, once there is a part.
  EXPECT_EQ(Tree()->m_built, 0);
}

// Deleting a placement through the menu, undoing it, relabelling through a
// material's settings: the engine's lists reach the tree.
TEST_F(EditTreeTest, TheTreeFollowsThePartsEditorsChanges) {
  CEditViewDoc* doc = Shelf();
  doc->SetActive();
  CEditState& state = State(*doc);

  choice = kDelete;
  const QPoint at = PointOf(Tree()->ItemOf(drawerAttach));
  Tree()->OnRButtonDown(at);
  // Cleared between press and release, so that only events of the delete command are compared
  // below.
  events.clear();
  Tree()->OnRButtonUp(at);
  EXPECT_EQ(Tree()->Dump(Tree()->m_placedPartsFolder), "設置部品\n");
  EXPECT_EQ(Tree()->ItemOf(drawerAttach), nullptr);
  EXPECT_EQ(Tree()->GetSelectedItem(), nullptr);
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
  EXPECT_EQ(state.m_treeValid, 0);

  // An added placement goes under its folder by what it places.
  ASSERT_EQ(COrvEditApp::Undo(doc->m_engine), 1);
  // Undo is called on the engine directly here, so the test has to bring the recorded changes into
  // the tree itself.
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->m_placedPartsFolder), "設置部品\n  引出し-1 [1]\n");
  state.BeginTreeStep();
  // Removal and addition are written into the engine's lists by hand, as two steps each followed
  // by ApplyChanges. Both placements are CAttach objects, so the lamp returning to its own folder
  // shows that the placed element decides.
  state.AddTreeRemoved(lampAttach, 0);
  Tree()->ApplyChanges();
  state.BeginTreeStep();
  state.AddTreeAdded(lampAttach, 0);
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(), kShelfTree);

  // Empty lists only close the batch.
  state.BeginTreeStep();
  Tree()->ApplyChanges();
  EXPECT_EQ(state.m_treeValid, 0);
  EXPECT_EQ(Tree()->Dump(), kShelfTree);
}

// Clicks select groups and placements in the engine; a material is not
// selectable from the tree.
TEST_F(EditTreeTest, ClicksSelectInThePartsEditor) {
  CEditViewDoc* doc = Shelf();
  doc->SetActive();
  CEditState& state = State(*doc);

  Tree()->OnClick(PointOf(Tree()->ItemOf(legs)));
  EXPECT_EQ(state.m_selKind, kTypeGrp);
  EXPECT_EQ(state.m_selList, std::vector<CElement*>{legs});
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateSelect});
  // The event names the kind of the selected element to the host as text.
  EXPECT_EQ(events.front().args.at(0).toString(), "Grp");

  events.clear();
  Tree()->OnClick(PointOf(Tree()->ItemOf(material)));
  // The group selected by the first click must survive the click on the material, and no event may
  // tell the host otherwise.
  EXPECT_EQ(state.m_selList, std::vector<CElement*>{legs}) << "the engine's selection stays";
  EXPECT_TRUE(events.empty());

  choice = kUnselect;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(legs)));
  EXPECT_TRUE(state.m_selList.empty());
}

// The popup greys what the element does not allow; hiding a group hides
// its child group and marks the part modified.
TEST_F(EditTreeTest, ThePopupGreysWhatTheElementDoesNotAllow) {
  CEditViewDoc* doc = Shelf();
  doc->SetActive();
  // The enabled commands are compared as a vector, so their order counts as well as their
  // presence.
  struct Case {
    const char* what;
    CElement* element;
    std::vector<unsigned> enabled;
  };
  // Paste is in none of these rows because nothing has been copied yet; the copy further down is
  // what enables it.
  const Case cases[] = {
      {"group", legs, {kUnselect, kShow, kHide, kSettings}},
      {"placed part", drawerAttach, {kCopy, kDelete, kUnselect, kShow, kHide, kSettings}},
      {"material", material, {kCopy, kSettings}},
      {"lamp", lamp, {kCopy, kSettings}},
  };
  for (const Case& c : cases) {
    menus.clear();
    Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(c.element)));
    ASSERT_EQ(menus.size(), 1u) << c.what;
    EXPECT_EQ(Enabled(menus.front()), c.enabled) << c.what;
  }
  menus.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->m_placedLampsFolder));
  EXPECT_TRUE(menus.empty()) << "a folder has no menu";

  // A copied material can be pasted on another one.
  choice = kCopy;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(material)));
  // With 0 no command is picked, so the next popup is only recorded.
  choice = 0;
  menus.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(material)));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(Enabled(menus.front()), (std::vector<unsigned>{kPaste, kCopy, kSettings}));

  // Reset first, so that the 1 checked at the end can only come from hiding.
  State(*doc).m_modified = 0;
  choice = kHide;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(legs)));
  // Only the parent group was clicked, yet both state images go from 1 to 3.
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(legs)), "脚 [3]\n  脚-1 [3]\n");
  EXPECT_EQ(State(*doc).m_modified, 1);
}

// Settings: a placed part opens a parts editor on it; a material goes
// through the material dialog and the engine's undoable change.
TEST_F(EditTreeTest, SettingsOpenThePlacedPartOrTheItemDialog) {
  CEditViewDoc* doc = Shelf();
  doc->SetActive();
  EXPECT_TRUE(Tree()->OnDblClk(PointOf(Tree()->ItemOf(drawerAttach))));
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kEditParts});
  // The event carries the number of the newly opened editor, which GetEditMng then looks up. The
  // name found is that of the part, not of its placement, which ends in -1.
  const int id = events.front().args.at(0).toInt();
  EXPECT_GE(id, 0);
  std::string name;
  EXPECT_NE(COrvEditApp::GetEditMng(id, name), nullptr);
  EXPECT_EQ(name, "引出し");

  bool cancel = false;
  // The replacement dialog holds for all element trees, so the previous one is kept and put back
  // at the end. It reads cancel by reference, which lets the same function first return a renamed
  // copy and later act as Cancel.
  const CElmTreeCtrl::MaterialDialog previous =
      CElmTreeCtrl::SetMaterialDialog([&cancel](const CMaterial& edited) -> std::unique_ptr<CMaterial> {
        if (cancel) return nullptr;
        auto copy = std::make_unique<CMaterial>(edited);
        copy->SetName("桜");
        return copy;
      });
  events.clear();
  choice = kSettings;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(material)));
  // The pointer from before the edit still serves: the engine changes the material in place, and
  // its node is relabelled.
  EXPECT_EQ(material->GetName(), "桜");
  EXPECT_EQ(Tree()->ItemOf(material)->label, "桜");
  EXPECT_EQ(State(*doc).m_canUndo, 1);
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});

  cancel = true;
  events.clear();
  // The command picked is still the settings one from above; only the dialog's answer differs.
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(material)));
  EXPECT_TRUE(events.empty()) << "Cancel ends the action";
  CElmTreeCtrl::SetMaterialDialog(previous);
}

// The tree of the shelf in a window, every folder open and a group selected.
TEST_F(EditTreeTest, ScreenshotOfThePartsEditorTree) {
  CEditViewDoc* doc = Shelf();
  doc->SetActive();
  control->resize(240, 320);
  Tree()->expandAll();
  Tree()->OnClick(PointOf(Tree()->ItemOf(legs)));
  // Lets Qt handle the pending layout and paint events before the control is captured.
  QApplication::processEvents();
  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / "parts_editor_tree.png";
  ASSERT_TRUE(orv::SaveScreenshot(*control, file));
  // Reading the file back shows that a decodable image was written, not merely that saving
  // reported success.
  EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull());
}

}  // namespace
