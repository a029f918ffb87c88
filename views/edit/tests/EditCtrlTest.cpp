/*
 * Drives the edit control as a host would, through its commands, typed values, mouse handlers and
 * dispatch table, against a real engine and a part file on disk. The fixture replaces message
 * boxes, timers and the registry, and records the events its views raise. DeskView creates the
 * document from the file and View shows it under a camera aimed so that Window can turn
 * millimetres into pixels. Tests then check the engine's part, the document state, the events, or
 * the pixels of a screenshot.
 */
#include "views/edit/EditCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditDialogs.h"
#include "edit/state/EditState.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/os/Automation.h"
#include "platform/os/WindowTimer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "testing/BlockParts.h"
#include "testing/FileBytes.h"
#include "testing/PickCamera.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/edit/EditViewDoc.h"
#include "views/edit/EditViewGUI.h"

namespace {

constexpr int kViewSize = 300;
constexpr double kPixel = 5.0;  // mm a pixel: the view shows 1.5 m square

// DISPIDs of the events.
constexpr orv::DISPID kUpdate = 3;
constexpr orv::DISPID kUpdateActive = 4;
constexpr orv::DISPID kUpdateInfo = 13;
constexpr orv::DISPID kUpdateList = 10;
constexpr orv::DISPID kUpdateRatio = 11;
constexpr orv::DISPID kUpdateVisible = 14;
// The answer of a message box's Yes button.
constexpr int kYes = 6;

// The engine's dialogs, counted and cancelled.
class CountedDialogs : public edt::IEditDialogs {
 public:
  // The comma operator counts the call and then yields 0, the answer of a cancelled dialog.
  int RunShapeSettings(edt::CShapeSettings&) override { return ++shapeSettings, 0; }
  int RunProjectionSheet(CEditMng*, CProjection*, const std::string&) override { return ++projectionSheets, 0; }
  int RunMultiTexture(CEditMng*, CPolygon*) override { return 0; }
  int RunAttachWizard(CParts*) override { return 0; }
  int RunEditConfirm(void*, edt::CEditConfirm&) override { return 0; }

