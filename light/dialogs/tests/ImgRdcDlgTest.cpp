#include "light/dialogs/ImgRdcDlg.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"

namespace img_rdc_dlg_test {

using namespace orv;
using namespace lgt;

CTexture LargeTexture() {
  CTexture texture;
  texture.SetName("大理石");
  auto picture = std::make_unique<CBMP>();
  picture->Create(2048, 1024);
  texture.SetPictureWithColor(std::move(picture));
  return texture;
}

TEST(ImgRdcDlgTest, TheChoiceIsTheReductionAndCancelKeepsTheTextureWhole) {
  const CTexture texture = LargeTexture();
  {
    ModalScript script;
    script.Then("lgt::CImgRdcDlg", [](DialogDriver& d) {
      EXPECT_EQ(d.Text(CImgRdcDlg::kName), "大理石");
      EXPECT_EQ(d.Text(CImgRdcDlg::kWidth), "2048");
      EXPECT_EQ(d.Text(CImgRdcDlg::kHeight), "1024");
      EXPECT_EQ(d.Checked(CImgRdcDlg::kNoReduction), 1);
      EXPECT_FALSE(d.IsShown(CImgRdcDlg::kAlpha));
      EXPECT_EQ(d.Window().windowTitle().toStdString(), "画像縮小の設定 (2/3)");
      d.Click(CImgRdcDlg::kEighth);
      d.Click(IDOK);
    });
    EXPECT_EQ(AskTextureReduction(texture, 2, 3), 3);
    EXPECT_TRUE(script.Problems().empty());
  }
  ModalScript script;
  script.Then("lgt::CImgRdcDlg", [](DialogDriver& d) {
    d.Click(CImgRdcDlg::kHalf);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(AskTextureReduction(texture, 1, 1), -1);
  EXPECT_TRUE(script.Problems().empty());
}

TEST(ImgRdcDlgTest, ReductionDialogScreenshot) {
  CTexture texture = LargeTexture();
  // A picture with a gradient, so that the preview shows something.
  CBMP* picture = texture.GetPicture();
  for (size_t i = 0; i < picture->m_pBits.size(); ++i) picture->m_pBits[i] = static_cast<uint8_t>(i / 4096);
  ModalScript script;
  script.Then("lgt::CImgRdcDlg", [](DialogDriver& d) {
    EXPECT_TRUE(LayoutProblems(d.Window()).empty());
    const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "light/reduction.png";
    EXPECT_TRUE(SaveScreenshot(d.Window(), file));
    d.Click(IDCANCEL);
  });
  AskTextureReduction(texture, 1, 4);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace img_rdc_dlg_test
