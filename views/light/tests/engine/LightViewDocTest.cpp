#include "views/light/LightViewDoc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "player/core/reader/KvvIcons.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/scene/KvvScene.h"
#include "testing/FileBytes.h"
#include "testing/SkipWithoutGl.h"
#include "views/drop/tests/DragData.h"
#include "views/light/tests/engine/LightViewFixture.h"

namespace {

using namespace light_view_test;

constexpr char kViewerFilter[] = "ﾋﾞｭｰｱｰﾌｧｲﾙ (*.kvv)|*.kvv||";

// The panels of the lit scene that show the material of that name.
int PanelsWith(const CLightViewDoc& doc, const std::string& material) {
  const auto& light = *static_cast<const CLightDoc*>(doc.m_engine);
  int count = 0;
  for (size_t r = 0; r < light.rooms.size(); ++r) {
    const CLgtRoom& room = *light.rooms[r];
    for (size_t p = 0; p < room.panels.size(); ++p) {
      const CLgtPanel* panel = room.panels[p];
      count += panel->material != nullptr && panel->material->GetName() == material ? 1 : 0;
    }
  }
  return count;
}

// A point on the inner face of the wall on x = 0, in the middle of the room.
const CVector3D kOnLeftWall{1.0, kDepth / 2, 1500.0};

TEST_F(LightViewTest, AMaterialDroppedOnAWallIsOneUndoStep) {
  RegisterDragFormats();
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  CLightViewDoc& doc = *view->GetDocument();
  CLightViewGUI& gui = *doc.GetGUI();
  EXPECT_EQ(view->Command("Select"), "Select");
  QWidget& window = *view->m_dropTarget.GetWindow();
  const QPoint wall = At(*view, kOnLeftWall);
  {
    orv::DragSession drag(MaterialDrag("壁紙"));
    EXPECT_EQ(drag.MoveTo(window, wall.x(), wall.y()), DROPEFFECT_COPY);
    EXPECT_EQ(gui.m_tool, kLightToolDropMaterial);
    EXPECT_EQ(State(*view).toolId, kLightToolDropMaterial);
    EXPECT_EQ(PanelsWith(doc, "壁紙"), 1) << "the preview on the wall";
    drag.MoveTo(window, wall.x() + 2, wall.y() + 1);
    EXPECT_TRUE(drag.Drop());
  }
  EXPECT_EQ(gui.m_tool, kLightToolSelect) << "the tool before the drag is back";
  EXPECT_EQ(gui.m_dropSource, nullptr);
  EXPECT_EQ(PanelsWith(doc, "壁紙"), 1);
  ASSERT_TRUE(view->undo());
  view->Command("Undo");
  EXPECT_EQ(PanelsWith(doc, "壁紙"), 0);
  EXPECT_FALSE(view->undo()) << "the whole drag was one step";
  EXPECT_TRUE(view->redo());
  view->Command("Redo");
  EXPECT_EQ(PanelsWith(doc, "壁紙"), 1);

  // Escape before the drop reverts the preview and restores the tool.
  orv::DragSession drag(MaterialDrag("床材"));
  drag.MoveTo(window, wall.x(), wall.y());
  EXPECT_EQ(PanelsWith(doc, "床材"), 1);
  view->OnKeyDown(VK_ESCAPE, 1, 0);
  EXPECT_EQ(gui.m_tool, kLightToolSelect);
  EXPECT_EQ(PanelsWith(doc, "床材"), 0);
  EXPECT_EQ(PanelsWith(doc, "壁紙"), 1);
  drag.Cancel();
}

class LightExportTest : public LightViewTest {
 protected:
  // The file read back: its view icons and its cameras.
  void ReadBack(const std::string& path, size_t& icons, size_t& cameras) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::optional<kvv::KvvIcons> read = kvv::ReadViewIcons(bytes);
    ASSERT_TRUE(read.has_value());
    icons = read->pictures.size();
    kvv::CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, kvv::KvvLoadResult::kLoaded);
    cameras = scene.cameras.size();
  }
};

