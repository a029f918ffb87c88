/*
 * Collects what is needed to scale the picture by area: a closed outline and the real area typed
 * for it. The outline stays in the wizard's shared view, while the unit, area and check box pass
 * through DoDataExchange. Finish checks the outline first and the fields after it, and closes the
 * pane only when both hold.
 */
#include "model/dialogs/ImgAraPag.h"

#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "model/elements/underlay/underlay/PlaneImage.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace mdl {
namespace {

constexpr char kNoOutline[] = "領域を入力してください。";
constexpr char kNoArea[] = "面積を入力してください。";
// Limits the number as typed, whichever unit is chosen.
constexpr double kMaxArea = 1000000.0;

}  // namespace

CImgAraPag::CImgAraPag(CImgWiz& wizard)
    : CImgPanePag(wizard, {IDD_IMG_AREA,
                           "面積による画像の寸法設定",
                           CImageView::kShowArea,
                           CImageView::kToolArea,
                           IDC_IMG_AREA_TOOL,
                           "領域",
                           PSWIZB_BACK | PSWIZB_FINISH,
                           {
                               {ControlKind::kButton, IDC_IMG_CLEAR, "領域の消去", 232, 76, 90, 14},
                               {ControlKind::kLabel, IDC_STATIC, "単位：", 232, 99, 24, 8},
                               {ControlKind::kComboBox, IDC_IMG_UNIT, "", 258, 97, 48, 40},
                               {ControlKind::kLabel, IDC_STATIC, "面積：", 232, 116, 24, 8},
                               {ControlKind::kEdit, IDC_IMG_AREA, "", 258, 114, 48, 12, kRightAlign},
                               {ControlKind::kLabel, IDC_IMG_TATAMI_NOTE, "１畳は1.65㎡で\n計算します。", 232, 131, 90,
                                18, kMultiline},
                               {ControlKind::kCheckBox, IDC_IMG_SAVE_DEFAULTS, "設定を既定値にする", 232, 158, 90, 10},
                           }}) {
  OnClicked(IDC_IMG_CLEAR, [this] {
    m_wizard.m_view.ClearArea();
    UpdateRadios();
  });
  OnSelChange(IDC_IMG_UNIT, [this] { ShowTatamiNote(); });
}

bool CImgAraPag::OnInitDialog() {
  // The entries go in before the base class sets up the page, so that the combo has something to
  // select. Their order fixes the values of m_unit.
  auto* units = Item<CComboBox>(IDC_IMG_UNIT);
  units->AddString("㎡");
  units->AddString("畳");
  CImgPanePag::OnInitDialog();
  ShowTatamiNote();
  return true;
}

void CImgAraPag::ShowTatamiNote() {
  // Reads the combo itself, as m_unit changes only with a data exchange.
  EnableItem(IDC_IMG_TATAMI_NOTE, Item<CComboBox>(IDC_IMG_UNIT)->GetCurSel() == kAreaTatami);
}

void CImgAraPag::DoDataExchange(CDataExchange& dx) {
  dx.Index(IDC_IMG_UNIT, m_unit);
  // The range lets 0 through; OnWizardFinish turns it away with its own message.
  dx.Text(IDC_IMG_AREA, m_area, 0.0, kMaxArea, "面積");
  dx.Check(IDC_IMG_SAVE_DEFAULTS, m_saveDefaults);
}

int CImgAraPag::OnWizardBack() { return IDD_IMG_SIZE; }

bool CImgAraPag::OnWizardFinish() {
  const CImageView& view = m_wizard.m_view;
  // An outline without area would make the scale infinite.
  if (!view.m_areaClosed || GetOutlineArea(view.m_area) < kMinReference) {
    MessageBox(kNoOutline);
    return false;
  }
  // Copies the controls into the members, so m_area is current only after this succeeds.
  if (!UpdateData(true)) return false;
  if (m_area < kMinReference) {
    MessageBox(kNoArea);
    return false;
  }
  // Recorded only after every check, so a refused Finish leaves the earlier unit and the pane as
  // they were.
  m_finalUnit = m_unit;
  if (m_saveDefaults) m_wizard.WriteDefaults();
  DestroyPane();
  return true;
}

}  // namespace mdl