  int shapeSettings = 0;
  int projectionSheets = 0;
};

using Events = std::vector<std::pair<orv::DISPID, QVariantList>>;

// A desk 1000 x 500 x 200 around the origin, standing on the floor.
std::unique_ptr<CParts> MakeDesk() {
  // The corners give a width of 1000, a depth of 500 and a height of 200 with six faces, the
  // numbers the status text is checked against.
  block_part::Faces faces;
  faces.AddBox({-500, -250, 0}, {500, 250, 200});
  return block_part::MakePart("desk", faces);
}

// The parts editor started on a registry of the test's own, a part file of
// a desk in a folder of its own, message boxes answered by the test and
// window timers fired by hand; views are shown off screen in one window.
class EditCtrlTest : public testing::Test {
 protected:
  // The message box responder is set first, so a message raised while the editor starts is
  // recorded and answered instead of waiting for a user.
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      return orv::DefaultButton(flags);
    });
    orv::WindowTimers::SetManual(true);
    COrvEditApp::Init(1, 2, 3, 4, 5, "");
    m_path = (m_folder.Path() / "desk.kve").string();
    std::unique_ptr<CParts> desk = MakeDesk();
    ASSERT_EQ(SavePartsFile(m_path, *desk), 1);
    m_top.resize(kViewSize, kViewSize);
  }
  // Views go first, then the documents they show, then the engine. Deleting a view also takes it
  // out of m_top, so the parent does not delete it a second time.
  void TearDown() override {
    for (CEditCtrl* view : views) delete view;
    DestroyAllDocuments();
    ResetDocumentGlobals();
    COrvEditApp::Exit();
    CEditViewDoc::SetWriteBack({});
    orv::WindowTimers::SetManual(false);
    orv::SetMessageBoxResponder({});
  }

  // A view of the document of that name, shown, enabled and active, looking
  // down on the part.
  CEditCtrl* View(const std::string& name, int id = -1) {
    // Owned by both m_top and the views list until TearDown deletes it. The document must already
    // exist, since the view is just given its name and id.
    auto* view = new CEditCtrl(&m_top);
    views.push_back(view);
    view->setGeometry(0, 0, kViewSize, kViewSize);
    m_top.show();
    view->show();
    QApplication::processEvents();
    view->SetDocName(QString::fromStdString(name));
    view->SetDocID(id);
    view->SetEnable(true);
    view->Activate();
    // Connected after Activate, so what this view raises while it is being set up is not in
    // events.
    sinks.push_back(std::make_unique<orv::EventSink>(
        *view, CEditCtrl::Dispatch(),
        [this](orv::DISPID event, const QVariantList& args) { events.emplace_back(event, args); }));
    // A parallel view straight down from z = 10000, with y upwards. The half height is 0.5 * 300 *
    // 5 = 750 mm, which is the scale Window assumes; a change to one must be made to both.
    if (CRC* rc = view->GetRC()) {
      rc->camera.m_perspective = 0;
      rc->camera.m_halfHeight = 0.5 * kViewSize * kPixel;
      pick_test::Aim(rc->camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
      rc->SetViewport(kViewSize, kViewSize);
    }
    return view;
  }
  // A control without a parent creates the document and is deleted again; the document outlives it
  // and is then opened by name in a proper view.
  CEditCtrl* DeskView() {
    auto* view = new CEditCtrl;
    // Listed while NewDoc runs, so TearDown would still delete the control if the call threw.
    views.push_back(view);
    const QString name = view->NewDoc("List", QString::fromStdString(m_path));
    EXPECT_EQ(name.toStdString(), m_path);
    views.pop_back();
    delete view;
    return View(m_path);
  }
  // The origin is the middle of the view and y is flipped, as pixel rows count downwards: (250, 0)
  // becomes pixel (200, 150) and (0, 600) becomes (150, 30).
  static QPoint Window(double x, double y) {
    return {static_cast<int>(kViewSize / 2 + x / kPixel), static_cast<int>(kViewSize / 2 - y / kPixel)};
  }
  // What the window shows of a part opened from its file.
  void ExpectDeskShown(CEditCtrl& view, const std::string& file) {
    view.SetShade(true);
    view.GetDocument()->RedrawAll();
    const std::filesystem::path shot = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / file;
    QWidget* top = view.parentWidget();
    ASSERT_TRUE(orv::SaveScreenshot(*top, shot));
    // RGB32 has a fixed alpha, so the comparisons below depend on colour alone.
    const QImage image = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    // Pixel (5, 5) lies at about (-725, 725) mm, well outside the desk, so it shows the
    // background.
    const QRgb background = image.pixel(5, 5);
    const QPoint inside = Window(0.0, 0.0);
    EXPECT_NE(image.pixel(inside), background) << "the desk's top";
    const QPoint outside = Window(0.0, 600.0);
    EXPECT_EQ(image.pixel(outside), background) << "beside the desk";
  }
  // Looks through everything recorded since the fixture began, from whichever view it came; events
  // is not emptied between steps.
  bool Fired(orv::DISPID id) const {
    for (const auto& event : events) {
      if (event.first == id) return true;
    }
    return false;
  }

  TempFolder m_folder;
  std::string m_path;
  std::vector<std::string> messages;
  std::vector<CEditCtrl*> views;
  Events events;
  std::vector<std::unique_ptr<orv::EventSink>> sinks;
  QWidget m_top;

 private:
  // As a member it exists before SetUp and until after TearDown, so the editor both starts and
  // exits on the test's registry.
  TempRegistry m_registry;
};

