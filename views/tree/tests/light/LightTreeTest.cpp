#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightDoc.h"
#include "light/doc/LightState.h"
#include "light/tests/LightEngineStart.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "views/tree/LightTreeCtrl.h"
#include "views/tree/tests/TreeFixture.h"

namespace {

constexpr orv::DISPID kUpdateSelect = 3;
constexpr orv::DISPID kUpdateCamera = 4;
constexpr orv::DISPID kUpdate = 5;

constexpr unsigned kPaste = CLightTreeCtrl::kCmdPaste;
constexpr unsigned kCopy = CLightTreeCtrl::kCmdCopy;
constexpr unsigned kDelete = CLightTreeCtrl::kCmdDelete;
constexpr unsigned kUnselect = CLightTreeCtrl::kCmdUnselect;
constexpr unsigned kShow = CLightTreeCtrl::kCmdShow;
constexpr unsigned kHide = CLightTreeCtrl::kCmdHide;
constexpr unsigned kSettings = CLightTreeCtrl::kCmdSettings;

// The view document of a light document, as the light control makes it.
class LightViewDoc : public CViewDoc {
 public:
  explicit LightViewDoc(std::string name) : CViewDoc(kLight, std::move(name)) { MakeTree(); }
  std::string GetKindName() const override { return "Light"; }
};

CLoop3D Square(double x, double y, double size) {
  CLoop3D loop;
  loop.points = {{x, y, 0.0}, {x + size, y, 0.0}, {x + size, y + size, 0.0}, {x, y + size, 0.0}};
  loop.CalcNormal();
  return loop;
}

// A light scene of a living room with a floor carrying a table and a sky
// opening, and an outer room with one wall, built through the engine's
// exports as the conversion of a model builds it.
class LightTreeTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    StartLightEngine();
  }
  void TearDown() override {
    TreeTest::TearDown();
    COrvLightApp::Exit();
  }

  LightViewDoc* Scene(bool withMaterials = true) {
    auto* doc = new LightViewDoc("居間.kvr");
    doc->m_engine = COrvLightApp::New();
    CBox3D box;
    box.Extend(CVector3D(0, 0, 0));
    box.Extend(CVector3D(4000, 4000, 2400));
    CLightSetup setup;
    COrvLightApp::Setup(doc->m_engine, box, setup);
    if (!withMaterials) return doc;
    CMaterialAry materials;
    auto floorMaterial = std::make_unique<CMaterial>();
    floorMaterial->SetName("床材");
    materials.Append(std::move(floorMaterial));
    COrvLightApp::CopyMaterialAry(doc->m_engine, materials);

    room = AddRoom(*doc, "居間", 0);
    floor = AddPanel(room, kTypeFlrPnl, "床", Square(0, 0, 4000));

    tablePart = std::make_unique<CParts>();
    tablePart->m_category = kCategoryPrt;
    tablePart->GetTreeInfo()->SetName("机");
    parts_test::AddShape(*tablePart, pgn_test::Square(0.0f, 0.0f, 400.0f), nullptr);
    CAttach onFloor;
    onFloor.SetElement(tablePart.get(), nullptr);
    onFloor.m_placement.Translate(1000, 1000, 0);
    COrvLightApp::AddAttach(floor, &onFloor, 0);
    onFloor.m_pElm = nullptr;
    const CLoop3D hole = Square(1000, 1000, 500);
    COrvLightApp::AddSkyPanel(floor, const_cast<CLoop3D*>(&hole), nullptr);
    outer = AddRoom(*doc, "外部", 1);
    AddPanel(outer, kTypeWalPnl, "壁面", Square(0, 0, 1000));
    return doc;
  }
  CTreeElm* AddRoom(CViewDoc& doc, const std::string& name, int isOuter) {
    CTreeElm modelRoom;
    modelRoom.m_type = kTypeRomIn;
    modelRoom.GetTreeInfo()->SetName(name);
    return COrvLightApp::AddRoom(doc.m_engine, &modelRoom, isOuter);
  }
  CTreeElm* AddPanel(CTreeElm* lightRoom, int8_t type, const std::string& name, const CLoop3D& outline) {
    CTreeElm surface;
    surface.m_type = type;
    surface.GetTreeInfo()->SetName(name);
    CLoop3DAry loops;
    loops.Add(outline);
    return COrvLightApp::AddPanel(nullptr, lightRoom, &surface, loops, 0, -1, nullptr);
  }
  static CLightDoc& Engine(const CViewDoc& doc) { return *static_cast<CLightDoc*>(doc.m_engine); }
  static CLightState& State(const CViewDoc& doc) { return *COrvLightApp::GetState(doc.m_engine); }
  CLightTreeCtrl* Tree() const { return dynamic_cast<CLightTreeCtrl*>(control->ShownTree()); }

  // The sky opening and the table's shape on the floor.
  CTreeElm* Opening() const { return Panels(room).back(); }
  CTreeElm* Shape() const {
    std::vector<CTreeElm*>* shapes = nullptr;
    COrvLightApp::GetPanelShapeAry(floor, shapes);
    return shapes->front();
  }
  static std::vector<CTreeElm*>& Panels(CTreeElm* lightRoom) {
    std::vector<CTreeElm*>* panels = nullptr;
    COrvLightApp::GetRoomPanelAry(lightRoom, panels);
    return *panels;
  }

  CTreeElm* room = nullptr;
  CTreeElm* floor = nullptr;
  CTreeElm* outer = nullptr;
  std::unique_ptr<CParts> tablePart;
};

