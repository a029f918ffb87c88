// A home of three rooms drawn, furnished and lit in the real program; its
// lighting view stood in the living room to look round and written as a
// viewer file; the viewer window walks from the living room through the
// inner door into the next room and up to its front wall.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "core/geometry/primitives/Vector.h"
#include "shell/app/UserSettings.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What a wizard's Finish ends with.
constexpr int kWizardFinish = 0x3025;
// The walls of the home: 9000 x 6000, a wall across at x = 4000 and one
// from it to the right at y = 3000; 150 thick.
constexpr const char* kWalls[][4] = {{"0", "0", "9000", "0"},       {"9000", "0", "9000", "6000"},
                                     {"9000", "6000", "0", "6000"}, {"0", "6000", "0", "0"},
                                     {"4000", "0", "4000", "6000"}, {"4000", "3000", "9000", "3000"}};
constexpr double kHalfWall = 75.0;
constexpr double kInnerWall = 4000.0;
constexpr double kCrossWall = 3000.0;
// Arrow-key steps the walk may take to reach the next room, and to meet its front wall.
constexpr int kStepsToTheNextRoom = 40;
constexpr int kStepsToTheWall = 30;
// Right-arrow turns that face the walker from +x to -y, at the viewer's 10 degrees a turn.
constexpr int kQuarterTurn = 9;
// A level walker: how far its eye may rise or fall per unit of its view's reach.
constexpr double kLevelSlope = 0.02;

class ProgramWalkScreenshotTest : public program_test::ProgramTest {
 protected:
  static QJsonObject Viewer(const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["kind"].toString() == "viewer") return window.toObject();
    }
    return {};
  }
  static CVector3D Point(const QJsonObject& viewer, const char* name) {
    const QJsonArray xyz = viewer[name].toArray();
    return {xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()};
  }
  static bool Tool(const QJsonObject& state, const char* list, const char* name) {
    return state[list].toObject()["Kvv"].toObject()[name].toBool();
  }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
  // Arrow-key steps until the walker's target holds what `done` looks for;
  // the viewer's state then.
  QJsonObject Walk(const char* key, int steps, const std::function<bool(const CVector3D&)>& done) {
    QJsonObject viewer;
    for (int k = 0; k < steps; ++k) {
      viewer = Viewer(Send(QByteArray("key ") + key));
      if (done(Point(viewer, "target"))) break;
    }
    return viewer;
  }
  static bool Level(const QJsonObject& viewer) {
    const CVector3D eye = Point(viewer, "eye");
    const CVector3D target = Point(viewer, "target");
    const double reach = std::hypot(target.x - eye.x, target.y - eye.y);
    return reach > 0.0 && std::abs(target.z - eye.z) < kLevelSlope * reach;
  }
};

