// Files that fail to open while a plan is open in the real program: one
// open already and a damaged one. The plan's window stays drawn, active and
// usable, its commands enabled.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// A view drawn as it should be has few pure black pixels (lines, text);
// a blacked-out one is black all over.
constexpr double kMostlyBlack = 0.5;

class ProgramFailedOpenScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  // The share of the pixels of the document area that are pure black.
  static double BlackShare(const QImage& picture, const QJsonObject& state) {
    const QJsonArray area = state["area"].toArray();
    const QRect rect = QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt()) & picture.rect();
    if (rect.isEmpty()) return 1.0;
    long black = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) black += (picture.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    }
    return static_cast<double>(black) / (static_cast<double>(rect.width()) * rect.height());
  }
  // The tools of the Standard band that act on the active plan.
  static QJsonObject PlanTools(const QJsonObject& state) {
    QJsonObject tools;
    for (const char* name : {"save", "print", "Undo"}) tools[name] = Enabled(state, "Standard", name);
    return tools;
  }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
};

TEST_F(ProgramFailedOpenScreenshotTest, AFileOpenAlreadyOrDamagedLeavesTheOpenPlanDrawnAndUsable) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  const fs::path plan = m_folder.Path() / "plan.kvm";
  Send("file " + QByteArray::fromStdString(plan.string()));
  Send("click mnuFile saveas");
  // The same plan, cut off half way.
  std::ifstream saved(plan, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 100U);
  const fs::path damaged = m_folder.Path() / "damaged.kvm";
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  // A damaged sample whose column has no depth.
  const fs::path columns = m_folder.Path() / "columns.kvm";
  fs::copy_file((fs::path(ORV_TEST_DATA) / "../../../model/io/tests/data/flat-column.kvm").lexically_normal(), columns);

  struct Step {
    const char* layout;
    const char* maximize;
    fs::path file;
    const char* shot;
    // Whether the window that was to take the file gets a document to read
    // into, and shows the reading, before it fails.
    bool reads;
    // What the message says after the file's name: why the file was refused.
    const char* reason;
  };
  const Step steps[] = {
      {"MltViw1", "maximize", plan, "failed_open_in_use", false, " は既に使用しているので開けません。"},
      {"MltViw6", "report", damaged, "failed_open_damaged", true,
       " は読み込みでｴﾗｰが発生しました。\n\nﾌｧｲﾙが途中で終わっています ("},
      {"MltViw1", "report", columns, "failed_open_column", true,
       " は読み込みでｴﾗｰが発生しました。\n\n柱の幅が許容誤差より小さいです (柱のﾃﾞｰﾀ \"柱\" : 5069 ﾊﾞｲﾄ目から)"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    Send(QByteArray("click MltViw ") + step.layout);
    QJsonObject before = Send(step.maximize);
    const QJsonObject tools = PlanTools(before);
    ASSERT_EQ(tools, (QJsonObject{{"save", true}, {"print", true}, {"Undo", true}})) << Dump(before);
    EXPECT_LT(BlackShare(Shot(QByteArray(step.shot) + "_before"), before), kMostlyBlack);
    Keep((std::string(step.shot) + "_before.png").c_str(), (std::string(step.shot) + "_before.png").c_str());
    const int messages = before["messages"].toArray().size();

    Send("file " + QByteArray::fromStdString(step.file.string()));
    QJsonObject state = Send("click Standard open");
    const QJsonArray told = state["messages"].toArray();
    ASSERT_EQ(told.size(), messages + 1) << "the failure is told";
    const std::string message = told.last().toString().toStdString();
    EXPECT_EQ(message.rfind(step.file.string() + step.reason, 0), 0u) << message;
    ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
    EXPECT_TRUE(Window(state)["active"].toBool()) << Dump(state);
    EXPECT_EQ(Window(state)["layout"].toString(), step.layout);
    EXPECT_EQ(PlanTools(state), tools) << Dump(state);
    EXPECT_EQ(Window(state)["maximized"], Window(before)["maximized"]);
    // A window refused at once never took the activation from the plan's,
    // nor restored it from maximized and back.
    if (!step.reads) EXPECT_EQ(state["activations"].toInt(), before["activations"].toInt());
    const QImage after = Shot(step.shot);
    Keep((std::string(step.shot) + ".png").c_str(), (std::string(step.shot) + ".png").c_str());
    EXPECT_LT(BlackShare(after, state), kMostlyBlack) << "the plan's views are drawn";
    // Each view the layout shows has its grid and walls over the document's
    // background, without a click in it.
    for (const QJsonValue view : Window(state)["views"].toArray()) {
      if (!view["shown"].toBool()) continue;
      SCOPED_TRACE(Dump(view.toObject()));
      const auto pixels = CountViewPixels(after, view.toObject());
      EXPECT_GT(pixels.background, 0.1);
      EXPECT_GT(pixels.drawn, 0.01);
    }
    // The plan goes on taking commands.
    state = Send("click Standard Undo");
    EXPECT_EQ(Walls(state), 3);
    Send("click Standard Redo");
  }
}

}  // namespace
