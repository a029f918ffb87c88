#include "model/dialogs/settings/surfaces/SrfPrpDlg.h"

#include <algorithm>

#include "core/scene/mesh/PgnAttr.h"
#include "model/panels/PanelBase.h"
#include "model/props/SrfPrpRec.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace mdl {

const DialogTemplate CSrfPrpDlg::kDialog{.id = 1015,
                                         .caption = "面の設定",
                                         .width = 115,
                                         .height = 61,
                                         .controls = {
                                             {ControlKind::kGroupBox, IDC_STATIC, "", 5, 5, 105, 30},
                                             {ControlKind::kCheckBox, kDivision, "ﾒｯｼｭ分割の調節(&M)", 10, 5, 70, 10},
                                             {ControlKind::kSlider, kSlider, "Slider1", 34, 19, 51, 12, kAutoTicks},
                                             {ControlKind::kLabel, kCoarse, "粗い", 21, 21, 13, 10},
                                             {ControlKind::kLabel, kFine, "細かい", 86, 21, 20, 10},
                                             {ControlKind::kDefaultButton, IDOK, "OK", 5, 41, 50, 14},
                                             {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 41, 50, 14},
                                         }};

CSrfPrpDlg::CSrfPrpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kDivision, [this] {
    UpdateData(true);
    EnableSlider();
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
  auto* slider = Item<CSliderCtrl>(kSlider);
  slider->SetRange(0, kSliderMax, true);
  slider->SetPos(m_pos);
  CDialog::OnInitDialog();
  EnableSlider();
  return true;
}

void CSrfPrpDlg::DoDataExchange(CDataExchange& dx) { dx.Check(kDivision, m_division); }

void CSrfPrpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  m_changed = 1;
  if (id == kSlider) m_sliderTouched = 1;
}

void CSrfPrpDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_pos = Item<CSliderCtrl>(kSlider)->GetPos();
  EndDialog(IDOK);
}

void CSrfPrpDlg::EnableSlider() {
  for (const int id : {kSlider, kCoarse, kFine}) EnableItem(id, m_division != 0);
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
