/*
 * Edits the default beam sizes and material of a document on copies. OpenBeamDefaults drives it:
 * Load copies the defaults in, the dialog runs, and Store writes them back only after OK. The
 * sizes live in members that come with CBeamSizeDlg, which also handles their fields and sliders;
 * this class adds the material button and the two figures.
 */
#include "model/dialogs/settings/beams/BeamDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/dialogs/settings/beams/BeamFigure.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/StaticControls.h"

using namespace orv;

namespace mdl {
namespace {

DialogTemplate MakeTemplate() {
  using C = CBeamDefDlg;
  DialogTemplate t{.id = 141, .caption = "梁の初期値", .width = 302, .height = 120};
  AddBeamSizeControls(t, C::kIds, 7);
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kLabel, IDC_STATIC, "梁の質感：", 7, 87, 40, 8},
                        {ControlKind::kSampleButton, C::kMaterial, "", 48, 80, 46, 34},
                        {ControlKind::kPicture, C::kHorizontalPicture, "", 187, 7, 56, 50, kFrame},
                        {ControlKind::kPicture, C::kPerpendicularPicture, "", 187, 63, 56, 50, kFrame},
                        {ControlKind::kDefaultButton, IDOK, "OK", 247, 7, 50, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 247, 25, 50, 14},
                        {ControlKind::kButton, IDAPPLY, "適用", 247, 43, 50, 14},
                    });
  return t;
}

}  // namespace

// Stands before kDialog because MakeTemplate reads it, and dynamic initialisation within a file
// follows the order of definition.
const CBeamSizeDlg::Ids CBeamDefDlg::kIds{
    .sliders = {kWidthSlider, kHeightSlider, kOffsetASlider, kOffsetBSlider},
    .fields = {kWidth, kHeight, kOffsetA, kOffsetB},
};

const DialogTemplate CBeamDefDlg::kDialog = MakeTemplate();

CBeamDefDlg::CBeamDefDlg(QWidget* parent) : CBeamSizeDlg(kDialog, kIds, parent) {
  OnClicked(IDAPPLY, [this] { ApplyFields(); });
  // The editor works on the dialog's copy, so cancelling the dialog afterwards leaves the
  // document's material as it was.
  OnClicked(kMaterial, [this] { EditMaterialOnButton(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize); });
}

CBeamDefDlg::~CBeamDefDlg() = default;

void CBeamDefDlg::Load(const CModelDoc& doc) {
  const CBeamDef& def = doc.m_beamDef;
  m_width = def.m_width;
  m_height = def.m_height;
  m_offsetA = def.m_offsetA;
  m_offsetB = def.m_offsetB;
  m_material = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlBeam));
}

void CBeamDefDlg::Store(CModelDoc& doc) const {
  CBeamDef& def = doc.m_beamDef;
  def.m_width = m_width;
  def.m_height = m_height;
  def.m_offsetA = m_offsetA;
  def.m_offsetB = m_offsetB;
  // Writes into the material the document already has, rather than handing over the copy.
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlBeam), *m_material);
}

bool CBeamDefDlg::OnInitDialog() {
  // Without a Load there is no material yet, and both the sample below and the button's handler
  // dereference m_material.
  if (!m_material) m_material = CopyOfMaterial(nullptr);
  // Kept in a member because the button's handler needs the same size again after an edit.
  m_sampleSize = Item<CSampleButton>(kMaterial)->SampleSize();
  ShowMaterialSample(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize);
  auto* horizontal = Item<CPictureCtrl>(kHorizontalPicture);
  horizontal->SetPicture(HorizontalBeamFigure(horizontal->ContentsSize()));
  auto* perpendicular = Item<CPictureCtrl>(kPerpendicularPicture);
  perpendicular->SetPicture(PerpendicularBeamFigure(perpendicular->ContentsSize()));
  return CBeamSizeDlg::OnInitDialog();
}

int OpenBeamDefaults(CModelDoc& doc) {
  CBeamDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    // Marked only after Store, when the document holds the new values.
    MarkDefaultsChanged(&doc, {doc.GetDefaultMaterial(CModelDoc::kMtlBeam)});
  }
  // Also 1 after a cancel, so the result does not tell whether anything changed.
  return 1;
}

}  // namespace mdl
