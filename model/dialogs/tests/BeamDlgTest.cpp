#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "model/dialogs/settings/beams/BeamDefDlg.h"
#include "model/dialogs/settings/beams/BeamDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tests/BoxRoom.h"

using namespace orv;
using mdl::CBeamDefDlg;
using mdl::CBeamDlg;

namespace {

constexpr const char* kBeamDefDlg = "mdl::CBeamDefDlg";
constexpr const char* kBeamDlg = "mdl::CBeamDlg";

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
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefBeam), 1);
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
    // Refused texts: the message names the field, as the toolbar's do.
    d.Type(CBeamDefDlg::kOffsetA, "10001");
    d.Click(IDAPPLY);
    d.Type(CBeamDefDlg::kOffsetA, "0");
    d.Type(CBeamDefDlg::kWidth, "");
    d.Click(IDAPPLY);
    d.Type(CBeamDefDlg::kWidth, "300");
    d.Type(CBeamDefDlg::kHeight, "高い");
    d.Click(IDOK);
    d.Click(IDCANCEL);
  });
  COrvModelApp::OpenDef(doc, COrvModelApp::kDefBeam);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(),
            (std::vector<std::string>{"「ｵﾌｾｯﾄ-A」には -10000 から 10000 までの数値を入力してください。",
                                      "「幅－W」には 1 から 100000 までの数値を入力してください。",
                                      "「高さ－H」には 1 から 100000 までの数値を入力してください。"}));
  EXPECT_EQ(doc->m_beamDef.m_offsetA, 0);
  EXPECT_EQ(doc->m_state.m_modified, 0);
}

// A room whose face along its first wall carries the beams.
class BeamSettingsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddBoxWalls(4150, 3150);
    RebuildAll(*doc);
    CRoom* room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
    carrier = FaceAlong(*room, 0);
    ASSERT_NE(carrier, nullptr);
  }

  // A beam made and attached as the beam tool does.
  CBeam* PlaceBeam(int horizontal) {
    CVector3D point(1000, 75, 2000);
    auto beam = std::make_unique<CBeam>(carrier, point, horizontal);
    CAttach* attach = carrier->AttachAt(beam.get(), point, 0);
    EXPECT_TRUE(attach != nullptr && attach->CElement::IsAlive());
    beam->SetDefName();
    return beam.release();
  }

  int Run(CBeam* beam, const ModalScript::Step& step) {
    ModalScript script;
    script.Then(kBeamDlg, step);
    const int result = COrvModelApp::OpenPrp(doc, beam, nullptr);
    EXPECT_TRUE(script.Problems().empty());
    return result;
  }

  // The footprint's width along the carrier.
  static double FootprintWidth(const CBeam* beam) {
    CBox3D box;
    beam->m_pAttach->GetLinks().front()->m_outline.ExtendBox(box);
    return box.max.x - box.min.x;
  }

  CLinPnl* carrier = nullptr;
};

