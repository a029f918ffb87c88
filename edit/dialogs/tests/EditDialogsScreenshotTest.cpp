#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/dialogs/AtcWiz.h"
#include "edit/dialogs/ShpPrpDlg.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"

using namespace orv;

namespace {

const std::filesystem::path kShots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "partsedit";

// Saves the dialog as the screen shows it, after checking its layout.
void Shoot(DialogDriver& d, const std::string& name) {
  const std::vector<std::string> problems = LayoutProblems(d.Window());
  EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  EXPECT_TRUE(SaveScreenshot(d.Window(), kShots / (name + ".png"))) << name;
}

TEST(EditDialogsScreenshotTest, ScreenshotOfTheAttachWizardsPagesOnAWallPath) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  CParts part;
  part.m_carrierKind = CParts::kCarrierWall;
  part.m_fixing = CParts::kFixThroughWall;
  ModalScript script;
  script.Then("edt::CAtcWiz", [](DialogDriver& d) {
    Shoot(d, "atcwiz_102_location");
    d.Click(ID_WIZNEXT);
    Shoot(d, "atcwiz_109_direction");
    d.Click(ID_WIZNEXT);
    Shoot(d, "atcwiz_105_wall");
    d.Click(ID_WIZNEXT);
    Shoot(d, "atcwiz_106_embedding");
    d.Click(ID_WIZNEXT);
    Shoot(d, "atcwiz_143_hole");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edt::OpenAtcWiz(part), 0);
  edt::DeleteAtcWiz();
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

TEST(EditDialogsScreenshotTest, ScreenshotOfTheShapeSettingsOfAGroupWithMixedChecks) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  CShapeGrp group;
  for (uint8_t flags : {uint8_t{0x0c}, uint8_t{0x08}}) {
    auto shape = std::make_unique<CPolygon>();
    shape->m_attr.flags = flags;
    shape->m_nFace = 120;
    shape->m_pOwner = &group;
    group.m_polygons.Add(std::move(shape));
  }
  ModalScript script;
  script.Then("edt::CShpPrpDlg", [](DialogDriver& d) {
    Shoot(d, "shpprp_group");
    d.Click(IDCANCEL);
  });
  std::vector<CPgnAttr> results;
  EXPECT_FALSE(edt::RunShpPrpDlg(group, results));
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

}  // namespace
