/*
 * Builds and runs the modal dialog for a page's output settings: the walk values on sliders, the
 * viewer's switches and the template file. The controls and the dialog's own m_settings are kept
 * in step by UpdateData, which goes through the single list in DoDataExchange. The value texts and
 * the enabled state are worked out from m_settings, so a handler first reads the controls and then
 * refreshes what depends on them. EditPageSettings wraps this and stores the result only after OK.
 */
#include "player/desktop/dialogs/PageSettingsDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/io/FormatText.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;

namespace kvv {
namespace {

// Slider positions, not degrees: PageSettings::FovOfStep turns 0 to 6 into the angle shown.
constexpr int kFovMax = 6;
// Steps for both eye heights and the collision range; PageSettings turns them into the millimetres
// shown.
constexpr int kStepMin = 1;
constexpr int kStepMax = 50;
constexpr int kTickEvery = 5;
constexpr char kTemplateFilter[] = "HTMLﾌｧｲﾙ (*.htm, *.html)|*.htm;*.html||";

// One slider row: caption, value text and unit above, end labels beside the
// slider; the end labels and the unit of row r are kFirstEndLabel + 3r on.
constexpr int kRowTop = 58;
// Row 2 has its caption at 58 + 2 * 22 = 102 and its slider 9 lower, at 111.
constexpr int kRowHeight = 22;

ControlTemplate Caption(int row, int id, const char* text) {
  return {ControlKind::kLabel, id, text, 14, kRowTop + row * kRowHeight, 90, 8};
}
// Left empty in the template; ShowValues fills it in.
ControlTemplate ValueText(int row, int id) {
  return {ControlKind::kLabel, id, "", 112, kRowTop + row * kRowHeight, 30, 8, kRightAlign};
}
// A row takes three ids in turn: low end, high end, unit. Row 1 has kFirstEndLabel + 3, + 4 and +
// 5. UpdateEnabled walks these ids as one range, so a further row also needs kLastEndLabel to
// reach its unit.
ControlTemplate Unit(int row, const char* text) {
  return {ControlKind::kLabel,
          CPageSettingsDlg::kFirstEndLabel + 3 * row + 2,
          text,
          145,
          kRowTop + row * kRowHeight,
          22,
          8};
}
ControlTemplate LowEnd(int row, const char* text) {
  return {ControlKind::kLabel,
          CPageSettingsDlg::kFirstEndLabel + 3 * row,
          text,
          14,
          kRowTop + row * kRowHeight + 11,
          14,
          8};
}
ControlTemplate Slider(int row, int id) {
  return {ControlKind::kSlider, id, "", 28, kRowTop + row * kRowHeight + 9, 116, 12, kAutoTicks};
}
ControlTemplate HighEnd(int row, const char* text) {
  return {ControlKind::kLabel,
          CPageSettingsDlg::kFirstEndLabel + 3 * row + 1,
          text,
          148,
          kRowTop + row * kRowHeight + 11,
          14,
          8};
}

// The ids of a row that are named one by one; its end labels and unit are reached through their id
// range instead.
struct Row {
  int slider;
  int text;
  int caption;
};
constexpr Row kRows[] = {
    {CPageSettingsDlg::kFovSlider, CPageSettingsDlg::kFovText, CPageSettingsDlg::kFovCaption},
    {CPageSettingsDlg::kHighEyeSlider, CPageSettingsDlg::kHighEyeText, CPageSettingsDlg::kHighEyeCaption},
    {CPageSettingsDlg::kLowEyeSlider, CPageSettingsDlg::kLowEyeText, CPageSettingsDlg::kLowEyeCaption},
    {CPageSettingsDlg::kCollisionSlider, CPageSettingsDlg::kCollisionText, CPageSettingsDlg::kCollisionCaption},
};

}  // namespace

// The radio buttons stand together with kGroup on the first, as the exchange names only that one.
// The kReflection box is hidden and disabled and has no entry in DoDataExchange, so it changes no
// setting.
const DialogTemplate CPageSettingsDlg::kDialog{
    .id = 222,
    .caption = "ﾍﾟｰｼﾞ出力の設定",
    .width = 295,
    .height = 179,
    .controls = {
        {ControlKind::kGroupBox, -1, "ｳｫｰｸｽﾙｰの調節", 7, 7, 166, 142},
        {ControlKind::kRadioButton, kViewerDefaults, "ﾋﾞｭｰｱｰの既定値を使用(&D)", 14, 19, 155, 10, kGroup},
        {ControlKind::kRadioButton, kAutomaticValues, "自動設定値を使用(&A)", 14, 31, 155, 10},
        {ControlKind::kRadioButton, kGivenValues, "値を設定(&S)", 14, 43, 155, 10},
        Caption(0, kFovCaption, "画角 ："),
        ValueText(0, kFovText),
        Unit(0, "度"),
        LowEnd(0, "狭"),
        Slider(0, kFovSlider),
        HighEnd(0, "広"),
        Caption(1, kHighEyeCaption, "視点の高さ (高) ："),
        ValueText(1, kHighEyeText),
        Unit(1, "mm"),
        LowEnd(1, "低"),
        Slider(1, kHighEyeSlider),
        HighEnd(1, "高"),
        Caption(2, kLowEyeCaption, "視点の高さ (低) ："),
        ValueText(2, kLowEyeText),
        Unit(2, "mm"),
        LowEnd(2, "低"),
        Slider(2, kLowEyeSlider),
        HighEnd(2, "高"),
        Caption(3, kCollisionCaption, "衝突の範囲 ："),
        ValueText(3, kCollisionText),
        Unit(3, "mm"),
        LowEnd(3, "狭"),
        Slider(3, kCollisionSlider),
        HighEnd(3, "広"),
        {ControlKind::kGroupBox, -1, "ﾋﾞｭｰｱｰの設定", 177, 7, 111, 92},
        {ControlKind::kCheckBox, kMenu, "ﾒﾆｭｰを表示する(&T)", 182, 19, 104, 10},
        {ControlKind::kCheckBox, kFrame, "ﾌﾚｰﾑを表示する(&F)", 182, 32, 104, 10},
        {ControlKind::kCheckBox, kPopup, "ﾎﾟｯﾌﾟｱｯﾌﾟﾒﾆｭｰを使用する(&P)", 182, 45, 104, 10},
        {ControlKind::kCheckBox, kNavigation, "ﾅﾋﾞｹﾞｰｼｮﾝを使用する(&N)", 182, 58, 104, 10},
        {ControlKind::kCheckBox, kPick, "形状の識別を行う(&G)", 182, 71, 104, 10},
        {ControlKind::kCheckBox, kReflection, "ﾘﾌﾚｸｼｮﾝﾚﾝﾀﾞﾘﾝｸﾞを行う(&M)", 182, 84, 104, 10, kHidden | kDisabled},
        {ControlKind::kDefaultButton, IDOK, "OK", 183, 107, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 238, 107, 50, 14},
        {ControlKind::kButton, kReset, "ﾘｾｯﾄ(&R)", 238, 127, 50, 14},
        {ControlKind::kLabel, -1, "ﾍﾟｰｼﾞ出力用ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙ ：", 7, 153, 160, 8},
        {ControlKind::kEdit, kTemplate, "", 7, 163, 262, 12},
        {ControlKind::kButton, kBrowse, "", 272, 162, 16, 14},
    }};

CPageSettingsDlg::CPageSettingsDlg(QWidget* parent) : CDialog(kDialog, parent) {
  for (const int id : {kViewerDefaults, kAutomaticValues, kGivenValues}) {
    OnClicked(id, [this] {
      // The mode must be read before UpdateEnabled, which would otherwise go by the button chosen
      // before.
      UpdateData(true);
      UpdateEnabled();
    });
  }
  // No other control depends on these switches, so reading them is enough.
  for (const int id : {kMenu, kFrame, kPopup, kNavigation, kPick}) OnClicked(id, [this] { UpdateData(true); });
  OnClicked(kReset, [this] { Reset(); });
  OnClicked(kBrowse, [this] { Browse(); });
}

bool CPageSettingsDlg::OnInitDialog() {
  // The ranges are set before the base class's OnInitDialog fills the controls, since a slider
  // limits a position to the range it has at that moment.
  Item<CSliderCtrl>(kFovSlider)->SetRange(0, kFovMax);
  for (const int id : {kHighEyeSlider, kLowEyeSlider, kCollisionSlider}) {
    Item<CSliderCtrl>(id)->SetRange(kStepMin, kStepMax);
    Item<CSliderCtrl>(id)->SetTicFreq(kTickEvery);
  }
  if (auto* browse = Item<QPushButton>(kBrowse)) browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  if (auto* edit = Item<QLineEdit>(kTemplate)) edit->setTextMargins(2, 4, 0, 0);
  CDialog::OnInitDialog();
  ShowValues();
  UpdateEnabled();
  return true;
}

// Serves both directions: UpdateData(true) reads the controls into m_settings and
// UpdateData(false) writes them back. A new setting with a control needs its line here or it is
// neither shown nor kept.
void CPageSettingsDlg::DoDataExchange(CDataExchange& dx) {
  dx.Radio(kViewerDefaults, m_settings.valueMode);
  dx.Slider(kFovSlider, m_settings.fovStep);
  dx.Slider(kHighEyeSlider, m_settings.highEyeStep);
  dx.Slider(kLowEyeSlider, m_settings.lowEyeStep);
  dx.Slider(kCollisionSlider, m_settings.collisionStep);
  dx.Text(kTemplate, m_settings.templatePath);
  dx.Check(kMenu, m_settings.menu);
  dx.Check(kFrame, m_settings.frame);
  dx.Check(kPopup, m_settings.popup);
  dx.Check(kNavigation, m_settings.navigation);
  dx.Check(kPick, m_settings.pick);
}

// Which slider moved does not matter: all four are read and all four texts rewritten.
void CPageSettingsDlg::OnHScroll(int /*code*/, int /*pos*/, int /*id*/) {
  UpdateData(true);
  ShowValues();
}

// Takes the steps from m_settings and not from the sliders, so m_settings has to be up to date
// before the call.
void CPageSettingsDlg::ShowValues() {
  SetItemText(kFovText, FormatText("%d", PageSettings::FovOfStep(m_settings.fovStep)));
  SetItemText(kHighEyeText, FormatText("%d", PageSettings::EyeOfStep(m_settings.highEyeStep)));
  SetItemText(kLowEyeText, FormatText("%d", PageSettings::EyeOfStep(m_settings.lowEyeStep)));
  SetItemText(kCollisionText, FormatText("%d", PageSettings::CollisionOfStep(m_settings.collisionStep)));
}

void CPageSettingsDlg::UpdateEnabled() {
  // Only the mode with given values uses the sliders. In the other two they are greyed but keep
  // their steps, so switching back brings the same values up again.
  const bool given = m_settings.valueMode == PageSettings::kGiven;
  for (const Row& row : kRows) {
    for (const int id : {row.slider, row.text, row.caption}) EnableItem(id, given);
  }
  for (int id = kFirstEndLabel; id <= kLastEndLabel; ++id) EnableItem(id, given);
}

void CPageSettingsDlg::Reset() {
  // Typing in the template box has no handler of its own, so the text is read here; otherwise
  // UpdateData(false) below would put an older path over it.
  UpdateData(true);
  m_settings.ResetSwitches();
  m_settings.ResetValues();
  UpdateData(false);
  ShowValues();
  UpdateEnabled();
}

void CPageSettingsDlg::Browse() {
  // Picks up a path typed by hand, which then decides the folder the file dialog starts in.
  UpdateData(true);
  FileDialogRequest request;
  request.open = true;
  request.filter = kTemplateFilter;
  request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  const std::string& path = m_settings.templatePath;
  // "/docs/page.htm" starts the dialog in "/docs". For "/page.htm" or a bare "page.htm" there is
  // no folder part to cut out, and initialDir stays unset.
  if (path.find_last_of('/') != std::string::npos && path.find_last_of('/') > 0) {
    request.initialDir = path.substr(0, path.find_last_of('/'));
  }
  const FileDialogResult chosen = RunFileDialog(request);
  // After a cancel the path stays as it was typed.
  if (!chosen.ok) return;
  m_settings.templatePath = chosen.path;
  UpdateData(false);
}

bool EditPageSettings(PageSettings& settings) {
  // Works on the caller's object itself, so what it reads in stays there even when the dialog is
  // cancelled.
  ReadPageSettings(settings);
  CPageSettingsDlg dialog;
  // The dialog edits a copy: the user's changes reach the caller and the store only through OK.
  dialog.m_settings = settings;
  if (dialog.DoModal() != IDOK) return false;
  settings = dialog.m_settings;
  WritePageSettings(settings);
  return true;
}

}  // namespace kvv
