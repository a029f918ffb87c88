/*
 * Runs the texture dialog modally with a scripted user and checks its controls, messages, picture
 * and saved file. A test builds a small texture and hands its step to a shared runner, which
 * returns only after the step has closed the dialog by OK or Cancel. Checks inside the step see
 * the live controls. Checks after it read what the dialog kept, through GetData on the still
 * living dialog, from the loaded texture or from a file.
 */
#include "views/dialogs/TxtDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/ExpectedImage.h"
#include "testing/TempFolder.h"
#include "views/dialogs/SliderScales.h"
#include "views/dialogs/tests/ListFolder.h"
#include "views/module/OrvViewApp.h"

namespace vw {
namespace {

using namespace orv;
namespace fs = std::filesystem;
using TxtD = CTxtDlg;

// A 4 x 2 texture picture of distinct colours, RGBA as textures hold them.
std::unique_ptr<CBMP> Picture() {
  // Three bytes a pixel: 4 x 3 = 12 bytes a row, 24 for both rows. The conversion to 32 bits adds
  // the fourth byte, the alpha that the correction test expects to stay.
  const uint8_t rows[] = {200, 30, 60, 10,  120, 250, 90, 90, 90, 255, 255, 255,
                          0,   0,  0,  128, 64,  32,  1,  2,  3,  60,  180, 240};
  auto picture = std::make_unique<CBMP>(4, 2, rows);
  picture->To32Bit(nullptr);
  return picture;
}

// The pixel counts match the picture, while the 600 x 300 size is independent of them. The angle
// is in radians: pi / 6 shows as 30 in the dialog.
CTexture Texture(const std::string& name) {
  CTexture texture;
  texture.SetName(name);
  texture.SetPicture(Picture());
  texture.m_pixelWidth = 4;
  texture.m_pixelHeight = 2;
  texture.m_width = 600.0;
  texture.m_height = 300.0;
  texture.m_angle = std::numbers::pi / 6;
  return texture;
}

// The step is queued before DoModal, which does not return until the dialog closes, so a step has
// to end with a click on OK or Cancel. The script is local, so its messages are copied out before
// it goes.
int RunTxtDlg(CTxtDlg& dialog, ModalScript::Step step, std::vector<std::string>* messages = nullptr) {
  ModalScript script;
  script.Then("vw::CTxtDlg", std::move(step));
  const int result = dialog.DoModal();
  // front() is evaluated only when the expectation fails, and then the list has an entry.
  EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
  if (messages) *messages = script.Messages();
  return result;
}

TEST(TxtDlgTest, AngleFieldAndSlider) {
  CTexture texture = Texture("木目");
  CTxtDlg dialog(0, 0, &texture);
  std::vector<std::string> messages;
  RunTxtDlg(
      dialog,
      [](DialogDriver& d) {
        EXPECT_EQ(d.Text(TxtD::kAngle), "30");
        // The slider has 15 degrees to a step and 0 at position 12: 30 is 12 + 2 = 14, -60 is 12 -
        // 4 = 8 and -45 is 12 - 3 = 9.
        EXPECT_EQ(d.Position(TxtD::kAngleSlider), 14);
        EXPECT_EQ(d.Text(TxtD::kPixelWidth), "4");
        EXPECT_FALSE(d.IsEnabled(TxtD::kSaveToList));
        for (const int id : {TxtD::kSaveToFile, TxtD::kAlpha, TxtD::kRepeat, TxtD::kFilter, TxtD::kUpdate}) {
          EXPECT_FALSE(d.IsShown(id)) << id;
        }
        EXPECT_FALSE(static_cast<CPictureCtrl*>(d.Find(TxtD::kPreview))->GetPicture().isNull());
        d.Drag(TxtD::kAngleSlider, 8);
        EXPECT_EQ(d.Text(TxtD::kAngle), "-60");
        // A lone minus keeps the angle until a number follows.
        d.Type(TxtD::kAngle, "-");
        EXPECT_EQ(d.Position(TxtD::kAngleSlider), 8);
        // -4 is less than a step away from 0, so the slider shows the position of 0.
        d.Type(TxtD::kAngle, "-4");
        EXPECT_EQ(d.Position(TxtD::kAngleSlider), 12);
        // The number is read from the front; text after it does no harm.
        d.Type(TxtD::kAngle, "-45度");
        EXPECT_EQ(d.Position(TxtD::kAngleSlider), 9);
        // Text without a number and a number out of range bring one message each, hence the two
        // expected below. The valid -45 comes last and is the angle that OK takes.
        d.Type(TxtD::kAngle, "abc");
        d.Type(TxtD::kAngle, "200");
        d.Type(TxtD::kAngle, "-45");
        d.Click(IDOK);
      },
      &messages);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "「角度」には -180 から 180 までの数値を入力してください。");
  EXPECT_EQ(messages[1], "「角度」には -180 から 180 までの数値を入力してください。");
  dialog.GetData(texture);
  EXPECT_NEAR(texture.m_angle, -std::numbers::pi / 4, 1e-12);
}

TEST(TxtDlgTest, ReflectionAndSizeSwitchesEnableTheirControls) {
  CTexture texture = Texture("a");
  texture.m_sizeOn = 0;
  CTxtDlg dialog(1, 0, &texture);
  RunTxtDlg(dialog, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(TxtD::kWidth));
    EXPECT_TRUE(d.IsEnabled(TxtD::kAngle));
    d.Click(TxtD::kSizeOn);
    EXPECT_TRUE(d.IsEnabled(TxtD::kWidth));
    EXPECT_TRUE(d.IsEnabled(TxtD::kHeightUnit));
    // Reflection overrides the size switch: size and angle are disabled together although the size
    // was just switched on.
    d.Click(TxtD::kReflection);
    for (const int id :
         {TxtD::kSizeOn, TxtD::kWidth, TxtD::kHeight, TxtD::kAngle, TxtD::kAngleSlider, TxtD::kAngleLabel}) {
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    }
    d.Click(IDOK);
  });
  CTexture result;
  dialog.GetData(result);
  // Disabling a control does not reset it: the size switch is still 1 under reflection.
  EXPECT_EQ(result.m_sizeOn, 1);
  EXPECT_EQ(result.m_reflectionOn, 1);
}

