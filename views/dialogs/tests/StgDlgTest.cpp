/*
 * Drives the dialog behind the "MdlSavStg" command, which saves a model as a stage file together
 * with a thumbnail from a lighting document. A test queues its clicks and typing in a ModalScript,
 * then runs the command, which opens the dialog and plays the script. The lighting document is
 * either open beforehand or gets opened on request, through a hook or the library browser's
 * signal. Results are read from the messages, the status text and the files in a temporary folder.
 * The hooks and the application's folders outlive a test, so the fixture sets them up again each
 * time.
 */
#include "views/dialogs/StgDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/scene/surface/Bmp.h"
#include "model/document/doc/ModelDoc.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/ui/DialogIds.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempFolder.h"
#include "views/library/ImageCtrl.h"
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
    // A model without a file of its own gets its proposed path from this folder, so proposals and
    // default saves land in the temporary folder.
    theApp.m_folders.document = folder.Path().string();
  }
  // The hooks are static and may hold lambdas that refer to locals of the finished test, so they
  // are emptied before the next test can call them.
  void TearDown() override {
    CModelViewGUI::SetStageDialog({});
    vw::CStgDlg::SetLightViewOpener({});
    ModelViewTest::TearDown();
  }

  // A lighting document open in a view that is its active one, as the shell
  // shows it; the view is the test's to delete.
  COleOpenGL* OpenLighting(const std::filesystem::path& lighting) {
    std::ofstream(lighting) << "lighting";
    auto* light = new CViewDoc(CViewDoc::kLight, lighting.string());
    auto* view = new COleOpenGL(&m_top);
    view->setGeometry(0, 0, 160, 120);
    // A child widget is not visible until its parent is, so the top window is shown first;
    // processEvents then delivers the pending show and resize events before the GL context is
    // made.
    m_top.show();
    view->show();
    QApplication::processEvents();
    // The view is attached before it is made active. Without an active view the dialog would write
    // no stage, as a test below shows.
    light->AttachView(view, view->CreateGL(kViewParallel));
    light->SetActiveView(view);
    return view;
  }

  // "MdlSavStg" with both paths typed and OK pressed; the messages shown.
  std::vector<std::string> SaveStage(const std::filesystem::path& stage, const std::filesystem::path& lighting) {
    // The script has to be in place before Command, because the dialog is modal and the steps run
    // inside that call; this also keeps the captured references valid.
    ModalScript script;
    script.Then("vw::CStgDlg", [&](DialogDriver& d) {
      d.Type(IDC_STAGE_PATH, stage.string());
      d.Type(IDC_LIGHT_PATH, lighting.string());
      d.Click(IDOK);
    });
    doc->GetGUI()->Command("MdlSavStg");
    EXPECT_TRUE(script.Problems().empty());
    return script.Messages();
  }

  TempFolder folder;
  CModelViewDoc* doc = nullptr;
};

// Reads in binary so that line ends come back unchanged; a file that cannot be opened gives an
// empty string.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StgDlgTest, ANeverSavedModelIsProposedInTheDocumentFolder) {
  std::string proposed;
  ModalScript script;
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    EXPECT_TRUE(orv::LayoutProblems(d.Window()).empty());
    proposed = d.Text(IDC_STAGE_PATH);
    // Both paths' text is set in by 2 pixels from the left and 4 from the top.
    for (const int id : {IDC_STAGE_PATH, IDC_LIGHT_PATH}) {
      const auto* edit = qobject_cast<const QLineEdit*>(d.Find(id));
      ASSERT_NE(edit, nullptr) << id;
      EXPECT_EQ(edit->textMargins(), QMargins(2, 4, 0, 0)) << id;
    }
    d.Click(IDCANCEL);
  });
  // Cancelling makes the command return 0.
  EXPECT_EQ(doc->GetGUI()->Command("MdlSavStg"), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(proposed, (folder.Path() / "plan.kvm").string());
}

TEST_F(StgDlgTest, ASavedModelIsProposedANewStageBesideItNeverItsOwnFile) {
  const auto model = folder.Path() / "plan.kvm";
  std::ofstream(model) << "model";
  // A full path in m_name is what makes the model count as saved; NewModel alone gave it just a
  // name.
  doc->m_name = model.string();
  const auto stage = folder.Path() / "plan_ｽﾃｰｼﾞ.kvm";
  // The first pass finds no stage and expects the plain suffix. The file written at its end makes
  // the second pass expect the same name with 2 added.
  for (const auto& expected : {stage, folder.Path() / "plan_ｽﾃｰｼﾞ2.kvm"}) {
    std::string proposed;
    ModalScript script;
    script.Then("vw::CStgDlg", [&](DialogDriver& d) {
      proposed = d.Text(IDC_STAGE_PATH);
      d.Click(IDCANCEL);
    });
    doc->GetGUI()->Command("MdlSavStg");
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(proposed, expected.string());
    // A stage of that name is there now: the next proposal is another name.
    std::ofstream(stage) << "stage";
  }
  EXPECT_EQ(Contents(model), "model");
}

TEST_F(StgDlgTest, EmptyFieldsAndAMissingLightingFileKeepTheDialogOpen) {
  const auto missing = folder.Path() / "missing.kvr";
  int asked = 0;
  vw::CStgDlg::SetLightViewOpener([&](const std::string&) { ++asked; });
  ModalScript script;
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    // Three presses of OK in one dialog, each getting one check further: empty stage path, empty
    // lighting path, then a lighting file that does not exist. The expected messages follow that
    // order.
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
  EXPECT_EQ(script.Messages(),
            (std::vector<std::string>{"ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙを指定してください。", "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙを指定してください。",
                                      missing.string() + " は読み込めませんでした。"}));
  EXPECT_EQ(asked, 0) << "the shell is not asked to open a file that is not there";
}

