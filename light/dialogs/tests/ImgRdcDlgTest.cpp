/*
 * Drives the texture reduction dialog with scripted clicks and checks both the number it hands
 * back and the reduction an export then records. Each test fills a ModalScript before the call
 * that opens the dialog, because the clicks have to be waiting when the modal window appears;
 * Problems() is read once that call has returned. Two tests call AskTextureReduction directly,
 * while the export test reaches the same dialog through WriteViewer and reads the outcome from the
 * log beside the exported file.
 */
#include "light/dialogs/ImgRdcDlg.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "light/dialogs/tests/LitRoom.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/TempFolder.h"

namespace img_rdc_dlg_test {

using namespace orv;
using namespace lgt;

// The size is relied on elsewhere: the dialog must show 2048 and 1024, and the export test
// searches its log for the same two numbers.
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
    // The answer is an exponent of two and not the divisor: an eighth gives 3, since 2 to the
    // power 3 is 8.
    EXPECT_EQ(AskTextureReduction(texture, 2, 3), 3);
    EXPECT_TRUE(script.Problems().empty());
  }
  ModalScript script;
  script.Then("lgt::CImgRdcDlg", [](DialogDriver& d) {
    d.Click(CImgRdcDlg::kHalf);
    d.Click(IDCANCEL);
  });
  // Half was already chosen when Cancel was clicked, yet the answer is -1, so an unconfirmed
  // choice does not reach the caller.
  EXPECT_EQ(AskTextureReduction(texture, 1, 1), -1);
  EXPECT_TRUE(script.Problems().empty());
}

// With 大きい画像の自動調節 off, an export asks about each texture larger than
// allowed and writes it reduced as chosen; cancelled, it writes it whole.
TEST(ImgRdcDlgTest, AViewerExportAsksAboutALargeTexture) {
  lit_room::LitRoom lit;
  lit.doc->textures.Append(std::make_unique<CTexture>(LargeTexture()));
  // The document's list owns the texture and the floor only refers to it, so it has to be appended
  // before it can be assigned here.
  lit.floor->texture = lit.doc->textures[0];
  lit.doc->kvvState.autoTextureSize = 0;
  lit.doc->kvvState.textureMaxSize = 256;
  TempFolder folder;
  // Gives the first log line that holds the texture's size, or an empty string if the log cannot
  // be opened or has no such line. The empty string makes the check on the factor fail.
  const auto textureLine = [&](const std::string& name) {
    std::ifstream log(folder.Path() / (name + ".log"));
    std::string line;
    while (std::getline(log, line))
      if (line.find("2048  1024") != std::string::npos) return line;
    return std::string();
  };
  struct Case {
    int button;
    const char* file;
    const char* factor;  // the reduction column after width and height
  };
  // The log holds the divisor itself: a quarter is written as 4, and a cancelled dialog as 1,
  // which is the whole picture.
  for (const Case& c : {Case{CImgRdcDlg::kQuarter, "quarter", "     4"}, Case{IDCANCEL, "whole", "     1"}}) {
    ModalScript script;
    int asked = 0;
    script.Then("lgt::CImgRdcDlg", [&](DialogDriver& d) {
      ++asked;
      EXPECT_EQ(d.Text(CImgRdcDlg::kName), "大理石");
      EXPECT_EQ(d.Window().windowTitle().toStdString(), "画像縮小の設定 (1/1)");
      if (c.button == IDCANCEL) {
        d.Click(IDCANCEL);
        return;
      }
      d.Click(c.button);
      d.Click(IDOK);
    });
    CRC rc;
    rc.texturing = 1;
    const std::string path = (folder.Path() / (std::string(c.file) + ".kvv")).string();
    EXPECT_EQ(COrvLightApp::WriteViewer(lit.handle, path, &rc, nullptr, nullptr), 1);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(asked, 1) << c.file;
    EXPECT_NE(textureLine(c.file).find(std::string("2048  1024") + c.factor), std::string::npos) << textureLine(c.file);
  }
}

TEST(ImgRdcDlgTest, ReductionDialogScreenshot) {
  CTexture texture = LargeTexture();
  // A picture with a gradient, so that the preview shows something.
  CBMP* picture = texture.GetPicture();
  // The value rises by one every 4096 bytes and wraps back to 0 after 256 * 4096 = 1048576 bytes,
  // so the gradient repeats down a picture of this size.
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
