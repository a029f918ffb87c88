/*
 * Drives the settings dialog against a document with known settings. A script queued beforehand
 * works the controls while OpenEnv blocks, and the document's state is read once the call has
 * returned. The tests cover how settings map to sliders and fields, what OK stores, and what a
 * refusal or Cancel leaves untouched. The script step has to be queued before OpenEnv, because the
 * dialog is modal and the lambda runs inside that call.
 */
#include "model/dialogs/settings/EnvDlg.h"

#include <gtest/gtest.h>

#include "model/tests/ModelFixture.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;
using mdl::CEnvDlg;

namespace {

constexpr const char* kEnvDlg = "mdl::CEnvDlg";

class EnvDlgTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewDoc();
    CModelState& state = doc->m_state;
    state.m_gridSpacing = 100;
    state.m_dispGridSpacing = 1000;
    state.m_angleGrid = 15;
    state.m_lengthGrid = 1000;
    state.m_snapDistance = 500;
    state.m_handleSize = 100;
    state.m_polar = 0;
    // The X and Y flags differ so that swapping them in the dialog would show.
    state.m_snapAxisY = 1;
    state.m_snapAxisX = 0;
    state.m_snapAxisFree = 1;
    state.m_snapWall = 0;
  }

  CModelDoc* doc = nullptr;
};

TEST_F(EnvDlgTest, OpensWithTheSettingsOnTheirSliders) {
  ModalScript script;
  script.Then(kEnvDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CEnvDlg::kGrid), "100");
    // Sliders hold step numbers, not values, and their scales differ: step 18 is 100 here but 1000
    // on the length slider.
    EXPECT_EQ(d.Position(CEnvDlg::kGridSlider), 18);
    EXPECT_EQ(d.Position(CEnvDlg::kDispGridSlider), 36);
    EXPECT_EQ(d.Position(CEnvDlg::kAngleGridSlider), 1);
    EXPECT_EQ(d.Position(CEnvDlg::kLengthGridSlider), 18);
    EXPECT_EQ(d.Position(CEnvDlg::kHandleSlider), 2);
    EXPECT_EQ(d.Position(CEnvDlg::kSnapSlider), 26);
    EXPECT_EQ(d.Checked(CEnvDlg::kSnapAxisY), 1);
    EXPECT_EQ(d.Checked(CEnvDlg::kSnapAxisX), 0);
    // Polar input off: its grids are greyed but keep their values.
    for (int id :
         {CEnvDlg::kAngleGridLabel, CEnvDlg::kAngleGridSlider, CEnvDlg::kAngleGrid, CEnvDlg::kAngleGridUnit,
          CEnvDlg::kLengthGridLabel, CEnvDlg::kLengthGridSlider, CEnvDlg::kLengthGrid, CEnvDlg::kLengthGridUnit}) {
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    }
    EXPECT_EQ(d.Text(CEnvDlg::kAngleGrid), "15");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenEnv(doc), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->m_state.m_angleGrid, 15);
  EXPECT_EQ(doc->m_state.m_lengthGrid, 1000);
  EXPECT_EQ(doc->m_state.m_polar, 0);
}

TEST_F(EnvDlgTest, SlidersAndFieldsEditTheSettingsOnOk) {
  ModalScript script;
  script.Then(kEnvDlg, [](DialogDriver& d) {
    // The fixture starts with polar input off, so this click turns it on and frees the angle and
    // length sliders for the drags below.
    d.Click(CEnvDlg::kPolar);
    EXPECT_TRUE(d.IsEnabled(CEnvDlg::kAngleGridSlider));
    d.Drag(CEnvDlg::kAngleGridSlider, 16);
    EXPECT_EQ(d.Text(CEnvDlg::kAngleGrid), "90");
    d.Drag(CEnvDlg::kLengthGridSlider, 36);
    EXPECT_EQ(d.Text(CEnvDlg::kLengthGrid), "10000");
    d.Drag(CEnvDlg::kHandleSlider, 0);
    EXPECT_EQ(d.Text(CEnvDlg::kHandle), "50");
    // A typed value off the scale stays; "適用" moves the slider to its step.
    d.Type(CEnvDlg::kGrid, "7");
    // Replaces the 90 left by the drag. The length is not touched again, so OK stores 7 for the
    // angle and the dragged 10000 for the length.
    d.Type(CEnvDlg::kAngleGrid, "7");
    d.Click(IDAPPLY);
    EXPECT_EQ(d.Text(CEnvDlg::kGrid), "7");
    EXPECT_EQ(d.Position(CEnvDlg::kGridSlider), 0);
    EXPECT_EQ(d.Position(CEnvDlg::kAngleGridSlider), 0);
    d.Click(CEnvDlg::kSnapAxisX);
    d.Click(CEnvDlg::kSnapWall);
    d.Click(IDOK);
  });
  const double before = doc->m_state.m_gridSpacing;
  EXPECT_EQ(before, 100);
  EXPECT_EQ(COrvModelApp::OpenEnv(doc), 1);
  EXPECT_TRUE(script.Problems().empty());
  const CModelState& state = doc->m_state;
  EXPECT_EQ(state.m_gridSpacing, 7);
  EXPECT_EQ(state.m_angleGrid, 7);
  EXPECT_EQ(state.m_lengthGrid, 10000);
  EXPECT_EQ(state.m_handleSize, 50);
  EXPECT_EQ(state.m_polar, 1);
  EXPECT_EQ(state.m_snapAxisX, 1);
  EXPECT_EQ(state.m_snapWall, 1);
  EXPECT_EQ(state.m_snapAxisY, 1);
}

TEST_F(EnvDlgTest, RefusedValuesKeepTheDialogOpenAndCancelChangesNothing) {
  ModalScript script;
  script.Then(kEnvDlg, [](DialogDriver& d) {
    // 0 lies below the minimum of 1, so Apply and OK each refuse it, which makes the two messages
    // counted below.
    d.Type(CEnvDlg::kGrid, "0");
    d.Click(IDAPPLY);
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Type(CEnvDlg::kGrid, "250");
    d.Drag(CEnvDlg::kSnapSlider, 0);
    d.Click(IDCANCEL);
  });
  // The result is 1 after Cancel too: it tells that the dialog ran, not that its values were
  // taken.
  EXPECT_EQ(COrvModelApp::OpenEnv(doc), 1);
  EXPECT_TRUE(script.Problems().empty());
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_EQ(script.Messages()[0], "「ｸﾞﾘｯﾄﾞ間隔」には 1 から 1000000 までの数値を入力してください。");
  EXPECT_EQ(doc->m_state.m_gridSpacing, 100);
  EXPECT_EQ(doc->m_state.m_snapDistance, 500);
}

TEST_F(EnvDlgTest, AHandleThatIsNotOpenRunsNoDialog) {
  ModalScript script;
  int stranger = 0;
  // The address of a local int matches no open document, so the call returns 0.
  EXPECT_EQ(COrvModelApp::OpenEnv(&stranger), 0);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace
