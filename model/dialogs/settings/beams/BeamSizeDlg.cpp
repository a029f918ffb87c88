#include "model/dialogs/settings/beams/BeamSizeDlg.h"

#include <algorithm>

#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {
namespace {

constexpr double kMaxSize = 100000.0;
constexpr double kMaxOffset = 10000.0;
constexpr double kMinWidth = 1.0;  // mm the offsets leave of the wider side
constexpr int kLengthTicks = 3;
constexpr int kOffsetTicks = 2;
constexpr int kRowHeight = 18;

// One length row at its top y: label, slider, field and unit.
constexpr RowCell kSizeCells[] = {
    {ControlKind::kLabel, 7, 3, 40, 8},
    {ControlKind::kSlider, 48, 0, 80, 15, kAutoTicks},
    {ControlKind::kEdit, 131, 1, 38, 12, kRightAlign},
    {ControlKind::kLabel, 172, 3, 10, 8},
};

}  // namespace

void AddBeamSizeControls(DialogTemplate& t, const CBeamSizeDlg::Ids& ids, int top) {
  const char* labels[] = {"幅－W：", "高さ－H：", "ｵﾌｾｯﾄ-A：", "ｵﾌｾｯﾄ-B："};
  for (int i = 0; i < 4; ++i) {
    AddRow(t, kSizeCells, top + kRowHeight * i,
           {{IDC_STATIC, labels[i]}, {ids.sliders[i]}, {ids.fields[i]}, {IDC_STATIC, "㎜"}});
  }
}

CBeamSizeDlg::CBeamSizeDlg(DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent)
    : CDialog(std::move(dialogTemplate), parent),
      m_rows{{
          {ids.sliders[0], &kLengthScale, &CBeamSizeDlg::m_width, kLengthTicks, ids.fields[0], kMinWidth, kMaxSize},
          {ids.sliders[1], &kLengthScale, &CBeamSizeDlg::m_height, kLengthTicks, ids.fields[1], kMinWidth, kMaxSize},
          {ids.sliders[2], &kOffsetScale, &CBeamSizeDlg::m_offsetA, kOffsetTicks, ids.fields[2], -kMaxOffset,
           kMaxOffset},
          {ids.sliders[3], &kOffsetScale, &CBeamSizeDlg::m_offsetB, kOffsetTicks, ids.fields[3], -kMaxOffset,
           kMaxOffset},
      }} {}

bool CBeamSizeDlg::OnInitDialog() {
  InitSliders<CBeamSizeDlg>(*this, m_rows);
  ShowSliders<CBeamSizeDlg>(*this, m_rows);
  return CDialog::OnInitDialog();
}

void CBeamSizeDlg::DoDataExchange(CDataExchange& dx) { ExchangeFields<CBeamSizeDlg>(dx, *this, m_rows); }

void CBeamSizeDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (TakeSlider<CBeamSizeDlg>(*this, m_rows, id, pos)) UpdateData(false);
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
  ShowSliders<CBeamSizeDlg>(*this, m_rows);
  return true;
}

double CBeamSizeDlg::OffsetSide() const { return std::min(m_width, m_height); }

void CBeamSizeDlg::CheckOffsets() {
  const double m = OffsetSide();
  if ((m / 2 + m_offsetA) - (-m / 2 - m_offsetB) > kMinWidth) return;
  m_offsetB = -m / 2 - (m / 2 + m_offsetA - kMinWidth);
}

}  // namespace mdl
