/*
 * Drives the camera dialog through RunCameraDialog, as a view would, and checks what it shows,
 * what it refuses and what reaches the camera. The fixture supplies a context with a known camera
 * and a document that records drawing requests. Run scripts one step for the modal dialog and
 * returns whether the command reports a changed camera. The height lock lives in the global
 * theApp, so SetUp sets it anew for each test.
 */
#include "views/dialogs/CamDlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/scene/render/context/RenderContext.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "testing/ExpectedImage.h"
#include "views/dialogs/ViewDialogs.h"
#include "views/doc/CamGUI.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace vw {
namespace {

using namespace orv;
using D = CCamDlg;

// A document that counts the views it was asked to draw.
class DrawingDoc : public CViewDoc {
 public:
  DrawingDoc() : CViewDoc(kModel, "間取り") {}
  // Only the pointer is kept and nothing is drawn, so the fixture's context needs no OpenGL behind
  // it.
  void DrawView(CRC* rc, int /*protect*/) override { drawn.push_back(rc); }
  std::vector<CRC*> drawn;
};

struct CamDlgTest : ::testing::Test {
  void SetUp() override {
    CCamera& camera = rc.camera;
    camera.m_perspective = 1;
    camera.m_fixedDistance = 1;
    camera.m_viewAngle = 47.0;
    camera.m_width = 320;
    camera.m_height = 240;
    // The eye stands 500 higher than the target. The Apply test relies on this distance, which a
    // change of height has to keep.
    camera.m_eye = CVector3D(0.0, -5000.0, 1500.0);
    camera.m_target = CVector3D(0.0, 0.0, 1000.0);
    theApp.m_state.m_fixWalkHeight = 1;
  }
  // Runs the dialog through the camera command, as a view does.
  int Run(ModalScript::Step step) {
    // The step has to be queued first, because RunCameraDialog does not return until the step has
    // closed the dialog.
    ModalScript script;
    script.Then("vw::CCamDlg", std::move(step));
    const int changed = RunCameraDialog(doc, rc);
    // The streamed front() is evaluated only when the expectation fails, so it does not touch an
    // empty list.
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    return changed;
  }
  DrawingDoc doc;
  CRC rc;
};

// The perspective switch governs the angle row and m_fixedDistance the height row, while the
// height lock stays available in all three combinations. The expected 0 means that Cancel without
// Apply reports no change.
TEST_F(CamDlgTest, SwitchesOfTheCameraEnableItsRows) {
  struct Case {
    uint8_t perspective;
    uint8_t walk;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
    rc.camera.m_perspective = c.perspective;
    rc.camera.m_fixedDistance = c.walk;
    EXPECT_EQ(Run([&c](DialogDriver& d) {
                for (const int id : {D::kAngleGroup, D::kAngleSlider, D::kAngle, D::kAngleUnit}) {
                  EXPECT_EQ(d.IsEnabled(id), c.perspective != 0) << id;
                }
                for (const int id : {D::kHeightGroup, D::kHeightSlider, D::kHeight, D::kHeightUnit}) {
                  EXPECT_EQ(d.IsEnabled(id), c.walk != 0) << id;
                }
                EXPECT_TRUE(d.IsEnabled(D::kHeightLock));
                EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
                d.Click(IDCANCEL);
              }),
              0);
  }
}

TEST_F(CamDlgTest, SlidersStepTheAngleAndTheHeight) {
  // Eye and target start at the same height here, so both have to end at the 1750 that slider
  // position 7 stands for.
  rc.camera.m_target.z = 1600.0;
  rc.camera.m_eye.z = 1600.0;
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(d.Text(D::kAngle), "47.0");
              EXPECT_EQ(d.Position(D::kAngleSlider), 3);
              EXPECT_EQ(d.Position(D::kHeightSlider), 6);
              d.Drag(D::kAngleSlider, 4);
              EXPECT_EQ(d.Text(D::kAngle), "50.0");
              d.Drag(D::kHeightSlider, 7);
              EXPECT_EQ(d.Text(D::kHeight), "1750.0");
              d.Click(IDOK);
            }),
            1);
  EXPECT_DOUBLE_EQ(rc.camera.m_viewAngle, 50.0);
  EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1750.0);
  EXPECT_DOUBLE_EQ(rc.camera.m_eye.z, 1750.0);
  // OK leaves the drawing to the caller.
  EXPECT_TRUE(doc.drawn.empty());
}

// The result is 1 although the dialog ends with Cancel, because Apply has already changed the
// camera by then.
TEST_F(CamDlgTest, ApplyMovesEyeAndTargetTogetherAndStaysAfterCancel) {
  EXPECT_EQ(Run([this](DialogDriver& d) {
              d.Type(D::kHeight, "1200");
              d.Click(D::kApply);
              EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1200.0);
              // The target went from 1000 to 1200, so the eye moves by the same 200, from 1500 to
              // 1700.
              EXPECT_DOUBLE_EQ(rc.camera.m_eye.z, 1700.0);
              EXPECT_EQ(doc.drawn, std::vector<CRC*>{&rc});
              d.Type(D::kHeight, "1000");
              d.Click(D::kApply);
              EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1000.0);
              EXPECT_DOUBLE_EQ(rc.camera.m_eye.z, 1500.0);
              // Neither this height nor the click on the lock is applied before Cancel, so both
              // have to be dropped.
              d.Type(D::kHeight, "1300");
              d.Click(D::kHeightLock);
              d.Click(IDCANCEL);
            }),
            1);
  // Cancel keeps what was applied and drops what was not.
  EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1000.0);
  EXPECT_EQ(doc.drawn.size(), 2u);
  // The lock goes back to the application only with OK, as the next test shows with the opposite
  // result.
  EXPECT_EQ(theApp.m_state.m_fixWalkHeight, 1);
}

