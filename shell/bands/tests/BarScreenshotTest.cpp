/*
 * Builds one main window with its menu bar and tool bars, puts the bars into a modelling state and
 * saves pictures of them, checking that each picture holds enough drawn pixels. The shots share
 * that window, so each shows the state left by the steps before it. The file menu comes last
 * because DisableBand changes the bars for good within the test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "platform/dialogs/testing/Screenshot.h"
#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"

namespace {

const std::filesystem::path kShots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "shell";

// Saves the window and checks that the bars drew more than a blank.
void Shoot(QWidget& window, const std::string& name) {
  // A failed ASSERT leaves only this function, so the test goes on to its next shot.
  const std::filesystem::path file = kShots / (name + ".png");
  ASSERT_TRUE(orv::SaveScreenshot(window, file)) << name;
  const QImage shot(QString::fromStdString(file.string()));
  ASSERT_FALSE(shot.isNull()) << name;
  int drawn = 0;
  // One pixel near the right edge at half height stands for the background. More than a fiftieth
  // of the pixels must differ from it: a shot of 1100 by 360 needs over 7920.
  const QRgb background = shot.pixel(shot.width() - 2, shot.height() / 2);
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) drawn += shot.pixel(x, y) != background;
  }
  EXPECT_GT(drawn, shot.width() * shot.height() / 50) << name;
}

TEST(BarScreenshotTest, TheMenuBarAndToolBarsOfTheModellingWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  QMainWindow window;
  window.setCentralWidget(new QMdiArea(&window));
  window.statusBar()->showMessage("ﾓﾃﾞﾘﾝｸﾞ");
  CBarControl bar(&window);
  bar.SetFont("IPAGothic", 9);
  CBarTool* valMsr = bar.Band("Model")->Page(6)->Tool("ValMsr");
  for (const char* item : {"   0mm", "  10mm", "  50mm", " 100mm"}) valMsr->AddItem(item);
  valMsr->SetListIndex(0);
  UpdateEditBand(bar, false);
  UpdateLightBand(bar, false);
  UpdateKvvBand(bar, false);
  UpdateModelBand(bar, true);
  // A modelling window's state: the wall tools usable, the shaded display on.
  for (CBarTool* tool : bar.Band("Model")->Page(0)->Tools()) tool->SetEnabled(true);
  bar.Band("Model")->Page(0)->Tool("MdlWalDrw")->SetChecked(true);
  bar.Band("Cam")->Tool("DspShd")->SetChecked(true);
  bar.Band("Model")->Page(0)->Tool("Val0")->SetText("1200");
  bar.Band("Standard")->Tool("Undo")->SetEnabled(false);
  bar.Refresh();
  window.resize(1100, 360);
  Shoot(window, "bars");
  bar.Band("Model")->SetCurrentPage(6);
  Shoot(window, "bars-measure-page");
  // The file menu with the state of no open document.
  DisableBand(bar);
  QMenu* file = bar.Band("mnuFile")->Menu();
  // popup returns at once, where exec would wait for a choice, so the menu is still open for the
  // shot.
  file->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
  Shoot(*file, "file-menu");
  file->hide();
}

}  // namespace
