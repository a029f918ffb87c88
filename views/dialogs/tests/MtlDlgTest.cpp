/*
 * Drives the material dialog through scripted clicks and typing, and checks what comes back. A
 * test fills a CMaterial, hands it over with SetData, queues a step in a ModalScript, runs DoModal
 * and reads the outcome with GetData; RunMtlDlg bundles that path for the tests that need nothing
 * else from the dialog or the script. The script has to exist before DoModal, and its step has to
 * end the dialog with IDOK or IDCANCEL. The list tests also share theApp.m_folders.material, which
 * a fixture sets and clears, and write real files into a temporary folder.
 */
#include "views/dialogs/MtlDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/ExpectedImage.h"
#include "testing/TempFolder.h"
#include "views/dialogs/tests/ListFolder.h"
#include "views/module/OrvViewApp.h"

namespace vw {
namespace {

using namespace orv;
namespace fs = std::filesystem;
using MtlD = CMtlDlg;

CMaterial Material(const std::string& name) {
  CMaterial material;
  material.SetName(name);
  // The colour tests rely on these three values: ColourDialogRecoloursThePreview expects them as
  // RGB(204, 178, 127).
  material.m_color = CColor(0.8f, 0.7f, 0.5f);
  return material;
}

// Runs the dialog on `material` with one scripted step and returns the
// material that OK gives (the input when cancelled).
CMaterial RunMtlDlg(const CMaterial& material, ModalScript::Step step, int saveToList = 0, int expected = IDOK) {
  CMtlDlg dialog(saveToList);
  dialog.SetData(material);
  ModalScript script;
  // The step is tied to the dialog's class name, so renaming or moving the class means changing
  // this string too.
  script.Then("vw::CMtlDlg", std::move(step));
  EXPECT_EQ(dialog.DoModal(), expected);
  // The text after << is evaluated just when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
  // GetData writes into a copy of the input, so any member it leaves alone keeps the input's value
  // in the result.
  CMaterial result(material);
  dialog.GetData(result);
  return result;
}

TEST(MtlDlgTest, OpensOnTheMaterialAndKeepsTheHiddenReflection) {
  CMaterial material = Material("外壁1");
  material.m_template = 3;
  material.m_reflectanceOn = 1;
  material.m_reflectance = 0.333f;
  material.m_emissionOn = 1;
  material.m_emission = 500.0f;
  material.m_reflectionOn = 1;
  // The reflection pair has no visible control in this dialog, so the checks after OK can succeed
  // just by the values passing through it.
  material.m_reflection = 0.4f;
  const CMaterial result = RunMtlDlg(material, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(MtlD::kTemplate), "外壁");
    EXPECT_FALSE(d.IsEnabled(MtlD::kSaveToList));
    // The material stores fractions and the field shows per cent: 0.333 becomes 33.3. The slider
    // moves in steps of ten per cent, so 33.3 sits at position 3.
    EXPECT_EQ(d.Text(MtlD::kReflectance), "33.3");
    EXPECT_EQ(d.Position(MtlD::kReflectanceSlider), 3);
    EXPECT_EQ(d.Position(MtlD::kEmissionSlider), 10);
    // The highlight switch was not set on this material, so its slider starts greyed while the
    // reflectance and emission rows are live.
    EXPECT_FALSE(d.IsEnabled(MtlD::kHighlightSlider));
    for (const int id :
         {MtlD::kReflectionOn, MtlD::kReflectionSlider, MtlD::kReflection, MtlD::kReflectionUnit, MtlD::kGlossOn}) {
      EXPECT_FALSE(d.IsShown(id)) << id;
    }
    // Shortened to the bottom of the hidden marker button.
    EXPECT_EQ(d.Window().height(), d.Find(MtlD::kShortEnd)->geometry().bottom() + 1);
    // The last visible row has to end above the shortened bottom edge, or the cut would hide part
    // of it.
    EXPECT_LT(d.Find(MtlD::kEmission)->geometry().bottom(), d.Window().height());
    EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
    const QImage& preview = static_cast<CPictureCtrl*>(d.Find(MtlD::kPreview))->GetPicture();
    EXPECT_FALSE(preview.isNull());
    d.Click(IDOK);
  });
  EXPECT_EQ(result.m_template, 3);
  EXPECT_FLOAT_EQ(result.m_reflectance, 0.333f);
  EXPECT_FLOAT_EQ(result.m_emission, 500.0f);
  EXPECT_EQ(result.m_reflectionOn, 1);
  EXPECT_FLOAT_EQ(result.m_reflection, 0.4f);
  EXPECT_EQ(result.GetName(), "外壁1");
}