constexpr char kScene[] =
    "部屋\n"
    "  居間 [1]\n"
    "    床 [1]\n"
    "      机 [1]\n"
    "    開口 [1]\n"
    "外壁\n"
    "  外部 [3]\n"
    "    壁面 [3]\n"
    "質感\n"
    "  床材\n"
    "  天空光\n"
    "模様\n"
    "視点\n";

TEST_F(LightTreeTest, TheTreeListsRoomsWithTheirPanelsOpeningsAndShapes) {
  LightViewDoc* doc = Scene();
  doc->SetActive();
  ASSERT_EQ(Tree(), doc->m_tree.get());
  EXPECT_EQ(Tree()->Dump(), kScene);
  // Surfaces show the folder icon, openings and shapes the element icon.
  EXPECT_EQ(Tree()->ItemOf(floor)->image, CElmTreeCtrl::kImageFolder);
  EXPECT_EQ(Tree()->ItemOf(Opening())->image, CElmTreeCtrl::kImageElement);
  EXPECT_EQ(Tree()->ItemOf(Shape())->image, CElmTreeCtrl::kImageElement);

  // A document not yet made from a model keeps its five folders.
  LightViewDoc* bare = Scene(false);
  bare->SetActive();
  EXPECT_EQ(Tree()->Dump(), "部屋\n外壁\n質感\n模様\n視点\n");
  EXPECT_EQ(Tree()->m_built, 0);
}

// A camera added by the engine joins "視点"; hiding the room through the
// menu hides what it holds and marks the document modified; an update list
// relabels and shows the mode of all but materials and textures.
TEST_F(LightTreeTest, TheTreeFollowsTheLightingEnginesChanges) {
  LightViewDoc* doc = Scene();
  doc->SetActive();
  CLightState& state = State(*doc);

  CCamera camera;
  COrvLightApp::AddCamera(doc->m_engine, &camera);
  Tree()->ApplyChanges();
  EXPECT_EQ(state.treeChanged, 0);
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n  視点-0\n");
  EXPECT_TRUE(Tree()->isExpanded(Tree()->model()->index(4, 0, {})));

  state.modified = 0;
  choice = kHide;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(room)));
  EXPECT_EQ(Tree()->Dump(Tree()->ItemOf(room)), "居間 [3]\n  床 [3]\n    机 [3]\n  開口 [3]\n");
  EXPECT_EQ(state.modified, 1);

  CMaterial* material = Engine(*doc).materials[0];
  material->SetName("フローリング");
  material->GetTreeInfo()->SetDisplay(kDisplayState2);
  CCameraElm* added = Engine(*doc).cameras[0];
  added->GetTreeInfo()->SetDisplay(kDisplayState2);
  state.BeginTreeChanges();
  state.treeUpdated = {material, added};
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->ItemOf(material)->label, "フローリング");
  EXPECT_EQ(Tree()->ItemOf(material)->state, 0);
  EXPECT_EQ(Tree()->ItemOf(added)->state, kDisplayState2);

  // Removed through the list, the camera's node goes.
  state.BeginTreeChanges();
  state.treeRemoved = {added};
  Tree()->ApplyChanges();
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n");
}

// Clicks select panels in the engine, which tells of them in the status
// text, and report no type; a camera becomes the chosen camera; materials
// are not selectable.
TEST_F(LightTreeTest, ClicksSelectInTheLightingEngine) {
  LightViewDoc* doc = Scene();
  CCamera camera;
  COrvLightApp::AddCamera(doc->m_engine, &camera);
  doc->SetActive();
  CLightState& state = State(*doc);

  state.info.clear();
  state.infoChanged = 0;
  Tree()->OnClick(PointOf(Tree()->ItemOf(floor)));
  EXPECT_EQ(state.selectType, kTypeFlrPnl);
  EXPECT_EQ(state.selection, std::vector<CElement*>{floor});
  // The status text follows the selection.
  EXPECT_EQ(state.info.rfind("【平面】 名前=", 0), 0u) << state.info;
  EXPECT_EQ(state.infoChanged, 1);
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateSelect});
  EXPECT_EQ(events.front().args, (QVariantList{"Unk", "Unk"}));

  events.clear();
  Tree()->OnClick(PointOf(Tree()->ItemOf(Engine(*doc).materials[0])));
  EXPECT_EQ(state.selection, std::vector<CElement*>{floor});
  EXPECT_TRUE(events.empty());

  CCameraElm* chosen = Engine(*doc).cameras[0];
  Tree()->OnClick(PointOf(Tree()->ItemOf(chosen)));
  EXPECT_EQ(doc->m_camera, chosen);
  ASSERT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateCamera});
  EXPECT_EQ(events.front().args.at(0).toString(), "Light");
}

