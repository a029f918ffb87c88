// The example of the user guide taken through the real program, step by step
// as the guide tells it, with the guide's pictures taken on the way: a home
// of three rooms drawn around the origin, doors, a doorway and windows set
// into its walls from the elevations and the 3-D view, ceiling lights hung
// from the bottom view, the living room's ceiling raised, the lighting
// calculated, a walking viewpoint saved in the lighting window and the
// viewer file walked; and a second one saved from a view looking down,
// walked through the doorway into the tatami room in the viewer window and
// in its web page at the viewers' eye height. The tatami room has no lamp
// and no window: its light comes through the doorway.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "player/core/reader/KvvReader.h"
#include "player/core/scene/KvvViewpoints.h"
#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// A floor is dark at most at this grey level; the tatami room, lit only
// through its doorway, is brighter than that.
constexpr double kBlackLevel = 12.0;
// The raised ceiling's height, mm.
constexpr char kRaisedHeight[] = "2800";
// A view looking 30 degrees down from 1500 above the living room's floor
// along y = 1500, towards the doorway at x = 2500: eye and target, mm.
constexpr char kDownEye[] = "0 1500 1500";
constexpr char kDownTarget[] = "1732 1500 500";
// The viewers' walking eye height over the floor, mm, and how far the
// viewpoint may lie from it.
constexpr double kEyeHeight = 1400.0;
constexpr double kHeightSlack = 1.0;
// Past this x a walker has come through the doorway into the tatami room;
// the up arrow takes it there within this many steps.
constexpr double kInTatamiRoom = 3000.0;
constexpr int kMostSteps = 40;
// A camera looks level when its eye lies at most this share of its
// distance along the floor above or below its target.
constexpr double kLevel = 0.01;
// How long the browser may take to walk the page under a loaded machine, ms.
constexpr int kBrowserMs = 300000;

class ProgramGuideScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  void SetUp() override {
    program_test::ModellingProgramTest::SetUp();
    // The installer's step, as `make run` takes it, into a data folder of the
    // test's own: the page command writes its pages from the installed template.
    m_environment.insert("XDG_DATA_HOME", QString::fromStdString((m_folder.Path() / "data").string()));
    QProcess install;
    install.setProcessEnvironment(m_environment);
    install.start(VESSARO_INSTALLER, {ORV_LIBRARY_DIR, VESSARO_GUIDE_SOURCE});
    ASSERT_TRUE(install.waitForFinished(program_test::kStartMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().constData();
  }

  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QJsonObject WindowAt(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }
  QImage Picture(const char* name) { return GuidePicture(name); }

  // The numbers (from 1, as the element tree and the page's list number
  // them) of a viewer file's viewpoints: the last walking one looking level,
  // the last walking one looking down, and whether the opening camera walks.
  // An opening camera that shows a later viewpoint has no entry of its own.
  struct Viewpoints {
    int level = 0;
    int down = 0;
    bool openingWalks = false;
  };
  static Viewpoints ViewpointsIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kvv::CKvvScene scene;
    Viewpoints found;
    if (kvv::ReadKvvScene(bytes, scene).result != kvv::KvvLoadResult::kLoaded) return found;
    if (!scene.cameras.empty()) found.openingWalks = scene.cameras[0]->m_fixedDistance != 0;
    const kvv::KvvViewpoints listed = kvv::ListViewpoints(scene.cameras);
    for (int entry = 0; entry < listed.Count(); ++entry) {
      const CCamera& camera = *scene.cameras[static_cast<size_t>(listed.CameraOf(entry))];
      if (camera.m_fixedDistance == 0) continue;
      const double rise = camera.m_eye.z - camera.m_target.z;
      const double run = std::hypot(camera.m_eye.x - camera.m_target.x, camera.m_eye.y - camera.m_target.y);
      const int number = entry + 1;
      if (std::abs(rise) <= kLevel * run) found.level = number;
      if (rise > kLevel * run) found.down = number;
    }
    return found;
  }

  // A viewer's walking viewpoint stands at the viewer's eye height over the floor.
  static void ExpectAtEyeHeight(const QJsonObject& viewer, const char* when) {
    EXPECT_NEAR(viewer["target"][2].toDouble(), kEyeHeight, kHeightSlack) << when << ": " << Dump(viewer);
  }

