#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/ExpectedImage.h"

// Saves a running dialog as the screen shows it, as <folder>/<name>.png of
// the screenshots, after checking its layout, and compares it with the
// expected image of that name; the picture saved.
inline QImage ShootDialogWindow(orv::DialogDriver& d, const char* folder, const std::string& name) {
  const std::vector<std::string> problems = orv::LayoutProblems(d.Window());
  EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / folder / (name + ".png");
  EXPECT_TRUE(orv::SaveScreenshot(d.Window(), file)) << name;
  QImage shot(QString::fromStdString(file.string()));
  EXPECT_FALSE(shot.isNull()) << name;
  EXPECT_TRUE(MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / (name + ".png"), kWindowTolerance));
  return shot;
}
