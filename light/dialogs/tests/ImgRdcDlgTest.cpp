#include "light/dialogs/ImgRdcDlg.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/testing/DialogDriver.h"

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

}  // namespace img_rdc_dlg_test
