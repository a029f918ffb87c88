/*
 * Ends the wizard on the branch that scales the picture by a drawn line. The user draws the line
 * on the pane and types its real length; Finish checks the line, then the length, and may save the
 * defaults. The scale itself is worked out in CImgWiz::GetScale, from m_length and the line kept
 * in the wizard's view.
 */
#include "model/dialogs/ImgMsrPag.h"

#include "model/dialogs/ImgIds.h"
#include "model/dialogs/ImgWiz.h"
#include "model/elements/underlay/underlay/PlaneImage.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace mdl {
namespace {

constexpr char kNoLine[] = "寸法線を入力してください。";
constexpr double kMinLength = 1.0;
constexpr double kMaxLength = 1000000.0;

}  // namespace

CImgMsrPag::CImgMsrPag(CImgWiz& wizard)
    : CImgPanePag(wizard, {IDD_IMG_MEASURE,
                           "長さによる画像の寸法設定",
                           CImageView::kShowMeasure,
                           CImageView::kToolMeasure,
                           IDC_IMG_TOOL,
                           "寸法線",
                           PSWIZB_BACK | PSWIZB_FINISH,
                           {
                               {ControlKind::kLabel, IDC_STATIC, "長さ：", 232, 82, 24, 8},
                               {ControlKind::kEdit, IDC_IMG_LENGTH, "", 258, 80, 48, 12, kRightAlign},
                               {ControlKind::kLabel, IDC_STATIC, "mm", 309, 82, 14, 8},
                               {ControlKind::kCheckBox, IDC_IMG_SAVE_DEFAULTS, "設定を既定値にする", 232, 158, 90, 10},
                           }}) {}

void CImgMsrPag::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_IMG_LENGTH, m_length, kMinLength, kMaxLength, "長さ");
  dx.Check(IDC_IMG_SAVE_DEFAULTS, m_saveDefaults);
}

// Back takes over the typed length too, so a value that the exchange refuses keeps the user here.
int CImgMsrPag::OnWizardBack() { return UpdateData(true) ? IDD_IMG_SIZE : kWizardStay; }

bool CImgMsrPag::OnWizardFinish() {
  const CImageView& view = m_wizard.m_view;
  // A line without length would make the scale infinite.
  if (!view.m_measureOn || view.m_measure.GetLength() < kMinReference) {
    MessageBox(kNoLine);
    return false;
  }
  if (!UpdateData(true)) return false;
  // WriteDefaults reads m_length through GetScale, so it has to come after UpdateData has filled
  // that member.
  if (m_saveDefaults) m_wizard.WriteDefaults();
  DestroyPane();
  return true;
}

}  // namespace mdl