TEST_F(LightExportTest, TheViewerFileHasOneThumbnailPerCamera) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  if (view->GetRC() == nullptr || view->GetRC()->hglrc == nullptr) ORV_SKIP_WITHOUT_GL("no GL context");
  CCamera& camera = view->GetRC()->camera;
  const CCamera current(camera);
  // A camera saved at the current view, and one looking elsewhere.
  view->Command("CamSav");
  pick_test::Aim(camera, {3000.0, 2000.0, 1500.0}, {0.0, 0.0, 500.0}, {0.0, 0.0, 1.0}, kViewSize);
  view->Command("CamSav");
  camera.Copy(current);
  ASSERT_EQ(COrvLightApp::GetCameraAry(view->GetDocument()->m_engine)->GetSize(), 2);

  const std::string path = (folder.Path() / "room.kvv").string();
  fileAnswer = {true, (folder.Path() / "room").string(), 1};
  events.clear();
  // The window cannot close while the export pumps messages.
  int refusedCloses = 0;
  orv::SetPumpHook([&] { refusedCloses += view->CloseDoc("light") ? 0 : 1; });
  EXPECT_EQ(view->Command("LgtCnv"), "");
  orv::SetPumpHook({});
  EXPECT_GT(refusedCloses, 0);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "画像の保存中はｳｨﾝﾄﾞｳを閉じることができません。"),
            refusedCloses);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].filter, kViewerFilter);
  EXPECT_EQ(dialogs[0].fileName, "light");
  EXPECT_EQ(dialogs[0].initialDir, folder.Path().string());
  view->OnTimer(CLightCtrl::kTimerId);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (Events::value_type{kOpenKVV, {QString::fromStdString(path)}}));
  size_t icons = 0;
  size_t cameras = 0;
  ReadBack(path, icons, cameras);
  EXPECT_EQ(cameras, 3u) << "the current view, then both saved viewpoints";
  EXPECT_EQ(icons, cameras);

  // With the view icons off the file still lists one (empty) icon a camera;
  // the export proposes the last file.
  // The lead value that follows the flags, as a document read from a file
  // may carry it, goes into the next file only.
  CKvvState* settings = view->GetDocument()->GetKvvState();
  settings->viewIcon = 0;
  settings->leadValue2 = 7;
  view->Command("LgtCnv");
  view->OnTimer(CLightCtrl::kTimerId);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].fileName, (folder.Path() / "room").string());
  EXPECT_EQ(dialogs[1].initialDir, "");
  ReadBack(path, icons, cameras);
  EXPECT_EQ(icons, cameras);
  EXPECT_EQ(settings->leadValue2, 0);
  kvv::CKvvScene written;
  kvv::ReadKvvScene(ReadFile(path), written);
  EXPECT_EQ(written.lead.leadValue2, 7);

  // A cancelled dialog writes nothing and tells nobody.
  fileAnswer = {};
  events.clear();
  EXPECT_EQ(view->GetDocument()->ExportViewer(), 0);
  view->OnTimer(CLightCtrl::kTimerId);
  EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const auto& e) { return e.first == kOpenKVV; }));
}

// An export whose file is not written says so and opens no viewer: neither
// on the chosen path nor, next time, as the proposed name.
TEST_F(LightExportTest, AViewerFileThatIsNotWrittenIsSaidAndOpensNoViewer) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  CLightViewDoc& doc = *view->GetDocument();
  auto& light = *static_cast<CLightDoc*>(doc.m_engine);
  const struct {
    const char* why;
    std::filesystem::path path;
    uint8_t busy;
  } failures[] = {
      {"a folder that does not exist", folder.Path() / "no such folder" / "room.kvv", 0},
      {"the engine refuses a busy document", folder.Path() / "room.kvv", 1},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.why);
    fileAnswer = {true, failure.path.string(), 1};
    light.busy = failure.busy;
    messages.clear();
    events.clear();
    EXPECT_EQ(view->Command("LgtCnv"), "");
    light.busy = 0;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind(failure.path.string() + " は書き込みでｴﾗｰが発生しました。", 0), 0u);
    view->OnTimer(CLightCtrl::kTimerId);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const auto& e) { return e.first == kOpenKVV; }));
    EXPECT_EQ(doc.GetKvvState()->outputName, "") << "the next export does not propose the file";
    EXPECT_FALSE(std::filesystem::exists(failure.path));
  }
}

