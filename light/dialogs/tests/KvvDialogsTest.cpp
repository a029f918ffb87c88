/*
 * Runs the viewer conversion, shape and surface dialogs against a small lit room and compares the
 * document's records before and after. OpenCnvPrp edits the document's conversion settings, while
 * OpenShapePrp picks its dialog by the element given: an attached element gets the shape dialog
 * and a room panel gets the surface dialog. The scripts are queued under the class names below
 * before the dialog is opened. Where a test opens a dialog several times, the later rounds start
 * from the values the earlier ones wrote, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/mesh/PgnAttr.h"
#include "light/dialogs/KvvCnvDlg.h"
#include "light/dialogs/KvvShpDlg.h"
#include "light/dialogs/tests/LitRoom.h"
#include "platform/dialogs/testing/DialogDriver.h"

namespace kvv_dialogs_test {

using namespace orv;
using namespace lgt;
using lit_room::LitRoom;

constexpr char kConversion[] = "lgt::CKvvCnvDlg";
constexpr char kShape[] = "lgt::CKvvShpDlg";
constexpr char kSurface[] = "lgt::CSrfPrpDlg";

TEST(KvvDialogsTest, TheConversionDialogShowsTheLevelsAndWritesTheSettingsOnOk) {
  LitRoom lit;
  // A reference into the document, so the checks after the dialog has closed read what it wrote
  // there.
  CKvvState& kvv = lit.doc->kvvState;
  kvv.geometryPrecision = 0.001f;
  kvv.textureMaxSize = 300;
  kvv.textureQuality = 40;
  ModalScript script;
  script.Then(kConversion, [](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "ﾋﾞｭｰｱｰ変換の設定");
    EXPECT_EQ(d.Position(CKvvCnvDlg::kPrecisionSlider), 4);
    EXPECT_EQ(d.Position(CKvvCnvDlg::kSizeSlider), 4);
    EXPECT_EQ(d.Text(CKvvCnvDlg::kSizeEdit), "300");
    EXPECT_EQ(d.Position(CKvvCnvDlg::kQualitySlider), 8);
    // Clicked twice, off and on again: the slider has to be disabled in between, and precision is
    // in use once more when OK writes the settings.
    d.Click(CKvvCnvDlg::kUsePrecision);
    EXPECT_FALSE(d.IsEnabled(CKvvCnvDlg::kPrecisionSlider));
    d.Click(CKvvCnvDlg::kUsePrecision);
    // Each step of the quality slider is worth 5: the 40 set above stands at position 8, and
    // position 10 gives 50.
    d.Drag(CKvvCnvDlg::kQualitySlider, 10);
    EXPECT_EQ(d.Text(CKvvCnvDlg::kQualityEdit), "50");
    EXPECT_EQ(d.Text(CKvvCnvDlg::kSizeEdit), "300") << "another slider leaves the size between its steps";
    d.Type(CKvvCnvDlg::kQualityEdit, "500");
    d.Click(CKvvCnvDlg::kNormals);
    // Held to 100, as the field then shows, with a word; OK again takes it.
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    EXPECT_EQ(d.Text(CKvvCnvDlg::kQualityEdit), "100");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenCnvPrp(lit.handle), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>{"「ﾃｸｽﾁｬ画像の画質」には 0 から 100 までの整数を入力してください。"});
  EXPECT_EQ(kvv.textureQuality, 100) << "a typed quality is held to 100";
  EXPECT_EQ(kvv.textureMaxSize, 300) << "kept unless its own slider moves";
  // Precision is written as the value of its slider position, so 0.001 comes back as 1/1024 =
  // 0.0009765625 although that slider was not dragged. The size differs here: its 300 is kept
  // exactly.
  EXPECT_FLOAT_EQ(kvv.geometryPrecision, 1.0f / 1024);
  EXPECT_EQ(kvv.normalVector, 1);
  EXPECT_EQ(lit.doc->state.modified, 1);
}

TEST(KvvDialogsTest, ResetAndTheSlidersSetTheConversionValuesAndCancelKeepsTheRecord) {
  LitRoom lit;
  CKvvState& kvv = lit.doc->kvvState;
  kvv.textureQuality = 90;
  kvv.normalVector = 1;
  ModalScript script;
  script.Then(kConversion, [](DialogDriver& d) {
    d.Click(CKvvCnvDlg::kReset);
    EXPECT_EQ(d.Text(CKvvCnvDlg::kQualityEdit), "60");
    EXPECT_EQ(d.Checked(CKvvCnvDlg::kNormals), 0);
    EXPECT_EQ(d.Position(CKvvCnvDlg::kPrecisionSlider), 2);
    d.Drag(CKvvCnvDlg::kSizeSlider, 6);
    EXPECT_EQ(d.Text(CKvvCnvDlg::kSizeEdit), "2048");
    d.Type(CKvvCnvDlg::kQualityEdit, "no number");
    // This first OK is refused with a message and puts the shown value back in the field, so a
    // second OK is needed to close the dialog.
    d.Click(IDOK);
    EXPECT_EQ(d.Text(CKvvCnvDlg::kQualityEdit), "60");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenCnvPrp(lit.handle), 1);
  EXPECT_EQ(script.Messages().size(), 1u) << "text without a number is not kept without a word";
  EXPECT_EQ(kvv.textureQuality, 60) << "text without a number keeps the value shown";
  EXPECT_EQ(kvv.textureMaxSize, 2048);
  EXPECT_EQ(kvv.normalVector, 0);

  ModalScript cancel;
  cancel.Then(kConversion, [](DialogDriver& d) {
    // Reset changes only the controls until OK is clicked, so the cancel after it leaves the
    // record with the 2048 written in the first round.
    d.Click(CKvvCnvDlg::kReset);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(COrvLightApp::OpenCnvPrp(lit.handle), 1) << "whatever the dialog ended with";
  EXPECT_EQ(kvv.textureMaxSize, 2048);
  // The address of a plain int is no document handle, and the call must answer 0 for it without a
  // script to close a dialog.
  int other = 0;
  EXPECT_EQ(COrvLightApp::OpenCnvPrp(&other), 0);
}

TEST(KvvDialogsTest, TheShapeDialogEditsAnAttachedElementsViewerBytes) {
  LitRoom lit;
  CLgtAtc& desk = *lit.desk;
  desk.walkMode = 3;
  desk.precisionLevel = 0;
  desk.identify = 0;
  desk.shapeId = 77;
  ModalScript script;
  script.Then(kShape, [](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "ﾋﾞｭｰｱｰ用の形状設定");
    EXPECT_EQ(d.Checked(1067), 1) << "walk mode 3 is the third radio";
    EXPECT_EQ(d.Checked(CKvvShpDlg::kUsePrecision), 0);
    EXPECT_EQ(d.Position(CKvvShpDlg::kPrecisionSlider), 0);
    EXPECT_FALSE(d.IsEnabled(CKvvShpDlg::kPrecisionSlider));
    EXPECT_EQ(d.Checked(CKvvShpDlg::kPolygonTest), 1) << "checked while identification is off";
    EXPECT_FALSE(d.IsEnabled(CKvvShpDlg::kPolygonTest));
    d.Click(CKvvShpDlg::kUsePrecision);
    // Radio ids and walk modes do not run in step: 1067 stands for mode 3, but the next id, 1068,
    // stores mode 5.
    d.Click(1068);
    d.Click(IDOK);
  });
  COrvLightApp::OpenShapePrp(lit.handle, &desk);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(desk.walkMode, 5);
  // Level 0 means that no precision is set, so the slider counts from one above it: position 0
  // with the check on is stored as level 1.
  EXPECT_EQ(desk.precisionLevel, 1);
  EXPECT_EQ(desk.identify, 0);
  // The polygon test shares a field with the number. The box was shown checked while
  // identification was off, so OK adds its bit to the 77 and leaves the number itself alone.
  EXPECT_EQ(desk.shapeId, 77 | CKvvShpDlg::kPolygonTestBit);
  EXPECT_EQ(lit.doc->state.modified, 1);

  ModalScript identify;
  identify.Then(kShape, [](DialogDriver& d) {
    d.Click(CKvvShpDlg::kIdentify);
    d.Type(CKvvShpDlg::kIdNumber, "x");
    d.Click(IDOK);  // refused: no number
    d.Type(CKvvShpDlg::kIdNumber, "1234");
    // Identification is on by now and the box starts out checked, so this click clears it and the
    // number is stored without the extra bit.
    d.Click(CKvvShpDlg::kPolygonTest);
    d.Click(IDOK);
  });
  COrvLightApp::OpenShapePrp(lit.handle, &desk);
  EXPECT_EQ(identify.Messages(), std::vector<std::string>{"「識別番号」には整数を入力してください。"});
  EXPECT_EQ(desk.identify, 1);
  EXPECT_EQ(desk.shapeId, 1234);

  // Bad text left in the number once identification is switched off again
  // is said once, as the switch reads the fields, and no longer blocks OK:
  // the number is not used, and keeps its value.
  ModalScript switchedOff;
  switchedOff.Then(kShape, [](DialogDriver& d) {
    d.Type(CKvvShpDlg::kIdNumber, "x");
    d.Click(CKvvShpDlg::kIdentify);
    // A failed assertion returns from the lambda only, which skips the OK below but does not end
    // the test itself.
    ASSERT_FALSE(d.IsEnabled(CKvvShpDlg::kIdNumber));
    d.Click(IDOK);
  });
  COrvLightApp::OpenShapePrp(lit.handle, &desk);
  EXPECT_TRUE(switchedOff.Problems().empty());
  EXPECT_EQ(switchedOff.Messages(), std::vector<std::string>{"「識別番号」には整数を入力してください。"});
  EXPECT_EQ(desk.identify, 0);
  // The polygon test bit is masked out because only the number is of interest here: 1234 has to
  // survive the bad text.
  EXPECT_EQ(desk.shapeId & ~CKvvShpDlg::kPolygonTestBit, 1234);
}

TEST(KvvDialogsTest, TheSurfaceDialogGivesARoomPanelAndItsPatchesAFreshRecord) {
  LitRoom lit;
  CLgtPanel& floor = *lit.floor;
  // Values the dialog does not offer are set on purpose, to show that OK builds a new record and
  // does not patch the old one.
  floor.meshAttr.flags = CPgnAttr::kTwoSided | CPgnAttr::kNotPickable;
  floor.meshAttr.level = 2;
  floor.meshAttr.second = 9;
  ModalScript script;
  script.Then(kSurface, [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(CSrfPrpDlg::kDivision), 0);
    EXPECT_EQ(d.Position(CSrfPrpDlg::kSlider), 7);
    EXPECT_FALSE(d.IsEnabled(CSrfPrpDlg::kSlider));
    d.Click(CSrfPrpDlg::kDivision);
    // The slider stands five above the level: level 2 opened at position 7, and position 9 is
    // stored as level 4.
    d.Drag(CSrfPrpDlg::kSlider, 9);
    d.Click(IDOK);
  });
  COrvLightApp::OpenShapePrp(lit.handle, &floor);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(floor.meshAttr.flags, CPgnAttr::kMeshDivision) << "only the division bit is left";
  EXPECT_EQ(floor.meshAttr.level, 4);
  EXPECT_EQ(floor.meshAttr.second, 0);
  EXPECT_EQ(floor.mesh->patches[0].attr.IsEqual(floor.meshAttr), 1);
  EXPECT_EQ(lit.doc->state.modified, 1);
}

// The fineness leaves what the scene build made of each patch: a wall of the
// outer room stays outside in the sun, an opening stays the sky's or the sun's.
TEST(KvvDialogsTest, TheSurfaceDialogKeepsWhatThePatchesAreToTheCalculation) {
  const struct {
    const char* what;
    uint8_t mark;
  } cases[] = {
      {"a wall of the outer room", CLgtClc::kAttrSunDirect},
      {"a sky opening", CLgtClc::kAttrBackSide},
      {"a sun opening", CLgtClc::kAttrSunOpening},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LitRoom lit;
    CLgtPanel& floor = *lit.floor;
    // The mark is put on the patch and not on the panel's own record, together with a two-sided
    // flag that the dialog is expected to drop.
    floor.mesh->patches[0].attr.flags = static_cast<uint8_t>(c.mark | CPgnAttr::kTwoSided);
    ModalScript script;
    script.Then(kSurface, [](DialogDriver& d) {
      d.Click(CSrfPrpDlg::kDivision);
      d.Drag(CSrfPrpDlg::kSlider, 8);
      d.Click(IDOK);
    });
    COrvLightApp::OpenShapePrp(lit.handle, &floor);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(floor.meshAttr.flags, CPgnAttr::kMeshDivision);
    const CPgnAttr& patch = floor.mesh->patches[0].attr;
    // The patch gets the panel's new flags plus its old mark. The two-sided flag is gone, and
    // position 8 has become level 3.
    EXPECT_EQ(patch.flags, CPgnAttr::kMeshDivision | c.mark);
    EXPECT_EQ(patch.level, 3);
  }
}

}  // namespace kvv_dialogs_test
