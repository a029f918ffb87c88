/*
 * Drives CImageCtrl as its shell does, through the dispatch table and by direct calls, and checks
 * the file dialogs, save-all, the file check and the reset of the environment record. The fixture
 * answers each file dialog from a queue and records what was asked, so a test queues its answers
 * before the call and reads the requests after it. The control works on state shared by the whole
 * module, such as theApp's folders and record, the document list and the recording light engine.
 * For that reason the fixture saves or resets this state around each test.
 */
#include "views/library/ImageCtrl.h"
#include "views/module/EnvironmentSheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "edit/state/HostSettings.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelModule.h"
#include "platform/os/Automation.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "testing/RecordingLight.h"
#include "testing/TempFolder.h"
#include "testing/TempHome.h"
#include "testing/TempRegistry.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/module/Install.h"
#include "views/module/OrvViewApp.h"

namespace {

using orv::FileDialogRequest;
using orv::FileDialogResult;

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned flags;
};

// A document whose save answers as scripted and notes how it was called.
class ScriptedDoc : public CViewDoc {
 public:
  // The result and the path to hand back are fixed here, so one document can play a cancelled save
  // and another a save under a new name.
  ScriptedDoc(std::string name, int result, std::string handedBack)
      : CViewDoc(kModel, std::move(name)), m_result(result), m_handedBack(std::move(handedBack)) {}
  // The path is noted as it came in, before it is overwritten with the scripted one. onSave runs
  // while the caller is still inside its own loop over the documents, which lets a test change the
  // document list at that moment.
  int SaveDoc(int saveAs, int onlyIfModified, std::string& path) override {
    calls.push_back({saveAs, onlyIfModified, path});
    if (onSave) onSave();
    path = m_handedBack;
    return m_result;
  }
  struct Call {
    int saveAs;
    int onlyIfModified;
    std::string path;
  };
  std::vector<Call> calls;
  std::function<void()> onSave;

 private:
  int m_result;
  std::string m_handedBack;
};

// A view that notes the names it is asked to announce.
class NamingView : public COleOpenGL {
 public:
  void FireUpdateName(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

// The control on a registry and home of the test's own, with the file
// dialogs and message boxes answered by the test.
class ImageCtrlTest : public testing::Test {
 protected:
  // m_control is a member and so exists before SetUp runs; the responders only need to be in place
  // before the first call that opens a dialog or a box.
  void SetUp() override {
    m_savedFolders = theApp.m_folders;
    m_savedState = theApp.m_state;
    orv::SetFileDialogResponder([this](const FileDialogRequest& request) {
      m_requests.push_back(request);
      // With no answer queued the dialog returns a default result, which the tests count on as a
      // cancel.
      if (m_answers.empty()) return FileDialogResult{};
      FileDialogResult answer = m_answers.front();
      m_answers.pop_front();
      return answer;
    });
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string& caption, unsigned flags) {
      m_boxes.push_back({text, caption, flags});
      return orv::IDOK;
    });
    RecordingLight::Get().Reset();
  }
  void TearDown() override {
    // The documents go while the responders are still installed, and theApp's folders and record
    // are put back last.
    DestroyAllDocuments();
    // Both responders capture this fixture, so they must be gone before it is destroyed.
    orv::SetFileDialogResponder({});
    orv::SetMessageBoxResponder({});
    RecordingLight::Get().Reset();
    theApp.m_folders = m_savedFolders;
    theApp.m_state = m_savedState;
  }

  // Queues one accepted dialog. Answers are taken in the order they were queued, one for each
  // dialog shown.
  void Choose(const std::string& path) { m_answers.push_back({true, path, 1}); }

  // Members are built from the top down, so the registry and the home of the test stand before
  // m_control is made and outlive it.
  TempRegistry m_registry;
  TempHome m_home;
  TempFolder m_files{"files"};
  CImageCtrl m_control;
  std::vector<FileDialogRequest> m_requests;
  std::deque<FileDialogResult> m_answers;
  std::vector<ShownBox> m_boxes;
  ModuleFolders m_savedFolders;
  COrvState m_savedState;
};

