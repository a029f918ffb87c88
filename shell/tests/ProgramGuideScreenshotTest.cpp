// The example of the user guide taken through the real program, step by step
// as the guide tells it, with the guide's pictures taken on the way: a home
// of three rooms drawn around the origin, doors, a doorway and windows set
// into its walls from the elevations and the 3-D view, ceiling lights hung
// from the bottom view, the living room's ceiling raised, the lighting
// calculated, a walking viewpoint saved in the lighting window and the
// viewer file walked. The tatami room has no lamp and no window: its light
// comes through the doorway.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// A floor is dark at most at this grey level; the tatami room, lit only
// through its doorway, is brighter than that.
constexpr double kBlackLevel = 12.0;
// The raised ceiling's height, mm.
constexpr char kRaisedHeight[] = "2800";

class ProgramGuideScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QJsonObject WindowAt(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }
  QImage Picture(const char* name) { return GuidePicture(name); }
};

TEST_F(ProgramGuideScreenshotTest, TheGuidesHomeIsDrawnFurnishedRaisedLitAndWalked) {
  // 新規作成: one 3-D view.
  QJsonObject state = StartWithNewModel();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("library off");
  Picture("new");

  // The walls typed; the four views of ﾏﾙﾁﾋﾞｭｰ -> 四分割.
  Send("click Model MdlWalDrw");
  const char* walls[][4] = {{"-2500", "-3000", "6500", "-3000"}, {"6500", "-3000", "6500", "3000"},
                            {"6500", "3000", "-2500", "3000"},   {"-2500", "3000", "-2500", "-3000"},
                            {"2500", "-3000", "2500", "3000"},   {"2500", "0", "6500", "0"}};
  for (const auto& wall : walls) state = TypeWall(wall[0], wall[1], wall[2], wall[3]);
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

  // ﾋﾞｭｰｱｰ変換: the viewer opens on the saved walking viewpoint.
  const fs::path viewer = m_folder.Path() / "home.kvv";
  Send("file " + QByteArray::fromStdString(viewer.string()));
  Send("click Light LgtCnv");
  ASSERT_TRUE(fs::exists(viewer));
  state = Until([](const QJsonObject& now) {
    return now["windows"].toArray().size() == 3 && WindowAt(now, 2)["loaded"].toBool();
  });
  state = Send("kvvcamera 1");
  EXPECT_TRUE(state["tools"].toObject()["Kvv"].toObject()["KvvWlk"].toBool()) << Dump(state);
  for (int step = 0; step < 5; ++step) Send("key up");
  Picture("viewer");
}

}  // namespace
