#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MtlDlg.h"
#include "model/tests/ModelFixture.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/LayoutCheck.h"
#include "platform/dialogs/Screenshot.h"

using namespace orv;
using namespace mdl;

namespace {

const std::filesystem::path kShots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "model";

// Saves the dialog as the screen shows it, after checking its layout.
void Shoot(DialogDriver& d, const std::string& name) {
  const std::vector<std::string> problems = LayoutProblems(d.Window());
  EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  const std::filesystem::path file = kShots / (name + ".png");
  EXPECT_TRUE(SaveScreenshot(d.Window(), file)) << name;
  EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull()) << name;
}

// Runs one modal export or dialog, shooting the dialog of the class given.
template <typename Open>
void ShootDialog(const char* className, const std::string& name, Open open,
                 const ModalScript::Step& before = {}) {
  ModalScript script;
  script.Then(className, [&](DialogDriver& d) {
    if (before) before(d);
    Shoot(d, name);
    d.Click(IDCANCEL);
  });
  open();
  EXPECT_TRUE(script.Problems().empty()) << name;
}

class SettingsScreenshotTest : public ModelTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
    ModelTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
  }

  CModelDoc* doc = nullptr;
};

TEST_F(SettingsScreenshotTest, MaterialDialog) {
  CMtlDlg dialog;
  dialog.SetData(*doc->GetDefaultMaterial(CModelDoc::kMtlFloor));
  ShootDialog("mdl::CMtlDlg", "material", [&] { dialog.DoModal(); });
}

TEST_F(SettingsScreenshotTest, InputSettingsDialog) {
  ShootDialog("mdl::CEnvDlg", "input_settings", [&] { COrvModelApp::OpenEnv(doc); });
}

}  // namespace