TEST_F(ImageCtrlTest, TheShellCallsTheMembersByNameAndByIdentifier) {
  const orv::DispatchTable& table = CImageCtrl::Dispatch();
  EXPECT_EQ(theApp.m_pImageCtrl, &m_control);

  Choose("/data/plan/a.kvm");
  // The answer queued just before is used up by this call, and the chosen path comes back as the
  // return value.
  EXPECT_EQ(orv::Invoke(m_control, table, "OpenDoc", {QString("Open")}), QVariant(QString("/data/plan/a.kvm")));
  Choose("/data/b.kvr");
  // Identifier 10 reaches the save dialog: "Lgt" is a type that SaveDoc knows and OpenDoc refuses.
  EXPECT_EQ(orv::Invoke(m_control, table, 10, {QString("Lgt")}), QVariant(QString("/data/b.kvr")));
  EXPECT_EQ(orv::Invoke(m_control, table, 12), QVariant(false));
  EXPECT_EQ(orv::Invoke(m_control, table, 16, {QString::fromStdString(m_files.Path().string()), false}),
            QVariant(true));
  EXPECT_EQ(orv::Invoke(m_control, table, 14), QVariant());
  int sheets = 0;
  const EnvironmentSheet previous = SetEnvironmentSheet([&](COrvState&) { return ++sheets > 0; });
  EXPECT_EQ(orv::Invoke(m_control, table, 13), QVariant());
  EXPECT_EQ(sheets, 1);
  SetEnvironmentSheet(previous);

  // The property is set by identifier and read back by name, which shows that both lead to the
  // same value.
  EXPECT_TRUE(orv::SetProperty(m_control, table, 1, QString("/parts/chair.kve")));
  EXPECT_EQ(orv::GetProperty(m_control, table, "fileName"), QVariant(QString("/parts/chair.kve")));
  for (const char* event : {"ConvertJPG", "OpenEditView", "UpdateInfo", "UpdateDirUp", "OpenLightView"}) {
    EXPECT_NE(table.Find(orv::DispKind::event, event), nullptr) << event;
  }
  {
    // The inner scope ends the newer control while m_control still lives. The module's pointer
    // then becomes null; it does not fall back to the older control.
    CImageCtrl later;
    EXPECT_EQ(theApp.m_pImageCtrl, &later) << "the module's control is the one made last";
  }
  EXPECT_EQ(theApp.m_pImageCtrl, nullptr) << "a control that is gone is forgotten";
}

TEST_F(ImageCtrlTest, EachDialogTypeHasItsFilterAndStartFolderAndOthersShowNone) {
  theApp.m_folders.document = "/home/u/plans";
  theApp.m_folders.shape = "/home/u/drawings";
  struct Case {
    const char* type;
    bool open;
    const char* filter;
    const char* initialDir;
  };
  // "Open" starts in the document folder, while "Parts" and "Glimra" both start in the shape
  // folder. The two folders are given different values above so that a mix-up would show.
  const Case cases[] = {
      {"Open", true,
       "Vessaroﾌｧｲﾙ (*.kvm, *.kvr, *.kvv)|*.kvm;*.kvr;*.kvv|ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr|"
       "ﾋﾞｭｰｱｰﾌｧｲﾙ (*.kvv)|*.kvv||",
       "/home/u/plans"},
      {"Parts", true, "DXFﾌｧｲﾙ (*.dxf)|*.dxf||", "/home/u/drawings"},
      {"Glimra", true, "Glimraﾌｧｲﾙ (*.lib)|*.lib||", "/home/u/drawings"},
      {"Mdl", false, "ﾓﾃﾞﾙﾌｧｲﾙ (*.kvm)|*.kvm||", ""},
      {"Edt", false, "部品ﾌｧｲﾙ (*.kve)|*.kve||", ""},
      {"Lgt", false, "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr||", ""},
  };
  for (const Case& c : cases) {
    // The requests are cleared for each row so that the one request found afterwards belongs to
    // this type. No answer is queued, so each of these dialogs is cancelled.
    m_requests.clear();
    const QString result = c.open ? m_control.OpenDoc(c.type) : m_control.SaveDoc(c.type);
    EXPECT_EQ(result, "") << c.type << ": cancelled";
    ASSERT_EQ(m_requests.size(), 1u) << c.type;
    const FileDialogRequest& shown = m_requests[0];
    EXPECT_EQ(shown.open, c.open) << c.type;
    EXPECT_EQ(shown.filter, c.filter) << c.type;
    EXPECT_EQ(shown.initialDir, c.initialDir) << c.type;
    EXPECT_EQ(shown.flags, orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT) << c.type;
    EXPECT_EQ(shown.defaultExt, "") << c.type;
    EXPECT_EQ(shown.fileName, "") << c.type;
  }
  EXPECT_EQ(theApp.m_folders.document, "/home/u/plans") << "cancel keeps the folders";
  EXPECT_EQ(theApp.m_folders.shape, "/home/u/drawings");

  // Types are compared exactly; each dialog kind knows only its own.
  m_requests.clear();
  // "Lgt" is valid for saving only, just as "Open" in the list below is valid for opening only.
  // The other entries differ from a known type in case, spacing or spelling.
  for (const char* type : {"open", "OPEN", "Model", "Mdl ", "", "parts", "Lgt"}) {
    EXPECT_EQ(m_control.OpenDoc(type), "") << type;
  }
  for (const char* type : {"Model", "mdl", "", "Open"}) {
    EXPECT_EQ(m_control.SaveDoc(type), "") << type;
  }
  EXPECT_TRUE(m_requests.empty()) << "no dialog for an unknown type";

  Choose("/data/a.kve");
  EXPECT_EQ(m_control.SaveDoc("Edt"), "/data/a.kve");
  EXPECT_EQ(theApp.m_folders.document, "/home/u/plans") << "a save dialog changes no start folder";
  EXPECT_EQ(theApp.m_folders.shape, "/home/u/drawings");
}

