/*
 * Drives the material dialog through scripted steps and checks what it shows and what it writes
 * back. A test fills the dialog with SetData, queues a step for it in a ModalScript and calls
 * DoModal, during which the step types, clicks and drags through a DialogDriver. After OK, GetData
 * writes the fields into a material; after Cancel it is not called. The colour dialog is replaced
 * by a responder function, so no test waits for a user.
 */
#include "model/dialogs/material/MtlDlg.h"

#include <gtest/gtest.h>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;
using mdl::CMtlDlg;

namespace {

constexpr const char* kMtlDlg = "mdl::CMtlDlg";

// The values differ from each other and from plain defaults, so a lost or swapped one is noticed.
// The alpha, the reflection and the emission scale have no control in the steps below.
CMaterial WallMaterial() {
  CMaterial material;
  material.SetName("白壁");
  material.m_template = 3;
  material.m_reflectanceOn = 1;
  material.m_reflectance = 0.5f;
  material.m_color = CColor(0.8f, 0.7f, 0.6f);
  material.m_color.a = 0.5f;
  material.m_reflectionOn = 1;
  material.m_reflection = 0.4f;
  material.m_emissionScale = 2.0f;
  material.m_number = 7;
  return material;
}

// Runs the dialog on the material with one scripted step; the result code.
int RunDialog(CMaterial& material, const ModalScript::Step& step, CMaterial* out = nullptr) {
  // The step must be queued before DoModal, which returns once the step has closed the dialog.
  // Without a separate out, the result goes back into the material the dialog was opened on, so a
  // later run continues from it.
  CMtlDlg dialog;
  dialog.SetData(material);
  ModalScript script;
  script.Then(kMtlDlg, step);
  const int result = dialog.DoModal();
  EXPECT_TRUE(script.Problems().empty());
  if (result == IDOK) dialog.GetData(out != nullptr ? *out : material);
  return result;
}

TEST(MtlDlgTest, OpensOnTheMaterialWithItsTemplateSwitchesAndPreview) {
  CMaterial material = WallMaterial();
  RunDialog(material, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CMtlDlg::kName), "白壁");
    // Entry 0 of the list is the user-defined one, so template 3 sits at entry 4.
    EXPECT_EQ(d.Selection(CMtlDlg::kTemplate), 4);
    EXPECT_EQ(d.Text(CMtlDlg::kTemplate), "外壁");
    EXPECT_EQ(d.Checked(CMtlDlg::kReflectanceOn), 1);
    EXPECT_EQ(d.Text(CMtlDlg::kReflectance), "50");
    // The reflectance of 0.5 shows as 50 percent, which is position 5 of ten.
    EXPECT_EQ(d.Position(CMtlDlg::kReflectanceSlider), 5);
    EXPECT_TRUE(d.IsEnabled(CMtlDlg::kReflectance));
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kHighlight));
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kGlossSlider));
    EXPECT_FALSE(d.IsShown(CMtlDlg::kGlossOn));
    EXPECT_FALSE(d.IsShown(CMtlDlg::kUpdate));
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kSaveToList));
    const auto* preview = dynamic_cast<CPictureCtrl*>(d.Find(CMtlDlg::kPreview));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->GetPicture().isNull());
    d.Click(IDOK);
  });
}

TEST(MtlDlgTest, FieldsAndSlidersFollowEachOther) {
  CMaterial material = WallMaterial();
  // Fields and sliders are disabled while their switch is off, so the switches used here are
  // turned on first.
  material.m_highlightOn = material.m_glossOn = material.m_emissionOn = 1;
  RunDialog(material, [](DialogDriver& d) {
    d.Type(CMtlDlg::kHighlight, "25");
    EXPECT_EQ(d.Position(CMtlDlg::kHighlightSlider), 3);
    d.Type(CMtlDlg::kHighlight, "24.9");
    EXPECT_EQ(d.Position(CMtlDlg::kHighlightSlider), 2);
    // The slider already stands at 2 for 24.9, yet dragging it there still rewrites the field to
    // the step's own value, 20.
    d.Drag(CMtlDlg::kHighlightSlider, 2);
    EXPECT_EQ(d.Text(CMtlDlg::kHighlight), "20");
    // An emission beyond the slider's reach stays as typed.
    d.Type(CMtlDlg::kEmission, "500");
    EXPECT_EQ(d.Position(CMtlDlg::kEmissionSlider), 10);
    d.Click(IDOK);
  });
  // The highlight returns as a fraction, 20 percent becoming 0.2, while the emission is stored as
  // typed.
  EXPECT_FLOAT_EQ(material.m_highlight, 0.2f);
  EXPECT_EQ(material.m_emission, 500.0f);
}

