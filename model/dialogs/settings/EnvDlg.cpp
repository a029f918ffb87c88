/*
 * Edits the input settings of a model on copies held in the dialog's own members. SetData fills
 * them before the dialog opens, and GetData writes them back once the caller accepts the result.
 * In between, the number fields reach the members through DoDataExchange when the dialog reads
 * them, and the sliders reach them through OnHScroll by way of the table in Sliders. Refresh goes
 * the other way, setting the sliders and the enabled state of the polar rows from the members.
 */
#include "model/dialogs/settings/EnvDlg.h"

#include "model/dialogs/sliders/LengthSlider.h"
#include "model/document/state/ModelState.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"

using namespace orv;

namespace mdl {
namespace {

// Upper limits of the number fields. kMaxLength serves the grid, display grid, length grid and
// snap distance alike.
constexpr double kMaxLength = 1000000.0;
constexpr double kMaxAngle = 90.0;
constexpr double kMaxHandle = 10000.0;
constexpr int kLengthTicks = 3;
// The handle slider uses this tick setting too, although its value is no angle.
constexpr int kAngleTicks = 2;

// One slider row at its top y: label, slider, field and unit.
void Row(DialogTemplate& t, int x, int y, int labelId, const char* label, int slider, int field, int unitId,
         const char* unit) {
  // The label's width shrinks as x grows, so that it ends at 80, just before the slider at 82: x =
  // 12 gives 68 units and x = 16 gives 64. A null unit leaves the last label out, as in the handle
  // row.
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, labelId, label, x, y + 3, 80 - x, 8},
                                          {ControlKind::kSlider, slider, "", 82, y, 80, 15, kAutoTicks},
                                          {ControlKind::kEdit, field, "", 164, y + 1, 40, 12, kRightAlign},
                                      });
  if (unit != nullptr) t.controls.push_back({ControlKind::kLabel, unitId, unit, 207, y + 3, 12, 8});
}

DialogTemplate MakeTemplate() {
  using C = CEnvDlg;
  DialogTemplate t{.id = 144, .caption = "入力設定の詳細", .width = 287, .height = 193};
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "ｸﾞﾘｯﾄﾞ", 5, 5, 220, 123});
  Row(t, 12, 17, IDC_STATIC, "ｸﾞﾘｯﾄﾞ間隔：", C::kGridSlider, C::kGrid, IDC_STATIC, "㎜");
  Row(t, 12, 35, IDC_STATIC, "表示ｸﾞﾘｯﾄﾞﾞ間隔：", C::kDispGridSlider, C::kDispGrid, IDC_STATIC, "㎜");
  // The polar switch heads the group of the two grids it enables.
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "", 9, 53, 212, 51});
  // The group box before this has an empty title and the same top, 53, so the switch stands where
  // the title would be.
  t.controls.push_back({ControlKind::kCheckBox, C::kPolar, "極座標入力", 14, 53, 56, 10});
  // The labels and units of the two polar rows have identifiers of their own instead of
  // IDC_STATIC, because Refresh must address them to enable or disable them.
  Row(t, 16, 66, C::kAngleGridLabel, "角度のｸﾞﾘｯﾄﾞ：", C::kAngleGridSlider, C::kAngleGrid, C::kAngleGridUnit, "度");
  Row(t, 16, 84, C::kLengthGridLabel, "長さのｸﾞﾘｯﾄﾞ：", C::kLengthGridSlider, C::kLengthGrid, C::kLengthGridUnit, "㎜");
  Row(t, 12, 108, IDC_STATIC, "ﾊﾝﾄﾞﾙの大きさ：", C::kHandleSlider, C::kHandle, IDC_STATIC, nullptr);
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "ｽﾅｯﾌﾟ", 5, 132, 220, 56});
  Row(t, 12, 144, IDC_STATIC, "ｽﾅｯﾌﾟ感知距離：", C::kSnapSlider, C::kSnap, IDC_STATIC, "㎜");
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kCheckBox, C::kSnapAxisY, "横の基準線へのｽﾅｯﾌﾟ", 12, 162, 100, 10},
                        {ControlKind::kCheckBox, C::kSnapAxisX, "縦の基準線へのｽﾅｯﾌﾟ", 115, 162, 100, 10},
                        {ControlKind::kCheckBox, C::kSnapAxisFree, "斜めの基準線へのｽﾅｯﾌﾟ", 12, 174, 100, 10},
                        {ControlKind::kCheckBox, C::kSnapWall, "壁芯へのｽﾅｯﾌﾟ", 115, 174, 100, 10},
                        {ControlKind::kDefaultButton, IDOK, "OK", 232, 5, 50, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 232, 23, 50, 14},
                        {ControlKind::kButton, IDAPPLY, "適用", 232, 41, 50, 14},
                    });
  return t;
}

}  // namespace

const DialogTemplate CEnvDlg::kDialog = MakeTemplate();

CEnvDlg::CEnvDlg(QWidget* parent) : CDialog(kDialog, parent) {
  // The other fields keep what was typed into them.
  OnClicked(kPolar, [this] {
    // Flips the member without UpdateData in either direction, so a half-typed or invalid number
    // elsewhere does not block the switch.
    m_polar = !m_polar;
    Refresh();
  });
  OnClicked(IDAPPLY, [this] {
    // If a check fails, the fields and sliders stay as they are. Otherwise the accepted values are
    // written back to the fields before the sliders follow.
    if (!UpdateData(true)) return;
    UpdateData(false);
    Refresh();
  });
}

