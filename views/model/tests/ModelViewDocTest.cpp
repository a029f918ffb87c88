/*
 * Drives a model document and its views on a running engine through naming, saving, closing,
 * reopening, progress and drawing. File dialogs and message boxes are answered from fixture
 * fields, so a test sets `chosen` and `answer` first, calls the view, then reads `requests` and
 * `messages`. Documents are made by name with NewDoc, views attach to them by the same name, and
 * the engine's own document is reached through the handle in `m_engine`. Files go to a temporary
 * folder, whose contents serve as evidence of what a save wrote or left behind. The global
 * application state is changed for each test and put back in TearDown.
 */
#include "views/model/ModelViewDoc.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "model/document/doc/ModelDoc.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/FileBytes.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempFolder.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

class ModelViewDocTest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    // The responder reads `chosen` when a dialog is asked for, not when it is installed, so a test
    // may change the answer between two saves. It holds `this`, which is why TearDown has to
    // remove it before the fixture goes away.
    orv::SetFileDialogResponder([this](const orv::FileDialogRequest& request) {
      requests.push_back(request);
      return chosen;
    });
    // A picture size unlike that of the views (200 x 150): the width of 64 read back from a saved
    // picture shows that it was rendered at this size and not copied from the window.
    theApp.m_state.m_imageWidth = 64;
    theApp.m_state.m_imageHeight = 48;
    theApp.m_state.m_antiAlias = 0;
  }
  void TearDown() override {
    orv::SetFileDialogResponder({});
    // `theApp` outlives the test, so the picture size and the folders set here would otherwise
    // carry over into the next one.
    theApp.m_state = COrvState();
    ModelViewTest::TearDown();
  }
  // The save dialog answers OK with this path and filter.
  void Choose(const std::filesystem::path& path, int filter = 1) { chosen = {true, path.string(), filter}; }

  TempFolder folder;
  // Left at its default value this is a cancelled dialog; Choose turns it into an accepted one.
  orv::FileDialogResult chosen;
  std::vector<orv::FileDialogRequest> requests;
};

// A name is taken as soon as NewDoc has accepted it, for "New" and "Open" alike. The four refusals
// give three messages: the first "cancelled" is refused silently because the wizard returned 0,
// but it leaves the name in use, so the second attempt is the one that reports it.
TEST_F(ModelViewDocTest, ANameInUseIsRefusedAlsoAfterACancelledWizard) {
  ASSERT_NE(NewModel("plan"), nullptr);
  EXPECT_EQ(CModelViewDoc::NewDoc("New", "plan"), "");
  EXPECT_EQ(CModelViewDoc::NewDoc("Open", "plan"), "");
  COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 0; });
  EXPECT_EQ(CModelViewDoc::NewDoc("New", "cancelled"), "");
  EXPECT_EQ(CModelViewDoc::NewDoc("New", "cancelled"), "");
  EXPECT_EQ(messages, (std::vector<std::string>{"plan は既に使用しているので開けません。",
                                                "plan は既に使用しているので開けません。",
                                                "cancelled は既に使用しているので開けません。"}));
}

// Saving in a picture format is an export: SaveDoc returns an empty name, and the document stays
// untitled and modified, so its edits still count as unsaved.
TEST_F(ModelViewDocTest, SavingAsAPictureWritesThePictureAndLeavesTheDocumentUnsaved) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* view = View("plan");
  view->GetDocument()->GetState()->m_modified = 1;
  theApp.m_folders.document = folder.Path().string();
  // Filter 3 is the third pair of the filter string, *.bmp. The chosen name has no extension; the
  // file is found as view.bmp because the save adds the one that belongs to the filter.
  Choose(folder.Path() / "view", 3);
  EXPECT_EQ(view->SaveDoc(false), "");
  // SaveDoc(false) still asks for a name here, since an untitled document has no file to write to.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].open);
  EXPECT_EQ(requests[0].fileName, "plan");
  EXPECT_EQ(requests[0].initialDir, folder.Path().string());
  EXPECT_EQ(requests[0].defaultExt, "kvm");
  EXPECT_EQ(requests[0].filter, "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp||");
  CBMP picture;
  EXPECT_EQ(picture.Read((folder.Path() / "view.bmp").string()), 1);
  EXPECT_EQ(picture.m_width, 64);
  CModelViewDoc* doc = view->GetDocument();
  EXPECT_EQ(doc->m_untitled, 1);
  EXPECT_EQ(doc->GetState()->m_modified, 1);
  EXPECT_EQ(doc->GetState()->m_statusText, "【画像保存終了】 ");
}