// Reads and writes properties by number, the way an automation host does. The numbers are part of
// the control's interface and must not shift.
TEST_F(EditCtrlTest, TheShellOpensAPartFileAndReadsItsStatusByIdentifier) {
  CEditCtrl* view = DeskView();
  ASSERT_NE(view->GetDocument(), nullptr);
  const orv::DispatchTable& table = CEditCtrl::Dispatch();
  EXPECT_EQ(orv::GetProperty(*view, table, 2), QVariant(QString::fromStdString(m_path)));
  EXPECT_EQ(orv::GetProperty(*view, table, 8), QVariant(true));
  EXPECT_EQ(orv::GetProperty(*view, table, 25), QVariant(0)) << "attach mode of the part";
  // Setting succeeds and is then ignored: the 7 is accepted, yet the next read gives 0.
  EXPECT_TRUE(orv::SetProperty(*view, table, 4, 7));
  EXPECT_EQ(orv::GetProperty(*view, table, 4), QVariant(0)) << "ActivePanel keeps no value";
  view->Command("UnSelect");
  EXPECT_EQ(view->Info().toStdString(), "【部品】 名前=desk : 幅=1000 : 奥行=500 : 高さ=200 : ﾎﾟﾘｺﾞﾝ数=6 ");
  EXPECT_TRUE(Fired(kUpdateInfo));
  // Names in use are refused with a message.
  CEditCtrl second;
  EXPECT_EQ(second.NewDoc("List", QString::fromStdString(m_path)), QString());
  // A count of one also shows that opening the desk itself raised no message.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EditCtrlTest, TypedValuesShareOneValidFlagPerGroup) {
  CEditCtrl* view = DeskView();
  EXPECT_EQ(view->Value("ValPX"), "");
  view->SetValue("ValPX", "12.34567");
  // Values read back rounded to three decimals.
  EXPECT_EQ(view->Value("ValPX"), "12.346");
  view->SetValue("ValSX", "800");
  // Text that is no number leaves this field empty and the whole size unset, but does not wipe the
  // width typed before it.
  view->SetValue("ValSY", "abc");
  // The size waits for a depth: unset for the tools, the width as typed.
  EXPECT_FALSE(view->GetDocument()->GetState()->m_size.IsSet());
  EXPECT_EQ(view->Value("ValSX"), "800");
  EXPECT_EQ(view->Value("ValSY"), "");
  view->SetValue("ValSY", "400");
  // Width and depth are enough to set the size; no height is typed in this test.
  EXPECT_TRUE(view->GetDocument()->GetState()->m_size.IsSet());
  // ValAtc and ValStc are two names for one value, so what is typed under the first reads back
  // under the second.
  view->SetValue("ValAtc", "25");
  EXPECT_EQ(view->Value("ValStc"), "25");
  EXPECT_EQ(view->Value("Unknown"), "");
}

TEST_F(EditCtrlTest, SelectionCommandsShowTheirMarkersAndAClickPicksOne) {
  CEditCtrl* view = DeskView();
  EXPECT_EQ(view->Command("EdtSizSel"), "EdtSizSel");
  EXPECT_TRUE(view->DspSiz());
  view->SetDspBox(true);
  // A click on the far half of the x arrow, through the GUI's selection.
  const QPoint at = Window(250.0, 0.0);
  // Pixel (200, 150) is halfway between the desk's centre and its edge at x = 500, where the x
  // size arrow is drawn and no other marker wins the pick.
  view->OnLButtonDown(0, at.x(), at.y());
  const CEditState* state = view->GetDocument()->GetState();
  EXPECT_EQ(state->m_selKind, kTypeSizAX);
  // Asserted before the loop, which would pass without checking anything if no such event had
  // come.
  ASSERT_TRUE(Fired(kUpdateActive));
  for (const auto& event : events) {
    if (event.first == kUpdateActive) {
      EXPECT_EQ(event.second, (QVariantList{QString("SizAX"), QString("Unk")}));
    }
  }
  view->OnLButtonUp(0, at.x(), at.y());
  EXPECT_TRUE(Fired(kUpdate));
  // One command switches off both the size markers and the box, though the box was switched on
  // through its property.
  view->Command("EdtDspCan");
  EXPECT_FALSE(view->DspSiz());
  EXPECT_FALSE(view->DspBox());
}

// Measures the part held by the engine, so it shows a change of the model and not merely of the
// picture.
double DeskWidth(CEditCtrl& view) {
  const CBox3D box = COrvEditApp::GetParts(view.GetDocument()->m_engine)->GetBox();
  return box.max.x - box.min.x;
}