  // The viewer's page written and shown in the browser: opened, a walking
  // opening view at eye height; the viewpoint `view` chosen in the page's
  // list and walked with the up arrow into the tatami room as in the viewer
  // window (ending at y there), at eye height all along.
  void WalkThePage(const Viewpoints& saved, int view, double y) {
#if defined(ORV_WEB_BUILD) && defined(VESSARO_WALK_PAGE)
    // ﾍﾟｰｼﾞ表示 -> ﾌﾞﾗｳｻﾞで表示.
    Send("page Kvv 1");
    const QJsonObject state = Send("click Kvv KvvIE");
    ASSERT_EQ(state["opened"].toArray().size(), 1) << Dump(state);
    const fs::path shots = fs::path(ORV_SCREENSHOT_DIR) / "program" / "guide";
    fs::create_directories(shots);
    QProcess walk;
    walk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    walk.start(VESSARO_PYTHON, {VESSARO_WALK_PAGE, "--chromium", VESSARO_CHROMIUM, "--url",
                                QUrl::fromUserInput(state["opened"][0].toString()).toString(QUrl::FullyEncoded),
                                "--view", QString::number(view), "--past", QString::number(kInTatamiRoom), "--shots",
                                QString::fromStdString((shots / "page-looking-down").string())});
    ASSERT_TRUE(walk.waitForFinished(kBrowserMs)) << "the browser did not walk the page";
    const QByteArray out = walk.readAllStandardOutput();
    ASSERT_EQ(walk.exitCode(), 0) << out.constData();
    const QJsonObject walked = QJsonDocument::fromJson(out).object();
    const QJsonArray steps = walked["steps"].toArray();
    if (saved.openingWalks) EXPECT_NEAR(walked["opened"][2].toDouble(), kEyeHeight, kHeightSlack) << out.constData();
    EXPECT_NEAR(walked["chosen"][2].toDouble(), kEyeHeight, kHeightSlack) << out.constData();
    ASSERT_FALSE(steps.isEmpty()) << out.constData();
    for (const QJsonValue step : steps) EXPECT_NEAR(step[2].toDouble(), kEyeHeight, kHeightSlack) << out.constData();
    EXPECT_GT(steps.last()[0].toDouble(), kInTatamiRoom) << out.constData();
    EXPECT_NEAR(steps.last()[1].toDouble(), y, kHeightSlack) << "the page walked elsewhere than the viewer window";
#else
    (void)saved;
    (void)view;
    (void)y;
    std::printf("no browser build of the viewer or no browser: the page is not walked\n");
#endif
  }
};