// Takes one document through a refused write, a good write, a write to a folder that does not
// exist, and a close whose save fails. Name, untitled flag and modified flag may change only with
// the good write; a failed one has to leave all three as they were.
TEST_F(ModelViewDocTest, AFailedWriteKeepsTheDocumentModifiedWithItsNameAndLeavesNoFile) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* view = View("plan");
  CModelViewDoc* doc = view->GetDocument();
  doc->GetState()->m_modified = 1;
  const auto path = folder.Path() / "plan.kvm";
  Choose(path);
  // The engine refuses to write a document while it converts it.
  CModelDoc* model = COrvModelApp::FindDocHandle(doc->m_engine);
  model->m_busy = CModelDoc::kBusyConverting;
  EXPECT_EQ(view->SaveDoc(true), "");
  EXPECT_EQ(messages, std::vector<std::string>{"plan は書き込みでｴﾗｰが発生しました。"});
  EXPECT_EQ(doc->m_name, "plan");
  EXPECT_EQ(doc->m_untitled, 1);
  EXPECT_EQ(doc->GetState()->m_modified, 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "nothing written, not even a temporary file";

  // The same path and the same call now succeed, so the busy flag alone caused the refusal. From
  // here on the document's name is the full path, which later calls must use.
  model->m_busy = 0;
  EXPECT_EQ(view->SaveDoc(true).toStdString(), path.string());
  EXPECT_EQ(doc->m_name, path.string());
  EXPECT_EQ(doc->m_untitled, 0);
  EXPECT_EQ(doc->GetState()->m_modified, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file left";
  // The good save cleared the flag. It is set again so that CloseDoc further down has changes to
  // ask about.
  doc->GetState()->m_modified = 1;

  messages.clear();
  // The engine is idle this time; the write fails because the parent folder does not exist. The
  // message names the chosen path, where the refusal above named the document.
  const auto missing = folder.Path() / "no such folder" / "plan.kvm";
  Choose(missing);
  EXPECT_EQ(view->SaveDoc(true), "");
  EXPECT_EQ(messages, std::vector<std::string>{missing.string() + " は書き込みでｴﾗｰが発生しました。"});

  messages.clear();
  // Yes to the question whether to save leads into a save that the busy engine refuses, and
  // CloseDoc must then return false to keep the document open.
  answer = orv::IDYES;
  model->m_busy = CModelDoc::kBusyConverting;
  EXPECT_FALSE(view->CloseDoc(QString::fromStdString(path.string()))) << "the edits are not lost when saving fails";
  model->m_busy = 0;
}

TEST_F(ModelViewDocTest, AFailedSaveRemovesItsPartialFileBeforeSayingSo) {
  // A house larger than the writer's buffer, so that the disk fills up
  // while the engine writes.
  const auto path = folder.Path() / "house.kvm";
  std::filesystem::copy_file(std::filesystem::path(ORV_TEST_DATA) / "house.kvm", path);
  // NewDoc only takes the name and creates the document; the file is read by OpenDoc below.
  ASSERT_EQ(CModelViewDoc::NewDoc("Open", path.string()), path.string());
  CModelCtrl* view = View(path.string());
  ASSERT_TRUE(view->OpenDoc());
  CModelViewDoc* doc = view->GetDocument();
  const std::vector<uint8_t> saved = ReadFile(path);
  // The sizes must stay in this order: limit 1024, buffer 4096, file larger still. The writer then
  // has to empty its buffer at least once before the end, and that first write of 4096 bytes
  // already runs into the limit.
  constexpr rlim_t kDiskSpace = 1024;
  constexpr size_t kWriterBuffer = 4096;
  ASSERT_GT(saved.size(), kWriterBuffer);
  // The files beside the document each time a message shows.
  std::vector<std::vector<std::string>> shownBeside;
  // Replaces the fixture's responder, so `answer` has no effect in this test. Listing the folder
  // at the moment of the message is what proves the order: a partial file removed only after the
  // user confirmed would still be listed.
  orv::SetMessageBoxResponder([&](const std::string& text, const std::string&, unsigned) {
    messages.push_back(text);
    std::vector<std::string>& names = shownBeside.emplace_back();
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.push_back(entry.path().filename());
    }
    return orv::IDOK;
  });
  CModelDoc* model = COrvModelApp::FindDocHandle(doc->m_engine);
  // The disk fills up half way through the file; the engine refuses the
  // document before it writes a byte.
  for (const bool diskFull : {true, false}) {
    messages.clear();
    shownBeside.clear();
    doc->GetState()->m_modified = 1;
    {
      // Lives in the inner block so that the limit ends with it, before the checks below and
      // before the next pass.
      std::optional<FileSizeLimit> limit;
      if (diskFull) limit.emplace(kDiskSpace);
      if (!diskFull) model->m_busy = CModelDoc::kBusyConverting;
      EXPECT_EQ(view->SaveDoc(false), "");
      model->m_busy = 0;
    }
    EXPECT_EQ(messages, std::vector<std::string>{path.string() + " は書き込みでｴﾗｰが発生しました。"}) << diskFull;
    // One message, and beside it just the original file.
    EXPECT_EQ(shownBeside, std::vector<std::vector<std::string>>{{"house.kvm"}}) << diskFull;
    EXPECT_TRUE(ReadFile(path) == saved) << "the saved house is kept; disk full: " << diskFull;
    EXPECT_EQ(doc->GetState()->m_modified, 1);
  }
}