TEST_F(EditCtrlTest, TheSizeHandleIsDraggedAndUndoneThroughTheView) {
  CEditCtrl* view = DeskView();
  view->Command("EdtSizSel");
  const QPoint at = Window(250.0, 0.0);
  // The first click selects the handle. The move tool started afterwards works on that selection,
  // so the order of the two commands matters.
  view->OnLButtonDown(0, at.x(), at.y());
  view->OnLButtonUp(0, at.x(), at.y());
  view->Command("EdtSizMov");
  view->OnLButtonDown(0, at.x(), at.y());
  // 20 pixels at 5 mm are 100 mm, and the width grows by that amount, from 1000 to 1100.
  view->OnMouseMove(0, at.x() + 20, at.y());  // 100 mm outwards
  view->OnLButtonUp(0, at.x() + 20, at.y());
  EXPECT_NEAR(DeskWidth(*view), 1100.0, 1e-3);
  // The view shows the wider desk: its top reaches past the old edge.
  view->SetShade(true);
  view->Command("EdtDspCan");
  const std::filesystem::path shot = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / "edit_desk_wider.png";
  ASSERT_TRUE(orv::SaveScreenshot(*view->parentWidget(), shot));
  const QImage image = QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32);
  // x = 525 is pixel column 255. It lies past the old edge at 500, so it showed the background
  // before the drag.
  EXPECT_NE(image.pixel(Window(525.0, 0.0)), image.pixel(5, 5));
  // undo() tells whether there is a step to take back; the command takes it back.
  EXPECT_TRUE(view->undo());
  view->Command("Undo");
  EXPECT_NEAR(DeskWidth(*view), 1000.0, 1e-3);
}

TEST_F(EditCtrlTest, TypedSizesAndFaceCommandsReachTheEngine) {
  CEditCtrl* view = DeskView();
  // Starts the typed size tool, which has to be running before UpdateValue and EnterValue can
  // reach it.
  view->Command("ValSiz");
  view->SetValue("ValSX", "800");
  view->SetValue("ValSY", "500");
  view->SetValue("ValSZ", "200");
  // QString: a bare string literal would pick the UpdateValue event.
  view->UpdateValue(QString("ValSX"));
  // UpdateValue hands the typed size to the tool and sets m_valueEnter; the width is checked after
  // EnterValue commits it.
  EXPECT_TRUE(view->GetDocument()->GetState()->m_valueEnter != 0);
  view->EnterValue(QString("ValSX"));
  EXPECT_NEAR(DeskWidth(*view), 800.0, 1e-3);
  // Without selected faces the face commands do nothing.
  view->Command("EdtPgnRvs");
  // One undo brings the width from 800 back to 1000 and leaves nothing more to undo, so the face
  // command without a selection recorded no step of its own.
  view->Command("Undo");
  EXPECT_NEAR(DeskWidth(*view), 1000.0, 1e-3);
  EXPECT_FALSE(view->undo());
}

TEST_F(EditCtrlTest, TheTimerRedrawsAndReportsProgressOncePerPercent) {
  CEditCtrl* view = DeskView();
  CEditViewDoc* doc = view->GetDocument();
  // Starts the progress; the later calls add to it, so 0.25 and 0.002 make 0.252. Events are
  // raised when the timer fires, which the test does by hand.
  doc->PumpProgress(1, 0.0f);
  doc->PumpProgress(0, 0.25f);
  view->Timers().Fire();
  doc->PumpProgress(0, 0.002f);
  view->Timers().Fire();
  int ratios = 0;
  for (const auto& event : events) ratios += event.first == kUpdateRatio ? 1 : 0;
  EXPECT_EQ(ratios, 1) << "25 % once; 25.2 % is still 25";
  EXPECT_TRUE(Fired(kUpdateVisible));
  // The progress was not finished, so the document refuses to be closed and answers 0.
  EXPECT_EQ(view->GetDocument()->SaveModified(m_path, -1), 0) << "no closing while progress is shown";
}

