// The ceiling-and-floor page's routes taken through the real program: the
// guide's raised ceiling, its shape chosen and its frame's line picked, with
// the pointer going on over the rooms and clicking in them; and a dressed
// home's common floor and ceiling made stepped, a line raised by a typed
// height, every part kept where it stands on the floor or hangs from the
// ceiling, facing as it did, and undone.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr char kRoomPage[] = "4";

class ProgramSectionEditsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QString S(const char* text) { return QString::fromUtf8(text); }

  // Each placed part by its name and plan place: its height and heading.
  struct Stand {
    double z;
    double heading;
  };
  static std::map<std::string, Stand> Stands(const QJsonObject& state) {
    std::map<std::string, Stand> stands;
    for (const QJsonValue part : Window(state)["placed"].toArray()) {
      const QJsonArray at = part["at"].toArray();
      const std::string key = part["name"].toString().toStdString() + " @" +
                              std::to_string(std::lround(at[0].toDouble())) + "," +
                              std::to_string(std::lround(at[1].toDouble()));
      stands[key] = {at[2].toDouble(), part["heading"].toDouble()};
    }
    return stands;
  }
  // The parts of `was` that are gone or face elsewhere in `is`.
  static std::string Turned(const std::map<std::string, Stand>& was, const std::map<std::string, Stand>& is) {
    std::string text;
    for (const auto& [key, stand] : was) {
      const auto now = is.find(key);
      if (now == is.end()) {
        text += key + " is gone\n";
      } else if (now->second.heading != stand.heading) {
        text += key + " faces " + std::to_string(now->second.heading) + " for " + std::to_string(stand.heading) + "\n";
      }
    }
    return text;
  }
  // The common floor or ceiling made stepped on the ceiling-and-floor page,
  // its line at x = 5000 picked in the plan and raised to the typed height.
  QJsonObject RaiseCommonLine(const char* common, const char* height) {
    Send(QByteArray("click Model ") + common);
    Send("click MdlCel MdlCelZig");
    Send("click Model MdlRomSel");
    const QJsonObject picked = ClickView(2, "5000 -1500");
    EXPECT_EQ(Window(picked)["selTyp"].toString(), "ZigSlp") << Dump(picked);
    Send(QByteArray("type Model ") + kRoomPage + " Val2 " + height);
    return Send("key enter");
  }
};

// The guide's raised living-room ceiling drawn in a new model: its ceiling
// chosen in the plan and its shape made 織り上げ面, then the pointer over that
// room and the next, and a click there; its frame added and a line of it
// picked, then the pointer and a click in another room. The program goes on,
// the section taking the clicks as its own.
TEST_F(ProgramSectionEditsScreenshotTest, TheGuidesCeilingRouteGoesOnOverTheRoomsOnceTheShapeIsChosen) {
  QJsonObject state = StartWithNewModel();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("library off");
  state = TypeGuideHome();
  ASSERT_EQ(Window(state)["rooms"].toInt(), 4) << Dump(state);
  Send("click MltViw MltViw6");

  Send(QByteArray("page Model ") + kRoomPage);
  Send("click Model MdlRomSel");
  state = ClickView(2, "-2000 -2500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  Send("click MdlCel MdlCelUne");
  Send("mouse 2 move -1000 -1000");
  Send("mouse 2 move 4500 -1500");
  state = ClickView(2, "4500 -1500");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
  EXPECT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  Shot("ceiling-shape-then-another-room");
  Keep("ceiling-shape-then-another-room.png", "section-edits/ceiling-shape-then-another-room.png");

  Send("click Model MdlEdgAdd");
  ClickView(2, "1500 1800");
  Send("click Model MdlRomSel");
  state = ClickView(2, "0 1800");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  Send("mouse 2 move 0 0");
  state = ClickView(2, "4500 1500");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
  Shot("edit-line-then-another-room");
  Keep("edit-line-then-another-room.png", "section-edits/edit-line-then-another-room.png");
}

// The dressed home's common floor made stepped and its line at x = 5000
// raised by 200: west of it the floor slopes up, and every part stays, the
// furniture on the slope facing as it did, the doors in their walls and
// chosen there with a click; undone, all stands as it stood. The common
// ceiling's line raised the same way: its lamps hang on, facing as before.
TEST_F(ProgramSectionEditsScreenshotTest, ADressedHomeKeepsItsPartsWhenAFloorOrCeilingLineRises) {
  const fs::path home = m_folder.Path() / "home.kvm";
  fs::copy_file(fs::path(ORV_TEST_DATA) / "dressed-home-angled-wall.kvm", home);
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  Start(m_program, QString::fromStdString(home.string()));
  WaitForReport(++m_reports);
  QJsonObject state = Send("click MltViw MltViw6");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("library off");
  const std::map<std::string, Stand> first = Stands(state);
  ASSERT_EQ(first.size(), 11u) << Dump(Window(state));

  Send(QByteArray("page Model ") + kRoomPage);
  state = RaiseCommonLine("MdlRomFlr", "200");
  std::map<std::string, Stand> now = Stands(state);
  EXPECT_EQ(Turned(first, now), "") << Dump(Window(state));
  // At x = 500 the floor rose by 110.
  EXPECT_DOUBLE_EQ(now["ダイニングテーブル @500,500"].z, 110.0) << Dump(Window(state));
  EXPECT_DOUBLE_EQ(now["3人掛けソファ @500,-2000"].z, 110.0) << Dump(Window(state));
  Shot("floor-line-raised");
  Keep("floor-line-raised.png", "section-edits/floor-line-raised.png");

  // The entrance door, set in the south wall from outside, chosen in the
  // front view.
  Send("click Standard Select");
  state = ClickView(4, "5000 -3075 1500");
  EXPECT_EQ(Window(state)["selTyp"].toString(), "PnlAtc") << Dump(state);

  Send("click Standard Undo");
  state = Send("click Standard Undo");
  EXPECT_EQ(Window(state)["undo"].toInt(), 0) << Dump(state);
  now = Stands(state);
  EXPECT_EQ(Turned(first, now), "") << Dump(Window(state));
  EXPECT_DOUBLE_EQ(now["3人掛けソファ @500,-2000"].z, 0.0) << Dump(Window(state));

  state = RaiseCommonLine("MdlRomCel", "2700");
  now = Stands(state);
  EXPECT_EQ(Turned(first, now), "") << Dump(Window(state));
  Shot("ceiling-line-raised");
  Keep("ceiling-line-raised.png", "section-edits/ceiling-line-raised.png");
}

}  // namespace
