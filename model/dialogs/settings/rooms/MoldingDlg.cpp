/*
 * Edits the cornice and skirting part of a room's settings. SetSettings and GetSettings move six
 * values between a CRoomDef and the members; while the dialog runs, slider moves and typed lengths
 * both end in those members. The slider table serves the start, a slider move and ApplyFields,
 * whereas the fields and switches are handled one by one in DoDataExchange.
 */
#include "model/dialogs/settings/rooms/MoldingDlg.h"

#include "model/dialogs/sliders/LengthSlider.h"
#include "model/elements/structure/rooms/RoomDef.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"

using namespace orv;

namespace mdl {
namespace {

constexpr int kMoldingTicks = 3;
// These rows name no field and no limits, so a new length needs a line in DoDataExchange besides
// its row here.
const SliderRow<CMoldingDlg> kMoldingRows[] = {
    {CMoldingDlg::kCorniceThicknessSlider, &kLengthScale, &CMoldingDlg::m_corniceThickness, kMoldingTicks},
    {CMoldingDlg::kCorniceHeightSlider, &kLengthScale, &CMoldingDlg::m_corniceHeight, kMoldingTicks},
    {CMoldingDlg::kSkirtingThicknessSlider, &kLengthScale, &CMoldingDlg::m_skirtingThickness, kMoldingTicks},
    {CMoldingDlg::kSkirtingHeightSlider, &kLengthScale, &CMoldingDlg::m_skirtingHeight, kMoldingTicks},
};

constexpr double kMaxLength = 100000.0;
// The four lengths as their labels and messages name them.
constexpr char kCorniceThicknessName[] = "廻り縁の厚さ";
constexpr char kCorniceHeightName[] = "廻り縁の高さ";
constexpr char kSkirtingThicknessName[] = "幅木の厚さ";
constexpr char kSkirtingHeightName[] = "幅木の高さ";

// One length row from its top y: the label and unit sit 3 units lower and the field 1 unit lower
// than the slider, which is 15 high.
void Row(DialogTemplate& t, int y, const std::string& label, int labelId, int slider, int field) {
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, labelId, label, 12, y + 3, 56, 8},
                                          {ControlKind::kSlider, slider, "", 70, y, 80, 15, kAutoTicks},
                                          {ControlKind::kEdit, field, "", 152, y + 1, 34, 12, kRightAlign},
                                          {ControlKind::kLabel, IDC_STATIC, "㎜", 189, y + 3, 10, 8},
                                      });
}

}  // namespace

void AddMoldingControls(DialogTemplate& t, int top) {
  using C = CMoldingDlg;
  // The floor group starts 5 units below the ceiling group: with top 0 it begins at 67 and ends at
  // 129.
  const int floor = top + kMoldingGroupHeight + 5;
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "天井", 5, top, 196, kMoldingGroupHeight});
  t.controls.push_back({ControlKind::kCheckBox, C::kCorniceOn, "廻り縁をつける", 12, top + 12, 80, 10});
  Row(t, top + 26, FieldLabel(kCorniceThicknessName), 1108, C::kCorniceThicknessSlider, C::kCorniceThickness);
  Row(t, top + 43, FieldLabel(kCorniceHeightName), 1109, C::kCorniceHeightSlider, C::kCorniceHeight);
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "床", 5, floor, 196, kMoldingGroupHeight});
  t.controls.push_back({ControlKind::kCheckBox, C::kSkirtingOn, "幅木をつける", 12, floor + 12, 80, 10});
  Row(t, floor + 26, FieldLabel(kSkirtingThicknessName), 1106, C::kSkirtingThicknessSlider, C::kSkirtingThickness);
  Row(t, floor + 43, FieldLabel(kSkirtingHeightName), 1107, C::kSkirtingHeightSlider, C::kSkirtingHeight);
}

// Sets members only, so it belongs before the dialog opens; the sliders take their positions in
// OnInitDialog.
void CMoldingDlg::SetSettings(const CRoomDef& def) {
  m_skirtingOn = def.m_skirtingOn;
  m_corniceOn = def.m_corniceOn;
  m_skirtingThickness = def.m_skirtingThickness;
  m_skirtingHeight = def.m_skirtingHeight;
  m_corniceThickness = def.m_corniceThickness;
  m_corniceHeight = def.m_corniceHeight;
}

void CMoldingDlg::GetSettings(CRoomDef& def) const {
  // The switches are ints for the check box exchange and single bytes in the record, so they are
  // narrowed here and must stay within 0 to 255.
  def.m_skirtingOn = static_cast<uint8_t>(m_skirtingOn);
  def.m_corniceOn = static_cast<uint8_t>(m_corniceOn);
  def.m_skirtingThickness = m_skirtingThickness;
  def.m_skirtingHeight = m_skirtingHeight;
  def.m_corniceThickness = m_corniceThickness;
  def.m_corniceHeight = m_corniceHeight;
}

bool CMoldingDlg::OnInitDialog() {
  InitSliders<CMoldingDlg>(*this, kMoldingRows);
  SetSliders();
  return CDialog::OnInitDialog();
}

// Runs in both directions, as dx decides. The lengths are exchanged whatever the switches say, so
// a length outside 1 to 100000 is refused even when its cornice or skirting is switched off.
void CMoldingDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kCorniceOn, m_corniceOn);
  dx.Text(kCorniceThickness, m_corniceThickness, 1, kMaxLength, kCorniceThicknessName);
  dx.Text(kCorniceHeight, m_corniceHeight, 1, kMaxLength, kCorniceHeightName);
  dx.Check(kSkirtingOn, m_skirtingOn);
  dx.Text(kSkirtingThickness, m_skirtingThickness, 1, kMaxLength, kSkirtingThicknessName);
  dx.Text(kSkirtingHeight, m_skirtingHeight, 1, kMaxLength, kSkirtingHeightName);
}

void CMoldingDlg::OnHScroll(int /*code*/, int pos, int id) {
  // The fields are rewritten only when the slider is one of the four in the table; a length typed
  // but not yet applied is then replaced by its member.
  if (TakeSlider<CMoldingDlg>(*this, kMoldingRows, id, pos)) UpdateData(false);
}

bool CMoldingDlg::ApplyFields() {
  // A refused field leaves the sliders at their old positions, so they move only once the whole
  // exchange has succeeded.
  if (!UpdateData(true)) return false;
  SetSliders();
  return true;
}

void CMoldingDlg::SetSliders() { ShowSliders<CMoldingDlg>(*this, kMoldingRows); }

}  // namespace mdl
