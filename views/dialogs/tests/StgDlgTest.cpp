#include "views/dialogs/StgDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/DialogIds.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/LayoutCheck.h"
#include "testing/TempFolder.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

using orv::DialogDriver;
using orv::IDCANCEL;
using orv::IDOK;
using orv::ModalScript;

constexpr int IDC_STAGE_PATH = 1143;
constexpr int IDC_LIGHT_PATH = 1145;

class StgDlgTest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    vw::InstallStgDlg();
    doc = NewModel("plan");
    ASSERT_NE(doc, nullptr);
    theApp.m_folders.document = folder.Path().string();
  }
  void TearDown() override {
    CModelViewGUI::SetStageDialog({});
    vw::CStgDlg::SetLightViewOpener({});
    ModelViewTest::TearDown();
  }

  TempFolder folder;
  CModelViewDoc* doc = nullptr;
};

TEST_F(StgDlgTest, ANeverSavedModelIsProposedInTheDocumentFolder) {
  std::string proposed;
  ModalScript script;
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    EXPECT_TRUE(orv::LayoutProblems(d.Window()).empty());
    proposed = d.Text(IDC_STAGE_PATH);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(doc->GetGUI()->Command("MdlSavStg"), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(proposed, (folder.Path() / "plan.kvm").string());
}

TEST_F(StgDlgTest, EmptyFieldsAndAMissingLightingFileKeepTheDialogOpen) {
  const auto missing = folder.Path() / "missing.kvr";
  int asked = 0;
  vw::CStgDlg::SetLightViewOpener([&](const std::string&) { ++asked; });
  ModalScript script;
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    d.Type(IDC_STAGE_PATH, "");
    d.Click(IDOK);
    d.Type(IDC_STAGE_PATH, (folder.Path() / "stage.kvm").string());
    d.Click(IDOK);
    d.Type(IDC_LIGHT_PATH, missing.string());
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Click(IDCANCEL);
  });
  doc->GetGUI()->Command("MdlSavStg");
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{"ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙを指定してください。",
                                                         "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙを指定してください。",
                                                         missing.string() + " は読み込めませんでした。"}));
  EXPECT_EQ(asked, 0) << "the shell is not asked to open a file that is not there";
}

TEST_F(StgDlgTest, ALightingDocumentWithoutAnActiveViewWritesNoStage) {
  const auto lighting = folder.Path() / "light.kvr";
  std::ofstream(lighting) << "lighting";
  // The shell opens the document in a window whose view is not active.
  vw::CStgDlg::SetLightViewOpener(
      [](const std::string& path) { new CViewDoc(CViewDoc::kLight, path); });
  ModalScript script;
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    d.Type(IDC_LIGHT_PATH, lighting.string());
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Click(IDCANCEL);
  });
  doc->GetGUI()->Command("MdlSavStg");
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "plan.kvm"));
  EXPECT_NE(FindDocument(lighting.string(), CViewDoc::kLight, CViewDoc::kNoId), nullptr);
}

}  // namespace
