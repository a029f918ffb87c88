/*
 * Drives the dispatcher with tool names, paths and library requests and compares what it causes
 * with one ordered log. The recording windows, area and library, the message box responder and the
 * main window's actions append to that same log, so one comparison checks both the calls and their
 * order. Register decides which document kinds have a window and whether it attaches its document,
 * and Click then plays the use of a tool. Where a test needs a window first, it opens one and
 * clears the log, so that only the calls under test remain.
 */
#include "shell/dispatch/Dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"
#include "shell/dispatch/LibraryControl.h"
#include "shell/tests/RecordingWindows.h"

namespace {

using Log = QStringList;

// A dispatcher over recording windows, a recording library control and the
// main window's actions; every message box is recorded as "box: <text>".
class DispatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    m_library.setObjectName("ImageList");
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      // The flags go into the line as a number, so the expected "box 48" and "box 64" lines also
      // pin which kind of box was shown, not just its text.
      m_log << QString("box %1: %2").arg(flags).arg(QString::fromStdString(text));
      return orv::DefaultButton(flags);
    });
  }
  // The responder holds this fixture's pointer and must not outlive it.
  void TearDown() override { orv::SetMessageBoxResponder({}); }

  // Windows of a kind that attach their document, or fail to.
  void Register(DocumentKind kind, bool attaches = true) {
    m_kinds.Register(kind, [this, attaches] {
      auto window = std::make_unique<RecordingDocument>(m_log, attaches);
      auto* view = new RecordingView(m_log);
      // The window owns the view from here on, so the plain pointer needs no delete.
      view->setParent(window.get());
      view->setObjectName("ModelView1");
      return window;
    });
  }

  void Click(const char* name) {
    m_tool.setObjectName(name);
    m_dispatcher.ToolClick(m_tool, QString::fromUtf8(name));
  }

  // Comes first because the members below are built with it and write to it; it is also destroyed
  // after them. The dispatcher likewise has to follow the area, kinds and control it is built
  // from.
  Log m_log;
  QStringList m_actions;
  RecordingArea m_area{m_log};
  CDocumentKinds m_kinds;
  RecordingLibrary m_library{m_log};
  CLibraryControl m_control{m_library, RecordingLibrary::Dispatch()};
  CDispatcher m_dispatcher{m_area, m_kinds, m_control,
                           MainActions{[this] { m_log << "print"; }, [this] { m_log << "manual"; },
                                       [this] { m_log << "about"; }, [this] { m_log << "exit"; }}};
  QObject m_tool;
};

// The first click takes number 1. The second takes 2, but its window attaches nothing, so the name
// is closed and deleted and the window unloaded. The third click therefore gets 2 again, not 3,
// and the count ends at 2.
TEST_F(DispatcherTest, NewModelsAreNumberedAndAFailedOneGivesItsNumberBack) {
  Register(DocumentKind::model);
  Click("new");
  m_kinds.Register(DocumentKind::model, {});
  Register(DocumentKind::model, false);
  Click("new");
  Register(DocumentKind::model);
  Click("new");

  EXPECT_EQ(m_log, Log({"Add", "NewDoc(New, ﾓﾃﾞﾘﾝｸﾞ1)", "Add", "NewDoc(New, ﾓﾃﾞﾘﾝｸﾞ2)", "CloseDoc(ﾓﾃﾞﾘﾝｸﾞ2)",
                        "DeleteDocument(ﾓﾃﾞﾘﾝｸﾞ2)", "Unload", "Add", "NewDoc(New, ﾓﾃﾞﾘﾝｸﾞ2)"}));
  EXPECT_EQ(m_dispatcher.ModelCount(), 2);
  EXPECT_EQ(m_area.m_windows.size(), 2u);
  EXPECT_EQ(m_area.m_front, m_area.m_windows.back().get());
}

