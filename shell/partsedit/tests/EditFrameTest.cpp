/*
 * Runs the part editor inside a real main window, sending tool clicks, typed text and keys through
 * the dispatcher and then checking the frame, its views, the toolbar and the recorded messages.
 * The fixture gives each test its own folder, registry and copy of a part file, and answers
 * message boxes and dialogs by itself so that no test waits for a user. A test opens a part first,
 * because the frame helper takes the first document window. Most checks read the toolbar after a
 * step, since the frame recomputes it from its state and the active view.
 */
#include "shell/partsedit/EditFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <filesystem>
#include <memory>

#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "platform/dialogs/Modal.h"
#include "platform/os/Registry.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/HostStart.h"
#include "shell/bands/BarControl.h"
#include "shell/bands/ToolKeys.h"
#include "shell/dispatch/Dispatcher.h"
#include "shell/frame/CommandCursor.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/partsedit/EditBar.h"
#include "shell/program/FrameKinds.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/edit/EditCtrl.h"
#include "views/edit/EditViewDoc.h"
#include "views/module/SettingsStore.h"
#include "views/tree/ETreeCtrl.h"
#include "views/tree/ElmTreeCtrl.h"

namespace {

// The program's main window on the generated library, with a copy of one of
// its part files to edit.
class EditFrameTest : public testing::Test {
 protected:
  // The responder and the modal hook are set before the main window is built, so messages and
  // dialogs during its start are caught as well. The frame kinds are registered afterwards because
  // they need the window's own registry of kinds.
  void SetUp() override {
    InstallHostDialogs();
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      // Answers with the box's default button after recording the text, so a question takes its
      // default course and can still be checked.
      return orv::DefaultButton(flags);
    });
    orv::SetModalHook([](QDialog& dialog) { dialog.reject(); });
    // Tests work on a copy, so saving changes the temporary file and leaves the library as it was.
    std::filesystem::copy_file(std::filesystem::path(ORV_LIBRARY_DIR) / "Parts" / "椅子" / "スツール.kve", Part());
    main = std::make_unique<CMainWindow>();
    RegisterFrameKinds(main->Kinds(), *main);
    main->Show();
    QApplication::processEvents();
  }
  // The window goes first, while the responder can still take a message raised on closing. The
  // hooks are emptied last because the responder captures this fixture, which is about to be
  // destroyed.
  void TearDown() override {
    main.reset();
    EndControlModule();
    orv::SetModalHook({});
    orv::SetMessageBoxResponder({});
  }

  std::filesystem::path Part() const { return folder.Path() / "stool.kve"; }
  // The library's double click on the part file.
  void OpenPart() {
    main->Library().Control()->setProperty("fileName", QString::fromStdString(Part().string()));
    main->Dispatcher().OpenEditView("List");
  }
  std::vector<QWidget*> Windows() const { return main->Area().Windows(); }
  // Needs an open part window in first place; at(0) throws when there is no window.
  CEditFrame& Frame() const { return *qobject_cast<CEditFrame*>(Windows().at(0)); }
  CBarTool& Tool(const char* band, const char* name) const { return *main->Bar().Band(band)->Tool(name); }
  CBarTool& PageTool(int page, const char* name) const { return *main->Bar().Band("Edit")->Page(page)->Tool(name); }
  void Click(const char* band, const char* name) const { main->Dispatcher().ToolClick(Tool(band, name), name); }
  // Sets the text and then reports the change to the dispatcher, the route by which a typed value
  // reaches the frame and view 1.
  void Type(int page, const char* field, const char* text) const {
    CBarTool& tool = PageTool(page, field);
    tool.SetText(text);
    main->Dispatcher().TextChange(tool);
  }

  // Declared before the window so that registry and folder outlive it: members are destroyed in
  // reverse order.
  TempRegistry registry;
  TempFolder folder{"editframe"};
  std::unique_ptr<CMainWindow> main;
  std::vector<std::string> messages;
};

