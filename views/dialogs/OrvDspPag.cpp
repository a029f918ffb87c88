/*
 * Turns the stored OpenGL mode into a radio choice and a check box, and back again. OnInitDialog
 * splits the mode into m_renderer and m_changeMethod, the data exchange moves these to and from
 * the controls, and OnApply joins them into a new mode. The method switch and its note can be used
 * while hardware is chosen.
 */
#include "views/dialogs/OrvDspPag.h"

#include "platform/dialogs/DataExchange.h"
#include "views/module/SettingsStore.h"

using namespace orv;

namespace vw {
namespace {

using P = COrvDspPag;

constexpr int kSoftwareChoice = 1;

DialogTemplate MakeTemplate() {
  return {
      .id = 1540,
      .caption = "3次元表示",
      .width = 252,
      .height = 186,
      .controls = {
          {ControlKind::kRadioButton, P::kHardware, "ﾊｰﾄﾞｳｪｱで処理する(&H)", 10, 10, 150, 10, kGroup},
          {ControlKind::kRadioButton, P::kSoftware, "ｿﾌﾄｳｪｱで処理する(&S)", 10, 78, 150, 10},
          {ControlKind::kLabel, P::kHardwareNote, "通常はこちらをお選びください(推奨)。", 22, 23, 220, 8},
          {ControlKind::kCheckBox, P::kChangeMethod, "描画方法を変更する(&C)", 22, 38, 150, 10},
          {ControlKind::kLabel, P::kChangeMethodNote, "画像が乱れる場合にお選びください。", 34, 51, 208, 8},
          {ControlKind::kLabel, P::kSoftwareNote,
           "動作が不安定な場合や、表示に異常がある場合にお選びください。\n他のｱﾌﾟﾘｹｰｼｮﾝに影響を及ぼすことはありません",
           22, 91, 222, 26},
          {ControlKind::kGroupBox, IDC_STATIC, "注意", 7, 128, 238, 48},
          {ControlKind::kLabel, P::kRestartNote,
           "この設定は【適用】 または【OK】を押してｱﾌﾟﾘｹｰｼｮﾝを再起動した時に有効になります。", 14, 142, 224, 28},
      }};
}

}  // namespace

const DialogTemplate COrvDspPag::kDialog = MakeTemplate();

COrvDspPag::COrvDspPag() : CPropertyPage(kDialog) {
  for (const int id : {kHardware, kSoftware, kChangeMethod}) {
    OnClicked(id, [this] {
      // The click has to be read into the members first, because EnableMethod decides by
      // m_renderer.
      UpdateData(true);
      EnableMethod();
      SetModified();
    });
  }
}

bool COrvDspPag::OnInitDialog() {
  const int mode = GetOpenGLMode();
  // Renderer bits other than kOpenGLHardware show as the software choice.
  m_renderer = (mode & kOpenGLModeMask) != kOpenGLHardware ? kSoftwareChoice : 0;
  // The check box is the reverse of the flag: a mode with kOpenGLNoDepthDemand set shows it
  // unchecked, and OnApply sets that flag when the box is off.
  m_changeMethod = (mode & kOpenGLNoDepthDemand) == 0 ? 1 : 0;
  EnableMethod();
  CPropertyPage::OnInitDialog();
  return true;
}

void COrvDspPag::DoDataExchange(CDataExchange& dx) {
  dx.Radio(kHardware, m_renderer);
  dx.Check(kChangeMethod, m_changeMethod);
}

bool COrvDspPag::OnApply() {
  UpdateData(true);
  // The other flags are dropped whatever the registry held.
  const int renderer = m_renderer == kSoftwareChoice ? kOpenGLSoftware : kOpenGLHardware;
  // A failing write is not reported: the page closes as usual.
  SetOpenGLMode(renderer | (m_changeMethod ? 0 : kOpenGLNoDepthDemand));
  return CPropertyPage::OnApply();
}

// Disabling leaves m_changeMethod alone, so the tick is still there when the user goes back to
// hardware, and OnApply stores it with either renderer.
void COrvDspPag::EnableMethod() {
  EnableItem(kChangeMethod, m_renderer != kSoftwareChoice);
  EnableItem(kChangeMethodNote, m_renderer != kSoftwareChoice);
}

}  // namespace vw
