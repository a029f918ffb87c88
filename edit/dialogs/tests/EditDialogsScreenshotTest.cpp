/*
 * Opens the edit dialogs on small scenes built in memory, checks their layout and saves pictures
 * of them as PNG files. Each test sets up a modal script that clicks to the wanted state, shoots
 * it and cancels, so the opening call is expected to report no change. The pictures are not
 * compared with anything; a test fails on layout problems, a failed save or a script that did not
 * run as planned. The tests require the xcb platform and stop at once on another.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "edit/dialogs/AtcWiz.h"
#include "edit/dialogs/MltTxtDlg.h"
#include "edit/dialogs/PrjPrp.h"
#include "edit/dialogs/ShpPrpDlg.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"

using namespace orv;

namespace {

// ORV_SCREENSHOT_DIR has to be defined by the build as a string.
const std::filesystem::path kShots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "partsedit";

// Saves the dialog as the screen shows it, after checking its layout.
void Shoot(DialogDriver& d, const std::string& name) {
  const std::vector<std::string> problems = LayoutProblems(d.Window());
  // The message is put together only when the check fails, so front() is never called on an empty
  // list. The picture is still saved after a layout problem.
  EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  EXPECT_TRUE(SaveScreenshot(d.Window(), kShots / (name + ".png"))) << name;
}

TEST(EditDialogsScreenshotTest, ScreenshotOfTheAttachWizardsPagesOnAWallPath) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  CParts part;
  // Wall and through-wall fixing together lead over the embedding page to the hole page, so plain
  // Next clicks reach all five pages shot below.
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
  // There is no fixture here to tear the wizard down, so the test deletes it itself.
  edt::DeleteAtcWiz();
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

TEST(EditDialogsScreenshotTest, ScreenshotOfTheShapeSettingsOfAGroupWithMixedChecks) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  CShapeGrp group;
  // Both shapes have 0x08 but only the first has 0x04, which shows one check set and one mixed in
  // the same picture.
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

// An edit document on a panel with three striped texture layers, the lower
// one without an alpha channel.
class EditDocumentScreenshotTest : public edit_test::EditAppTest {
 protected:
  // The base set-up runs first, before the document is made. The part is built completely, layers
  // included, while the test still owns it.
  void SetUp() override {
    EditAppTest::SetUp();
    auto part = edit_test::MakeBoxPart("panel", {1000.0f, 400.0f, 200.0f});
    const struct {
      const char* name;
      uint8_t r, g, b;
      uint8_t alpha;
    } textures[] = {{"oak", 170, 120, 60, 0}, {"leaves", 60, 150, 70, 1}, {"logo", 200, 60, 60, 1}};
    for (const auto& t : textures) {
      CTexture* texture = parts_test::AddTexture(*part, t.name);
      texture->m_alphaOn = t.alpha;
      // Three bytes a pixel without padding: 32 * 32 * 3 gives 3072 bytes.
      constexpr int kSide = 32;
      std::vector<uint8_t> rows(kSide * kSide * 3);
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          // Diagonal bands four pixels wide: sums of x and y from 0 to 3 take the texture's
          // colour, 4 to 7 the light grey, and so on.
          const bool stripe = ((x + y) / 4) % 2 == 0;
          uint8_t* pixel = &rows[static_cast<std::size_t>((y * kSide + x) * 3)];
          pixel[0] = stripe ? t.r : 240;
          pixel[1] = stripe ? t.g : 240;
          pixel[2] = stripe ? t.b : 240;
        }
      }
      texture->SetPicture(std::make_unique<CBMP>(kSide, kSide, rows.data()));
      CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
      projection->GetTreeInfo()->SetName(t.name);
      projection->SetParams(1000.0, 400.0);
      projections.push_back(projection);
    }
    layer_test::SetLayers(*part->m_shapes.GetAt(0), projections);
    // The move gives the part away, so it must not be used after this line; the shape is looked up
    // again through the document.
    doc = COrvEditApp::FindDoc(COrvEditApp::New(std::move(part)));
    ASSERT_NE(doc, nullptr);
    this->shape = doc->GetParts()->m_shapes.GetAt(0);
  }
  // None of these pointers own what they point to.
  CEditMng* doc = nullptr;
  CPolygon* shape = nullptr;
  std::vector<CProjection*> projections;
};

TEST_F(EditDocumentScreenshotTest, ScreenshotOfTheMultiTextureDialogWithARowChosen) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  ModalScript script;
  script.Then("edt::CMltTxtDlg", [](DialogDriver& d) {
    d.Choose(1047, 1);
    Shoot(d, "mlttxt_layers");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edt::OpenMltTxtDlg(*doc, *shape), 0);
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

TEST_F(EditDocumentScreenshotTest, ScreenshotOfTheProjectionSheetsPages) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  ModalScript script;
  script.Then("edt::CPrjPrp", [](DialogDriver& d) {
    Shoot(d, "prjprp_1_type");
    d.ChoosePage(1);
    Shoot(d, "prjprp_2_parameters_plane");
    // Going back to the type page and choosing another kind makes the parameter page lay itself
    // out anew, so it is shot a second time. ChoosePage counts from 0, the file names from 1.
    d.ChoosePage(0);
    d.Click(1039);
    d.ChoosePage(1);
    Shoot(d, "prjprp_2_parameters_sixface");
    d.ChoosePage(2);
    Shoot(d, "prjprp_3_position");
    d.ChoosePage(3);
    Shoot(d, "prjprp_4_angles");
    d.Click(IDCANCEL);
  });
  // The change maker is an empty function, which would throw if called. That is enough here
  // because the script clicks neither Apply nor OK.
  EXPECT_EQ(edt::OpenPrjPrp(*doc, *projections[0], {}), 0);
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

}  // namespace