TEST_F(ProgramWalkScreenshotTest, TheLitHomeIsWalkedFromTheLivingRoomThroughTheInnerDoor) {
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  Send("dialog mdl::CImgWiz " + QByteArray::number(kWizardFinish));
  ASSERT_EQ(Send("click Standard new")["windows"].toArray().size(), 1);
  Send("click Model MdlWalDrw");
  for (const auto& wall : kWalls) {
    Send(QByteArray("type Model 0 Val0 ") + wall[0]);
    for (int k = 1; k < 4; ++k) {
      Send("key tab");
      Send(QByteArray("keys ") + wall[k]);
    }
    Send("key enter");
  }
  Send("click MltViw MltViw6");
  // View 1 is the perspective view: the inner wall shows there above the front wall.
  Send(QString::fromUtf8("drag 1 /建具/引き戸 1 4000 1500 2000").toUtf8());
  Send(QString::fromUtf8("drag 1 /建具/片開きドア 4 6500 0 1000").toUtf8());
  Send(QString::fromUtf8("drag 1 /建具/腰窓 3 0 3000 1200").toUtf8());
  Send(QString::fromUtf8("drag 1 /ソファ/3人掛けソファ 2 2000 1000").toUtf8());
  Send(QString::fromUtf8("drag 1 /照明/フロアライト 2 3500 5500").toUtf8());
  // The next room gets a lamp of its own, so that the walk ends in light.
  QJsonObject state = Send(QString::fromUtf8("drag 1 /照明/フロアライト 2 8500 500").toUtf8());
  const QJsonArray placed = state["windows"][0]["placed"].toArray();
  ASSERT_TRUE(std::any_of(placed.begin(), placed.end(),
                          [](const QJsonValue& part) {
                            return part["name"].toString() == QString::fromUtf8("引き戸") &&
                                   std::abs(part["at"][0].toDouble() - kInnerWall) < kHalfWall + 1.0;
                          }))
      << "the door is not in the inner wall: " << Dump(state);

  Send("dialog lgt::CLgtClcWiz " + QByteArray::number(kWizardFinish));
  Send("page Model 8");
  state = Send("click Model MdlLgtWiz");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  // The walk reads where the walls and doors stand, not how the light fell.
  state = CalculateDirectLightOnly();
  ASSERT_FALSE(state["windows"][1]["calc"].toBool()) << Dump(state);

  // The lighting view stands in the living room at eye height, level,
  // looking towards the inner door; looking round from there makes it a
  // walker where it stands.
  Send("camera 1500 1500 1500 4000 1500 1500");
  Send("click Cam CamRotWlk");
  Send("shot lighting_view");
  Keep("lighting_view.png", "walk_lighting_view.png");

  // Written and shown: the viewer opens the lighting view's camera as a walk
  // camera, on its walk tool.
  const fs::path viewer = m_folder.Path() / "home.kvv";
  Send("file " + QByteArray::fromStdString(viewer.string()));
  Send("click Light LgtCnv");
  ASSERT_TRUE(fs::exists(viewer));
  state = Until([](const QJsonObject& now) { return Viewer(now)["loaded"].toBool(); });
  ASSERT_TRUE(Viewer(state)["loaded"].toBool()) << Dump(state);
  EXPECT_FALSE(state["messages"].toArray().contains(QString::fromUtf8("ﾌｧｲﾙを開くことができませんでした。")))
      << "the viewer cannot read the file";
  state = Send("shot walk_start");
  EXPECT_TRUE(Tool(state, "tools", "KvvWlk")) << Dump(state);
  EXPECT_FALSE(Tool(state, "tools", "KvvRot"));
  EXPECT_TRUE(Tool(state, "checked", "KvvWlk"));
  QJsonObject walker = Viewer(state);
  const CVector3D start = Point(walker, "target");
  EXPECT_GT(start.x, kHalfWall);
  EXPECT_LT(start.x, kInnerWall - kHalfWall) << "the walk starts in the living room";
  EXPECT_TRUE(Level(walker)) << Dump(walker);
  // The walker's eye stands at its height over the floor.
  const double eyeHeight = start.z;
  EXPECT_GT(eyeHeight, 0.0);
  EXPECT_LT(eyeHeight, 2500.0);
  Keep("walk_start.png", "walk_start.png");

  // Forward through the inner door into the next room, upright at the same height.
  walker = Walk("up", kStepsToTheNextRoom, [](const CVector3D& at) { return at.x > kInnerWall + 500.0; });
  const CVector3D next = Point(walker, "target");
  EXPECT_GT(next.x, kInnerWall + kHalfWall) << "the walk did not pass the inner door: " << Dump(walker);
  EXPECT_GT(next.y, kHalfWall);
  EXPECT_LT(next.y, kCrossWall - kHalfWall);
  EXPECT_NEAR(next.z, eyeHeight, 1.0);
  EXPECT_TRUE(Level(walker)) << Dump(walker);
  Send("shot walk_next_room");
  Keep("walk_next_room.png", "walk_next_room.png");

  // Turned to the front wall and walked on: the wall stops the walker in the room.
  for (int k = 0; k < kQuarterTurn; ++k) Send("key right");
  walker = Walk("up", kStepsToTheWall, [](const CVector3D&) { return false; });
  const CVector3D stopped = Point(walker, "target");
  EXPECT_GT(stopped.y, kHalfWall) << "the walker went through the front wall: " << Dump(walker);
  EXPECT_LT(stopped.y, next.y);
  EXPECT_EQ(Point(Viewer(Send("key up")), "target"), stopped) << "the wall lets the walker on";
  EXPECT_NEAR(stopped.z, eyeHeight, 1.0);
  Send("shot walk_wall");
  Keep("walk_wall.png", "walk_wall.png");
}

}  // namespace