// The arguments of NewDoc differ by kind: a model gets "Open" and the path, a lighting file an
// empty first argument and the path, a viewer the path alone. "/d/walkkvv" opens although it has
// no dot, "room.kvmx" is refused because it ends in "vmx", and an empty path does nothing, not
// even a message.
TEST_F(DispatcherTest, FilesOpenInTheWindowOfTheirEnding) {
  Register(DocumentKind::model);
  Register(DocumentKind::lighting);
  Register(DocumentKind::viewer);
  const struct {
    const char* path;
    std::vector<const char*> log;
  } cases[] = {
      {"/d/room.KVM", {"Add", "NewDoc(Open, /d/room.KVM)"}},
      {"/d/lit.kvr", {"Add", "NewDoc(, /d/lit.kvr)"}},
      {"/d/walkkvv", {"Add", "NewDoc(/d/walkkvv)"}},
      {"/d/room.kvmx", {"box 48: 無効なﾌｧｲﾙが指定されました。"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    m_log.clear();
    // Reset each round, or the window left in front by the case before could hide a wrong result.
    m_area.m_front = nullptr;
    m_dispatcher.OpenFile(QString::fromUtf8(c.path));
    Log expected;
    for (const char* line : c.log) expected << QString::fromUtf8(line);
    EXPECT_EQ(m_log, expected) << c.path;
    // A window that has its document comes to the front.
    EXPECT_EQ(m_area.m_front, c.log.empty() || c.log.size() == 1 ? nullptr : m_area.m_windows.back().get()) << c.path;
  }
}

// A lighting window that fails is just unloaded; the CloseDoc and DeleteDocument calls of a failed
// new model do not occur here.
TEST_F(DispatcherTest, AWindowThatAttachesNothingIsUnloaded) {
  Register(DocumentKind::lighting, false);
  m_dispatcher.OpenFile("/d/lit.kvr");
  EXPECT_EQ(m_log, Log({"Add", "NewDoc(, /d/lit.kvr)", "Unload"}));
  EXPECT_TRUE(m_area.m_windows.empty());
  EXPECT_EQ(m_area.m_front, nullptr);
}

// No kind is registered here. A request with a file names its path on a first line of the message,
// while "new" and the light view give only the line about the window. The numbers are not used up:
// both counts stay at 0.
TEST_F(DispatcherTest, AKindWithoutItsWindowSaysSoAndOpensNothing) {
  m_dispatcher.OpenFile("/d/room.kvm");
  Click("new");
  m_dispatcher.OpenLightView("ﾓﾃﾞﾘﾝｸﾞ1");
  m_dispatcher.OpenViewer("/o/room.kvv");
  EXPECT_EQ(m_log, Log({"box 64: /d/room.kvm は開けません。\nﾓﾃﾞﾘﾝｸﾞのｳｨﾝﾄﾞｳはまだ用意されていません。",
                        "box 64: ﾓﾃﾞﾘﾝｸﾞのｳｨﾝﾄﾞｳはまだ用意されていません。",
                        "box 64: 照明計算のｳｨﾝﾄﾞｳはまだ用意されていません。",
                        "box 64: /o/room.kvv は開けません。\nﾋﾞｭｰｱｰのｳｨﾝﾄﾞｳはまだ用意されていません。"}));
  EXPECT_EQ(m_dispatcher.ModelCount(), 0);
  EXPECT_EQ(m_dispatcher.LightCount(), 0);
}

// "save" and "saveas" reach the active window as the same call with False and True, while
// "saveall" goes to the library instead. With no window open, "save" does nothing and shows no
// message.
TEST_F(DispatcherTest, SavingGoesToTheActiveWindowAndIsNothingWithoutOne) {
  Click("save");
  EXPECT_TRUE(m_log.isEmpty());
  Register(DocumentKind::model);
  m_dispatcher.OpenFile("/d/a.kvm");
  m_log.clear();
  Click("save");
  Click("saveas");
  Click("saveall");
  EXPECT_EQ(m_log, Log({"SaveModel(False)", "SaveModel(True)", "Library.SaveAll()"}));
}

// Names the dispatcher does not handle itself are passed on unchanged. It does not match tool to
// window kind: "KvvWlk" reaches the model window too.
TEST_F(DispatcherTest, OtherToolsGoToTheActiveWindowsExecute) {
  Click("MdlWalDrw");
  EXPECT_TRUE(m_log.isEmpty());
  Register(DocumentKind::model);
  m_dispatcher.OpenFile("/d/a.kvm");
  m_log.clear();
  Click("MdlWalDrw");
  Click("KvvWlk");
  EXPECT_EQ(m_log, Log({"Execute(MdlWalDrw)", "Execute(KvvWlk)"}));
}

// Ten names are clicked but nine lines expected, since "EdtImpDXF" leaves no trace. None of these
// tools needs a document window.
TEST_F(DispatcherTest, TheMainWindowsOwnToolsRunTheirActions) {
  for (const char* name : {"print", "miHContents", "miHAbout", "exit", "IniEnv", "EdtImpDXF", "上下に並べて表示",
                           "左右に並べて表示", "重ねて表示", "ｱｲｺﾝの整列"}) {
    Click(name);
  }
  EXPECT_EQ(m_log, Log({"print", "manual", "about", "exit", "Library.InitEnv()", "Arrange(0)", "Arrange(1)",
                        "Arrange(2)", "Arrange(3)"}));
}

TEST_F(DispatcherTest, AFailureInAClickEndsItWithTheErrorMessage) {
  // Placed in the area directly, since this window has no members for the dispatcher to call. The
  // failed Execute must end in a message inside ToolClick, so that the next click still runs.
  m_area.m_windows.push_back(std::make_unique<MemberlessDocument>());
  m_area.m_active = m_area.m_windows.back().get();
  Click("MdlWalDrw");
  // The control has no environment sheet.
  Click("EnvPrp");
  EXPECT_EQ(m_log, Log({"box 48: ｴﾗｰが発生しました。", "box 48: ｴﾗｰが発生しました。"}));
}

// The ending of the chosen file picks the first argument of NewDoc, again without regard to case:
// ".LIB" gives "Glimra". An unknown ending shows the error message after the dialog, and an empty
// choice stops there silently.
TEST_F(DispatcherTest, ImportedPartsOpenByTheirEndingAndOtherEndingsAreRefused) {
  Register(DocumentKind::partsEditor);
  const struct {
    const char* chosen;
    std::vector<const char*> log;
  } cases[] = {
      {"/p/chair.LIB", {"Library.OpenDoc(Parts)", "Add", "NewDoc(Glimra, /p/chair.LIB)"}},
      {"/p/desk.sga", {"Library.OpenDoc(Parts)", "Add", "NewDoc(SGA, /p/desk.sga)"}},
      {"/p/plan.dxf", {"Library.OpenDoc(Parts)", "Add", "NewDoc(DXF, /p/plan.dxf)"}},
      {"/p/photo.jpg", {"Library.OpenDoc(Parts)", "box 48: ｴﾗｰが発生しました。"}},
      {"", {"Library.OpenDoc(Parts)"}},
  };
  for (const auto& c : cases) {
    m_log.clear();
    m_area.m_windows.clear();
    m_library.m_chosen = QString::fromUtf8(c.chosen);
    Click("EdtNew");
    Log expected;
    for (const char* line : c.log) expected << QString::fromUtf8(line);
    EXPECT_EQ(m_log, expected) << c.chosen;
  }
  // The windows are cleared in each round, so this speaks for the last case only, the empty
  // choice.
  EXPECT_TRUE(m_area.m_windows.empty());
}

// The argument of OpenDoc tells the library which dialog is wanted, "Open" or "Glimra"; the path
// it returns then takes the same way as a file opened directly.
TEST_F(DispatcherTest, OpenAndLibraryImportGoThroughTheLibrarysDialog) {
  Register(DocumentKind::model);
  Register(DocumentKind::partsEditor);
  m_library.m_chosen = "/d/house.kvm";
  Click("open");
  m_library.m_chosen = "/p/sofa.lib";
  Click("EdtImpGlimra");
  m_library.m_chosen.clear();
  Click("open");
  EXPECT_EQ(m_log, Log({"Library.OpenDoc(Open)", "Add", "NewDoc(Open, /d/house.kvm)", "Library.OpenDoc(Glimra)", "Add",
                        "NewDoc(Glimra, /p/sofa.lib)", "Library.OpenDoc(Open)"}));
}

// Two light views of one model get windows of their own, numbered 1 and 2. Editing parts hands
// over a number through OpenDoc rather than NewDoc.
TEST_F(DispatcherTest, LightingPartsEditingAndLibraryRequestsOpenTheirWindows) {
  Register(DocumentKind::lighting);
  Register(DocumentKind::partsEditor);
  Register(DocumentKind::viewer);
  m_dispatcher.OpenLightView("ﾓﾃﾞﾘﾝｸﾞ1");
  m_dispatcher.OpenLightView("ﾓﾃﾞﾘﾝｸﾞ1");
  m_dispatcher.EditParts(7);
  m_dispatcher.OpenLightFile("/s/stage.kvr");
  // OpenEditView below is given only "List"; the path in its NewDoc line is the library's file
  // name set here.
  m_library.m_fileName = "/p/chair.kve";
  m_dispatcher.OpenEditView("List");
  // Every viewer file written opens one more viewer window.
  m_dispatcher.OpenViewer("/o/room.kvv");
  m_dispatcher.OpenViewer("/o/room.kvv");
  EXPECT_EQ(m_log, Log({"Add", "NewDoc(ﾓﾃﾞﾘﾝｸﾞ1, ﾗｲﾃｨﾝｸﾞ1)", "Add", "NewDoc(ﾓﾃﾞﾘﾝｸﾞ1, ﾗｲﾃｨﾝｸﾞ2)", "Add", "OpenDoc(7)",
                        "Add", "NewDoc(, /s/stage.kvr)", "Add", "NewDoc(List, /p/chair.kve)", "Add",
                        "NewDoc(/o/room.kvv)", "Add", "NewDoc(/o/room.kvv)"}));
}

// Key 9 moves to the next value, or to the previous one with shift 1, and key 13 enters the value;
// key 27 leaves no line in the log.
TEST_F(DispatcherTest, ToolEventsReachTheActiveWindowWhenItHasTheMember) {
  m_tool.setObjectName("Val0");
  m_dispatcher.TextChange(m_tool);
  m_dispatcher.ToolKeyDown(9, 0);
  EXPECT_TRUE(m_log.isEmpty());

  Register(DocumentKind::model);
  m_dispatcher.OpenFile("/d/a.kvm");
  m_log.clear();
  m_dispatcher.TextChange(m_tool);
  m_dispatcher.GotFocus(m_tool);
  m_dispatcher.ToolKeyDown(9, 0);
  m_dispatcher.ToolKeyDown(9, 1);
  m_dispatcher.ToolKeyDown(13, 0);
  m_dispatcher.ToolKeyDown(27, 0);
  EXPECT_EQ(m_log, Log({"TextChange(Val0)", "GotFocus(Val0)", "NextValue()", "PrevValue()", "EnterValue()"}));

  // A window without the members is skipped without a message.
  m_area.m_windows.push_back(std::make_unique<MemberlessDocument>());
  m_area.m_active = m_area.m_windows.back().get();
  m_log.clear();
  m_dispatcher.TextChange(m_tool);
  m_dispatcher.ToolKeyDown(13, 0);
  EXPECT_TRUE(m_log.isEmpty());
}

// Just three characters are compared, so a bare "kvv" counts, while "a.kv" yields ".kv" and
// "a.kvmx" yields "vmx", which match no kind.
TEST(KindOfPathTest, TheLastThreeCharactersDecideWithoutRegardToCase) {
  EXPECT_EQ(KindOfPath("a.kvm"), DocumentKind::model);
  EXPECT_EQ(KindOfPath("a.KvR"), DocumentKind::lighting);
  EXPECT_EQ(KindOfPath("kvv"), DocumentKind::viewer);
  EXPECT_EQ(KindOfPath("a.kv"), std::nullopt);
  EXPECT_EQ(KindOfPath("a.kvmx"), std::nullopt);
}

}  // namespace