TEST(MtlDlgTest, OkWritesOnlyTheDialogsFieldsBack) {
  CMaterial material = WallMaterial();
  CMaterial out = WallMaterial();
  // The target differs from the edited material in its name, which the dialog must replace, and in
  // its reflection switch, which it must leave.
  out.SetName("別");
  out.m_reflectionOn = 0;
  RunDialog(
      material,
      [](DialogDriver& d) {
        d.Type(CMtlDlg::kName, "新しい壁");
        d.Type(CMtlDlg::kReflectance, "33.3");
        d.Click(IDOK);
      },
      &out);
  EXPECT_EQ(out.GetName(), "新しい壁");
  // The exact comparison fixes the arithmetic as a float multiplication by 0.01f; dividing by 100
  // could differ in the last bit.
  EXPECT_EQ(out.m_reflectance, 33.3f * 0.01f);
  EXPECT_NEAR(out.m_reflectance, 0.333f, 1e-7);
  EXPECT_EQ(out.m_template, 3);
  EXPECT_EQ(out.m_color, material.m_color);
  EXPECT_EQ(out.m_color.a, 0.5f);
  // What the dialog does not show stays the target's own.
  EXPECT_EQ(out.m_reflectionOn, 0);
  EXPECT_EQ(out.m_reflection, 0.4f);
  EXPECT_EQ(out.GetSample(), nullptr);
}

TEST(MtlDlgTest, TemplatesSetTheirValuesAndUserDefinedKeepsThem) {
  CMaterial material = WallMaterial();
  RunDialog(material, [](DialogDriver& d) {
    // Entry 5 is template 4, as the checks after OK confirm. The gloss also becomes 100 because it
    // takes the template's highlight value.
    d.Choose(CMtlDlg::kTemplate, 5);  // ｶﾞﾗｽ
    EXPECT_EQ(d.Checked(CMtlDlg::kReflectanceOn), 0);
    EXPECT_EQ(d.Checked(CMtlDlg::kHighlightOn), 1);
    EXPECT_EQ(d.Checked(CMtlDlg::kTransparencyOn), 1);
    EXPECT_EQ(d.Text(CMtlDlg::kHighlight), "100");
    EXPECT_EQ(d.Text(CMtlDlg::kGloss), "100");
    EXPECT_EQ(d.Text(CMtlDlg::kTransparency), "50");
    EXPECT_EQ(d.Position(CMtlDlg::kHighlightSlider), 10);
    EXPECT_EQ(d.Position(CMtlDlg::kTransparencySlider), 5);
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kReflectanceSlider));
    d.Click(IDOK);
  });
  EXPECT_EQ(material.m_template, 4);
  EXPECT_EQ(material.m_reflectanceOn, 0);
  EXPECT_EQ(material.m_highlightOn, 1);
  EXPECT_EQ(material.m_glossOn, 0);  // templates leave the gloss switch alone
  EXPECT_EQ(material.m_highlight, 1.0f);
  EXPECT_EQ(material.m_gloss, 1.0f);
  EXPECT_EQ(material.m_transparency, 0.5f);

  // This run starts from the glass values that the first one wrote back, so the reflectance of 80
  // can come only from the entry chosen here. Entry 0 then changes nothing but the template
  // number, which is stored as -1.
  RunDialog(material, [](DialogDriver& d) {
    d.Choose(CMtlDlg::kTemplate, 8);  // 紙
    d.Choose(CMtlDlg::kTemplate, 0);  // ﾕｰｻﾞｰ定義
    EXPECT_EQ(d.Text(CMtlDlg::kReflectance), "80");
    d.Click(IDOK);
  });
  EXPECT_EQ(material.m_template, -1);
  EXPECT_EQ(material.m_reflectanceOn, 1);
  EXPECT_FLOAT_EQ(material.m_reflectance, 0.8f);
}

