/*
 * Edits the settings for polygon conversion. The table kPolygonRows ties sliders to members, and
 * the shared row functions set up, read and move the sliders from it. A slider move goes into its
 * member and its field at once, whereas a typed number waits for OnApply, which checks it and
 * moves the slider. The drawing unit is handled as a list index while the page is open and becomes
 * a length in OnOK.
 */
#include "views/dialogs/OrvPgnPag.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/ListControls.h"
#include "views/dialogs/SliderScales.h"

using namespace orv;

namespace vw {
namespace {

using P = COrvPgnPag;

constexpr int kPageWidth = 252;
constexpr int kPageHeight = 186;
constexpr int kTicks = 2;
constexpr double kMaxSmoothAngle = 90.0;
constexpr double kMinCollectSize = 1.0;
constexpr double kMaxCollectSize = 1000000.0;
constexpr int kMinCircleDivisions = 4;
constexpr int kMaxCircleDivisions = 40;
constexpr double kMaxConnectRange = 1000.0;

// A new slider needs a row here, its controls in MakeTemplate and a line for its field in
// DoDataExchange.
const SliderRow<P> kPolygonRows[] = {
    {P::kSmoothAngleSlider, &kSmoothAngleScale, &P::m_smoothAngle, kTicks},
    {P::kCollectSizeSlider, &kSmallScale, &P::m_collectSize, kTicks},
    {P::kCircleDivisionsSlider, &kCircleDivisionScale, &P::m_circleDivisions},
    {P::kConnectRangeSlider, &kConnectRangeScale, &P::m_connectRange, kTicks},
};

// The names share their order with kUnits, and one index serves both: entry 2 is the inch and
// kUnits[2] is 25.4.
constexpr const char* kUnitNames[P::kUnitCount] = {"ﾐﾘﾒｰﾄﾙ(㎜)", "ｾﾝﾁﾒｰﾄﾙ(㎝)", "ｲﾝﾁ(inch)",
                                                   "ﾌｨｰﾄ(feet)", "ﾒｰﾄﾙ(m)",     "ｷﾛﾒｰﾄﾙ(㎞)"};

// A slider, field and unit at the row's top y.
void AddSlider(DialogTemplate& t, int y, int slider, int field, int unitId, const char* unit) {
  // The field sits 1 and the unit label 3 below the row's top, which lines their text up with the
  // slider: top 58 gives 59 and 61.
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kSlider, slider, "", 92, y, 92, 15, kAutoTicks},
                                          {ControlKind::kEdit, field, "", 186, y + 1, 42, 12, kRightAlign},
                                      });
  // A null unit adds no label, as for the circle divisions, which are a plain count.
  if (unit != nullptr) t.controls.push_back({ControlKind::kLabel, unitId, unit, 231, y + 3, 12, 8});
}

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 1007, .caption = "ﾎﾟﾘｺﾞﾝ変換", .width = kPageWidth, .height = kPageHeight};
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kCheckBox, P::kReverse, "ﾎﾟﾘｺﾞﾝの向きの反転", 10, 10, 120, 10},
                                          {ControlKind::kCheckBox, P::kConnect, "ﾎﾟﾘｺﾞﾝの接続", 10, 27, 120, 10},
                                          {ControlKind::kCheckBox, P::kOrient, "面の向きの調節", 22, 43, 110, 10},
                                          {ControlKind::kCheckBox, P::kSmooth, "ｽﾑｰｼﾞﾝｸﾞ：", 22, 61, 66, 10},
                                      });
  // The rows are 23 apart, at 58, 81, 104 and 127. The caption or check box in front of a slider
  // is placed by hand at its row's top plus 3, here 61, so the two numbers have to be moved
  // together.
  AddSlider(t, 58, P::kSmoothAngleSlider, P::kSmoothAngle, P::kSmoothAngleUnit, "度");
  t.controls.push_back({ControlKind::kCheckBox, P::kCollect, "ﾎﾟﾘｺﾞﾝの収集：", 10, 84, 78, 10});
  AddSlider(t, 81, P::kCollectSizeSlider, P::kCollectSize, P::kCollectSizeUnit, "㎜");
  t.controls.push_back({ControlKind::kLabel, IDC_STATIC, "円の分割数：", 10, 107, 78, 8});
  AddSlider(t, 104, P::kCircleDivisionsSlider, P::kCircleDivisions, IDC_STATIC, nullptr);
  t.controls.push_back({ControlKind::kLabel, IDC_STATIC, "接続の範囲：", 10, 130, 78, 8});
  AddSlider(t, 127, P::kConnectRangeSlider, P::kConnectRange, IDC_STATIC, "㎜");
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, IDC_STATIC, "単位：", 10, 156, 78, 8},
                                          {ControlKind::kComboBox, P::kUnit, "", 92, 154, 92, 90},
                                      });
  return t;
}

}  // namespace