TEST_F(EditFrameTest, APartFileOpensInFourEditViewsWithTheEditBandAndASecondOpenFails) {
  OpenPart();
  ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
  CEditFrame& frame = Frame();
  EXPECT_EQ(frame.objectName(), "frmEdit");
  EXPECT_EQ(frame.windowTitle().toStdString(), Part().string());
  EXPECT_TRUE(frame.EblDoc());
  EXPECT_EQ(frame.MltMod(), "MltViw1");
  // The view modes of views 1 to 4 at opening; the single-view layout enables just the first, but
  // all four hold the document.
  const int modes[] = {2, 3, 5, 7};
  for (int k = 0; k < kFrameViews; ++k) {
    CEditCtrl& view = frame.EditView(k);
    EXPECT_EQ(view.objectName(), QString("EditView%1").arg(k + 1));
    EXPECT_EQ(view.ViewMode(), modes[k]) << k;
    EXPECT_EQ(view.Enable(), k == 0) << k;
    EXPECT_EQ(view.docName(), frame.windowTitle()) << k;
  }
  EXPECT_TRUE(frame.AtvFrm());
  EXPECT_TRUE(main->Bar().Band("Edit")->IsVisible());
  EXPECT_FALSE(main->Bar().Band("Model")->IsVisible());
  // The display bar sits above the views.
  EXPECT_LE(frame.DisplayBar().geometry().bottom(), frame.EditView(0).geometry().top());
  EXPECT_TRUE(PageTool(0, "EdtAtcSel").IsEnabled());
  // The size fields need no selection, while their Enter button waits for a typed number and the
  // attach field for a selected attach panel.
  EXPECT_TRUE(PageTool(2, "ValSX").IsEnabled()) << "the size fields are open while the window is active";
  EXPECT_FALSE(PageTool(2, "EntSiz").IsEnabled());
  EXPECT_FALSE(PageTool(0, "ValAtc").IsEnabled());
  // These are the two tools UpdateCamBand names to RefreshCamTools; the orbit tool beside them
  // stays open.
  EXPECT_FALSE(Tool("Cam", "CamRotWlk").IsEnabled());
  EXPECT_FALSE(Tool("Cam", "CamSav").IsEnabled());
  EXPECT_TRUE(Tool("Cam", "CamRotObt").IsEnabled());
  EXPECT_FALSE(Tool("mnuFile", "MdlSavStg").IsEnabled());
  // Deleting, the attach wizard and modes and the fixed-area additions follow the window.
  EXPECT_TRUE(Tool("Standard", "Delete").IsEnabled());
  // The wizard is open here because the part comes from a file; a copy of a placed part would
  // close it.
  for (const char* name : {"EdtAtcWiz", "EdtAtcAut", "EdtAtcFix", "EdtAtcMax"}) {
    EXPECT_TRUE(PageTool(0, name).IsEnabled()) << name;
  }
  for (const char* name : {"EdtStcAddX", "EdtStcAddY", "EdtStcAddZ"})
    EXPECT_TRUE(PageTool(1, name).IsEnabled()) << name;

  // Opening the same path again must add no window and must report the path as in use.
  OpenPart();
  EXPECT_EQ(Windows().size(), 1u);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), Part().string() + " は既に使用しているので開けません。");
}

TEST_F(EditFrameTest, ANewWindowTakesHalfTheAreaEachWay) {
  OpenPart();
  ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
  // The document area wraps the frame in a subwindow, and it is that wrapper, frame border
  // included, whose size is set.
  auto* sub = qobject_cast<QMdiSubWindow*>(Frame().parentWidget());
  ASSERT_NE(sub, nullptr);
  const QSize client = main->ClientSize();
  // Integer division drops the odd pixel: a client width of 1281 gives 640.
  EXPECT_EQ(sub->size(), QSize(client.width() / 2, client.height() / 2));
}