TEST_F(ImageCtrlTest, TheChosenFolderStartsTheNextDialogOfItsGroupAlsoAfterARestart) {
  ASSERT_EQ(InstallDirectoryIfMissing(ORV_LIBRARY_DIR), 1);
  // The Documents folder is made before InitInstance, since the first dialogs are expected to
  // start there.
  const std::filesystem::path documents = m_home.Path() / "Documents";
  std::filesystem::create_directories(documents);
  ASSERT_EQ(theApp.InitInstance(), 1);

  // Nothing stored yet: the first dialogs start among the user's documents,
  // not in the library.
  EXPECT_EQ(m_control.OpenDoc("Open"), "");
  EXPECT_EQ(m_control.OpenDoc("Parts"), "");
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_EQ(m_requests[0].initialDir, documents.string());
  EXPECT_EQ(m_requests[1].initialDir, documents.string());

  // Neither Plan nor Drawings is created on disk. The start folder is taken from the text of the
  // chosen path, so choosing Plan/a.kvm leaves Plan.
  const std::string plan = (m_files.Path() / "Plan").string();
  Choose(plan + "/a.kvm");
  EXPECT_EQ(m_control.OpenDoc("Open"), QString::fromStdString(plan + "/a.kvm"));
  EXPECT_EQ(theApp.m_folders.document, plan) << "without a trailing separator";
  const std::string drawings = (m_files.Path() / "Drawings").string();
  Choose(drawings + "/chair.lib");
  EXPECT_EQ(m_control.OpenDoc("Glimra"), QString::fromStdString(drawings + "/chair.lib"));
  EXPECT_EQ(theApp.m_folders.document, plan) << "an import leaves the documents' folder";

  theApp.ExitInstance();
  // The folders in memory are emptied between the two runs, so the values seen after the second
  // InitInstance can only come from what was stored.
  theApp.m_folders = {};
  ASSERT_EQ(theApp.InitInstance(), 1);
  m_requests.clear();
  // Both dialogs are cancelled here; only the start folders they ask for matter.
  m_control.OpenDoc("Open");
  m_control.OpenDoc("Parts");
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_EQ(m_requests[0].initialDir, plan);
  EXPECT_EQ(m_requests[1].initialDir, drawings) << "Parts and Glimra share their folder";
  theApp.ExitInstance();
}

