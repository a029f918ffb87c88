/*
 * Splits the wizard into its two ways of giving the scale. The chosen radio lands in m_method,
 * which picks the next page here and the calculation in CImgWiz::GetScale.
 */
#include "model/dialogs/ImgSizPag.h"

#include "model/dialogs/ImgIds.h"
#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {
namespace {

const DialogTemplate kTemplate{
    .id = IDD_IMG_SIZE,
    .caption = "画像の寸法の設定",
    .width = 330,
    .height = 180,
    .controls = {
        {ControlKind::kRadioButton, IDC_IMG_BY_LENGTH, "寸法線の長さを指定して画像の寸法を設定する。(&M)", 20, 30, 280,
         10, kGroup},
        {ControlKind::kRadioButton, IDC_IMG_BY_AREA, "領域の面積を指定して画像の寸法を設定する。(&A)", 20, 54, 280, 10},
    }};

}  // namespace

CImgSizPag::CImgSizPag(CImgWiz&) : CPropertyPage(kTemplate) {}

bool CImgSizPag::OnSetActive() {
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

// The index counts the radios from IDC_IMG_BY_LENGTH, so their order in the template must match
// kByLength and kByArea.
void CImgSizPag::DoDataExchange(CDataExchange& dx) { dx.Radio(IDC_IMG_BY_LENGTH, m_method); }

int CImgSizPag::OnWizardNext() {
  if (!UpdateData(true)) return kWizardStay;
  return m_method == kByArea ? IDD_IMG_AREA : IDD_IMG_MEASURE;
}

}  // namespace mdl