TEST_F(EditFrameTest, APartClosedOpensAgain) {
  // Closing deletes the document through view 1 while it still holds it.
  OpenPart();
  ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
  main->Area().Unload(Frame());
  ASSERT_TRUE(Windows().empty());
  // Clears earlier messages so that the last check covers the second opening alone. A path still
  // held after closing would bring the message that it is in use.
  messages.clear();
  OpenPart();
  EXPECT_EQ(Windows().size(), 1u);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

TEST_F(EditFrameTest, ToolsBecomeCommandsOfTheViewsAndTheBandsFollowTheRunningOne) {
  OpenPart();
  CEditFrame& frame = Frame();
  Click("Edit", "EdtAtcSel");
  EXPECT_EQ(frame.CurCmd(), "EdtAtcSel");
  EXPECT_TRUE(PageTool(0, "EdtAtcSel").IsChecked());
  EXPECT_FALSE(PageTool(0, "EdtAtcFix").IsChecked());
  // At least one mode button is checked beside the running command, unless the view's mode lies
  // above 2, where none of the three matches.
  EXPECT_TRUE(PageTool(0, "EdtAtcAut").IsChecked() || PageTool(0, "EdtAtcFix").IsChecked() ||
              PageTool(0, "EdtAtcMax").IsChecked() || frame.EditView(0).AtcMod() > 2);
  Click("Edit", "EdtPgnSel");
  EXPECT_EQ(frame.CurCmd(), "EdtPgnSel");
  EXPECT_FALSE(PageTool(0, "EdtAtcSel").IsChecked());
  // The same tool again switches it off.
  Click("Edit", "EdtPgnSel");
  EXPECT_EQ(frame.CurCmd(), "");

  // View mode and projection picture of the active view.
  Click("CamPrj", "ViwMod5");
  EXPECT_EQ(frame.EditView(0).ViewMode(), 5);
  // Equal cache keys mean that both tools share one picture, which is stricter than two pictures
  // looking alike.
  EXPECT_EQ(Tool("Cam", "CamPrj").Picture(0).cacheKey(), Tool("CamPrj", "ViwMod5").Picture(0).cacheKey());
  // Display switches of the Cam band toggle the active view.
  const bool shade = frame.EditView(0).Shade();
  // The state is read before the click and compared with its opposite, so the test holds whether
  // shading starts on or off.
  Click("Cam", "DspShd");
  EXPECT_NE(frame.EditView(0).Shade(), shade);
  EXPECT_EQ(Tool("Cam", "DspShd").IsChecked(), !shade);

  // A layout of four views; the camera move goes to view 1 while view 3 is active.
  Click("MltViw", "MltViw6");
  EXPECT_TRUE(frame.EditView(3).Enable());
  // Emitting the signal stands in for a click in view 3, which has index 2.
  emit frame.EditView(2).Activated();
  EXPECT_EQ(frame.AtvViw(), &frame.EditView(2));
  Click("Cam", "CamMovGo");
  EXPECT_EQ(frame.CurCmd(), "CamMovGo");
}

// The cursor depends on the command's name alone, so no part is opened. The rows show that
// different commands may share a picture, as EdtAtcSel and EdtRotSel do with 8, and that no
// command gives 1.
TEST_F(EditFrameTest, TheCursorFollowsTheRunningCommand) {
  const std::pair<const char*, int> cases[] = {
      {"", 1},          {"CamRotObt", 2}, {"CamZomOut", 7},   {"EdtAtcSel", 8},
      {"EdtRotSel", 8}, {"EdtPgnSel", 9}, {"EdtStcAddX", 10}, {"EdtSizMov", 10},
  };
  for (const auto& [command, picture] : cases) EXPECT_EQ(CursorImage(command), picture) << command;
}

TEST_F(EditFrameTest, TheDisplayBarSwitchesTheDocumentsDisplayForAllViewsAndShowsIt) {
  OpenPart();
  CEditFrame& frame = Frame();
  CEditBar& bar = frame.DisplayBar();
  // Eight display switches, the ones UpdateEditBar checks, and the button that clears the display.
  ASSERT_EQ(bar.Buttons().size(), 9u);
  EXPECT_EQ(bar.Button("SavImg")->data().toInt(), 20);
  EXPECT_EQ(bar.Button("EdtDspCan")->toolTip(), "表示を消す");
  const bool first = frame.EditView(0).DspBox();
  // Switched twice, so that both directions are seen and the view ends in its first state; view
  // and button are compared each time because the bar shows what the view answers.
  bar.Button("DspBox")->trigger();
  EXPECT_NE(frame.EditView(0).DspBox(), first);
  EXPECT_EQ(bar.IsChecked("DspBox"), !first);
  bar.Button("DspBox")->trigger();
  EXPECT_EQ(frame.EditView(0).DspBox(), first);
  EXPECT_EQ(bar.IsChecked("DspBox"), first);

  bar.Button("DspStcY")->trigger();
  bar.Button("DspAtc")->trigger();
  // Shows that the switch is on before it is cleared; otherwise the later checks would also pass
  // for a switch that never came on.
  EXPECT_TRUE(bar.IsChecked("DspStcY"));
  bar.Button("EdtDspCan")->trigger();
  EXPECT_FALSE(frame.EditView(0).DspStcY());
  EXPECT_FALSE(frame.EditView(0).DspAtc());
  EXPECT_FALSE(bar.IsChecked("DspStcY"));
  EXPECT_FALSE(bar.IsChecked("DspAtc"));
}

TEST_F(EditFrameTest, TypedSizesReachView1AndTabCyclesThroughTheThreeFields) {
  OpenPart();
  CEditFrame& frame = Frame();
  // Focus takes effect on a visible widget of an active window, so the size page is shown, the
  // window activated and the events handled before the field is given the focus.
  main->Bar().Band("Edit")->SetCurrentPage(2);
  main->resize(1800, 900);
  main->activateWindow();
  QApplication::processEvents();
  CBarTool& width = PageTool(2, "ValSX");
  width.Widget()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), width.Widget());
  // Focus alone chooses the value command, before any text is typed.
  EXPECT_EQ(frame.ValCmd(), "EdtSizMov");

  Type(2, "ValSX", "1200");
  EXPECT_EQ(frame.EditView(0).Value("ValSX"), "1200");
  // The keys go from ValSX to ValSY, ValSZ and back to ValSX; Tab with Shift then steps backwards
  // from the first field to the last.
  main->Dispatcher().ToolKeyDown(kKeyTab, 0);
  EXPECT_EQ(QApplication::focusWidget(), PageTool(2, "ValSY").Widget());
  main->Dispatcher().ToolKeyDown(kKeyTab, 0);
  main->Dispatcher().ToolKeyDown(kKeyTab, 0);
  EXPECT_EQ(QApplication::focusWidget(), width.Widget()) << "after the third comes the first";
  main->Dispatcher().ToolKeyDown(kKeyTab, kShiftKey);
  EXPECT_EQ(QApplication::focusWidget(), PageTool(2, "ValSZ").Widget());

  // Text that is no number closes Enter; the view's answer to a number opens it.
  Type(2, "ValSX", "wide");
  EXPECT_FALSE(PageTool(2, "EntSiz").IsEnabled());
  frame.EnterValue();
  EXPECT_EQ(frame.ValCmd(), "EdtSizMov") << "Enter does nothing while its button is disabled";
  // The number must be typed anew after the refused text, because the earlier Enter left the
  // command waiting with its button disabled.
  Type(2, "ValSX", "1200");
  EXPECT_TRUE(PageTool(2, "EntSiz").IsEnabled());
  frame.EnterValue();
  EXPECT_EQ(frame.ValCmd(), "");
  EXPECT_FALSE(PageTool(2, "EntSiz").IsEnabled()) << "the band refresh closes the Enter buttons";
  // The part is 1200 wide now and the step can be undone.
  CParts* part = COrvEditApp::GetParts(frame.EditView(0).GetDocument()->m_engine);
  ASSERT_NE(part, nullptr);
  // The width is measured along x on the part itself, which proves that the value reached the
  // model and not just the field; the tolerance allows for rounding in the resize.
  const CBox3D box = part->GetBox();
  EXPECT_NEAR(box.max.x - box.min.x, 1200.0, 0.01);
  EXPECT_EQ(frame.EditView(0).Value("ValSX"), "1200");
  EXPECT_TRUE(Tool("Standard", "Undo").IsEnabled());
}

