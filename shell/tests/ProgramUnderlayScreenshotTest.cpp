// A plan traced over an underlay picture through the real program's windows.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "platform/os/Registry.h"
#include "shell/tests/ModellingProgram.h"

namespace {

// The wizard's first page: the load check, the browse button and the
// use-defaults check; then its Finish button.
constexpr int kLoadPicture = 1159;
constexpr int kBrowse = 1144;
constexpr int kUseDefaults = 1160;
// A picture of 200 x 100 pixels, trimmed whole, its axis at its lower left
// corner, 50 mm a pixel: on the plan it covers (0, 0) to (10000, 5000), so
// its right edge is the work plane's edge (the plane spans ±10000).
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 100;
constexpr char kTrim[] = "-100 -50 100 50";
constexpr char kAxis[] = "-100 -50 0";
constexpr char kScale[] = "50";
constexpr double kPlanWidth = 10000.0;
constexpr double kPlanHeight = 5000.0;
// Pixels beyond the plane's extents that are still on its edge as drawn.
constexpr char kOnTheEdge[] = "2 0";
// The top view: view 2, the lower of the two of 上下二分割, wide enough to
// show the plane's edge with room beyond it.
constexpr char kTopView[] = "2";

class ProgramUnderlayScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonValue& value) { return QJsonDocument(value.toObject()).toJson().constData(); }
  // Where a plan point shows in the main window's picture through a view.
  QJsonArray Where(const char* view, double x, double y) {
    const QJsonObject state =
        Send(QByteArray("where ") + view + " " + QByteArray::number(x) + " " + QByteArray::number(y));
    return state["notes"]["where"].toArray();
  }
  // A click of the left button at a plan point of the top view, moved by
  // pixels when `off` is given.
  void Click(double x, double y, const char* off = "") {
    const QByteArray at = QByteArray::number(x) + " " + QByteArray::number(y) + (*off ? " " : "") + off;
    for (const char* action : {"move", "down", "up"}) Send(QByteArray("mouse ") + kTopView + " " + action + " " + at);
  }
  // A new model made through the work-plane wizard with a picture, placed
  // by the wizard's stored defaults.
  QJsonObject StartWithUnderlay() {
    auto defaults = orv::RegistryKey::Create(orv::kSuiteSharedKey);
    defaults->SetString("IWPTrim", kTrim);
    defaults->SetString("IWPAxis", kAxis);
    defaults->SetString("IWPNorth", "0");
    defaults->SetString("IWPScale", kScale);
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    const std::string path = (m_folder.Path() / "plan.bmp").string();
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));

    SaveSettingNumber("Settings", "MainWidth", 18900.0f);
    SaveSettingNumber("Settings", "MainHeight", 14850.0f);
    Start(m_program, {});
    if (WaitForReport(++m_reports).isEmpty()) return {};
    Send(QByteArray("file ") + path.c_str());
    const QByteArray finish = QByteArray::number(program_test::kWizardFinish);
    Send("dialog mdl::CImgWiz " + finish + " " + QByteArray::number(kLoadPicture) + " " + QByteArray::number(kBrowse) +
         " " + QByteArray::number(kUseDefaults) + " " + finish);
    return Send("click Standard new");
  }
};

TEST_F(ProgramUnderlayScreenshotTest, FitAllShowsAPictureAloneAndCornersOnThePlanesEdgeAreTraced) {
  QJsonObject state = StartWithUnderlay();
  ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
  ASSERT_TRUE(Window(state)["underlay"].toBool()) << Dump(state);

  // 全体表示 in the perspective view puts the picture, all there is, in the
  // middle of the view and shows all of it.
  Send("click Cam CamSnp");
  Send("shot underlay_fit");
  Keep("underlay_fit.png", "underlay_fit_all.png");
  const QJsonArray middle = Where("1", kPlanWidth / 2, kPlanHeight / 2);
  const QJsonArray low = Where("1", 0, 0);
  const QJsonArray high = Where("1", kPlanWidth, kPlanHeight);
  ASSERT_EQ(middle.size(), 2);
  ASSERT_EQ(low.size(), 2);
  ASSERT_EQ(high.size(), 2);
  EXPECT_NEAR(middle[0].toDouble(), (low[0].toDouble() + high[0].toDouble()) / 2, 60.0);
  EXPECT_GT(std::abs(high[0].toDouble() - low[0].toDouble()), 100.0) << "the picture fills the view";

  // The plan's outline traced with the continuous wall tool in the top view,
  // its right-hand corners clicked on the plane's edge just beyond the
  // picture: four walls round the picture.
  Send("click MltViw MltViw3");
  Send("click Cam CamSnp");
  Send("click Model MdlWalPly");
  Click(0, 0);
  Click(kPlanWidth, 0, kOnTheEdge);
  Click(kPlanWidth, kPlanHeight, kOnTheEdge);
  Click(0, kPlanHeight);
  Click(0, 0);
  state = Send("key escape");
  Send("shot underlay_traced");
  Keep("underlay_traced.png", "underlay_traced.png");
  const QJsonArray walls = Window(state)["walls"].toArray();
  ASSERT_EQ(walls.size(), 4) << Dump(Window(state));
  EXPECT_EQ(walls[0].toArray(), QJsonArray({0, 0, 10000, 0}));
  EXPECT_EQ(walls[1].toArray(), QJsonArray({10000, 0, 10000, 5000}));
  EXPECT_EQ(walls[2].toArray(), QJsonArray({10000, 5000, 0, 5000}));
  EXPECT_EQ(walls[3].toArray(), QJsonArray({0, 5000, 0, 0}));
}

}  // namespace
