/*
 * Edits a viewer's walk-through settings on a working copy, m_values, so that leaving without OK
 * changes nothing in the viewer. Beside the copy stand slider positions and label texts, which
 * DoDataExchange moves between members and controls. OnInitDialog derives them from the copy,
 * OnHScroll turns a moved slider back into a value, and OnOK writes the copy to the viewer.
 * OnReset and OnDefault work on the same copy: one refills it with initial values, the other
 * stores it as the application's settings.
 */
#include "player/desktop/dialogs/PlayerPropDlg.h"

#include <QLabel>

#include <algorithm>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/io/FormatText.h"
#include "player/desktop/dialogs/PanelPictures.h"
#include "views/module/SettingsStore.h"

using namespace orv;

namespace kvv {
namespace {

constexpr int kSpeedMax = 6;
constexpr int kFovMin = 30;
constexpr int kFovMax = 120;
constexpr int kFovStep = 15;
// The last slider position, not a count: (120 - 30) / 15 = 6, so positions 0 to 6 stand for 30 to
// 120 degrees. It has to change together with the limits and the step.
constexpr int kFovPositions = 6;
constexpr int kEyeStep = 50;
// Eye positions are multiples of 50 mm, so 1 to 50 covers 50 to 2500 mm.
constexpr int kEyeMin = 1;
constexpr int kEyeMax = 50;
constexpr int kTickEvery = 5;
constexpr int kPictureId = 1000;
constexpr char kProductLine[] = "VessaroViewer Version 1.0";
constexpr char kMakerLine[] = "Copyright (C) 2025-2026 Vessaro";
constexpr char kLinkText[] = "Vessaro ﾕｰｻﾞｰｶﾞｲﾄﾞ";

// One slider row of the settings group: caption, scale ends, slider, value.
constexpr int kRowTop = 72;
constexpr int kRowHeight = 18;
// Rows 0 to 4 come out at 72, 90, 108, 126 and 144.
int RowY(int row) { return kRowTop + row * kRowHeight; }

}  // namespace

// Controls with id -1 are never addressed by the code. Sliders sit 3 units above their row because
// they are 14 high and the labels 8, which puts both centres on one line. The speed rows have no
// value label, and the hidden check box still takes part in the data exchange.
const DialogTemplate CPlayerPropDlg::kDialog{
    .id = 264,
    .caption = "VessaroViewerのﾌﾟﾛﾊﾟﾃｨ",
    .width = 207,
    .height = 189,
    .controls = {
        {ControlKind::kGroupBox, -1, "ﾊﾞｰｼﾞｮﾝ情報", 7, 4, 193, 52},
        {ControlKind::kPicture, kPictureId, "", 12, 15, 58, 25},
        {ControlKind::kLabel, -1, kProductLine, 74, 16, 122, 8},
        {ControlKind::kLabel, -1, kMakerLine, 74, 28, 122, 8},
        {ControlKind::kLabel, kLink, "", 74, 40, 122, 8},
        {ControlKind::kGroupBox, -1, "ｳｫｰｸｽﾙｰの設定", 7, 60, 193, 102},
        {ControlKind::kLabel, -1, "画角 ：", 14, RowY(0), 62, 8},
        {ControlKind::kLabel, -1, "狭", 76, RowY(0), 10, 8},
        {ControlKind::kSlider, kFovSlider, "", 86, RowY(0) - 3, 64, 14, kAutoTicks},
        {ControlKind::kLabel, -1, "広", 151, RowY(0), 10, 8},
        {ControlKind::kLabel, kFovText, "", 161, RowY(0), 18, 8, kRightAlign},
        {ControlKind::kLabel, -1, "度", 181, RowY(0), 15, 8},
        {ControlKind::kLabel, -1, "視点の高さ (高) ：", 14, RowY(1), 62, 8},
        {ControlKind::kLabel, -1, "低", 76, RowY(1), 10, 8},
        {ControlKind::kSlider, kHighSlider, "", 86, RowY(1) - 3, 64, 14, kAutoTicks},
        {ControlKind::kLabel, -1, "高", 151, RowY(1), 10, 8},
        {ControlKind::kLabel, kHighText, "", 161, RowY(1), 18, 8, kRightAlign},
        {ControlKind::kLabel, -1, "mm", 181, RowY(1), 15, 8},
        {ControlKind::kLabel, -1, "視点の高さ (低) ：", 14, RowY(2), 62, 8},
        {ControlKind::kLabel, -1, "低", 76, RowY(2), 10, 8},
        {ControlKind::kSlider, kLowSlider, "", 86, RowY(2) - 3, 64, 14, kAutoTicks},
        {ControlKind::kLabel, -1, "高", 151, RowY(2), 10, 8},
        {ControlKind::kLabel, kLowText, "", 161, RowY(2), 18, 8, kRightAlign},
        {ControlKind::kLabel, -1, "mm", 181, RowY(2), 15, 8},
        {ControlKind::kLabel, -1, "移動速度 ：", 14, RowY(3), 62, 8},
        {ControlKind::kLabel, -1, "遅", 76, RowY(3), 10, 8},
        {ControlKind::kSlider, kMoveSlider, "", 86, RowY(3) - 3, 64, 14, kAutoTicks},
        {ControlKind::kLabel, -1, "速", 151, RowY(3), 10, 8},
        {ControlKind::kLabel, -1, "回転速度 ：", 14, RowY(4), 62, 8},
        {ControlKind::kLabel, -1, "遅", 76, RowY(4), 10, 8},
        {ControlKind::kSlider, kRotateSlider, "", 86, RowY(4) - 3, 64, 14, kAutoTicks},
        {ControlKind::kLabel, -1, "速", 151, RowY(4), 10, 8},
        {ControlKind::kCheckBox, kAccelerator, "OpenGLのｱｸｾﾗﾚｰﾀを使用する（&G)", 14, 150, 150, 10, kHidden},
        {ControlKind::kButton, kResetButton, "ﾘｾｯﾄ(&R)", 7, 168, 45, 14},
        {ControlKind::kButton, kDefaultButton, "既定値にする", 55, 168, 55, 14},
        {ControlKind::kDefaultButton, IDOK, "OK", 114, 168, 42, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 158, 168, 42, 14},
    }};

// A missing registry key and a missing value end alike, in an empty string.
std::string MakerAddress() {
  const std::optional<RegistryKey> key = RegistryKey::Open(kVessaroKey);
  const std::optional<std::string> guide = key ? key->GetString(kHelpFileValue) : std::nullopt;
  return guide.value_or("");
}

// The viewer's settings are kept by pointer, read in OnInitDialog and written only in OnOK, so
// they must outlive the dialog.
CPlayerPropDlg::CPlayerPropDlg(ViewerSettings* viewer, QWidget* parent) : CDialog(kDialog, parent), m_viewer(viewer) {
  OnClicked(kResetButton, [this] { OnReset(); });
  OnClicked(kDefaultButton, [this] { OnDefault(); });
}

void CPlayerPropDlg::CreateControls() {
  CDialog::CreateControls();
  // The label exists only after the base class has created the controls.
  m_link.Attach(Item<QLabel>(kLink));
}

bool CPlayerPropDlg::OnInitDialog() {
  // Ranges are set before the positions are worked out and shown, so that a slider already knows
  // its limits when it gets one.
  Item<CSliderCtrl>(kFovSlider)->SetRange(0, kFovPositions);
  for (const int id : {kHighSlider, kLowSlider}) {
    Item<CSliderCtrl>(id)->SetRange(kEyeMin, kEyeMax);
    // A tick every 5 positions is one every 250 mm.
    Item<CSliderCtrl>(id)->SetTicFreq(kTickEvery);
  }
  for (const int id : {kMoveSlider, kRotateSlider}) Item<CSliderCtrl>(id)->SetRange(0, kSpeedMax);
  SetItemText(kLink, kLinkText);
  m_link.SetAddress(MakerAddress());
  if (auto* picture = Item<CPictureCtrl>(kPictureId)) {
    // The viewer's logo (bitmap 238) at its own size, as the tool panel shows it.
    const QImage logo = DrawPanelPicture(kLogoPicture);
    picture->SetPicture(logo);
    picture->resize(logo.size());
  }

  m_values = *m_viewer;
  // The label shows the angle as the viewer had it, the slider where it fits.
  m_fovText = FormatText("%d", m_values.fovy);
  // Speeds serve directly as slider positions, so they are brought into the slider's range first.
  m_values.moveSpeed = std::clamp(m_values.moveSpeed, 0, kSpeedMax);
  m_values.rotateSpeed = std::clamp(m_values.rotateSpeed, 0, kSpeedMax);
  // Comes after the label text was made: a viewer angle of 20 still reads 20 in the label, while
  // the copy holds 30 and the slider stands at 0.
  m_values.fovy = std::clamp(m_values.fovy, kFovMin, kFovMax);
  SetPositions();
  m_highText = FormatText("%d", m_values.highPosition);
  m_lowText = FormatText("%d", m_values.lowPosition);
  // Called after the members are filled, so that they are ready for the controls.
  CDialog::OnInitDialog();
  return true;
}

void CPlayerPropDlg::SetPositions() {
  m_movePos = m_values.moveSpeed;
  m_rotatePos = m_values.rotateSpeed;
  // The division rounds down to a slider stop: an angle of 50 gives position 1, the stop for 45.
  // The value itself stays 50 until this slider is moved.
  m_fovPos = (m_values.fovy - kFovMin) / kFovStep;
  m_highPos = m_values.highPosition / kEyeStep;
  m_lowPos = m_values.lowPosition / kEyeStep;
}

// One list serves both directions: UpdateData(true) reads the controls into the members,
// UpdateData(false) writes them back. A member changed in code is not seen on screen until the
// second call.
void CPlayerPropDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kFovText, m_fovText);
  dx.Text(kHighText, m_highText);
  dx.Text(kLowText, m_lowText);
  dx.Slider(kFovSlider, m_fovPos);
  dx.Slider(kHighSlider, m_highPos);
  dx.Slider(kLowSlider, m_lowPos);
  dx.Slider(kMoveSlider, m_movePos);
  dx.Slider(kRotateSlider, m_rotatePos);
  dx.Check(kAccelerator, m_accelerator);
}

void CPlayerPropDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  // Fetches the new positions first; the switch then converts only the slider that moved, so the
  // other settings keep values that lie between two stops.
  UpdateData(true);
  switch (id) {
    case kMoveSlider:
      m_values.moveSpeed = m_movePos;
      break;
    case kRotateSlider:
      m_values.rotateSpeed = m_rotatePos;
      break;
    case kFovSlider:
      // Position 3 gives 30 + 15 * 3 = 75 degrees.
      m_values.fovy = kFovMin + kFovStep * m_fovPos;
      m_fovText = FormatText("%d", m_values.fovy);
      break;
    case kHighSlider:
      // Position 30 gives 1500 mm, the reverse of the division in SetPositions.
      m_values.highPosition = kEyeStep * m_highPos;
      m_highText = FormatText("%d", m_values.highPosition);
      break;
    case kLowSlider:
      m_values.lowPosition = kEyeStep * m_lowPos;
      m_lowText = FormatText("%d", m_values.lowPosition);
      break;
    default:
      // Any other control has changed no value, so there is no label to refresh.
      return;
  }
  UpdateData(false);
}

void CPlayerPropDlg::OnOK() {
  // If the exchange fails, the dialog stays open and the viewer keeps its settings.
  if (!UpdateData(true)) return;
  *m_viewer = m_values;
  EndDialog(IDOK);
}

void CPlayerPropDlg::OnReset() {
  // Replaces the whole working copy, after which positions and texts must be derived again before
  // UpdateData(false) shows them. The viewer itself changes only on OK.
  m_values = ViewerSettings{};
  SetPositions();
  m_accelerator = 1;
  m_fovText = FormatText("%d", m_values.fovy);
  m_highText = FormatText("%d", m_values.highPosition);
  m_lowText = FormatText("%d", m_values.lowPosition);
  UpdateData(false);
}

void CPlayerPropDlg::OnDefault() {
  UpdateData(true);
  // The copy already holds the slider values, as OnHScroll converts them on every move. The dialog
  // stays open and its viewer is not touched; a later cancel does not take the stored defaults
  // back.
  PlayerApp().m_settings = m_values;
  PlayerApp().WriteSettings();
}

}  // namespace kvv