TEST_F(ProgramGuideScreenshotTest, TheGuidesHomeIsDrawnFurnishedRaisedLitAndWalked) {
  // 新規作成: one 3-D view.
  QJsonObject state = StartWithNewModel();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("library off");
  Picture("new");

  // The walls typed; the four views of ﾏﾙﾁﾋﾞｭｰ -> 四分割.
  state = TypeGuideHome();
  ASSERT_EQ(Window(state)["rooms"].toInt(), 4) << "three rooms and the outside: " << Dump(state);
  Send("click MltViw MltViw6");
  Picture("plan");

  // Doors and windows from the elevations (3 left, 4 front) and the 3-D
  // view (1); furniture in the plan (2).
  for (const char* command : {
           "drag 1 /建具/片開きドア 4 4500 -3000 1000",
           "drag 1 /建具/腰窓 4 0 -3000 1200",
           "drag 1 /建具/腰窓 3 -2500 0 1200",
           "drag 1 /建具/開口枠 1 2500 1500 1000",
           "drag 1 /ソファ/3人掛けソファ 2 -1000 -2000",
           "drag 1 /テーブル/ダイニングテーブル 2 -1000 1500",
       }) {
    state = Send(QByteArray(command));
  }
  // The ceiling lights from the bottom view: view 3 chosen and turned to 下面図.
  Send("click Standard Select");
  ClickView(3, "-2500 0 1500");
  Send("click CamPrj ViwMod4");
  Send("drag 1 /照明/ペンダントライト 3 0 0 2500");
  state = Send("drag 1 /照明/ダウンライト 3 4500 -1500 2500");
  std::vector<std::string> placed;
  for (const QJsonValue part : Window(state)["placed"].toArray())
    placed.push_back(part["name"].toString().toStdString());
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> wanted = {"片開きドア",       "腰窓",          "腰窓",
                                     "開口枠",           "3人掛けソファ", "ダイニングテーブル",
                                     "ペンダントライト", "ダウンライト"};
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(placed, wanted) << Dump(Window(state));
  Picture("furnished");
  Send("click CamPrj ViwMod5");

  // The living room's ceiling raised: chosen in the plan, 織り上げ面, a
  // frame added, one of its lines raised by a typed height.
  Send("page Model 4");
  Send("click Model MdlRomSel");
  state = ClickView(2, "-2000 -2500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  Send("click MdlCel MdlCelUne");
  Send("click Model MdlEdgAdd");
  ClickView(2, "1500 1800");
  Send("click Model MdlRomSel");
  ClickView(2, "0 1800");
  Send(QByteArray("type Model 4 Val2 ") + kRaisedHeight);
  state = Send("key enter");
  double high = 0.0;
  for (const QJsonValue ceiling : Window(state)["ceilings"].toArray())
    high = std::max(high, ceiling["high"].toDouble());
  EXPECT_DOUBLE_EQ(high, 2800.0) << Dump(Window(state));
  Picture("raised");

  // The wizard, daylight on, opens the lighting window and calculates.
  state = OpenLightingWindow(true);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  // From the south, high above: the south walls turn their backs.
  Send("camera 2000 -5000 14000 2000 0 0");
  Send("click Cam CamSnp");
  // The tatami room's floor, lit through the doorway only.
  state = Send("probe 3500,1000,0 4500,1000,0 3500,2000,0 4500,2000,0");
  const QImage lit = Picture("lit");
  const std::optional<double> tatami = MeanGrey(lit, Send("report"), 1);
  ASSERT_TRUE(tatami) << "the tatami room is out of view";
  EXPECT_GT(*tatami, kBlackLevel) << "no light comes through the doorway";

  // A walking viewpoint: the view stood in the living room at eye height
  // (as 前後移動 and ｶﾒﾗの設定 take it there), 見回し, 視点の保存.
  Send("camera -1500 -1500 1500 2500 1500 1500");
  state = Send("click Cam CamRotWlk");
  Send("click Cam CamSav");
  Picture("walk");

  // A second one made from a view looking down, as users make them: from
  // the living room 1500 above the floor, 30 degrees down along y = 1500
  // towards the doorway of the tatami room; 見回し, 視点の保存. The lighting
  // window's view stays on it, so the viewer opens on it too.
  Send("click Cam CamRotObt");
  Send(QByteArray("camera ") + kDownEye + " " + kDownTarget);
  Send("click Cam CamRotWlk");
  Send("click Cam CamSav");
  Send("shot guide-walk-looking-down");
  Keep("guide-walk-looking-down.png", "guide/walk-looking-down.png");

  // ﾋﾞｭｰｱｰ変換: the viewer opens on the lighting window's view.
  const fs::path viewer = m_folder.Path() / "home.kvv";
  Send("file " + QByteArray::fromStdString(viewer.string()));
  Send("click Light LgtCnv");
  ASSERT_TRUE(fs::exists(viewer));
  state = Until([](const QJsonObject& now) {
    return now["windows"].toArray().size() == 3 && WindowAt(now, 2)["loaded"].toBool();
  });
  ASSERT_TRUE(WindowAt(state, 2)["loaded"].toBool()) << Dump(state);
  const Viewpoints saved = ViewpointsIn(viewer);
  ASSERT_GT(saved.level, 0) << "the file holds no level walking viewpoint";
  ASSERT_GT(saved.down, 0) << "the file holds no walking viewpoint looking down";
  if (saved.openingWalks) ExpectAtEyeHeight(WindowAt(state, 2), "opened");
  Send("shot guide-viewer-opened");
  Keep("guide-viewer-opened.png", "guide/viewer-opened.png");

  state = Send("kvvcamera " + QByteArray::number(saved.level));
  EXPECT_TRUE(state["tools"].toObject()["Kvv"].toObject()["KvvWlk"].toBool()) << Dump(state);
  for (int step = 0; step < 5; ++step) Send("key up");
  Picture("viewer");

  // The viewpoint looking down, chosen in the tree and walked with the up
  // arrow through the doorway into the tatami room, at eye height all along.
  state = Send("kvvcamera " + QByteArray::number(saved.down));
  ExpectAtEyeHeight(WindowAt(state, 2), "chosen");
  Send("shot guide-viewer-looking-down");
  Keep("guide-viewer-looking-down.png", "guide/viewer-looking-down.png");
  for (int step = 0; step < kMostSteps && WindowAt(state, 2)["target"][0].toDouble() <= kInTatamiRoom; ++step) {
    state = Send("key up");
    ExpectAtEyeHeight(WindowAt(state, 2), "walked");
  }
  EXPECT_GT(WindowAt(state, 2)["target"][0].toDouble(), kInTatamiRoom) << Dump(WindowAt(state, 2));
  Send("shot guide-viewer-walked-looking-down");
  Keep("guide-viewer-walked-looking-down.png", "guide/viewer-walked-looking-down.png");

  // The same in the page the viewer writes, in the browser.
  WalkThePage(saved, saved.down, WindowAt(state, 2)["target"][1].toDouble());
}

}  // namespace