// CloseDoc answers whether the document may be closed and does not itself remove it, which is why
// one view can be asked again and again. After No the document is still modified, so the next call
// asks once more.
TEST_F(ModelViewDocTest, ClosingAsksToSaveChanges) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* view = View("plan");
  EXPECT_TRUE(view->CloseDoc("plan")) << "nothing to save";
  view->GetDocument()->GetState()->m_modified = 1;
  answer = orv::IDNO;
  EXPECT_TRUE(view->CloseDoc("plan"));
  answer = orv::IDCANCEL;
  EXPECT_FALSE(view->CloseDoc("plan"));
  answer = orv::IDYES;
  chosen = {};  // the save dialog is cancelled
  EXPECT_FALSE(view->CloseDoc("plan"));
  EXPECT_EQ(messages.back(), "plan への変更を保存しますか？");
}

TEST_F(ModelViewDocTest, NoDocumentIsClosedOrDeletedUnderItsOwnPictureOutput) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* view = View("plan");
  CModelViewDoc* doc = view->GetDocument();
  doc->m_errorSeen = 1;  // an earlier error does not lift the refusal
  // Both start with the opposite of the expected result, so the test also fails if the timer never
  // fires during the output.
  bool closed = true;
  int deleted = 1;
  // Runs inside the message pump of the picture output.
  QTimer::singleShot(0, [&] {
    closed = view->CloseDoc("plan");
    deleted = view->DeleteDocument("plan");
  });
  // RenderToFile handles events while it works, so the zero timer runs in the middle of this call.
  // It is asked to close and to delete the very document being drawn, and must refuse both.
  ASSERT_EQ(doc->RenderToFile((folder.Path() / "busy.bmp").string(), view, view->GetRC()), 1);
  EXPECT_FALSE(closed);
  EXPECT_EQ(deleted, 0);
  // Two refusals but one message: not both calls tell the user.
  EXPECT_EQ(messages, std::vector<std::string>{"画像の保存中はｳｨﾝﾄﾞｳを閉じることができません。"});
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(view->DeleteDocument("plan"), 1) << "once it is done";
}

// Each view of a window shows the view the user left it with when the
// document is opened again: the first view at once, a further view when the
// window's layout shows it, also after the document was saved again while
// the layout hid that view; a view hidden and shown again keeps its view.
TEST_F(ModelViewDocTest, EachViewShowsItsSavedViewAgainAfterReopening) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* first = View("plan", 0);
  CModelCtrl* top = View("plan", 1);
  // Puts the eye 10000 straight above the target, so target and half height describe the whole
  // look and expectLook can work out the eye again.
  const auto look = [](CModelCtrl* view, const CVector3D& target, double halfHeight) {
    CCamera& camera = view->GetRC()->camera;
    camera.m_eye = target + CVector3D(0, 0, 10000);
    camera.m_target = target;
    camera.m_halfHeight = halfHeight;
  };
  const auto expectLook = [](CModelCtrl* view, const CVector3D& target, double halfHeight, const char* what) {
    const CCamera& camera = view->GetRC()->camera;
    EXPECT_TRUE(camera.m_target.IsEqual(target)) << what;
    EXPECT_TRUE(camera.m_eye.IsEqual(target + CVector3D(0, 0, 10000))) << what;
    EXPECT_DOUBLE_EQ(camera.m_halfHeight, halfHeight) << what;
  };
  // Targets and heights differ between the two views, so a look restored to the wrong view is
  // noticed.
  look(first, {500, 600, 0}, 2000);
  look(top, {1500, -700, 0}, 3500);
  const auto path = folder.Path() / "plan.kvm";
  Choose(path);
  const QString saved = first->SaveDoc(true);
  ASSERT_EQ(saved.toStdString(), path.string());

  // Closed and opened as a window opens a file: the first view alone, the
  // further views named but shown only by a layout.
  const auto reopen = [&] {
    EXPECT_EQ(first->DeleteDocument(saved), 1);
    // Both views are disabled before the document comes back, so that each SetEnable(true)
    // afterwards is a fresh showing. `top` gets its name while disabled and takes up its saved
    // look when it is enabled.
    for (CModelCtrl* view : {first, top}) view->SetEnable(false);
    EXPECT_EQ(first->NewDoc("Open", saved), saved);
    top->SetDocName(saved);
    first->SetEnable(true);
    EXPECT_TRUE(first->OpenDoc());
  };
  reopen();
  expectLook(first, {500, 600, 0}, 2000, "first view, reopened");
  top->SetEnable(true);
  expectLook(top, {1500, -700, 0}, 3500, "further view shown by the layout");

  look(top, {-300, 300, 0}, 900);
  top->SetEnable(false);
  top->SetEnable(true);
  expectLook(top, {-300, 300, 0}, 900, "further view hidden and shown again");

  // The look of 900 was set after the last save and its view is now hidden, so this save must
  // write it without the view being shown. If the older look were written instead, 3500 would come
  // back.
  top->SetEnable(false);
  first->GetDocument()->GetState()->m_modified = 1;
  EXPECT_EQ(first->SaveDoc(false), saved) << "saved while the further view is hidden";
  reopen();
  top->SetEnable(true);
  expectLook(top, {-300, 300, 0}, 900, "further view after a save that did not show it");
}

// The two failures differ: without a document OpenDoc just returns false, while an unreadable file
// also brings a message, hence the single entry at the end. The view is built by hand because View
// would enable and activate it.
TEST_F(ModelViewDocTest, OpeningNeedsADocumentAndAFileWithAModelHeader) {
  auto* view = new CModelCtrl;
  views.push_back(view);
  view->SetDocName("missing.kvm");
  EXPECT_FALSE(view->OpenDoc()) << "no document to read";

  const auto path = folder.Path() / "text.kvm";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before OpenDoc reads it.
  std::ofstream(path) << "not a model document at all";
  ASSERT_EQ(view->NewDoc("Open", QString::fromStdString(path.string())), QString::fromStdString(path.string()));
  EXPECT_FALSE(view->OpenDoc());
  EXPECT_EQ(messages, std::vector<std::string>{path.string() + " は読み込めませんでした。"});
}