TEST_F(StgDlgTest, ALightingDocumentWithoutAnActiveViewWritesNoStage) {
  const auto lighting = folder.Path() / "light.kvr";
  std::ofstream(lighting) << "lighting";
  // The shell opens the document in a window whose view is not active.
  vw::CStgDlg::SetLightViewOpener([](const std::string& path) { new CViewDoc(CViewDoc::kLight, path); });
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
  // The stage path was left as proposed, so plan.kvm is the file that would have been written.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "plan.kvm"));
  EXPECT_NE(FindDocument(lighting.string(), CViewDoc::kLight, CViewDoc::kNoId), nullptr);
}

TEST_F(StgDlgTest, ALightingFileNotOpenYetIsOpenedThroughTheLibraryBrowsersEvent) {
  const auto lighting = folder.Path() / "light.kvr";
  std::ofstream(lighting) << "lighting";
  // The shell hears the module's library browser and opens the file in a window.
  CImageCtrl library(&m_top);
  std::vector<std::string> asked;
  COleOpenGL* view = nullptr;
  // Connected before the save, since the signal arrives while the dialog handles OK. The slot must
  // have the document open with an active view by the time it returns, or no stage is written.
  QObject::connect(&library, &CImageCtrl::OpenLightView, [&](const QString& path) {
    asked.push_back(path.toStdString());
    view = OpenLighting(path.toStdString());
  });
  const auto stage = folder.Path() / "stage.kvm";
  EXPECT_TRUE(SaveStage(stage, lighting).empty());
  EXPECT_EQ(asked, std::vector<std::string>{lighting.string()});
  EXPECT_TRUE(std::filesystem::exists(stage));
  delete view;
}

TEST_F(StgDlgTest, AWindowLeftOnALightingFileThatWasNotReadWritesNoStage) {
  const auto lighting = folder.Path() / "light.kvr";
  // The window the shell keeps on the file it could not read: its document
  // is still waiting to be read.
  COleOpenGL* view = OpenLighting(lighting);
  // The file exists and its view is active, so m_loading alone causes the refusal, with the same
  // message as for a missing file.
  FindDocument(lighting.string(), CViewDoc::kLight, CViewDoc::kNoId)->m_loading = 1;
  const auto stage = folder.Path() / "stage.kvm";
  EXPECT_EQ(SaveStage(stage, lighting), std::vector<std::string>{lighting.string() + " は読み込めませんでした。"});
  EXPECT_FALSE(std::filesystem::exists(stage));
  delete view;
}

TEST_F(StgDlgTest, AStageHoldsTheModelWithTheLightingDocumentsThumbnail) {
  const auto lighting = folder.Path() / "light.kvr";
  COleOpenGL* view = OpenLighting(lighting);
  // A folder of its own lets the count below expect exactly one entry, and shows that saving moves
  // the document folder to the stage's.
  const auto stage = folder.Path() / "stages" / "stage.kvm";
  std::filesystem::create_directory(stage.parent_path());
  EXPECT_TRUE(SaveStage(stage, lighting).empty());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(doc->GetState()->m_statusText, "【ｽﾃｰｼﾞ保存終了】 " + stage.string());
  EXPECT_EQ(theApp.m_folders.document, stage.parent_path().string());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(stage.parent_path()), {}), 1) << "no temporary file left";
  delete view;

  // The stage is opened as a new document, so the thumbnail checked below comes from the file and
  // not from the lighting view, which is already deleted.
  ASSERT_EQ(CModelViewDoc::NewDoc("Open", stage.string()), stage.string());
  CModelCtrl* reader = View(stage.string());
  ASSERT_TRUE(reader->OpenDoc());
  const CBMP* thumbnail = COrvModelApp::FindDocHandle(reader->GetDocument()->m_engine)->m_thumbnail.get();
  ASSERT_NE(thumbnail, nullptr);
  // Half of each side of the 160 by 120 view made in OpenLighting, which keeps its 4:3 shape.
  EXPECT_EQ(thumbnail->m_width, 80);
  EXPECT_EQ(thumbnail->m_height, 60);
}

TEST_F(StgDlgTest, AFileThereIsWrittenOverOnlyWhenTheUserSaysSo) {
  const auto lighting = folder.Path() / "light.kvr";
  COleOpenGL* view = OpenLighting(lighting);
  const auto stage = folder.Path() / "stage.kvm";
  std::ofstream(stage) << "earlier";
  const std::string question = stage.string() + " は既に存在します。\n上書きしますか？";
  // Taken from the front, one for each question: No for the first OK, Yes for the second. The list
  // must hold as many answers as there are questions, since front() needs a non-empty vector.
  std::vector<int> answers = {orv::IDNO, orv::IDYES};
  ModalScript script;
  script.AnswerMessages([&](const std::string&, unsigned) {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  script.Then("vw::CStgDlg", [&](DialogDriver& d) {
    d.Type(IDC_STAGE_PATH, stage.string());
    d.Type(IDC_LIGHT_PATH, lighting.string());
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible()) << "No leaves the dialog open";
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole content of the stage
    // file.
    EXPECT_TRUE(Contents(stage) == "earlier") << "written over after No";
    EXPECT_EQ(doc->GetState()->m_statusText.find("【ｽﾃｰｼﾞ保存終了】"), std::string::npos);
    d.Click(IDOK);
  });
  doc->GetGUI()->Command("MdlSavStg");
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{question, question}));
  EXPECT_FALSE(Contents(stage) == "earlier") << "not written after Yes";
  EXPECT_EQ(doc->GetState()->m_statusText, "【ｽﾃｰｼﾞ保存終了】 " + stage.string());
  // The two entries are light.kvr and stage.kvm.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary file left";
  delete view;
}

}  // namespace
