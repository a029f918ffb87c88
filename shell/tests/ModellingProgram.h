#pragma once

// A modelling program under test: the program started in a new model, and
// walls typed into the wall page's fields or drawn with the mouse.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <filesystem>
#include <optional>

#include "shell/app/UserSettings.h"
#include "shell/tests/ProgramFixture.h"

namespace program_test {

// What the work-plane wizard's Finish ends with.
constexpr int kWizardFinish = 0x3025;
// The lighting wizard's Next and its radio "ライティングウィンドウを開いて計算を開始する".
constexpr int kLightWizardNext = 0x3024;
constexpr int kLightOpenAndCalculate = 1040;

// The user guide's pictures: this wide, JPEG of this quality.
constexpr int kGuideWidth = 640;
constexpr int kGuideQuality = 70;

// The background of a model's views, (0.25, 0.25, 0.5) in bytes.
inline const QColor kModelBackground(64, 64, 128);

// What a view's part of a picture holds: how much of it is the model's
// background colour exactly, how much pure black, and how much neither (the
// grid, the walls). A view drawn shows some of each but black; an undrawn
// one is one colour all over.
struct ViewPixels {
  double background = 0.0;
  double black = 0.0;
  double drawn = 0.0;
};

class ModellingProgramTest : public ProgramTest {
 protected:
  static QJsonObject Window(const QJsonObject& state) { return state["windows"][0].toObject(); }
  static int Walls(const QJsonObject& state) { return Window(state)["walls"].toArray().size(); }
  // How many placed parts go by the name.
  static int Placed(const QJsonObject& state, const char* name) {
    int count = 0;
    for (const QJsonValue part : Window(state)["placed"].toArray()) {
      count += part["name"].toString() == QString::fromUtf8(name) ? 1 : 0;
    }
    return count;
  }
  static bool Enabled(const QJsonObject& state, const char* band, const char* tool) {
    return state["tools"][band][tool].toBool();
  }
  // A picture of the main window as it shows now, saved as <name>.png.
  QImage Shot(const QByteArray& name) {
    Send("shot " + name);
    return QImage(QString::fromStdString((Report() / (name.toStdString() + ".png")).string()));
  }
  // A picture for the user guide, of the main window or of a shown window of
  // the class: kept as it is among the screenshots and, smaller, as the
  // guide's JPEG.
  QImage GuidePicture(const char* name, const QByteArray& window = {}) {
    Send(QByteArray("shot guide-") + name + (window.isEmpty() ? QByteArray() : " " + window));
    const std::filesystem::path saved = Report() / (std::string("guide-") + name + ".png");
    const std::filesystem::path kept = std::filesystem::path(ORV_SCREENSHOT_DIR) / "program" / "guide";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(saved, kept / (std::string(name) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
    const QImage picture(QString::fromStdString(saved.string()));
    EXPECT_FALSE(picture.isNull()) << name;
    const QImage small = picture.width() > kGuideWidth ? picture.scaledToWidth(kGuideWidth, Qt::SmoothTransformation)
                                                       : picture;
    small.save(QString::fromStdString((kept / (std::string(name) + ".jpg")).string()), "JPG", kGuideQuality);
    return picture;
  }
  // A picture the program saved in its report folder, kept under the screenshots.
  void Keep(const char* saved, const char* kept) {
    const std::filesystem::path screenshot = std::filesystem::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    std::filesystem::create_directories(screenshot.parent_path());
    ASSERT_TRUE(std::filesystem::exists(Report() / saved)) << saved;
    std::filesystem::copy_file(Report() / saved, screenshot, std::filesystem::copy_options::overwrite_existing);
  }
  // The program in a main window of 1260 x 990 pixels at 96 dots an inch,
  // wide enough for the modelling page's fields, and a new model made
  // through the work-plane wizard; the state then.
  QJsonObject StartWithNewModel() {
    WideMainWindow();
    Start(m_program, {});
    if (WaitForReport(++m_reports).isEmpty()) return {};
    Send("dialog mdl::CImgWiz " + QByteArray::number(kWizardFinish));
    return Send("click Standard new");
  }
  // The program in that main window on a copy of the home file in the
  // test's folder; the state once it has opened.
  QJsonObject StartOnCopyOf(const std::filesystem::path& home) {
    const std::filesystem::path copy = m_folder.Path() / home.filename();
    std::filesystem::copy_file(home, copy);
    WideMainWindow();
    Start(m_program, QString::fromStdString(copy.string()));
    return WaitForReport(++m_reports);
  }
  void WideMainWindow() {
    SaveSettingNumber("Settings", "MainWidth", 18900.0f);
    SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  }
  // A wall typed into the wall page's fields: Tab moves between them, Enter enters.
  QJsonObject TypeWall(const char* x0, const char* y0, const char* x1, const char* y1) {
    Send(QByteArray("type Model 0 Val0 ") + x0);
    for (const char* value : {y0, x1, y1}) {
      Send("key tab");
      Send(QByteArray("keys ") + value);
    }
    return Send("key enter");
  }
  // The four walls of a room 3600 x 2700 typed in with the wall tool.
  QJsonObject TypeRoom() {
    Send("click Model MdlWalDrw");
    TypeWall("0", "0", "3600", "0");
    TypeWall("3600", "0", "3600", "2700");
    TypeWall("3600", "2700", "0", "2700");
    return TypeWall("0", "2700", "0", "0");
  }
  // The walls of the guide's example home typed in with the wall tool: 9000
  // x 6000 round the origin, cut into the living room on the left (its
  // middle at the origin), the room with the entrance on the lower right
  // and the tatami room on the upper right.
  QJsonObject TypeGuideHome() {
    Send("click Model MdlWalDrw");
    const char* walls[][4] = {{"-2500", "-3000", "6500", "-3000"}, {"6500", "-3000", "6500", "3000"},
                              {"6500", "3000", "-2500", "3000"},   {"-2500", "3000", "-2500", "-3000"},
                              {"2500", "-3000", "2500", "3000"},   {"2500", "0", "6500", "0"}};
    QJsonObject state;
    for (const auto& wall : walls) state = TypeWall(wall[0], wall[1], wall[2], wall[3]);
    return state;
  }
  // The colour of a picture of the main window where a point of the plan (or
  // of another view) shows.
  QColor ColourAt(const QImage& picture, const QByteArray& point, const QByteArray& view = "2") {
    const QJsonObject state = Send("where " + view + " " + point);
    const QJsonArray where = state["notes"]["where"].toArray();
    return picture.pixelColor(where[0].toInt(), where[1].toInt());
  }
  // The pixels of a picture of the main window within a view that a report
  // describes, the frame along the view's border left out.
  static ViewPixels CountViewPixels(const QImage& picture, const QJsonObject& view) {
    constexpr int kBorder = 4;
    const QJsonArray place = view["place"].toArray();
    const QRect rect = QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt())
                           .adjusted(kBorder, kBorder, -kBorder, -kBorder) &
                       picture.rect();
    ViewPixels pixels;
    if (rect.isEmpty()) return pixels;
    long background = 0;
    long black = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QRgb rgb = picture.pixel(x, y) & 0xFFFFFF;
        background += rgb == (kModelBackground.rgb() & 0xFFFFFF) ? 1 : 0;
        black += rgb == 0 ? 1 : 0;
      }
    }
    const double all = static_cast<double>(rect.width()) * rect.height();
    pixels.background = static_cast<double>(background) / all;
    pixels.black = static_cast<double>(black) / all;
    pixels.drawn = 1.0 - pixels.background - pixels.black;
    return pixels;
  }
  // The wood of the floors and of the library's doors: redder than blue,
  // where the ground, the grid and the walls are grey and the sky blue.
  static bool IsWood(const QColor& colour) { return colour.red() - colour.blue() > 30; }
  // A click of the left button at a point of a view: the pointer moved
  // there, pressed and let go.
  QJsonObject ClickView(int view, const QByteArray& at) {
    const QByteArray mouse = "mouse " + QByteArray::number(view);
    Send(mouse + " move " + at);
    Send(mouse + " down " + at);
    return Send(mouse + " up " + at);
  }
  // The floor of the typed room chosen in the plan of the four views with
  // the select tool of the surface page (page 3), which chooses the work
  // plane of the surface clicked.
  QJsonObject ChooseFloor() {
    Send("click MltViw MltViw6");
    Send("page Model 3");
    Send("click Model MdlDrwSel");
    return ClickView(2, "1800 1350");
  }
  // The live reference lines of the work planes of surfaces (the main
  // plane's grid left aside).
  static QJsonArray SurfaceLines(const QJsonObject& state) {
    QJsonArray lines;
    for (const QJsonValue line : Window(state)["axes"].toArray()) {
      if (line["plane"].toString() != "BasPln") lines.append(line);
    }
    return lines;
  }
  // The lighting window opened through the lighting page's wizard; when
  // asked, with the calculation started there and waited for.
  QJsonObject OpenLightingWindow(bool calculate) {
    QByteArray answer = "dialog lgt::CLgtClcWiz " + QByteArray::number(kWizardFinish);
    if (calculate) {
      for (int page = 0; page < 4; ++page) answer += " " + QByteArray::number(kLightWizardNext);
      answer += " " + QByteArray::number(kLightOpenAndCalculate) + " " + QByteArray::number(kWizardFinish);
    }
    Send(answer);
    Send("page Model 8");
    // The wizard's calculation runs inside the click, whose report follows its end.
    QJsonObject state = Send("click Model MdlLgtWiz", calculate ? kWorkMs : kStartMs);
    if (!calculate) return state;
    return Until([](const QJsonObject& now) {
      return !MessagesStarting(now, QString::fromUtf8("照明計算が終了しました。")).isEmpty();
    });
  }
  // The mean grey level of a picture at the places a report gives for its
  // probes through window `index`; none when a place is out of view.
  static std::optional<double> MeanGrey(const QImage& picture, const QJsonObject& state, int index) {
    double sum = 0.0;
    int count = 0;
    for (const QJsonValue place : state["probes"][index].toArray()) {
      if (!place.isArray()) return std::nullopt;
      const QPoint at(static_cast<int>(place[0].toDouble()), static_cast<int>(place[1].toDouble()));
      if (!picture.valid(at)) return std::nullopt;
      const QColor colour = picture.pixelColor(at);
      sum += 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
      ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / count;
  }
  static QString LastMessage(const QJsonObject& state) {
    const QJsonArray messages = state["messages"].toArray();
    return messages.isEmpty() ? QString() : messages.last().toString();
  }
  // A wall drawn with the mouse in the top view (view 2 of four): press and
  // release at each end.
  QJsonObject DrawWall(const QByteArray& from, const QByteArray& to) {
    for (const QByteArray& at : {from, to}) {
      Send("mouse 2 move " + at);
      Send("mouse 2 down " + at);
      Send("mouse 2 up " + at);
    }
    return Send("report");
  }
};

}  // namespace program_test