TEST_F(EditFrameTest, TheActiveElementOpensItsPagesFields) {
  OpenPart();
  CEditFrame& frame = Frame();
  struct Case {
    const char* typ;
    const char* prt;
    const char* valCmd;
    bool attach;
    bool fixed;
    bool position;
  };
  // Position and angle share one column because the same selection opens both pages. An attach
  // panel or a fixed area sets m_atcVal and so keeps them closed, while "Pgn" opens no value field
  // though a value command is named.
  const Case cases[] = {
      {"AtcPnl", "Unk", "EdtAtcMov", true, false, false},    {"StcBY", "Unk", "EdtStcMov", false, true, false},
      {"PrtAtc", "PrtRot", "EdtPrtRot", false, false, true}, {"PrtAtc", "Unk", "EdtPrtRot", false, false, true},
      {"Pgn", "Unk", "EdtPrtRot", false, false, false},
  };
  for (const Case& c : cases) {
    frame.UpdateActive(c.typ, c.prt);
    EXPECT_EQ(frame.ValCmd(), c.valCmd) << c.typ;
    EXPECT_EQ(PageTool(0, "ValAtc").IsEnabled(), c.attach) << c.typ;
    EXPECT_EQ(PageTool(1, "ValStc").IsEnabled(), c.fixed) << c.typ;
    EXPECT_EQ(PageTool(3, "ValPX").IsEnabled(), c.position) << c.typ;
    EXPECT_EQ(PageTool(4, "ValRot").IsEnabled(), c.position) << c.typ;
    EXPECT_EQ(frame.SelTyp(), c.typ);
  }
}