TEST(TxtDlgTest, ColourCorrectionReachesThePictureOnlyOnOk) {
  struct Case {
    int pos;
    int result;
    double gamma;
  };
  // Position 0 stands for gamma 2.0. The gamma of the Cancel case is not compared, because GetData
  // is called only after OK.
  for (const Case& c : {Case{kGammaNeutral, IDOK, 1.0}, Case{0, IDOK, 2.0}, Case{0, IDCANCEL, 1.0}}) {
    CTexture texture = Texture("a");
    const CBMP* picture = texture.GetPicture();
    // A copy, since OK changes the bytes of this very picture.
    const std::vector<uint8_t> before = picture->m_pBits;
    CTxtDlg dialog(0, 0, &texture);
    EXPECT_EQ(RunTxtDlg(dialog,
                        [&c](DialogDriver& d) {
                          const QImage neutral = static_cast<CPictureCtrl*>(d.Find(TxtD::kPreview))->GetPicture();
                          d.Drag(TxtD::kCorrection, c.pos);
                          const QImage shown = static_cast<CPictureCtrl*>(d.Find(TxtD::kPreview))->GetPicture();
                          EXPECT_EQ(shown == neutral, c.pos == kGammaNeutral);
                          d.Click(c.result);
                        }),
              c.result);
    // The loop reads through the pointer taken before the dialog ran, so the picture must still be
    // the same object. OK alone has corrected it by now; GetData comes later.
    ASSERT_EQ(texture.GetPicture(), picture);
    for (size_t i = 0; i < before.size(); ++i) {
      // Colour bytes take the curve, alpha bytes stay.
      const bool corrected = c.result == IDOK && c.pos != kGammaNeutral && i % 4 != 3;
      // Gamma 2.0 squares the share of 255 and the cast cuts the fraction: 200 gives 255 x 0.615 =
      // 156.9, stored as 156.
      const auto expected = corrected ? static_cast<uint8_t>(255.0 * std::pow(before[i] / 255.0, 2.0)) : before[i];
      EXPECT_EQ(picture->m_pBits[i], expected) << "byte " << i << " pos " << c.pos;
    }
    if (c.result == IDOK) {
      dialog.GetData(texture);
      EXPECT_DOUBLE_EQ(texture.m_gamma, c.gamma);
      EXPECT_EQ(texture.GetPicture(), picture);
      EXPECT_EQ(texture.GetPreview(), nullptr);
    }
  }
}