// A visitor walks through the file when the view it was written from looks
// round from where it stands: its camera is the file's walk camera.
TEST_F(LightExportTest, AViewThatLooksRoundIsWrittenAsAWalkCamera) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  if (view->GetRC() == nullptr) ORV_SKIP_WITHOUT_GL("no render context");
  view->GetDocument()->GetKvvState()->viewIcon = 0;
  const std::string path = (folder.Path() / "walk.kvv").string();
  fileAnswer = {true, path, 1};
  const auto opening = [&] {
    kvv::CKvvScene scene;
    EXPECT_EQ(kvv::ReadKvvScene(ReadFile(path), scene).result, kvv::KvvLoadResult::kLoaded);
    return scene.cameras.empty() ? CCamera() : CCamera(*scene.cameras.front());
  };
  const CCamera& camera = view->GetRC()->camera;
  for (const auto& [tool, walk] : {std::pair{"CamRotWlk", 1}, std::pair{"CamRotObt", 0}}) {
    view->Command(tool);
    view->Command("LgtCnv");
    const CCamera written = opening();
    EXPECT_EQ(written.m_fixedDistance, walk) << tool;
    EXPECT_EQ(written.m_target, CVector3D(CVector3F(camera.m_target))) << tool;
  }
}

TEST_F(LightViewTest, ASavedDocumentOpensInAnEmptyDocumentWithItsLight) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  view->Command("ClcStt");
  const std::string kvr = (folder.Path() / "room.kvr").string();

  // The bmp filter with a name typed without extension writes a picture.
  fileAnswer = {true, (folder.Path() / "picture").string(), 3};
  EXPECT_EQ(view->SaveDoc(false), "") << "untitled: the dialog asks";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "picture.bmp") || view->GetRC()->hglrc == nullptr);
  EXPECT_EQ(view->GetDocument()->m_untitled, 1);
  EXPECT_EQ(dialogs.back().filter, "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp||");

  fileAnswer = {true, (folder.Path() / "room").string(), 1};
  EXPECT_EQ(view->SaveDoc(false).toStdString(), kvr);
  EXPECT_EQ(view->GetDocument()->m_untitled, 0);
  EXPECT_EQ(State(*view).modified, 0);
  EXPECT_EQ(view->docName(), "light") << "the shell renames the views";

  const size_t rooms = static_cast<const CLightDoc*>(view->GetDocument()->m_engine)->rooms.size();
  // Its window closes; another opens the file.
  EXPECT_EQ(view->DeleteDocument("light"), 1);
  CLightCtrl maker;
  ASSERT_EQ(maker.NewDoc("", QString::fromStdString(kvr)).toStdString(), kvr);
  CLightCtrl* opened = View(kvr, 1);
  EXPECT_EQ(opened->GetDocument()->m_loading, 1);
  events.clear();
  EXPECT_TRUE(opened->OpenDoc());
  EXPECT_EQ(opened->GetDocument()->m_loading, 0);
  EXPECT_EQ(EventIds(), std::vector<orv::DISPID>{kUpdateMenu});
  EXPECT_EQ(opened->GetDocument()->GetKvvState()->outputName, kvr) << "the export proposes the file";
  EXPECT_EQ(static_cast<const CLightDoc*>(opened->GetDocument()->m_engine)->rooms.size(), rooms);
  EXPECT_EQ(State(*opened).modified, 0);

  // A file of another kind is refused with a message.
  const std::string foreign = (folder.Path() / "foreign.kvr").string();
  WriteFile(foreign, std::vector<uint8_t>(64, 1));
  ASSERT_EQ(maker.NewDoc("", QString::fromStdString(foreign)).toStdString(), foreign);
  CLightCtrl* refused = View(foreign, 1);
  messages.clear();
  EXPECT_FALSE(refused->OpenDoc());
  EXPECT_EQ(messages, std::vector<std::string>{foreign + " は読み込めませんでした。"});
}

TEST_F(LightViewTest, AFailedWriteKeepsTheDocumentModifiedAndItsWindowOpen) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  // A folder stands where the file should go: it cannot be replaced.
  std::filesystem::create_directory(folder.Path() / "taken.kvr");
  fileAnswer = {true, (folder.Path() / "taken.kvr").string(), 1};
  EXPECT_EQ(view->SaveDoc(true), "light") << "the name the document keeps";
  EXPECT_EQ(view->GetDocument()->m_name, "light");
  EXPECT_EQ(view->GetDocument()->m_untitled, 1);
  EXPECT_EQ(State(*view).modified, 1);
  ASSERT_FALSE(messages.empty());
  // Closing asks again, and a save that fails again keeps the window open.
  answer = orv::IDYES;
  EXPECT_FALSE(view->CloseDoc("light"));
  answer = orv::IDNO;
  EXPECT_TRUE(view->CloseDoc("light"));
}