TEST(MtlDlgTest, SwitchesToggleAndTheHighlightSwitchTakesTheGlossAlong) {
  CMaterial material = WallMaterial();
  material.m_glossOn = 1;
  RunDialog(material, [](DialogDriver& d) {
    // The gloss switch is already on and stays on when the highlight is switched on. Switching the
    // highlight off again takes the gloss with it.
    d.Click(CMtlDlg::kHighlightOn);
    EXPECT_EQ(d.Checked(CMtlDlg::kHighlightOn), 1);
    EXPECT_EQ(d.Checked(CMtlDlg::kGlossOn), 1);
    EXPECT_TRUE(d.IsEnabled(CMtlDlg::kHighlight));
    d.Click(CMtlDlg::kHighlightOn);
    EXPECT_EQ(d.Checked(CMtlDlg::kGlossOn), 0);
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kGloss));
    d.Click(CMtlDlg::kEmissionOn);
    EXPECT_TRUE(d.IsEnabled(CMtlDlg::kEmissionSlider));
    d.Click(CMtlDlg::kReflectanceOn);
    EXPECT_FALSE(d.IsEnabled(CMtlDlg::kReflectance));
    d.Click(IDOK);
  });
  EXPECT_EQ(material.m_highlightOn, 0);
  EXPECT_EQ(material.m_glossOn, 0);
  EXPECT_EQ(material.m_emissionOn, 1);
  EXPECT_EQ(material.m_reflectanceOn, 0);
}

TEST(MtlDlgTest, RefusedValuesShowTheMessageAndKeepTheDialogOpen) {
  CMaterial material = WallMaterial();
  // The dialog is run by hand here because RunDialog keeps its script, and with it the messages,
  // to itself.
  CMtlDlg dialog;
  dialog.SetData(material);
  ModalScript script;
  script.Then(kMtlDlg, [](DialogDriver& d) {
    d.Type(CMtlDlg::kReflectance, "120");
    EXPECT_EQ(d.Position(CMtlDlg::kReflectanceSlider), 5);  // no refresh while refused
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Type(CMtlDlg::kReflectance, "abc");
    // Cancel must close the dialog even though the field holds text that OK would refuse.
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Just a lower bound is set for the number of messages; the first belongs to 120 and the last to
  // the text.
  ASSERT_GE(script.Messages().size(), 3u);
  // Each names the field and its range, for a number out of it and for text.
  EXPECT_EQ(script.Messages()[0], "「反射率」には 0 から 100 までの数値を入力してください。");
  EXPECT_EQ(script.Messages().back(), "「反射率」には 0 から 100 までの数値を入力してください。");
}

TEST(MtlDlgTest, CancelLeavesTheMaterialAndTheColourComesFromTheColourDialog) {
  CMaterial material = WallMaterial();
  // The responder stands in for both runs below. It expects the same starting colour each time, so
  // the second run also shows that the cancelled one left the material alone. The components are
  // scaled by 255: 0.8 gives 204 and 0.6 gives 153.
  const ColorDialogHandler previous = SetColorDialogResponder([](ColorDialogRequest& request) {
    EXPECT_TRUE(request.fullOpen);
    EXPECT_EQ(request.color, RGB(204, 178, 153));
    request.color = RGB(255, 0, 51);
    return true;
  });
  EXPECT_EQ(RunDialog(material,
                      [](DialogDriver& d) {
                        d.Click(CMtlDlg::kColor);
                        d.Type(CMtlDlg::kName, "取り消す");
                        d.Click(IDCANCEL);
                      }),
            IDCANCEL);
  EXPECT_EQ(material.GetName(), "白壁");
  EXPECT_EQ(material.m_color, CColor(0.8f, 0.7f, 0.6f));

  RunDialog(material, [](DialogDriver& d) {
    d.Click(CMtlDlg::kColor);
    d.Click(IDOK);
  });
  // The responder is global, so the previous one is put back for the tests that follow.
  SetColorDialogResponder(previous);
  EXPECT_EQ(material.m_color, CColor(1.0f, 0.0f, 0.2f));
  // The chosen colour has no alpha, so the material's own 0.5 must survive the change.
  EXPECT_EQ(material.m_color.a, 0.5f);
}

}  // namespace