const DialogTemplate COrvPgnPag::kDialog = MakeTemplate();
// Millimetres in one unit: an inch is 25.4, and a foot is 12 of them, 304.8.
const float COrvPgnPag::kUnits[kUnitCount] = {1.0f, 10.0f, 25.4f, 304.8f, 1000.0f, 1000000.0f};

COrvPgnPag::COrvPgnPag() : CPropertyPage(kDialog) {
  OnClicked(kReverse, [this] { Flip(m_reverse); });
  OnClicked(kConnect, [this] { Flip(m_connect); });
  OnClicked(kOrient, [this] { Flip(m_orient); });
  OnClicked(kSmooth, [this] { Flip(m_smooth); });
  OnClicked(kCollect, [this] { Flip(m_collect); });
  for (const int id : {kSmoothAngle, kCollectSize, kCircleDivisions, kConnectRange}) {
    // Typing just marks the page as changed. The number is not checked yet, so a half-typed value
    // brings no refusal.
    OnChanged(id, [this] { SetModified(); });
  }
  OnSelChange(kUnit, [this] { SetModified(); });
}

bool COrvPgnPag::OnInitDialog() {
  InitSliders<P>(*this, kPolygonRows);
  auto* units = Item<CComboBox>(kUnit);
  for (const char* name : kUnitNames) {
    units->AddString(name);
  }
  // A drawing unit off the list keeps the choice it had: none.
  for (int i = 0; i < kUnitCount; ++i) {
    // The comparison is exact, which works because m_unit is a float taken from this table or
    // narrowed to float by COrvEnvPrp::SetState.
    if (m_unit == kUnits[i]) m_unitIndex = i;
  }
  CPropertyPage::OnInitDialog();
  SetSliders();
  EnableRows();
  return true;
}

void COrvPgnPag::DoDataExchange(CDataExchange& dx) {
  dx.Check(kReverse, m_reverse);
  dx.Check(kConnect, m_connect);
  dx.Check(kOrient, m_orient);
  dx.Check(kSmooth, m_smooth);
  // The limits hold for the field even while its switch is off, since the exchange here does not
  // look at what EnableRows disabled.
  dx.Text(kSmoothAngle, m_smoothAngle, 0, kMaxSmoothAngle, "ｽﾑｰｼﾞﾝｸﾞ");
  dx.Check(kCollect, m_collect);
  dx.Text(kCollectSize, m_collectSize, kMinCollectSize, kMaxCollectSize, "ﾎﾟﾘｺﾞﾝの収集");
  dx.Text(kCircleDivisions, m_circleDivisions, kMinCircleDivisions, kMaxCircleDivisions, "円の分割数");
  dx.Text(kConnectRange, m_connectRange, 0, kMaxConnectRange, "接続の範囲");
  dx.Index(kUnit, m_unitIndex);
}

void COrvPgnPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  // The position is read from the slider itself. An id outside the table changes nothing and
  // leaves the page unmarked.
  if (!TakeSlider<P>(*this, kPolygonRows, id, Item<CSliderCtrl>(id)->GetPos())) return;
  UpdateData(false);
  SetModified();
}

bool COrvPgnPag::OnApply() {
  if (!UpdateData(true)) return false;
  // Typed numbers reach the members in the exchange above, so this is where the sliders catch up
  // with them.
  SetSliders();
  EnableRows();
  return CPropertyPage::OnApply();
}

void COrvPgnPag::OnOK() {
  // Uses the index left by the last exchange. The range check covers a list with nothing chosen:
  // m_unit then keeps its value, so a drawing unit that is not on offer survives OK.
  if (m_unitIndex >= 0 && m_unitIndex < kUnitCount) m_unit = kUnits[m_unitIndex];
}

// The member is turned over first, because UpdateData(false) and EnableRows both work from it.
void COrvPgnPag::Flip(int& member) {
  member = !member;
  UpdateData(false);
  SetModified();
  EnableRows();
}

void COrvPgnPag::SetSliders() { ShowSliders<P>(*this, kPolygonRows); }

// Orientation and smoothing count as parts of connecting, so they follow m_connect, and the angle
// needs m_smooth as well. Disabling clears no member: with connecting turned off and on again, the
// smoothing choice is still there. The circle division and connection range rows depend on no
// switch and are not touched.
void COrvPgnPag::EnableRows() {
  EnableItem(kOrient, m_connect != 0);
  EnableItem(kSmooth, m_connect != 0);
  for (const int id : {kSmoothAngleSlider, kSmoothAngle, kSmoothAngleUnit}) {
    EnableItem(id, m_connect != 0 && m_smooth != 0);
  }
  for (const int id : {kCollectSizeSlider, kCollectSize, kCollectSizeUnit}) {
    EnableItem(id, m_collect != 0);
  }
}

}  // namespace vw