// A model that cannot hand its scene over (busy with a long operation of its
// own) opens no lighting document: the user is told, and the name is free
// for the next try.
TEST_F(LightViewTest, AModelThatCannotBeConvertedOpensNoLightingDocument) {
  CModelDoc* model = RoomModel();
  ASSERT_NE(model, nullptr);
  CLightCtrl maker;
  model->m_busy = CModelDoc::kBusyConverting;
  EXPECT_EQ(maker.NewDoc("model", "light"), "");
  model->m_busy = 0;
  EXPECT_EQ(messages, std::vector<std::string>{"ﾓﾃﾞﾙﾞﾃﾞｰﾀは照明計算の準備ができませんでした。"});
  EXPECT_EQ(FindDocument("light", CViewDoc::kLight, CViewDoc::kNoId), nullptr);

  messages.clear();
  EXPECT_EQ(maker.NewDoc("model", "light"), "light");
  EXPECT_TRUE(messages.empty());
  CViewDoc* light = FindDocument("light", CViewDoc::kLight, CViewDoc::kNoId);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->m_untitled, 1);
  EXPECT_EQ(static_cast<CLightViewDoc*>(light)->GetState()->modified, 1);
}

// A picture written while the calculation runs (the shell prints a view
// meanwhile) leaves the calculation running as far as closing goes: the
// window stays open until the calculation has ended.
TEST_F(LightViewTest, APictureWrittenDuringTheCalculationKeepsTheWindowOpen) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  if (view->GetRC() == nullptr || view->GetRC()->hglrc == nullptr) ORV_SKIP_WITHOUT_GL("no GL context");
  bool pictured = false;
  uint8_t calculating = 0;
  bool closes = true;
  orv::SetPumpHook([&] {
    if (pictured) return;
    pictured = true;
    EXPECT_NE(view->GetFB(), "");
    calculating = State(*view).calculating;
    State(*view).modified = 0;
    closes = view->CloseDoc("light");
  });
  view->Command("ClcStt");
  orv::SetPumpHook({});
  ASSERT_TRUE(pictured);
  EXPECT_EQ(calculating, 1) << "still the calculation's";
  EXPECT_FALSE(closes);
  EXPECT_EQ(messages, std::vector<std::string>{"照明計算を終了させてください。"});
  EXPECT_EQ(State(*view).calculating, 0) << "ended with the calculation";
  State(*view).modified = 0;
  EXPECT_TRUE(view->CloseDoc("light"));
}

class LitPictureTest : public LightViewTest {
 protected:
  // The room calculated and exposed, rendered off screen into a picture of
  // that name; null without GL.
  QImage Render(bool daylight, const std::string& name) {
    view = LitRoomView(daylight);
    if (view == nullptr || view->GetRC() == nullptr || view->GetRC()->hglrc == nullptr) return {};
    view->SetShade(true);
    view->Command("ClcStt");
    view->Command("BrtAdj");
    const std::filesystem::path shot = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / name;
    std::filesystem::create_directories(shot.parent_path());
    if (view->GetDocument()->RenderToFile(shot.string(), view, view->GetRC()) != 1) return {};
    return QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
  }
  int Gray(const QImage& image, const CVector3D& point) {
    const double scale = static_cast<double>(image.width()) / kViewSize;
    const QPoint at = At(*view, point);
    return qGray(image.pixel(static_cast<int>(at.x() * scale), static_cast<int>(at.y() * scale)));
  }

  CLightCtrl* view = nullptr;
};

TEST_F(LitPictureTest, TheLampLightFallsOffAcrossTheFloor) {
  const QImage image = Render(false, "light_room_lamp.bmp");
  if (image.isNull()) ORV_SKIP_WITHOUT_GL("no off-screen picture");
  const int nearLamp = Gray(image, {1800.0, 1200.0, 0.0});
  const int farCorner = Gray(image, {150.0, 150.0, 0.0});
  EXPECT_GT(nearLamp, farCorner);
}

TEST_F(LitPictureTest, DaylightComesThroughTheWindow) {
  const QImage image = Render(true, "light_room_daylight.bmp");
  if (image.isNull()) ORV_SKIP_WITHOUT_GL("no off-screen picture");
  // The sky in the window outshines the wall beside it.
  EXPECT_GT(Gray(image, {1800.0, 0.0, 1350.0}), Gray(image, {600.0, 0.0, 1350.0}));
}

}  // namespace
