#include "model/dialogs/settings/surfaces/SrfPrpDlg.h"

#include <algorithm>

#include "core/scene/mesh/PgnAttr.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/props/SrfPrpRec.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"

using namespace orv;

namespace mdl {

namespace {

// Mesh levels -5..5 on positions 0..10: the dialog holds the position.
constexpr SliderScale kLevelScale{.steps = CSrfPrpDlg::kSliderMax};

// The division switch and its slider between the labels of its two ends, at
// the row's top y, in tab order. The coarse label is one unit narrower and
// the fine label one unit further right than the resource's, so that neither
// overlaps the slider.
constexpr RowCell kDivisionCells[] = {
    {ControlKind::kCheckBox, 10, 0, 70, 10},
    {ControlKind::kSlider, 34, 14, 51, 12, kAutoTicks},
    {ControlKind::kLabel, 21, 16, 13, 10},
    {ControlKind::kLabel, 86, 16, 20, 10},
};

using S = CSrfPrpDlg;
const SliderRow<S> kDivisionRows[] = {{.slider = S::kSlider,
                                       .scale = &kLevelScale,
                                       .member = &S::m_pos,
                                       .ticks = 0,
                                       .on = &S::m_division,
                                       .check = S::kDivision,
                                       .low = S::kCoarse,
                                       .high = S::kFine}};

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 1015, .caption = "面の設定", .width = 115, .height = 61};
  t.controls = {{ControlKind::kGroupBox, IDC_STATIC, "", 5, 5, 105, 30}};
  AddRow(t, kDivisionCells, 5,
         {{S::kDivision, "ﾒｯｼｭ分割の調節(&M)"}, {S::kSlider, "Slider1"}, {S::kCoarse, "粗い"}, {S::kFine, "細かい"}});
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 5, 41, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 41, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CSrfPrpDlg::kDialog = MakeTemplate();

CSrfPrpDlg::CSrfPrpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kDivision, [this] {
    UpdateData(true);
    EnableRows<CSrfPrpDlg>(*this, kDivisionRows);
    m_changed = 1;
  });
}

void CSrfPrpDlg::LoadFrom(CModelDoc* doc, const CContainer* panel, const CPgnAttr& attr) {
  m_pDoc = doc;
  m_pPanel = panel;
  m_division = (attr.flags & CPgnAttr::kMeshDivision) != 0;
  m_pos = attr.level - CPgnAttr::kMinLevel;
}

void CSrfPrpDlg::SaveTo(CPgnAttr& attr) const {
  attr.SetMeshDivision(m_division);
  attr.SetLevel(std::clamp(m_pos + CPgnAttr::kMinLevel, CPgnAttr::kMinLevel, CPgnAttr::kMaxLevel));
}

bool CSrfPrpDlg::OnInitDialog() {
  InitSliders<CSrfPrpDlg>(*this, kDivisionRows);
  ShowSliders<CSrfPrpDlg>(*this, kDivisionRows);
  CDialog::OnInitDialog();
  EnableRows<CSrfPrpDlg>(*this, kDivisionRows);
  return true;
}

void CSrfPrpDlg::DoDataExchange(CDataExchange& dx) { ExchangeFields<CSrfPrpDlg>(dx, *this, kDivisionRows); }

void CSrfPrpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  m_changed = 1;
  if (id == kSlider) m_sliderTouched = 1;
}

void CSrfPrpDlg::OnOK() {
  if (!UpdateData(true)) return;
  ReadSliders<CSrfPrpDlg>(*this, kDivisionRows);
  EndDialog(IDOK);
}

int OpenSurfacePrp(CModelDoc& doc, CContainer* panel) {
  auto* modelPanel = dynamic_cast<CPanelBase*>(panel);
  if (modelPanel == nullptr) return 0;
  CSrfPrpDlg dialog;
  dialog.LoadFrom(&doc, panel, modelPanel->m_attr);
  if (dialog.DoModal() != IDOK) return 0;
  // The panel's other attribute bits and bytes stay as they are.
  CPgnAttr attr = modelPanel->m_attr;
  dialog.SaveTo(attr);
  return ChangeSurface(&doc, panel, attr);
}

}  // namespace mdl