TEST_F(EditCtrlTest, SavingMakesASmallThumbnailAndAFailedStoreLeavesTheFile) {
  CEditCtrl* view = DeskView();
  view->SetSavImg(true);
  EXPECT_EQ(view->SaveDoc(false).toStdString(), m_path);
  // Loaded again from disk, so the thumbnail is checked as the file holds it and not as the
  // document in memory does.
  std::unique_ptr<CParts> saved = COrvEditApp::LoadParts(m_path);
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(saved->GetThumbnail(), nullptr);
  EXPECT_EQ(saved->GetThumbnail()->m_pInfoHeader->biWidth, 73);
  EXPECT_EQ(saved->GetThumbnail()->m_pInfoHeader->biHeight, 60);

  // A document whose file did not read holds no part: storing it is refused
  // and the file on disk keeps its bytes.
  const std::string damaged = (m_folder.Path() / "damaged.kve").string();
  std::vector<uint8_t> bytes = ReadFile(m_path);
  // Forty bytes are a file cut off early, made from a good one.
  bytes.resize(40);
  WriteFile(damaged, bytes);
  CEditCtrl opener;
  // Opening still gives the document its name although the file cannot be read; that is what makes
  // an empty document possible.
  ASSERT_EQ(opener.NewDoc("List", QString::fromStdString(damaged)).toStdString(), damaged);
  CEditCtrl* broken = View(damaged);
  // Opening the damaged file may have reported something itself, so the count starts anew for the
  // save.
  messages.clear();
  EXPECT_EQ(broken->SaveDoc(false), QString());
  EXPECT_EQ(ReadFile(damaged), bytes);
  EXPECT_EQ(messages.size(), 1u) << "the write error is reported";
}

TEST_F(EditCtrlTest, ClosingAnEditedPlacedPartWritesItBackThroughItsOwner) {
  CEditCtrl* owner = DeskView();
  CEditViewDoc* ownerDoc = owner->GetDocument();
  CParts* desk = ownerDoc->GetParts();
  block_part::Faces faces;
  faces.AddBox({-50, -50, 0}, {50, 50, 100});
  CParts* box = parts_test::AddChild(*desk, block_part::MakePart("box", faces));
  // The desk is 200 high, so the shift of 200 stands the box on its top.
  CAttach* placement = parts_test::AttachToPart(*desk, *box, parts_test::Translation(0, 0, 200));
  const int id = COrvEditApp::Open(ownerDoc->m_engine, placement, box);
  ASSERT_GE(id, 0);

  struct Call {
    void* owner;
    CAttach* placement;
    CParts* source;
    CParts* edited;
  };
  std::vector<Call> calls;
  // The handler stands in for the host: it records its arguments, and the 1 lets the close
  // succeed.
  CEditViewDoc::SetWriteBack([&](QWidget*, void* ownerEngine, CAttach* at, CParts* source, CParts* edited) {
    calls.push_back({ownerEngine, at, source, edited});
    return 1;
  });
  CEditCtrl opener;
  // A part opened from its placement is named after the part and not after a file path, and is
  // found by its id.
  const std::string name = opener.OpenDoc(id).toStdString();
  ASSERT_EQ(name, "box");
  CEditCtrl* view = View(name, id);
  EXPECT_TRUE(view->ModelEdit());
  // Set by hand in place of a real edit; closing writes back on the strength of this flag.
  view->GetDocument()->GetState()->m_modified = 1;
  EXPECT_TRUE(view->CloseDoc(QString::fromStdString(name)));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, ownerDoc->m_engine);
  EXPECT_EQ(calls[0].placement, placement);
  // The source is the part given to Open, while the edited one is the part the view's document
  // holds. The document is still there after CloseDoc.
  EXPECT_EQ(calls[0].source, box);
  EXPECT_EQ(calls[0].edited, view->GetDocument()->GetParts());
}

// A modified part saved at the close prompt tells the host's library to
// list the part anew.
TEST_F(EditCtrlTest, APartSavedAtTheClosePromptIsListedAnew) {
  CEditCtrl* view = DeskView();
  view->GetDocument()->GetState()->m_modified = 1;
  // Replaces the fixture's responder, which gives the default button, with one that answers Yes
  // whatever the buttons are.
  orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned) {
    messages.push_back(text);
    return kYes;
  });
  EXPECT_TRUE(view->CloseDoc(QString::fromStdString(m_path)));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], m_path + " への変更を保存しますか？");
  EXPECT_TRUE(Fired(kUpdateList));
  // A successful save clears the flag, so closing again would not ask.
  EXPECT_EQ(view->GetDocument()->GetState()->m_modified, 0);
}

// After an engine error the user may keep a copy of the part: the dialog of
// part files asks before the copy replaces a file, a name typed without
// extension gets ".kve", and the document keeps its own name.
TEST_F(EditCtrlTest, AnEngineErrorOffersACopyThatReplacesNoFileUnasked) {
  CEditCtrl* view = DeskView();
  CEditViewDoc* doc = view->GetDocument();
  // Has no extension on purpose: the load at the end succeeds just when ".kve" was added.
  const std::filesystem::path copy = m_folder.Path() / "copy";
  std::vector<orv::FileDialogRequest> requests;
  orv::SetFileDialogResponder([&](const orv::FileDialogRequest& request) {
    requests.push_back(request);
    return orv::FileDialogResult{true, copy.string(), 1};
  });
  orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned) {
    messages.push_back(text);
    return kYes;
  });
  doc->RecoverFromError(0);
  // The responder refers to locals of this test and TearDown does not reset it, so it is removed
  // as soon as the call is over.
  orv::SetFileDialogResponder({});
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].open);
  EXPECT_EQ(requests[0].fileName, m_path);
  EXPECT_EQ(requests[0].filter, "部品ﾌｧｲﾙ (*.kve)|*.kve||");
  EXPECT_EQ(requests[0].defaultExt, "kve");
  // The overwrite flag makes the dialog ask before a file is replaced.
  EXPECT_EQ(requests[0].flags, orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT);
  EXPECT_NE(COrvEditApp::LoadParts(copy.string() + ".kve"), nullptr);
  EXPECT_EQ(doc->m_name, m_path);
}

// A double click on a selected projection opens its settings once, under a
// selection tool and under any other.
TEST_F(EditCtrlTest, ADoubleClickOpensTheSelectedElementsSettingsOnce) {
  CountedDialogs dialogs;
  edt::SetEditDialogs(&dialogs);
  CEditCtrl* view = DeskView();
  CParts* desk = view->GetDocument()->GetParts();
  CProjection* projection = parts_test::AddProjection(*desk, kPrjKindPlane, parts_test::AddTexture(*desk, "tile"));
  CEditState* state = view->GetDocument()->GetState();
  const QPoint at = Window(0.0, 600.0);  // beside the desk
  for (const char* tool : {"CamRotObt", "Select"}) {
    SCOPED_TRACE(tool);
    view->Command(tool);
    // Set for each pass, since the command before it may change the selection. The click falls
    // beside the desk, so the settings opened belong to the selection and not to something hit.
    state->SetSelection(kTypePrj, 0, projection);
    dialogs.projectionSheets = 0;
    view->OnLButtonDblClk(0, at.x(), at.y());
    EXPECT_EQ(dialogs.projectionSheets, 1);
  }
  EXPECT_EQ(dialogs.shapeSettings, 0);
  // The engine keeps a pointer to the local dialogs object, so it must be withdrawn before the
  // test returns.
  edt::SetEditDialogs(nullptr);
}

TEST_F(EditCtrlTest, APartShowsInAViewOffScreen) { ExpectDeskShown(*DeskView(), "edit_desk_offscreen.png"); }

// Makes the same checks as the test above but writes its own picture, so neither overwrites the
// other.
TEST_F(EditCtrlTest, ScreenshotAPartShowsInAWindow) { ExpectDeskShown(*DeskView(), "edit_desk.png"); }

}  // namespace