// The popup greys by the lighting flags; delete takes only cameras; the
// shape settings fire Update after a double click, not from the menu.
TEST_F(LightTreeTest, TheMenuDeletesOnlyCamerasAndSettingsFireUpdateOnDoubleClick) {
  LightViewDoc* doc = Scene();
  CCamera camera;
  COrvLightApp::AddCamera(doc->m_engine, &camera);
  doc->SetActive();
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n  視点-0\n") << "the build and the pending list show it once";
  CMaterial* material = Engine(*doc).materials[0];
  struct Case {
    const char* what;
    CElement* element;
    std::vector<unsigned> enabled;
  };
  const Case cases[] = {
      {"floor", floor, {kUnselect, kShow, kHide, kSettings}},
      {"material", material, {kCopy, kSettings}},
      {"camera", Engine(*doc).cameras[0], {kCopy, kDelete}},
  };
  for (const Case& c : cases) {
    menus.clear();
    Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(c.element)));
    ASSERT_EQ(menus.size(), 1u) << c.what;
    EXPECT_EQ(Enabled(menus.front()), c.enabled) << c.what;
  }

  // A copied material can be pasted on the other one.
  choice = kCopy;
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(material)));
  choice = 0;
  menus.clear();
  Tree()->OnRButtonUp(PointOf(Tree()->ItemOf(Engine(*doc).materials[1])));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(Enabled(menus.front()), (std::vector<unsigned>{kPaste, kCopy, kSettings}));

  // Delete on a material does nothing; on a camera it takes it away.
  Tree()->m_clicked = Tree()->ItemOf(material);
  Tree()->OnCommand(kDelete);
  EXPECT_NE(Tree()->ItemOf(material), nullptr);
  EXPECT_EQ(Engine(*doc).materials[0], material);
  Tree()->m_clicked = Tree()->ItemOf(Engine(*doc).cameras[0]);
  Tree()->OnCommand(kDelete);
  EXPECT_EQ(Tree()->Dump(Tree()->m_camerasFolder), "視点\n");
  EXPECT_EQ(Engine(*doc).cameras.GetSize(), 0);

  events.clear();
  Tree()->m_clicked = Tree()->ItemOf(floor);
  Tree()->OnCommand(kSettings);
  EXPECT_TRUE(events.empty()) << "the menu's shape settings fire nothing";
  EXPECT_TRUE(Tree()->OnDblClk(PointOf(Tree()->ItemOf(floor))));
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
}

// A material's settings: the dialog's copy relabels the node and replaces
// the material as one undoable change.
TEST_F(LightTreeTest, MaterialSettingsGoThroughTheMaterialDialog) {
  LightViewDoc* doc = Scene();
  doc->SetActive();
  CMaterial* material = Engine(*doc).materials[0];
  const CElmTreeCtrl::MaterialDialog previous =
      CElmTreeCtrl::SetMaterialDialog([](const CMaterial& edited) -> std::unique_ptr<CMaterial> {
        auto copy = std::make_unique<CMaterial>(edited);
        copy->SetName("畳");
        return copy;
      });
  Tree()->m_clicked = Tree()->ItemOf(material);
  Tree()->OnCommand(kSettings);
  EXPECT_EQ(Tree()->ItemOf(material)->label, "畳");
  EXPECT_EQ(material->GetName(), "畳");
  EXPECT_EQ(State(*doc).canUndo, 1);
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdate});
  CElmTreeCtrl::SetMaterialDialog(previous);
}

// The tree of the living room in a window, every folder open, the floor selected.
TEST_F(LightTreeTest, ScreenshotOfTheLightTree) {
  LightViewDoc* doc = Scene();
  doc->SetActive();
  control->resize(240, 320);
  Tree()->expandAll();
  Tree()->OnClick(PointOf(Tree()->ItemOf(floor)));
  QApplication::processEvents();
  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / "light_tree.png";
  ASSERT_TRUE(orv::SaveScreenshot(*control, file));
  EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull());
}

}  // namespace
