/*
 * Edits the view angle and viewpoint height of one view's camera, plus the module-wide switch that
 * fixes the height while walking. SetData copies the camera into members, sliders and fields
 * change those members, and Apply writes them back to the same camera. Refresh brings the controls
 * in line with the members. SetData must succeed before the dialog runs, because Apply measures
 * the new height against the heights recorded there.
 */
#include "views/dialogs/CamDlg.h"

#include <cstdio>

#include "core/scene/render/context/RenderContext.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/ui/FieldCheck.h"
#include "views/dialogs/SliderScales.h"
#include "views/doc/CamGUI.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

using namespace orv;

namespace vw {
namespace {

// The viewpoint stands on the floor or above it: from below, the view sees
// only the floor's back.
constexpr double kMaxHeight = 100000.0;  // mm

// One decimal, so 45.26 is shown as "45.3".
std::string FieldText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%3.1f", value);
  return text;
}

}  // namespace

const DialogTemplate CCamDlg::kDialog{
    .id = 1539,
    .caption = "視点の設定",
    .width = 205,
    .height = 100,
    .controls = {
        {ControlKind::kGroupBox, kAngleGroup, "画角", 5, 5, 135, 35},
        {ControlKind::kSlider, kAngleSlider, "", 10, 18, 80, 15, kAutoTicks},
        {ControlKind::kEdit, kAngle, "", 93, 19, 30, 12, kRightAlign},
        {ControlKind::kLabel, kAngleUnit, "度", 126, 21, 10, 8},
        {ControlKind::kGroupBox, kHeightGroup, "視点の高さ", 5, 45, 135, 35},
        {ControlKind::kSlider, kHeightSlider, "", 10, 58, 80, 15, kAutoTicks},
        {ControlKind::kEdit, kHeight, "", 93, 59, 30, 12, kRightAlign},
        {ControlKind::kLabel, kHeightUnit, "mm", 126, 61, 12, 8},
        {ControlKind::kCheckBox, kHeightLock, "ｳｫｰｸｽﾙｰで高さを固定する(&F)", 15, 85, 125, 10},
        {ControlKind::kDefaultButton, IDOK, "OK", 150, 10, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 150, 30, 50, 14},
        {ControlKind::kButton, kApply, "適用(&A)", 150, 50, 50, 14},
    }};

CCamDlg::CCamDlg(QWidget* parent) : CDialog(kDialog, parent) {
  // Reads the check box as soon as it is clicked; otherwise the next Refresh, after a slider move
  // for instance, would write the old m_heightLock back over it.
  OnClicked(kHeightLock, [this] { UpdateData(true); });
  OnClicked(kApply, [this] {
    if (!UpdateData(true)) return;
    Apply(true);
    Refresh();
    m_applied = 1;
  });
}

int CCamDlg::SetData(CViewDoc* doc, CRC* rc) {
  if (!doc || !rc) {
    return 0;
  }
  m_pDoc = doc;
  m_pRC = rc;
  const CCamera& camera = rc->camera;
  m_angle = m_startAngle = camera.m_viewAngle;
  // The target and eye heights as they were at loading are the base from which Apply works out the
  // eye.
  m_height = m_targetHeight = camera.m_target.z;
  m_eyeHeight = camera.m_eye.z;
  m_perspective = camera.m_perspective != 0;
  m_walk = camera.m_fixedDistance != 0;
  m_heightLock = theApp.m_state.m_fixWalkHeight;
  return 1;
}

// OnInitDialog, OnHScroll and Refresh share this one table, so a slider keeps the same scale and
// member in all three.
SliderRows<CCamDlg> CCamDlg::Sliders() {
  static const SliderRow<CCamDlg> rows[] = {
      {CCamDlg::kAngleSlider, &kCameraAngleScale, &CCamDlg::m_angle, 2},
      {CCamDlg::kHeightSlider, &kCameraHeightScale, &CCamDlg::m_height, 2},
  };
  return rows;
}

bool CCamDlg::OnInitDialog() {
  InitSliders<CCamDlg>(*this, Sliders());
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

void CCamDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kHeightLock, m_heightLock);
  // The fields' texts are the dialog's own ("%3.1f"); saving refuses what
  // the view cannot draw.
  dx.LeadingNumber(kAngle, m_angle, kMinViewAngle, kMaxViewAngle, "画角");
  dx.LeadingNumber(kHeight, m_height, 0.0, kMaxHeight, "視点の高さ");
}

void CCamDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  // The position comes from the slider itself, not from the scroll message's arguments.
  if (TakeSlider<CCamDlg>(*this, Sliders(), id, Item<CSliderCtrl>(id)->GetPos())) Refresh();
}

void CCamDlg::OnOK() {
  if (!UpdateData(true)) return;
  // No drawing here: m_applied tells the caller to draw once the dialog has closed.
  Apply(false);
  m_applied = 1;
  EndDialog(IDOK);
}

// The angle can be edited just in a perspective view, the height just while the camera has its
// fixed-distance flag set. The numbers are written with FieldText.
void CCamDlg::Refresh() {
  for (const int id : {kAngleGroup, kAngleSlider, kAngle, kAngleUnit}) {
    EnableItem(id, m_perspective != 0);
  }
  for (const int id : {kHeightGroup, kHeightSlider, kHeight, kHeightUnit}) {
    EnableItem(id, m_walk != 0);
  }
  ShowSliders<CCamDlg>(*this, Sliders());
  SetItemText(kAngle, FieldText(m_angle));
  SetItemText(kHeight, FieldText(m_height));
  UpdateData(false);
}

void CCamDlg::Apply(bool redraw) {
  if (!m_pRC) {
    return;
  }
  CCamera& camera = m_pRC->camera;
  camera.m_viewAngle = m_angle;
  // The eye moves with the target, so the view keeps its direction.
  camera.m_target.z = m_height;
  // With a loaded target at 1500 and eye at 1600, a new height of 1200 puts the eye at 1200 - 1500
  // + 1600 = 1300. Since the loaded heights are used and not the camera's current ones, applying
  // twice does not add up.
  camera.m_eye.z = m_height - m_targetHeight + m_eyeHeight;
  // Also sets the projection and the view from the camera.
  m_pRC->SetViewport(camera.m_width, camera.m_height);
  if (redraw) {
    m_pDoc->DrawView(m_pRC, 0);
  }
  // Kept for the whole module; the next SetData starts from it.
  theApp.m_state.m_fixWalkHeight = static_cast<uint8_t>(m_heightLock);
}

int RunCameraDialog(CViewDoc& doc, CRC& rc) {
  CCamDlg dialog;
  if (!dialog.SetData(&doc, &rc)) {
    return 0;
  }
  dialog.DoModal();
  // Returns m_applied rather than the button that closed the dialog: cancelling after "適用(&A)"
  // leaves the camera changed, so the view still needs drawing.
  return dialog.m_applied;
}

}  // namespace vw