TEST_F(CamDlgTest, TypedValuesCountAndTheSliderDoesNotFollow) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Type(D::kAngle, "60.5");
              // The slider keeps the position of the loaded 47 degrees although the field now says
              // 60.5, and OK takes the field.
              EXPECT_EQ(d.Position(D::kAngleSlider), 3);
              d.Type(D::kHeight, "高さ");  // not a number: the height stays
              d.Click(D::kHeightLock);
              d.Click(IDOK);
            }),
            1);
  EXPECT_DOUBLE_EQ(rc.camera.m_viewAngle, 60.5);
  EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1000.0);
  EXPECT_EQ(theApp.m_state.m_fixWalkHeight, 0);
  // theApp outlives this test, so the setting is put back for tests outside the fixture.
  theApp.m_state.m_fixWalkHeight = 1;
}

// An angle of 0 or a viewpoint under the floor draws nothing: both are
// refused by name with their ranges, the dialog stays open and the camera
// keeps what it had.
TEST_F(CamDlgTest, WhatTheViewCannotDrawIsRefusedByName) {
  // Run keeps its script to itself; this test needs its own to read the messages afterwards.
  ModalScript script;
  script.Then("vw::CCamDlg", [this](DialogDriver& d) {
    d.Type(D::kAngle, "0");
    d.Click(IDOK);
    // The angle is put right first, so that the second refusal can only come from the height.
    d.Type(D::kAngle, "60");
    d.Type(D::kHeight, "-100");
    d.Click(D::kApply);
    // The valid 60 does not get through either: one refused field keeps the whole input away from
    // the camera.
    EXPECT_DOUBLE_EQ(rc.camera.m_viewAngle, 47.0);
    EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1000.0);
    EXPECT_TRUE(doc.drawn.empty());
    d.Type(D::kHeight, "1200");
    d.Click(IDOK);
  });
  EXPECT_EQ(RunCameraDialog(doc, rc), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(),
            (std::vector<std::string>{"「画角」には 5 から 135 までの数値を入力してください。",
                                      "「視点の高さ」には 0 から 100000 までの数値を入力してください。"}));
  EXPECT_DOUBLE_EQ(rc.camera.m_viewAngle, 60.0);
  EXPECT_DOUBLE_EQ(rc.camera.m_target.z, 1200.0);
}

TEST_F(CamDlgTest, TheViewTakesTheNewCamera) {
  // The fixture's plain context will not do here, because the test reads the view matrix of an
  // initialised one.
  std::unique_ptr<CRC> view = CRC::CreateOffscreen(64, 48);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->InitGL(kViewPerspective), 1);
  view->camera.m_fixedDistance = 1;
  // A walk camera sees from its view point before the target.
  const CVector3D eye = view->camera.GetViewPoint();
  const double target = view->camera.m_target.z;
  ModalScript script;
  script.Then("vw::CCamDlg", [target](DialogDriver& d) {
    // std::to_string writes six decimals, far finer than the 0.01 allowed below.
    d.Type(D::kHeight, std::to_string(target + 300.0));
    d.Click(IDOK);
  });
  EXPECT_EQ(RunCameraDialog(doc, *view), 1);
  // The view matrix follows: the point it sees from is 300 higher.
  const CVector3D placed = view->camera.m_inverseMatrix.GetOrigin();
  EXPECT_NEAR(placed.x, eye.x, 0.01);
  EXPECT_NEAR(placed.z, eye.z + 300.0, 0.01);
}

// Both pointers are needed; with either one null SetData returns 0.
TEST_F(CamDlgTest, WithoutDocumentOrContextNothingIsTaken) {
  CCamDlg dialog;
  EXPECT_EQ(dialog.SetData(nullptr, &rc), 0);
  EXPECT_EQ(dialog.SetData(&doc, nullptr), 0);
}

TEST_F(CamDlgTest, TheCameraCommandOpensIt) {
  InstallViewDialogs();
  CCamGUI gui(&doc);
  gui.m_pRC = &rc;
  ModalScript script;
  // Apply with nothing edited still draws and still counts as a change, which is why the command
  // draws again after Cancel.
  script.Then("vw::CCamDlg", [](DialogDriver& d) { d.Click(D::kApply), d.Click(IDCANCEL); });
  gui.Command("CamPrp");
  EXPECT_TRUE(script.Problems().empty());
  // Once by Apply, once more by the command because the camera changed.
  EXPECT_EQ(doc.drawn.size(), 2u);
  // The dialog is registered for the class, not for this one object, so it is taken out again
  // before other tests run.
  CCamGUI::SetCameraDialog({});
}

TEST_F(CamDlgTest, CameraDialogScreenshot) {
  Run([](DialogDriver& d) {
    // The picture is taken before the click on Cancel, while the window is still open.
    const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views/camera.png";
    EXPECT_TRUE(SaveScreenshot(d.Window(), file));
    EXPECT_TRUE(SavedImageMatchesExpected(file, ExpectedImages(ORV_TEST_DATA) / "camera.png", kWindowTolerance));
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace vw
