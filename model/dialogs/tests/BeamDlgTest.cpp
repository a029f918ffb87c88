#include <gtest/gtest.h>

#include "model/dialogs/settings/BeamDefDlg.h"
#include "model/dialogs/tests/DialogFixture.h"

using namespace orv;
using mdl::CBeamDefDlg;

namespace {

constexpr const char* kBeamDefDlg = "mdl::CBeamDefDlg";
constexpr int kBeamDefaults = 3;

using BeamDlgTest = DialogTest;

TEST_F(BeamDlgTest, DefaultsCheckTheOffsetsOnOk) {
  ModalScript script;
  script.Then(kBeamDefDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.Position(CBeamDefDlg::kWidthSlider), 22);
    EXPECT_EQ(d.Position(CBeamDefDlg::kOffsetASlider), 10);
    d.Type(CBeamDefDlg::kWidth, "300");
    d.Type(CBeamDefDlg::kHeight, "200");
    d.Type(CBeamDefDlg::kOffsetA, "-150");
    d.Type(CBeamDefDlg::kOffsetB, "-60");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, kBeamDefaults), 1);
  EXPECT_TRUE(script.Problems().empty());
  const CBeamDef& def = doc->m_beamDef;
  EXPECT_EQ(def.m_width, 300);
  EXPECT_EQ(def.m_height, 200);
  EXPECT_EQ(def.m_offsetA, -150);
  EXPECT_EQ(def.m_offsetB, -49);  // 200 - 150 - 49 leaves 1 mm
}

TEST_F(BeamDlgTest, DefaultsApplyChecksAndMovesTheSlidersButStoresNothing) {
  ModalScript script;
  script.Then(kBeamDefDlg, [&](DialogDriver& d) {
    d.Drag(CBeamDefDlg::kOffsetASlider, 0);
    EXPECT_EQ(d.Text(CBeamDefDlg::kOffsetA), "-500");
    d.Drag(CBeamDefDlg::kHeightSlider, 20);
    EXPECT_EQ(d.Text(CBeamDefDlg::kHeight), "200");
    d.Type(CBeamDefDlg::kWidth, "120");
    d.Click(IDAPPLY);
    // The smaller side 120 and A -500: B moves so that 1 mm stays.
    EXPECT_EQ(d.Text(CBeamDefDlg::kOffsetB), "381");
    EXPECT_EQ(d.Position(CBeamDefDlg::kOffsetBSlider), 17);
    EXPECT_EQ(d.Text(CBeamDefDlg::kWidth), "120");
    EXPECT_EQ(d.Position(CBeamDefDlg::kWidthSlider), 18);
    EXPECT_EQ(doc->m_beamDef.m_width, CBeamDef::kDefaultSize);
    d.Type(CBeamDefDlg::kOffsetA, "10001");
    d.Click(IDAPPLY);
    d.Click(IDCANCEL);
  });
  COrvModelApp::OpenDef(doc, kBeamDefaults);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"-10000 から 10000 までの数値を入力してください。"});
  EXPECT_EQ(doc->m_beamDef.m_offsetA, 0);
  EXPECT_EQ(doc->m_state.m_modified, 0);
}

}  // namespace