TEST_F(ImageCtrlTest, SaveAllSavesTheModifiedDocumentsPastACancelledOne) {
  EXPECT_FALSE(m_control.SaveAll()) << "no document";

  NamingView firstView, secondView, thirdView;
  // The documents enter the module's list as they are constructed, which is how SaveAll finds
  // them. DestroyAllDocuments deletes them, so the test keeps plain pointers.
  auto* untitled = new ScriptedDoc("ﾓﾃﾞﾘﾝｸﾞ1", 0, "");
  auto* modified = new ScriptedDoc("/data/a.kvm", 1, "/data/a.kvm");
  auto* renamed = new ScriptedDoc("ﾓﾃﾞﾘﾝｸﾞ2", 1, "/data/b.kvm");
  auto* picture = new ScriptedDoc("ﾓﾃﾞﾘﾝｸﾞ3", 1, "");
  // firstView is on a document whose save is cancelled and is also the second view of the renamed
  // one. It must stay silent on both counts, while thirdView, attached first, speaks for the
  // renamed document.
  untitled->AttachView(&firstView, nullptr);
  modified->AttachView(&secondView, nullptr);
  renamed->AttachView(&thirdView, nullptr);
  renamed->AttachView(&firstView, nullptr);

  // One successful save is enough for true, even though the first document's save fails. False
  // comes back when there is no document or when every save fails, as the end of this test shows.
  EXPECT_TRUE(m_control.SaveAll());
  for (ScriptedDoc* doc : {untitled, modified, renamed, picture}) {
    ASSERT_EQ(doc->calls.size(), 1u) << doc->m_name;
    EXPECT_EQ(doc->calls[0].saveAs, 0);
    EXPECT_EQ(doc->calls[0].onlyIfModified, 1);
  }
  EXPECT_EQ(renamed->calls[0].path, "ﾓﾃﾞﾘﾝｸﾞ2") << "the save gets the document's name";
  EXPECT_EQ(untitled->m_name, "ﾓﾃﾞﾘﾝｸﾞ1") << "cancelled: the name stays";
  EXPECT_EQ(renamed->m_name, "/data/b.kvm");
  EXPECT_EQ(picture->m_name, "ﾓﾃﾞﾘﾝｸﾞ3") << "a picture written: the name stays";
  EXPECT_TRUE(firstView.names.empty()) << "only the first view of a renamed document announces it";
  // This document was handed back the name it already had, and its view is still told.
  EXPECT_EQ(secondView.names, (std::vector<std::string>{"/data/a.kvm"}));
  EXPECT_EQ(thirdView.names, (std::vector<std::string>{"/data/b.kvm"}));
  EXPECT_TRUE(m_boxes.empty()) << "save-all has no message of its own";
  // The views are locals of this test and would be gone by TearDown, so the documents attached to
  // them are destroyed here. It also leaves only failing documents for the last check.
  DestroyAllDocuments();

  new ScriptedDoc("ﾓﾃﾞﾘﾝｸﾞ1", 0, "");
  new ScriptedDoc("ﾓﾃﾞﾘﾝｸﾞ2", 0, "");
  EXPECT_FALSE(m_control.SaveAll()) << "every save failed";
}

TEST_F(ImageCtrlTest, SaveAllSkipsADocumentClosedWhileAnotherSaved) {
  auto* first = new ScriptedDoc("a", 1, "a");
  auto* second = new ScriptedDoc("b", 1, "b");
  auto* third = new ScriptedDoc("c", 1, "c");
  // second is deleted in the middle of SaveAll. A loop that went on with a pointer taken
  // beforehand would call into freed memory, so it has to notice that the document has left the
  // list and still go on to third.
  first->onSave = [second] { delete second; };
  EXPECT_TRUE(m_control.SaveAll());
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_EQ(third->calls.size(), 1u);
}

TEST_F(ImageCtrlTest, CheckFileFindsFilesAndFoldersAndNamesWhatIsMissing) {
  const std::filesystem::path file = m_files.Path() / "Plan.KVM";
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // first check.
  std::ofstream(file) << "x";
  struct Case {
    std::string name;
    bool message;
    bool exists;
  };
  const Case cases[] =
      {
          {file.string(), true, true},
          {(m_files.Path() / "plan.kvm").string(), true, true},  // letter case is ignored, as the system looks files up
          {m_files.Path().string(), true, true},
          {(m_files.Path() / "gone.kvm").string(), false, false},
          {"", false, false},
      };
  // The rows that ask for a message are the ones whose path exists, and the missing ones ask for
  // none. No box may appear in this loop; the box for a missing file is checked on its own below.
  for (const Case& c : cases) {
    EXPECT_EQ(m_control.CheckFile(QString::fromStdString(c.name), c.message), c.exists) << c.name;
  }
  EXPECT_TRUE(m_boxes.empty());

  const std::string gone = (m_files.Path() / "gone.kvm").string();
  EXPECT_FALSE(m_control.CheckFile(QString::fromStdString(gone), true));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, gone + "\nﾌｧｲﾙが見つかりません。\n正しいﾊﾟｽとﾌｧｲﾙ名を指定してください。");
  EXPECT_EQ(m_boxes[0].caption, "Vessaro");
  EXPECT_EQ(m_boxes[0].flags, orv::MB_ICONWARNING | orv::MB_OK);
}