void CEnvDlg::SetData(const CModelState& state) {
  m_grid = state.m_gridSpacing;
  m_dispGrid = state.m_dispGridSpacing;
  m_angleGrid = state.m_angleGrid;
  m_lengthGrid = state.m_lengthGrid;
  m_snapDistance = state.m_snapDistance;
  m_handleSize = state.m_handleSize;
  m_snapAxisY = state.m_snapAxisY;
  m_snapAxisX = state.m_snapAxisX;
  m_snapAxisFree = state.m_snapAxisFree;
  m_snapWall = state.m_snapWall;
  m_polar = state.m_polar;
}

int CEnvDlg::GetData(CModelState& state) const {
  state.m_gridSpacing = m_grid;
  state.m_dispGridSpacing = m_dispGrid;
  state.m_angleGrid = m_angleGrid;
  state.m_lengthGrid = m_lengthGrid;
  state.m_snapDistance = m_snapDistance;
  state.m_handleSize = m_handleSize;
  // The dialog holds its switches as int, the type it exchanges with dx.Check, and narrows them to
  // bytes for the state.
  state.m_snapAxisY = static_cast<uint8_t>(m_snapAxisY);
  state.m_snapAxisX = static_cast<uint8_t>(m_snapAxisX);
  state.m_snapAxisFree = static_cast<uint8_t>(m_snapAxisFree);
  state.m_snapWall = static_cast<uint8_t>(m_snapWall);
  state.m_polar = static_cast<uint8_t>(m_polar);
  return 1;
}

SliderRows<CEnvDlg> CEnvDlg::Sliders() {
  // Static, so the table is still there after the return. It names members, not addresses, so the
  // same rows serve whichever dialog object is passed along with them.
  static const SliderRow<CEnvDlg> rows[] = {
      {CEnvDlg::kGridSlider, &kLengthScale, &CEnvDlg::m_grid, kLengthTicks},
      {CEnvDlg::kDispGridSlider, &kLengthScale, &CEnvDlg::m_dispGrid, kLengthTicks},
      {CEnvDlg::kSnapSlider, &kLengthScale, &CEnvDlg::m_snapDistance, kLengthTicks},
      {CEnvDlg::kLengthGridSlider, &kLengthGridScale, &CEnvDlg::m_lengthGrid, kLengthTicks},
      {CEnvDlg::kAngleGridSlider, &kAngleGridScale, &CEnvDlg::m_angleGrid, kAngleTicks},
      {CEnvDlg::kHandleSlider, &kHandleScale, &CEnvDlg::m_handleSize, kAngleTicks},
  };
  return rows;
}

bool CEnvDlg::OnInitDialog() {
  // The sliders need their scales and ticks before the Refresh below can place them.
  InitSliders<CEnvDlg>(*this, Sliders());
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

void CEnvDlg::DoDataExchange(CDataExchange& dx) {
  // The numbers run from 1 to their limit, so a spacing of 0 is outside the range, as is an angle
  // grid of 95 with its limit of 90. The two polar grids are exchanged even while polar input is
  // off and their fields are disabled.
  dx.Text(kGrid, m_grid, 1, kMaxLength, "ｸﾞﾘｯﾄﾞ間隔");
  dx.Text(kDispGrid, m_dispGrid, 1, kMaxLength, "表示ｸﾞﾘｯﾄﾞﾞ間隔");
  dx.Check(kPolar, m_polar);
  dx.Text(kAngleGrid, m_angleGrid, 1, kMaxAngle, "角度のｸﾞﾘｯﾄﾞ");
  dx.Text(kLengthGrid, m_lengthGrid, 1, kMaxLength, "長さのｸﾞﾘｯﾄﾞ");
  dx.Text(kHandle, m_handleSize, 1, kMaxHandle, "ﾊﾝﾄﾞﾙの大きさ");
  dx.Text(kSnap, m_snapDistance, 1, kMaxLength, "ｽﾅｯﾌﾟ感知距離");
  dx.Check(kSnapAxisY, m_snapAxisY);
  dx.Check(kSnapAxisX, m_snapAxisX);
  dx.Check(kSnapAxisFree, m_snapAxisFree);
  dx.Check(kSnapWall, m_snapWall);
}

void CEnvDlg::OnHScroll(int /*code*/, int pos, int id) {
  // TakeSlider has already stored the value in its member; only the number fields still have to
  // show it.
  if (TakeSlider<CEnvDlg>(*this, Sliders(), id, pos)) UpdateData(false);
}

void CEnvDlg::Refresh() {
  // Both polar rows whole: label, slider, field and unit. Switching them off leaves their values
  // in the members, so they return unchanged when polar input is switched on again.
  for (const int id : {kAngleGridLabel, kAngleGridSlider, kAngleGrid, kAngleGridUnit, kLengthGridLabel,
                       kLengthGridSlider, kLengthGrid, kLengthGridUnit}) {
    EnableItem(id, m_polar != 0);
  }
  ShowSliders<CEnvDlg>(*this, Sliders());
}

}  // namespace mdl