TEST(MtlDlgTest, SlidersFieldsAndTemplatesMoveTogether) {
  CMaterial material = Material("床1");
  material.m_highlightOn = 1;
  const CMaterial result = RunMtlDlg(material, [](DialogDriver& d) {
    d.Type(MtlD::kHighlight, "25");
    // 25 per cent is 2.5 slider steps and goes up to 3. The field keeps the typed 25 until the
    // slider itself is dragged, and then takes the step's value, 2 * 10 = 20.
    EXPECT_EQ(d.Position(MtlD::kHighlightSlider), 3);
    d.Drag(MtlD::kHighlightSlider, 2);
    EXPECT_EQ(d.Text(MtlD::kHighlight), "20");
    // Choosing a template sets switches, fields and sliders together. This one turns reflectance
    // off, which also greys its field, and sets highlight and gloss to 100 and transparency to 50.
    d.Choose(MtlD::kTemplate, 5);  // ｶﾞﾗｽ
    EXPECT_EQ(d.Checked(MtlD::kReflectanceOn), 0);
    EXPECT_EQ(d.Checked(MtlD::kHighlightOn), 1);
    EXPECT_EQ(d.Checked(MtlD::kTransparencyOn), 1);
    EXPECT_EQ(d.Text(MtlD::kHighlight), "100");
    EXPECT_EQ(d.Text(MtlD::kGloss), "100");
    EXPECT_EQ(d.Text(MtlD::kTransparency), "50");
    EXPECT_EQ(d.Position(MtlD::kHighlightSlider), 10);
    EXPECT_EQ(d.Position(MtlD::kTransparencySlider), 5);
    EXPECT_FALSE(d.IsEnabled(MtlD::kReflectance));
    d.Choose(MtlD::kTemplate, 8);  // 紙
    d.Choose(MtlD::kTemplate, 0);  // ﾕｰｻﾞｰ定義 keeps what 紙 set
    EXPECT_EQ(d.Text(MtlD::kReflectance), "80");
    d.Click(IDOK);
  });
  // The first row of the list comes back as -1, not 0, while the numbers set by the template
  // chosen before it remain: 80 per cent returns as 0.8.
  EXPECT_EQ(result.m_template, -1);
  EXPECT_EQ(result.m_reflectanceOn, 1);
  EXPECT_FLOAT_EQ(result.m_reflectance, 0.8f);
  EXPECT_EQ(result.m_highlightOn, 0);
  EXPECT_FLOAT_EQ(result.m_highlight, 0.0f);
}

// The gloss switch takes the new state of the highlight switch instead of being flipped itself. In
// the first case highlight goes from 0 to 1 and gloss, already 1, stays 1; a flip would have made
// it 0.
TEST(MtlDlgTest, HighlightSwitchCarriesTheGlossSwitch) {
  struct Case {
    uint8_t highlightOn;
    uint8_t glossOn;
    uint8_t both;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{0, 0, 1}}) {
    CMaterial material = Material("a");
    material.m_highlightOn = c.highlightOn;
    material.m_glossOn = c.glossOn;
    const CMaterial result = RunMtlDlg(material, [](DialogDriver& d) {
      d.Click(MtlD::kHighlightOn);
      d.Click(IDOK);
    });
    EXPECT_EQ(result.m_highlightOn, c.both);
    EXPECT_EQ(result.m_glossOn, c.both);
  }
}

