#include "model/dialogs/settings/beams/BeamSizeDlg.h"

#include <algorithm>

#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace mdl {
namespace {

constexpr double kMaxSize = 100000.0;
constexpr double kMaxOffset = 10000.0;
constexpr double kMinWidth = 1.0;  // mm the offsets leave of the wider side

}  // namespace

void AddBeamSizeControls(DialogTemplate& t, const CBeamSizeDlg::Ids& ids, int top) {
  const char* labels[] = {"幅－W：", "高さ－H：", "ｵﾌｾｯﾄ-A：", "ｵﾌｾｯﾄ-B："};
  for (int i = 0; i < 4; ++i) {
    const int y = top + 18 * i;
    t.controls.insert(t.controls.end(), {
                                            {ControlKind::kLabel, IDC_STATIC, labels[i], 7, y + 3, 40, 8},
                                            {ControlKind::kSlider, ids.sliders[i], "", 48, y, 80, 15, kAutoTicks},
                                            {ControlKind::kEdit, ids.fields[i], "", 131, y + 1, 38, 12, kRightAlign},
                                            {ControlKind::kLabel, IDC_STATIC, "㎜", 172, y + 3, 10, 8},
                                        });
  }
}

CBeamSizeDlg::CBeamSizeDlg(DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent)
    : CDialog(std::move(dialogTemplate), parent), m_ids(ids) {}

bool CBeamSizeDlg::OnInitDialog() {
  for (int i = 0; i < 4; ++i) {
    auto* slider = Item<CSliderCtrl>(m_ids.sliders[i]);
    slider->SetRange(0, i < 2 ? kLengthSliderMax : kOffsetSliderMax);
    slider->SetTicFreq(i < 2 ? 3 : 2);
  }
  SetSliders();
  return CDialog::OnInitDialog();
}

void CBeamSizeDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(m_ids.fields[0], m_width, kMinWidth, kMaxSize);
  dx.Text(m_ids.fields[1], m_height, kMinWidth, kMaxSize);
  dx.Text(m_ids.fields[2], m_offsetA, -kMaxOffset, kMaxOffset);
  dx.Text(m_ids.fields[3], m_offsetB, -kMaxOffset, kMaxOffset);
}

void CBeamSizeDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (id == m_ids.sliders[0]) {
    m_width = kLengthScale.ToValue(pos);
  } else if (id == m_ids.sliders[1]) {
    m_height = kLengthScale.ToValue(pos);
  } else if (id == m_ids.sliders[2]) {
    m_offsetA = kOffsetScale.ToValue(pos);
  } else if (id == m_ids.sliders[3]) {
    m_offsetB = kOffsetScale.ToValue(pos);
  } else {
    return;
  }
  UpdateData(false);
}

void CBeamSizeDlg::OnOK() {
  if (!UpdateData(true)) return;
  CheckOffsets();
  EndDialog(IDOK);
}

bool CBeamSizeDlg::ApplyFields() {
  if (!UpdateData(true)) return false;
  CheckOffsets();
  UpdateData(false);
  SetSliders();
  return true;
}

double CBeamSizeDlg::OffsetSide() const { return std::min(m_width, m_height); }

void CBeamSizeDlg::CheckOffsets() {
  const double m = OffsetSide();
  if ((m / 2 + m_offsetA) - (-m / 2 - m_offsetB) > kMinWidth) return;
  m_offsetB = -m / 2 - (m / 2 + m_offsetA - kMinWidth);
}

void CBeamSizeDlg::SetSliders() {
  Item<CSliderCtrl>(m_ids.sliders[0])->SetPos(kLengthScale.ToPos(m_width));
  Item<CSliderCtrl>(m_ids.sliders[1])->SetPos(kLengthScale.ToPos(m_height));
  Item<CSliderCtrl>(m_ids.sliders[2])->SetPos(kOffsetScale.ToPos(m_offsetA));
  Item<CSliderCtrl>(m_ids.sliders[3])->SetPos(kOffsetScale.ToPos(m_offsetB));
}

}  // namespace mdl
