/*
 * Runs four length rows in which a slider and a field share one double member. Typed text reaches
 * the members through UpdateData(true), a slider move through TakeSlider, and UpdateData(false)
 * writes the members back to the fields. OnOK and ApplyFields both check the offsets after taking
 * the fields; a derived dialog picks the side to check by overriding OffsetSide.
 */
#include "model/dialogs/settings/beams/BeamSizeDlg.h"

#include <algorithm>
#include <string>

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
// W, H, A and B as their labels and messages name them.
constexpr const char* kNames[] = {"幅－W", "高さ－H", "ｵﾌｾｯﾄ-A", "ｵﾌｾｯﾄ-B"};

// One length row at its top y: label, slider, field and unit.
constexpr RowCell kSizeCells[] = {
    {ControlKind::kLabel, 7, 3, 40, 8},
    {ControlKind::kSlider, 48, 0, 80, 15, kAutoTicks},
    {ControlKind::kEdit, 131, 1, 38, 12, kRightAlign},
    {ControlKind::kLabel, 172, 3, 10, 8},
};

// Row i of W, H, A and B: its slider and field, named as its label.
SliderRow<CBeamSizeDlg> SizeRow(const CBeamSizeDlg::Ids& ids, int i, const SliderScale* scale,
                                double CBeamSizeDlg::*member, int ticks, double min, double max) {
  // One index picks slider, field and name, so both arrays of Ids must stand in the order W, H, A,
  // B.
  return {.slider = ids.sliders[i],
          .scale = scale,
          .member = member,
          .ticks = ticks,
          .field = ids.fields[i],
          .min = min,
          .max = max,
          .name = kNames[i]};
}

}  // namespace

void AddBeamSizeControls(DialogTemplate& t, const CBeamSizeDlg::Ids& ids, int top) {
  for (int i = 0; i < 4; ++i) {
    AddRow(t, kSizeCells, top + kRowHeight * i,
           {{IDC_STATIC, FieldLabel(kNames[i])}, {ids.sliders[i]}, {ids.fields[i]}, {IDC_STATIC, "㎜"}});
  }
}

CBeamSizeDlg::CBeamSizeDlg(DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent)
    : CDialog(std::move(dialogTemplate), parent),
      m_rows{{
          SizeRow(ids, 0, &kLengthScale, &CBeamSizeDlg::m_width, kLengthTicks, kMinWidth, kMaxSize),
          SizeRow(ids, 1, &kLengthScale, &CBeamSizeDlg::m_height, kLengthTicks, kMinWidth, kMaxSize),
          SizeRow(ids, 2, &kOffsetScale, &CBeamSizeDlg::m_offsetA, kOffsetTicks, -kMaxOffset, kMaxOffset),
          SizeRow(ids, 3, &kOffsetScale, &CBeamSizeDlg::m_offsetB, kOffsetTicks, -kMaxOffset, kMaxOffset),
      }} {}

bool CBeamSizeDlg::OnInitDialog() {
  InitSliders<CBeamSizeDlg>(*this, m_rows);
  ShowSliders<CBeamSizeDlg>(*this, m_rows);
  return CDialog::OnInitDialog();
}

void CBeamSizeDlg::DoDataExchange(CDataExchange& dx) { ExchangeFields<CBeamSizeDlg>(dx, *this, m_rows); }

void CBeamSizeDlg::OnHScroll(int /*code*/, int pos, int id) {
  // The fields are rewritten from the members, so a length typed but not yet applied is replaced.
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
  // The check may have changed offset B, so the fields and sliders are refreshed after it.
  UpdateData(false);
  ShowSliders<CBeamSizeDlg>(*this, m_rows);
  return true;
}

// When the smaller side keeps its 1 mm, the larger one does too.
double CBeamSizeDlg::OffsetSide() const { return std::min(m_width, m_height); }

void CBeamSizeDlg::CheckOffsets() {
  const double m = OffsetSide();
  if ((m / 2 + m_offsetA) - (-m / 2 - m_offsetB) > kMinWidth) return;
  // A stays and B gives way. Side 100, A -80 and B -40 leave -20, so B becomes -50 - (50 - 80 - 1)
  // = -19 and 1 mm remains. With a side of at least 1 and A at least -10000, the new B is at most
  // 10000, within its range.
  m_offsetB = -m / 2 - (m / 2 + m_offsetA - kMinWidth);
}

}  // namespace mdl