TEST(MtlDlgTest, FieldsAreCheckedAsTheyChange) {
  CMaterial material = Material("a");
  material.m_emissionOn = 1;
  material.m_reflectanceOn = 1;
  // Built by hand rather than through RunMtlDlg, because the messages have to be read from the
  // script after the dialog has closed.
  CMtlDlg dialog;
  dialog.SetData(material);
  ModalScript script;
  script.Then("vw::CMtlDlg", [](DialogDriver& d) {
    d.Type(MtlD::kEmission, "50000");
    // Refused while typing, as it is above 100000, which gives the first message. The good value
    // typed next is accepted without one, and so is 40 after "abc", so two messages remain in
    // total.
    d.Type(MtlD::kEmission, "200000");
    d.Type(MtlD::kEmission, "50000");
    d.Type(MtlD::kReflectance, "abc");
    d.Type(MtlD::kReflectance, "40");
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // ASSERT stops the test here on a wrong count, before the two entries are indexed.
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_EQ(script.Messages()[0], "「発光」には 0 から 100000 までの数値を入力してください。");
  EXPECT_EQ(script.Messages()[1], "「反射率」には 0 から 100 までの数値を入力してください。");
  dialog.GetData(material);
  EXPECT_FLOAT_EQ(material.m_emission, 50000.0f);
  EXPECT_FLOAT_EQ(material.m_reflectance, 0.4f);
}

TEST(MtlDlgTest, ColourDialogRecoloursThePreview) {
  const ColorDialogHandler previous = SetColorDialogResponder([](ColorDialogRequest& request) {
    EXPECT_TRUE(request.fullOpen);
    // Channels are cut off, not rounded, on the way to 0..255: 0.5 * 255 = 127.5 arrives as 127.
    EXPECT_EQ(request.color, RGB(204, 178, 127));
    request.color = RGB(255, 0, 0);
    // Returning true stands for OK in the colour dialog, and the colour written into the request
    // is the one taken over.
    return true;
  });
  const CMaterial result = RunMtlDlg(Material("a"), [](DialogDriver& d) {
    // The control pointer can be kept across the click, but the picture is fetched again
    // afterwards, since the preview is drawn anew.
    const auto* preview = static_cast<CPictureCtrl*>(d.Find(MtlD::kPreview));
    const QPoint centre(preview->GetPicture().width() / 2, preview->GetPicture().height() / 2);
    const QColor before = preview->GetPicture().pixelColor(centre);
    d.Click(MtlD::kColor);
    const QColor after = preview->GetPicture().pixelColor(centre);
    // Compares red with twice the green instead of exact values, because the rendering shades the
    // colour. Before the click the ratio is about 0.8 to 0.7, far below two.
    EXPECT_GT(after.red(), 2 * after.green()) << before.name().toStdString() << " " << after.name().toStdString();
    EXPECT_LT(before.red(), 2 * before.green());
    d.Click(IDOK);
  });
  // Puts the former responder back so that later tests do not get this one's red.
  SetColorDialogResponder(previous);
  EXPECT_EQ(result.m_color, CColor(1.0f, 0.0f, 0.0f));
}

// Gives the save tests a known start folder and an empty temporary folder. The start folder lives
// in the global theApp, so TearDown clears it; the temporary folder is new for each test because
// the framework builds a new fixture object.
class MtlDlgListTest : public ::testing::Test {
 protected:
  void SetUp() override { theApp.m_folders.material = "C:\\Lib\\Material"; }
  void TearDown() override { theApp.m_folders.material.clear(); }
  TempFolder m_folder;
};

TEST_F(MtlDlgListTest, SaveToListWritesTheMaterialIntoTheChosenFolder) {
  ListFolder chooser(m_folder.Path());
  CMaterial material = Material("壁1");
  material.m_reflectanceOn = 1;
  material.m_reflectance = 0.5f;
  CMtlDlg dialog(1);
  dialog.SetData(material);
  ModalScript script;
  // Yes to the question about replacing. The first save finds no file and asks nothing, so this
  // answer is used once, by the second.
  script.AnswerMessages([](const std::string&, unsigned) { return IDYES; });
  script.Then("vw::CMtlDlg", [](DialogDriver& d) {
    d.Type(MtlD::kReflectance, "60");
    d.Click(MtlD::kSaveToList);
    d.Click(MtlD::kSaveToList);
    // Cancel drops the dialog's result but not the file: the save has already happened, and
    // m_savedToList still reports it.
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_savedToList, 1);
  const fs::path file = m_folder.Path() / "壁1.kvc";
  ASSERT_TRUE(fs::exists(file));
  // The second save starts where the first one saved, and asks before replacing.
  ASSERT_EQ(chooser.Starts().size(), 2u);
  // The stored Windows path reaches the chooser without its drive and with forward slashes.
  EXPECT_EQ(chooser.Starts()[0], "/Lib/Material");
  EXPECT_EQ(chooser.Starts()[1], m_folder.Path().string());
  EXPECT_EQ(theApp.m_folders.material, m_folder.Path().string());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0], file.string() + " は既に存在します。\n上書きしますか？");

  CMaterial read;
  ASSERT_EQ(read.Load(file.string(), 1), 1);
  // The expected values come from the dialog, because `material` still holds the 0.5 from before
  // the typing while the file was written with 0.6.
  CMaterial expected(material);
  dialog.GetData(expected);
  EXPECT_EQ(read.IsEqual(&expected), 1);
  EXPECT_FLOAT_EQ(read.m_reflectance, 0.6f);
  // ASSERT guards the two reads through the pointer below.
  ASSERT_NE(read.GetSample(), nullptr);
  EXPECT_EQ(read.GetSample()->m_width, 73);
  EXPECT_EQ(read.GetSample()->m_height, 60);
}

TEST_F(MtlDlgListTest, SaveToListAnsweredNoOrCancelledWritesNothing) {
  const fs::path file = m_folder.Path() / "壁1.kvc";
  // The unnamed stream is destroyed at the end of the statement, so the seven bytes are on disk
  // and the file is closed before the dialog runs. Their count is what later shows that nothing
  // was overwritten.
  std::ofstream(file) << "earlier";
  for (const bool cancelFolder : {false, true}) {
    // An empty path makes the chooser act as cancelled. That round ends before the question about
    // replacing, hence no message; the other round gets one and answers no.
    ListFolder chooser(cancelFolder ? fs::path() : m_folder.Path());
    CMtlDlg dialog(1);
    dialog.SetData(Material("壁1"));
    ModalScript script;
    script.AnswerMessages([](const std::string&, unsigned) { return IDNO; });
    script.Then("vw::CMtlDlg", [](DialogDriver& d) {
      d.Click(MtlD::kSaveToList);
      d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_savedToList, 0);
    EXPECT_EQ(script.Messages().size(), cancelFolder ? 0u : 1u);
    EXPECT_EQ(fs::file_size(file), 7u);
    // A save that did not happen must not move the remembered start folder either.
    EXPECT_EQ(theApp.m_folders.material, "C:\\Lib\\Material");
  }
}

TEST_F(MtlDlgListTest, NamesCannotLeadOutOfTheFolder) {
  // Saving one level down lets the walk over the outer folder also find a file that ended up
  // beside the chosen one.
  const fs::path inner = m_folder.Path() / "lib";
  fs::create_directory(inner);
  ListFolder chooser(inner);
  const std::string name = "..\\../C:壁*1";
  CMtlDlg dialog(1);
  dialog.SetData(Material(name));
  ModalScript script;
  script.Then("vw::CMtlDlg", [](DialogDriver& d) {
    d.Click(MtlD::kSaveToList);
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_savedToList, 1);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(m_folder.Path())) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 1u);
  // Six characters, two dots, a backslash, two dots and a slash, become the six leading
  // underscores; the colon and the asterisk become one each.
  EXPECT_EQ(files[0], inner / "______C_壁_1.kvc");
  CMaterial read;
  ASSERT_EQ(read.Load(files[0].string(), 0), 1);
  // The replacement concerns the file name alone. The name stored inside the file is still the
  // original text.
  EXPECT_EQ(read.GetName(), name);
}

TEST_F(MtlDlgListTest, FileThatCannotBeWrittenIsReported) {
  struct Case {
    fs::path folder;
    std::string name;
  };
  // A folder that does not exist, and a name the file's code page lacks.
  for (const Case& c : {Case{m_folder.Path() / "gone", "壁1"}, Case{m_folder.Path(), "壁\U0001F600"}}) {
    ListFolder chooser(c.folder);
    CMtlDlg dialog(1);
    dialog.SetData(Material(c.name));
    ModalScript script;
    script.Then("vw::CMtlDlg", [](DialogDriver& d) {
      d.Click(MtlD::kSaveToList);
      d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_savedToList, 0) << c.name;
    ASSERT_EQ(script.Messages().size(), 1u) << c.name;
    EXPECT_EQ(script.Messages()[0], (c.folder / (c.name + ".kvc")).string() + " は書き込みでｴﾗｰが発生しました。");
    // Neither a half-written file nor the missing folder may be left behind by the failed save.
    EXPECT_TRUE(fs::is_empty(m_folder.Path())) << c.name;
  }
}

// Uses fixed values for whatever the picture shows, since it is compared with a stored image. A
// change to the dialog's look or to these values needs a new expected image.
TEST(MtlDlgScreenshotTest, MaterialDialog) {
  CMaterial material = Material("ﾌﾛｰﾘﾝｸﾞ");
  material.m_template = 1;
  material.m_reflectanceOn = 1;
  material.m_reflectance = 0.3f;
  material.m_highlightOn = material.m_glossOn = 1;
  material.m_highlight = material.m_gloss = 0.25f;
  // The returned material is ignored here. The two last arguments switch on saving to the list and
  // tell the helper to expect IDCANCEL.
  RunMtlDlg(
      material,
      [](DialogDriver& d) {
        EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
        const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views/material.png";
        EXPECT_TRUE(SaveScreenshot(d.Window(), file));
        EXPECT_TRUE(SavedImageMatchesExpected(file, ExpectedImages(ORV_TEST_DATA) / "material.png", kWindowTolerance));
        d.Click(IDCANCEL);
      },
      1, IDCANCEL);
}

}  // namespace
}  // namespace vw