// The record's bytes after the reset: the factory values at their offsets,
// the reserved bytes as they were, and the picture size derived from the
// paper (A4 at 100 dpi, landscape).
std::array<uint8_t, COrvState::kSize> ResetBytes(uint8_t untouched) {
  std::array<uint8_t, COrvState::kSize> bytes;
  bytes.fill(untouched);
  // Copies the value's own bytes to the offset, so the type of the argument decides how many are
  // written: four for int32_t, eight for double. The casts at the calls therefore matter.
  const auto put = [&bytes](size_t at, auto value) { std::memcpy(bytes.data() + at, &value, sizeof value); };
  put(4, int32_t{-1});
  const std::pair<size_t, double> doubles[] = {{16, 20000.0}, {24, 2000.0}, {32, 250.0},  {48, 100.0},   {56, 200.0},
                                               {64, 15.0},    {72, 1000.0}, {96, 45.0},   {104, 1000.0}, {112, 0.001},
                                               {120, 1.0},    {136, 35.0},  {144, 139.7}, {152, 9.0},    {160, 5.0}};
  for (const auto& [at, value] : doubles) put(at, value);
  // Only 82 to 86 are cleared. Bytes 80, 81 and 87 to 95 lie between the doubles and keep the old
  // fill.
  for (size_t at = 82; at <= 86; ++at) bytes[at] = 0;
  put(132, int32_t{20});
  const uint8_t switches[] = {0, 1, 1, 1};  // 168 to 171
  std::memcpy(bytes.data() + 168, switches, sizeof switches);
  // A4 is 297 by 210 mm. At 100 dpi that is 297 / 25.4 * 100 = 1169.3 and 210 / 25.4 * 100 =
  // 826.8, rounded to 1169 and 827.
  const int32_t picture[] = {1, 100, 1169, 827};  // paper, resolution, width, height at 172
  std::memcpy(bytes.data() + 172, picture, sizeof picture);
  put(188, int32_t{2});
  bytes[192] = 1;
  put(196, int32_t{80});
  return bytes;
}

// The first four bytes hold the time of the reset, which differs from run to run. The array is
// taken by value, so the caller's copy keeps them.
std::array<uint8_t, COrvState::kSize> WithoutTime(std::array<uint8_t, COrvState::kSize> bytes) {
  std::fill(bytes.begin(), bytes.begin() + 4, 0);
  return bytes;
}

TEST_F(ImageCtrlTest, InitEnvResetsTheRecordAndGivesItToModelEditAndLightInOrder) {
  // Each byte of the old record is 0xAB, so a byte the reset leaves alone can be told from one it
  // sets to zero.
  constexpr uint8_t kOld = 0xAB;
  std::array<uint8_t, COrvState::kSize> old;
  old.fill(kOld);
  theApp.m_state.FromBytes(old.data(), old.size());
  std::array<uint8_t, COrvState::kSize> heldBefore{};
  // The hook runs while the light engine is being called, which is the only moment that shows the
  // order. If it never ran, heldBefore would stay all zero and the comparison further down would
  // fail.
  RecordingLight::Get().onCall = [&](const LightCall& call) {
    if (call.name != "SetOrvState") return;
    // The model and the parts editor have it by the time the light engine does.
    const auto model = ModelModule().orvState.ToBytes();
    const auto edit = EditHostSettings().orvState.ToBytes();
    EXPECT_EQ(model, theApp.m_state.ToBytes());
    EXPECT_EQ(edit, theApp.m_state.ToBytes());
    heldBefore = model;
  };

  const std::time_t before = std::time(nullptr);
  m_control.InitEnv();
  const std::time_t after = std::time(nullptr);
  const auto bytes = theApp.m_state.ToBytes();
  EXPECT_EQ(WithoutTime(bytes), WithoutTime(ResetBytes(kOld)));
  // The record keeps the time in 32 bits. Casting both sides to unsigned keeps the comparison
  // right for times above 2147483647 too.
  EXPECT_GE(static_cast<uint32_t>(theApp.m_state.m_time), static_cast<uint32_t>(before));
  EXPECT_LE(static_cast<uint32_t>(theApp.m_state.m_time), static_cast<uint32_t>(after));
  EXPECT_EQ(theApp.m_state.m_imageWidth, 1169) << "the picture size is derived, not left at 0 x 0";
  EXPECT_EQ(theApp.m_state.m_imageHeight, 827);

  const auto calls = RecordingLight::Get().CallsNamed("SetOrvState");
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0]->settings);
  EXPECT_EQ(calls[0]->settings->ToBytes(), bytes);
  EXPECT_EQ(heldBefore, bytes);
  EXPECT_EQ(ModelModule().orvState.m_imageWidth, 1169) << "the engines get the derived size";
  // The hook refers to heldBefore, a local of this test, so it is removed before that goes away.
  RecordingLight::Get().onCall = nullptr;

  // Again: the same values, only the time may differ.
  m_control.InitEnv();
  // The recorder still holds the first call, so the list has two entries and the second reset is
  // at index 1.
  const auto again = RecordingLight::Get().CallsNamed("SetOrvState");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(WithoutTime(again[1]->settings->ToBytes()), WithoutTime(bytes));
}

}  // namespace