TEST(TxtDlgTest, GetDataIntoAnotherTextureGivesItThePicture) {
  CTexture texture = Texture("石");
  texture.m_repeatOn = 0;
  texture.m_alphaOn = 1;
  CTxtDlg dialog(0, 0, &texture);
  RunTxtDlg(dialog, [](DialogDriver& d) {
    d.Type(TxtD::kName, "石2");
    d.Type(TxtD::kWidth, "450");
    d.Click(IDOK);
  });
  CTexture other;
  dialog.GetData(other);
  EXPECT_EQ(other.GetName(), "石2");
  EXPECT_DOUBLE_EQ(other.m_width, 450.0);
  // Typing a width leaves the height alone; the two are not tied to each other.
  EXPECT_DOUBLE_EQ(other.m_height, 300.0);
  EXPECT_NEAR(other.m_angle, std::numbers::pi / 6, 1e-12);
  EXPECT_EQ(other.m_repeatOn, 0);
  EXPECT_EQ(other.m_alphaOn, 1);
  EXPECT_EQ(other.m_pixelWidth, 4);
  ASSERT_NE(other.GetPicture(), nullptr);
  // Equal bytes in a different object: the two textures do not share one picture.
  EXPECT_NE(other.GetPicture(), texture.GetPicture());
  EXPECT_EQ(other.GetPicture()->m_pBits, texture.GetPicture()->m_pBits);
  // The loaded texture is as it was until the caller writes into it.
  EXPECT_EQ(texture.GetName(), "石");
}

TEST(TxtDlgTest, FieldsAreChecked) {
  CTexture texture = Texture("a");
  CTxtDlg dialog(0, 0, &texture);
  std::vector<std::string> messages;
  RunTxtDlg(
      dialog,
      [](DialogDriver& d) {
        // The empty field and 2000000 bring a message each. 1000000 is the limit itself and is
        // accepted, so two messages are expected and not three.
        d.Type(TxtD::kWidth, "");
        d.Type(TxtD::kWidth, "2000000");
        d.Type(TxtD::kWidth, "1000000");
        d.Click(IDOK);
      },
      &messages);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "「幅」には 0 から 1000000 までの数値を入力してください。");
  EXPECT_EQ(messages[1], "「幅」には 0 から 1000000 までの数値を入力してください。");
}

TEST(TxtDlgTest, SaveToListWritesTheTextureWithItsPicture) {
  TempFolder folder;
  ListFolder chooser(folder.Path());
  CTexture texture = Texture("ﾀｲﾙ");
  CTxtDlg dialog(1, 0, &texture);
  RunTxtDlg(dialog, [](DialogDriver& d) {
    // Nothing here is confirmed by OK: saving takes the height straight from the field, and the
    // Cancel that follows does not undo the file.
    d.Drag(TxtD::kCorrection, 0);
    d.Type(TxtD::kHeight, "250");
    d.Click(TxtD::kSaveToList);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.m_savedToList, 1);
  EXPECT_EQ(theApp.m_folders.texture, folder.Path().string());
  // The application object outlives this test, so the folder is cleared for the tests that follow.
  theApp.m_folders.texture.clear();
  CTexture read;
  // The file is named after the texture, with .kvt added.
  ASSERT_EQ(read.Load((folder.Path() / "ﾀｲﾙ.kvt").string(), 1, 1), 1);
  EXPECT_EQ(read.GetName(), "ﾀｲﾙ");
  EXPECT_DOUBLE_EQ(read.m_height, 250.0);
  EXPECT_NEAR(read.m_angle, std::numbers::pi / 6, 1e-12);
  // The picture as it was: the slider's correction is not saved.
  ASSERT_NE(read.GetPicture(), nullptr);
  EXPECT_EQ(read.GetPicture()->m_pBits, Picture()->m_pBits);
  ASSERT_NE(read.GetPreview(), nullptr);
  EXPECT_EQ(read.GetPreview()->m_width, 73);
  EXPECT_EQ(read.GetPreview()->m_height, 60);
}

TEST(TxtDlgScreenshotTest, TextureDialog) {
  CTexture texture = Texture("ﾚﾝｶﾞ");
  CTxtDlg dialog(1, 0, &texture);
  RunTxtDlg(dialog, [](DialogDriver& d) {
    EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
    const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views/texture.png";
    // Saved before it is compared, so the image is there to look at when the comparison fails.
    EXPECT_TRUE(SaveScreenshot(d.Window(), file));
    EXPECT_TRUE(SavedImageMatchesExpected(file, ExpectedImages(ORV_TEST_DATA) / "texture.png", kWindowTolerance));
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace vw