TEST_F(BeamSettingsTest, PerpendicularBeamShowsItsFigureAndTakesItsSizeAsOneRecord) {
  CBeam* beam = PlaceBeam(0);
  EXPECT_DOUBLE_EQ(FootprintWidth(beam), 300);
  EXPECT_EQ(Run(beam,
                [](DialogDriver& d) {
                  EXPECT_TRUE(d.IsShown(CBeamDlg::kPerpendicularLabel));
                  EXPECT_TRUE(d.IsShown(CBeamDlg::kPerpendicularPicture));
                  EXPECT_FALSE(d.IsShown(CBeamDlg::kHorizontalLabel));
                  EXPECT_FALSE(d.IsShown(CBeamDlg::kHorizontalPicture));
                  EXPECT_EQ(d.Text(CBeamDlg::kWidth), "300");
                  EXPECT_EQ(d.Position(CBeamDlg::kWidthSlider), 22);
                  d.Type(CBeamDlg::kWidth, "500");
                  d.Click(IDOK);
                }),
            1);
  EXPECT_EQ(beam->m_def.m_width, 500);
  EXPECT_DOUBLE_EQ(FootprintWidth(beam), 500);
  ASSERT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【梁の設定変更】");
  COrvModelApp::Undo(doc);
  EXPECT_EQ(beam->m_def.m_width, 300);
  EXPECT_DOUBLE_EQ(FootprintWidth(beam), 300);
  EXPECT_EQ(doc->m_state.m_statusText, "【梁の設定変更の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_DOUBLE_EQ(FootprintWidth(beam), 500);
  EXPECT_EQ(doc->m_state.m_statusText, "【梁の設定変更のやり直し】");
}

TEST_F(BeamSettingsTest, HorizontalBeamKeepsItsWallSideOnApplyAndARenameMakesNoRecord) {
  CBeam* beam = PlaceBeam(1);
  const std::string name = beam->GetTreeInfo()->GetName();
  EXPECT_EQ(Run(beam,
                [&](DialogDriver& d) {
                  EXPECT_TRUE(d.IsShown(CBeamDlg::kHorizontalLabel));
                  EXPECT_FALSE(d.IsShown(CBeamDlg::kPerpendicularLabel));
                  EXPECT_EQ(d.Text(CBeamDlg::kName), name);
                  // The offsets are checked against the height, not the
                  // smaller side: 200 - 150 - 49 leaves 1 mm.
                  d.Type(CBeamDlg::kWidth, "100");
                  d.Type(CBeamDlg::kHeight, "200");
                  d.Type(CBeamDlg::kOffsetA, "-150");
                  d.Type(CBeamDlg::kOffsetB, "-60");
                  d.Click(IDAPPLY);
                  EXPECT_EQ(d.Text(CBeamDlg::kOffsetB), "-49");
                  EXPECT_EQ(doc->GetUndoCount(), 1);
                  EXPECT_EQ(doc->m_state.m_redraw, 1);
                  d.Type(CBeamDlg::kName, "通し梁");
                  d.Click(IDOK);
                }),
            0);
  EXPECT_EQ(beam->m_def.m_offsetB, -49);
  EXPECT_EQ(beam->GetTreeInfo()->GetName(), "通し梁");
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

}  // namespace

namespace {

// Sizes the beam's wall face cannot hold are refused where they are typed:
// the message says so and gives the largest height and width that the face
// takes where the beam stands (at 2000 under a ceiling of 2500, 925 from
// the end of its face, beside faces 3000 long), the dialog stays open with
// the fields as typed, and sizes that fit are taken by the same OK.
struct BeamFitCase {
  int horizontal;
  const char* largest;
};

class BeamFitTest : public BeamSettingsTest, public testing::WithParamInterface<BeamFitCase> {};

TEST_P(BeamFitTest, SizesItsPanelsCannotHoldAreRefusedWithTheLargestThatFitAndTheDialogStaysOpen) {
  CBeam* beam = PlaceBeam(GetParam().horizontal);
  ModalScript script;
  script.Then(kBeamDlg, [&](DialogDriver& d) {
    d.Type(CBeamDlg::kHeight, "5000");
    d.Click(IDAPPLY);
    EXPECT_EQ(d.Text(CBeamDlg::kHeight), "5000");
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible()) << "a refused OK keeps the dialog";
    EXPECT_EQ(d.Text(CBeamDlg::kHeight), "5000");
    EXPECT_EQ(beam->m_def.m_height, 300);
    d.Type(CBeamDlg::kHeight, "1000");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, beam, nullptr), 1);
  EXPECT_TRUE(script.Problems().empty());
  const std::string refused =
      std::string("この大きさでは梁が取り付け面に収まりません。幅、高さ、オフセットを見直してください。\n") +
      GetParam().largest;
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(beam->m_def.m_height, 1000);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【梁の設定変更】");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BeamFitTest,
    testing::Values(
        // Along the wall: as deep as the side walls are long.
        BeamFitCase{1, "ほかの値が今のままなら、この面に収まるのは高さ 1000 ㎜まで、幅 3000 ㎜までです。"},
        // Across the room: centred 925 from the face's end, twice that wide.
        BeamFitCase{0, "ほかの値が今のままなら、この面に収まるのは高さ 1000 ㎜まで、幅 1850 ㎜までです。"}));

}  // namespace
