/*
 * Opens the modelling engine's settings dialogs one after another and takes a picture of each. A
 * test builds just enough of a model for its dialog and hands the opening call to ShootDialog.
 * That helper queues a script before the modal loop starts, and the script shoots the window and
 * cancels it, so that the opening call can return. The checks written here cover the set-up and
 * the script's problems, not what the pictures show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "core/scene/attach/Attach.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MtlDlg.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "model/dialogs/tests/DialogShot.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;
using namespace mdl;

namespace {

// Runs one modal export or dialog, shooting the dialog of the class given.
template <typename Open>
void ShootDialog(const char* className, const std::string& name, Open open, const ModalScript::Step& before = {}) {
  // The script has to be waiting before open() is called, because a modal call does not return
  // until its dialog has closed. The step captures by reference, which holds because open()
  // finishes inside this function.
  ModalScript script;
  script.Then(className, [&](DialogDriver& d) {
    // The default step is empty and must be tested before it is called.
    if (before) before(d);
    ShootDialogWindow(d, "model", name);
    // Cancel ends the modal loop without accepting anything, so a test can go on to open its next
    // dialog on the same document.
    d.Click(IDCANCEL);
  });
  open();
  EXPECT_TRUE(script.Problems().empty()) << name;
}

class SettingsScreenshotTest : public ModelTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no dialog opens on another
    // platform plugin and no test runs with a null doc.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
    ModelTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
  }

  CModelDoc* doc = nullptr;
};

TEST_F(SettingsScreenshotTest, MaterialDialog) {
  CMtlDlg dialog;
  dialog.SetData(*doc->GetDefaultMaterial(CModelDoc::kMtlFloor));
  ShootDialog("mdl::CMtlDlg", "material", [&] { dialog.DoModal(); });
}

TEST_F(SettingsScreenshotTest, InputSettingsDialog) {
  ShootDialog("mdl::CEnvDlg", "input_settings", [&] { COrvModelApp::OpenEnv(doc); });
}

TEST_F(SettingsScreenshotTest, WallDialogs) {
  ShootDialog("mdl::CWallDefDlg", "wall_defaults", [&] { COrvModelApp::OpenDef(doc, COrvModelApp::kDefWall); });
  auto* wall = new CWall(CLine2D({0, 0}, {4000, 0}));
  wall->AssignName();
  ShootDialog("mdl::CWallDlg", "wall", [&] { COrvModelApp::OpenPrp(doc, wall, nullptr); });
}

TEST_F(SettingsScreenshotTest, ColumnDialogs) {
  // These marks and the column's own below are opposites, so each of the four is set in one of the
  // two dialogs and cleared in the other.
  doc->m_columnDef.m_marks = {1, 0, 1, 0};
  ShootDialog("mdl::CColumnDefDlg", "column_defaults", [&] { COrvModelApp::OpenDef(doc, COrvModelApp::kDefColumn); });
  // The constructor takes the angle by address, so it needs a named variable rather than a
  // literal.
  const double angle = 0;
  auto* column = new CColumn({0, 0}, &angle);
  column->SetDefName();
  column->m_def.m_marks = {0, 1, 0, 1};
  ShootDialog("mdl::CColumnDlg", "column", [&] { COrvModelApp::OpenPrp(doc, column, nullptr); });
}

TEST_F(SettingsScreenshotTest, BeamDialogs) {
  ShootDialog("mdl::CBeamDefDlg", "beam_defaults", [&] { COrvModelApp::OpenDef(doc, COrvModelApp::kDefBeam); });
  // The beam needs a room's face to hang on: the walls come first, the rebuild makes the room from
  // them, and only then can FindRoom and FaceAlong find the carrier.
  AddBoxWalls(4150, 3150);
  RebuildAll(*doc);
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  CLinPnl* carrier = FaceAlong(*room, 0);
  ASSERT_NE(carrier, nullptr);
  // The value goes to the beam's constructor and also picks the picture's name, 0 for "beam" and 1
  // for "beam_horizontal", so the two shots do not share a name.
  for (int horizontal : {0, 1}) {
    CVector3D point(1000, 75, 2000);
    auto* beam = new CBeam(carrier, point, horizontal);
    ASSERT_NE(carrier->AttachAt(beam, point, 0), nullptr);
    beam->SetDefName();
    ShootDialog("mdl::CBeamDlg", horizontal ? "beam_horizontal" : "beam",
                [&] { COrvModelApp::OpenPrp(doc, beam, nullptr); });
  }
}

TEST_F(SettingsScreenshotTest, RoomDialogs) {
  ShootDialog("mdl::CRoomDefDlg", "room_defaults", [&] { COrvModelApp::OpenDef(doc, COrvModelApp::kDefRoom); });
  AddBoxWalls(3750, 2850);
  RebuildAll(*doc);
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  ShootDialog("mdl::CRoomDlg", "room", [&] { COrvModelApp::OpenPrp(doc, room, nullptr); });
}

TEST_F(SettingsScreenshotTest, SurfaceProcessingDefaultsDialog) {
  ShootDialog("mdl::CHolDefDlg", "processing_defaults", [&] { COrvModelApp::OpenDef(doc, COrvModelApp::kDefHole); });
}

TEST_F(SettingsScreenshotTest, SurfaceDialog) {
  auto* wall = new CWall(CLine2D({0, 0}, {4000, 0}));
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc->RebuildStructure({wall}, removed, added);
  // Calling front() on an empty list is undefined, so the test stops here if the rebuild gave the
  // wall's right side no panel.
  ASSERT_FALSE(wall->m_right.GetPanels().empty());
  CWalPnl* panel = wall->m_right.GetPanels().front().get();
  // With mesh division off the dialog disables its slider; turning it on gets the controls shot in
  // their enabled state.
  panel->m_attr.SetMeshDivision(1);
  ShootDialog("mdl::CSrfPrpDlg", "surface", [&] { COrvModelApp::OpenPrp(doc, panel, nullptr); });
}

TEST_F(SettingsScreenshotTest, PartEditDialog) {
  CPrtEdtDlg dialog;
  ShootDialog("mdl::CPrtEdtDlg", "part_edit", [&] { dialog.DoModal(); });
}

}  // namespace
