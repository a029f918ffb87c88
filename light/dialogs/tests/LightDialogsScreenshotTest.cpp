/*
 * Opens the lighting dialogs with fixed contents, checks the layout of each page and saves a
 * picture of it. Modal dialogs are photographed from inside their ModalScript handlers and then
 * cancelled; the dimming panel stays open beside the test and is photographed directly. Save is
 * the shared step and works on whatever page the window shows at that moment, so the page must be
 * chosen before it is called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "light/dialogs/EmtCtlDlg.h"
#include "light/dialogs/LgtClcDtlDlg.h"
#include "light/dialogs/tests/LitRoom.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"

namespace light_dialogs_screenshot_test {

using namespace orv;
using namespace lgt;
using lit_room::LitRoom;

// Checks the layout of the window as it shows now and saves its picture.
void Save(QWidget& window, const std::string& name) {
  // These are expectations and not assertions, so the picture is saved even when the layout has
  // problems. Only the first problem is printed, and the empty case is tested because front needs
  // an element.
  const std::vector<std::string> problems = LayoutProblems(window);
  EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
  EXPECT_TRUE(SaveScreenshot(window, std::filesystem::path(ORV_SCREENSHOT_DIR) / "light" / (name + ".png")));
}

TEST(LightDialogsScreenshotTest, SettingsSheetAndDetailDialogScreenshot) {
  LitRoom lit;
  // Clearing daylight disables the sun and sky fields of the detail dialog, so both are switched
  // on to picture them in use.
  lit.doc->clc->sunOn = lit.doc->clc->skyOn = 1;
  ModalScript script;
  script.Then("lgt::CLgtPrp", [](DialogDriver& d) {
    Save(d.Window(), "settings-calculation");
    d.ChoosePage(1);
    Save(d.Window(), "settings-end");
    d.ChoosePage(2);
    Save(d.Window(), "settings-direction");
    // Returns to the first page before the click that opens the detail dialog. That dialog's
    // handler saves and cancels it before the sheet itself is cancelled.
    d.ChoosePage(0);
    d.Click(1028);
    d.Click(IDCANCEL);
  });
  script.Then("lgt::CLgtClcDtlDlg", [](DialogDriver& d) {
    Save(d.Window(), "calculation-detail");
    d.Click(IDCANCEL);
  });
  COrvLightApp::OpenLgtPrp(lit.handle);
  EXPECT_TRUE(script.Problems().empty());
}

TEST(LightDialogsScreenshotTest, CalculationWizardScreenshot) {
  // No LitRoom is made here, so the dialogs have to be installed by hand; the wizard works on a
  // bare CLightSetup.
  InstallLightDialogs();
  CLightSetup setup;
  setup.dateTime = static_cast<int32_t>(lit_room::NoonInJune().GetTime());
  setup.northAngle = 30.0;
  ModalScript script;
  script.Then("lgt::CLgtClcWiz", [](DialogDriver& d) {
    // Four Next clicks lead through five pages. The last page is saved after the loop, so that
    // Next is not clicked on it.
    for (const char* page : {"wizard-1-quality", "wizard-2-functions", "wizard-3-date", "wizard-4-direction"}) {
      Save(d.Window(), page);
      d.Click(ID_WIZNEXT);
    }
    Save(d.Window(), "wizard-5-window");
    d.Click(IDCANCEL);
  });
  COrvLightApp::OpenLgtWiz(&setup);
  EXPECT_TRUE(script.Problems().empty());
}

TEST(LightDialogsScreenshotTest, DimmingPanelScreenshot) {
  LitRoom lit("リビング・ダイニングキッチン");
  // Asserted because the panel is dereferenced on the next line.
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtCtlDlg& panel = *DimmingPanelOf(*lit.doc);
  Save(panel, "dimming-room");
  panel.SetActivePage(1);
  Save(panel, "dimming-daylight");
}

TEST(LightDialogsScreenshotTest, DisplayConversionShapeAndSurfaceDialogsScreenshot) {
  LitRoom lit;
  ModalScript script;
  script.Then("lgt::CLgtDspDlg", [](DialogDriver& d) {
    Save(d.Window(), "display");
    d.Click(IDCANCEL);
  });
  script.Then("lgt::CKvvCnvDlg", [](DialogDriver& d) {
    Save(d.Window(), "viewer-conversion");
    d.Click(IDCANCEL);
  });
  script.Then("lgt::CKvvShpDlg", [](DialogDriver& d) {
    Save(d.Window(), "viewer-shape");
    d.Click(IDCANCEL);
  });
  script.Then("lgt::CSrfPrpDlg", [](DialogDriver& d) {
    Save(d.Window(), "surface");
    d.Click(IDCANCEL);
  });
  COrvLightApp::OpenDisplay(lit.handle);
  COrvLightApp::OpenCnvPrp(lit.handle);
  // The element decides which dialog opens: the desk brings up the viewer shape dialog and the
  // floor the surface dialog, in the order the handlers were queued.
  COrvLightApp::OpenShapePrp(lit.handle, lit.desk);
  COrvLightApp::OpenShapePrp(lit.handle, lit.floor);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace light_dialogs_screenshot_test