TEST_F(ModelViewDocTest, ProgressSetsTheEnginesBytesThatTheTimerReports) {
  CModelViewDoc* doc = NewModel("plan");
  ASSERT_NE(doc, nullptr);
  CModelState* state = doc->GetState();
  doc->PumpProgress(1, 0.0f);
  EXPECT_EQ(state->m_progressShown, 1);
  EXPECT_EQ(state->m_visible, 1);
  doc->PumpProgress(0, 0.25f);
  EXPECT_EQ(state->m_progress, 0.25f);
  state->m_visible = 0;
  doc->PumpProgress(0, 0.0f);
  EXPECT_EQ(state->m_progressShown, 0);
  EXPECT_EQ(state->m_visible, 1);
  EXPECT_EQ(state->m_progress, 0.0f);
  EXPECT_EQ(state->m_ratio, 1);
}

TEST_F(ModelViewDocTest, AViewWithoutItsContextDrawsNothingIntoTheCurrentOne) {
  CModelViewDoc* doc = NewModel("plan");
  ASSERT_NE(doc, nullptr);
  auto current = CRC::CreateOffscreen(8, 8);
  ASSERT_EQ(current->MakeCurrent(1), 1);
  // Magenta marks the current context: if DrawView cleared or drew without switching to a context
  // of its own, the first pixel would no longer be 255, 0, 255.
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  CRC windowless;  // its window is not made yet
  doc->DrawView(&windowless, 1);
  ASSERT_TRUE(current->hglrc->Finish());
  const std::vector<uint8_t> pixels = current->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3), (std::vector<uint8_t>{255, 0, 255}));
}

TEST_F(ModelViewDocTest, AHiddenViewIsDrawnWhenShownAgainRatherThanWithEveryRedraw) {
  CModelViewDoc* doc = NewModel("plan");
  ASSERT_NE(doc, nullptr);
  CModelCtrl* shown = View("plan", 0);
  CModelCtrl* hidden = View("plan", 1);
  hidden->hide();
  const CColor magenta(1.0f, 0.0f, 1.0f);
  // The colour is changed after both views were already drawn, so magenta appears in a view only
  // once it has been drawn again.
  for (CModelCtrl* view : {shown, hidden}) view->GetRC()->SetBackColor(magenta);
  // A pixel near the corner, inside the frame that marks the active view.
  const auto corner = [](CModelCtrl* view) {
    constexpr int kInside = 8;
    const std::vector<uint8_t> pixels = view->ReadPixels();
    // Rows are padded to a multiple of 4 bytes: 200 pixels take 600 bytes as they are, 201 pixels
    // would take 603 and be padded to 604. At width 200 the sampled pixel starts at 8 * 600 + 8 *
    // 3 = 4824.
    const std::size_t row = (static_cast<std::size_t>(view->Width()) * 3 + 3) / 4 * 4;
    const auto at = pixels.begin() + static_cast<std::ptrdiff_t>(kInside * row + kInside * 3);
    return std::vector<uint8_t>(at, at + 3);
  };
  const std::vector<uint8_t> background{255, 0, 255};
  doc->RedrawAll();
  EXPECT_EQ(corner(shown), background);
  EXPECT_NE(corner(hidden), background) << "a hidden view is not drawn";
  hidden->show();
  // Showing the view leaves its painting to the event loop, so the events must run before the
  // pixels are read.
  QApplication::processEvents();
  EXPECT_EQ(corner(hidden), background) << "the view shown again draws the document as it is";
}

TEST_F(ModelViewDocTest, ThePrintPictureTakesTheFirstFreeNumberInTheInstallFolder) {
  ASSERT_NE(NewModel("plan"), nullptr);
  CModelCtrl* view = View("plan");
  // Redirected only now, because the engine was started from the library folder in SetUp. The base
  // TearDown clears it.
  theApp.m_installDirectory = folder.Path().string();
  // Numbers 0 and 1 are taken, so counting up from 0 ends at 2. One byte of content is enough, as
  // the name alone makes a number taken.
  std::ofstream(folder.Path() / "PRT0.bmp") << "x";
  std::ofstream(folder.Path() / "PRT1.bmp") << "x";
  EXPECT_EQ(view->GetFB().toStdString(), (folder.Path() / "PRT2.bmp").string());
  CBMP picture;
  EXPECT_EQ(picture.Read((folder.Path() / "PRT2.bmp").string()), 1);
}

}  // namespace