TEST_F(EditFrameTest, ThePolygonPageFollowsTheSelectedKind) {
  OpenPart();
  CEditFrame& frame = Frame();
  // "Pgn" opens the surface tool and "TrmPnl" the three polygon tools; "Prt" comes last to show
  // that both groups close again.
  const std::pair<const char*, bool> cases[] = {{"Pgn", true}, {"TrmPnl", false}, {"Prt", false}};
  for (const auto& [typ, surface] : cases) {
    frame.UpdateSelect(typ, "Unk");
    EXPECT_EQ(PageTool(5, "EdtSrfPrp").IsEnabled(), surface) << typ;
    for (const char* name : {"EdtPgnRvs", "EdtPgnSmt", "EdtPgnFlt"}) {
      EXPECT_EQ(PageTool(5, name).IsEnabled(), std::string(typ) == "TrmPnl") << typ << name;
    }
    // Selecting a polygon stays possible for each kind, since this tool follows the window and not
    // the selection.
    EXPECT_TRUE(PageTool(5, "EdtPgnSel").IsEnabled());
  }
}

TEST_F(EditFrameTest, SavingWritesThePartFileAndClosingAsksNothingAfterwards) {
  OpenPart();
  CEditFrame& frame = Frame();
  const auto before = std::filesystem::last_write_time(Part());
  // Sets the file's time back an hour, so the save shows as newer even where the file system's
  // clock is too coarse to tell two moments apart.
  std::filesystem::last_write_time(Part(), before - std::chrono::hours(1));
  Click("Standard", "save");
  EXPECT_GT(std::filesystem::last_write_time(Part()), before - std::chrono::hours(1));
  EXPECT_EQ(frame.windowTitle().toStdString(), Part().string());
  // Clears messages from the save, so that what remains at the end could come from closing alone.
  messages.clear();
  main->Area().Unload(frame);
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  // With its window gone the toolbar must not keep the save tool open.
  EXPECT_FALSE(Tool("Standard", "save").IsEnabled());
}

TEST_F(EditFrameTest, ACopyOfAPlacedPartOpensUnderItsIdInEveryViewAndAnUnknownIdOpensNothing) {
  std::unique_ptr<CParts> placed = COrvEditApp::LoadParts(Part().string());
  ASSERT_NE(placed, nullptr);
  // Registers the part under an id, which the main window then uses in place of a file path.
  const int id = COrvEditApp::Open(nullptr, nullptr, placed.get());
  ASSERT_GE(id, 0);
  main->EditParts(id);
  ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
  CEditFrame& frame = Frame();
  // A copy has no path, so the title is the name from the part's tree.
  EXPECT_EQ(frame.windowTitle().toStdString(), placed->GetTreeInfo()->GetName());
  EXPECT_TRUE(frame.EblDoc());
  EXPECT_TRUE(frame.EditView(0).ModelEdit());
  // Starts at view 2: view 1 is checked by ModelEdit above, and the other three must have joined
  // the same document by its id.
  for (int k = 1; k < kFrameViews; ++k) {
    EXPECT_EQ(frame.EditView(k).docID(), id) << k;
    EXPECT_EQ(frame.EditView(k).docName(), frame.windowTitle()) << k;
  }
  EXPECT_TRUE(main->Bar().Band("Edit")->IsVisible());
  // The size fields show the part's size at once.
  for (const char* field : {"ValSX", "ValSY", "ValSZ"}) {
    EXPECT_EQ(PageTool(2, field).Text(), frame.EditView(0).Value(field).toStdString()) << field;
    // Two empty texts would also be equal, so the field must hold something as well.
    EXPECT_FALSE(PageTool(2, field).Text().empty()) << field;
  }
  // The scene pane shows the edited part's tree, not the one shown before.
  EXPECT_TRUE(frame.EditView(0).GetDocument()->IsActiveDocument());
  auto* tree = main->TreePane().findChild<CETreeCtrl*>();
  ASSERT_NE(tree, nullptr);
  // The shown tree is checked for null first; otherwise a failed cast below would compare null
  // with null and pass.
  ASSERT_NE(tree->ShownTree(), nullptr);
  EXPECT_EQ(tree->ShownTree(), dynamic_cast<CElmTreeCtrl*>(frame.EditView(0).GetDocument()->m_tree.get()));
  // Its owner is gone: closing drops the copy without a question.
  main->Area().Unload(frame);
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);

  // An id that was not handed out; since the first window is closed by now, any window left would
  // come from this call.
  main->EditParts(id + 100);
  EXPECT_TRUE(Windows().empty());
}

}  // namespace
