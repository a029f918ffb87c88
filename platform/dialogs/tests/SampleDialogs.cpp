/*
 * Builds the sample dialogs and pages that tests operate and then inspect through public members.
 * Constructors hand a control template to the base class and register handlers by control id.
 * DoDataExchange ties ids to members for both directions: UpdateData(true) takes the controls into
 * the members, UpdateData(false) shows the members. Handlers for moves and clicks change members
 * first and then refresh the controls, and the counters and code lists record what happened.
 */
#include "platform/dialogs/tests/SampleDialogs.h"

#include <QBoxLayout>
#include <QImage>
#include <algorithm>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;

namespace sample {
namespace {

// With the slider's range of 0 to 20 this covers 0 to 200 mm, while the width field accepts up to
// 100000.
constexpr int kMillimetresPerStep = 10;

}  // namespace

// The check box lies on the top edge of the group box, both at y 60, where the box's own empty
// caption would be. kGroup on the first radio button of a set starts a new group, which keeps the
// shape and finish choices independent although their ids run on.
const DialogTemplate CSmpDlg::kTemplate{
    .id = 900,
    .caption = "寸法の設定",
    .width = 220,
    .height = 150,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "名前：", 7, 9, 40, 8},
        {ControlKind::kEdit, kName, "", 50, 7, 100, 12},
        {ControlKind::kLabel, IDC_STATIC, "幅：", 7, 27, 40, 8},
        {ControlKind::kSlider, kWidthSlider, "", 48, 24, 60, 15, kAutoTicks},
        {ControlKind::kEdit, kWidth, "", 110, 25, 40, 12, kRightAlign},
        {ControlKind::kLabel, IDC_STATIC, "㎜", 153, 27, 12, 8},
        {ControlKind::kLabel, IDC_STATIC, "個数：", 7, 45, 40, 8},
        {ControlKind::kEdit, kCount, "", 50, 43, 40, 12},
        {ControlKind::kGroupBox, kFrameGroup, "", 5, 60, 160, 30},
        {ControlKind::kCheckBox, kFrameOn, "枠をつける(&F)", 10, 60, 60, 10},
        {ControlKind::kLabel, IDC_STATIC, "枠の幅：", 12, 74, 35, 8},
        {ControlKind::kEdit, kFrameWidth, "", 50, 72, 40, 12},
        {ControlKind::kRadioButton, kShapeFirst, "四角", 7, 96, 30, 10, kGroup},
        {ControlKind::kRadioButton, kShapeFirst + 1, "丸", 40, 96, 25, 10},
        {ControlKind::kRadioButton, kShapeFirst + 2, "多角形", 68, 96, 35, 10},
        {ControlKind::kRadioButton, kFinishFirst, "つや消し", 7, 110, 40, 10, kGroup},
        {ControlKind::kRadioButton, kFinishFirst + 1, "つやあり", 50, 110, 40, 10},
        {ControlKind::kThreeStateCheckBox, kMixed, "混在", 100, 110, 40, 10},
        {ControlKind::kComboBox, kKind, "", 7, 126, 70, 60},
        {ControlKind::kColorButton, kColor, "", 85, 125, 20, 14},
        {ControlKind::kSampleButton, kSample, "", 110, 122, 40, 20},
        {ControlKind::kDefaultButton, IDOK, "OK", 165, 7, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 25, 50, 14},
        {ControlKind::kButton, IDAPPLY, "適用", 165, 43, 50, 14},
    }};

// Handlers fetch their controls by id when they run, not here, since the controls are created
// after construction.
CSmpDlg::CSmpDlg() : CDialog(kTemplate) {
  OnClicked(kFrameOn, [this] {
    // Reads just this box instead of calling UpdateData(true), so a half-typed number elsewhere
    // does not raise a message when the switch is clicked.
    frameOn = IsDlgButtonChecked(kFrameOn);
    Refresh();
  });
  OnClicked(IDAPPLY, [this] {
    // A refused field leaves the slider and the counter as they were. The cast drops the fraction,
    // so a width of 57 mm puts the slider on step 5.
    if (UpdateData(true)) {
      Item<CSliderCtrl>(kWidthSlider)->SetPos(static_cast<int>(width / kMillimetresPerStep));
      ++applied;
    }
  });
  OnClicked(kColor, [this] {
    // The colour dialog works on a copy, so color and its button change only when a choice is
    // confirmed.
    COLORREF chosen = color;
    if (ChooseColor(chosen, true)) {
      color = chosen;
      Item<CColorButton>(kColor)->SetColor(color);
    }
  });
  OnClicked(kSample, [this] {
    CSmpSubDlg sub;
    // The nested dialog starts from the member as last exchanged, not from text still being typed.
    // Its label is not copied back; OK is just counted.
    sub.label = name;
    if (sub.DoModal() == IDOK) {
      ++samplesEdited;
    }
  });
}

bool CSmpDlg::OnInitDialog() {
  ++initialised;
  auto* slider = Item<CSliderCtrl>(kWidthSlider);
  // The range comes before the position, because a position is held to the range in force when it
  // is set.
  slider->SetRange(0, 20);
  slider->SetTicFreq(2);
  slider->SetPos(static_cast<int>(width / kMillimetresPerStep));
  auto* kinds = Item<CComboBox>(kKind);
  for (const char* entry : {"ﾕｰｻﾞｰ定義", "内壁", "床"}) {
    kinds->AddString(entry);
  }
  Item<CColorButton>(kColor)->SetColor(color);
  QImage picture(Item<CSampleButton>(kSample)->SampleSize(), QImage::Format_RGB32);
  picture.fill(QColor(128, 160, 200));
  Item<CSampleButton>(kSample)->SetPicture(picture);
  // Moves the members into the controls, so the combo box must already have its entries for kind
  // to select one by index.
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

// The last two arguments of a numeric field are its accepted range. Width and count start at 0,
// below their minimum of 1, so a test has to supply both before UpdateData(true) can succeed. Each
// radio group is exchanged through the id of its first button and one int.
void CSmpDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, name, 10);
  dx.Text(kWidth, width, 1, 100000);
  dx.Text(kCount, count, 1, 99);
  dx.Check(kFrameOn, frameOn);
  dx.Text(kFrameWidth, frameWidth, 0, 500);
  dx.Radio(kShapeFirst, shape);
  dx.Radio(kFinishFirst, finish);
  dx.Index(kKind, kind);
  dx.Check(kMixed, mixed);
}

void CSmpDlg::OnHScroll(int code, int pos, int id) {
  if (id != kWidthSlider) {
    return;
  }
  scrollCodes.push_back(code);
  // Step 7 gives 70 mm. Step 0 gives 0, which is shown in the field but lies below the minimum
  // accepted when the field is read. UpdateData(false) then rewrites the other exchanged controls
  // from their members too.
  width = pos * kMillimetresPerStep;
  UpdateData(false);
}

// Goes by the member, not the check box, so frameOn has to be up to date before the call.
void CSmpDlg::Refresh() { EnableItem(kFrameWidth, frameOn != 0); }

CSmpSubDlg::CSmpSubDlg()
    : CDialog(DialogTemplate{.id = 901,
                             .caption = "見本",
                             .width = 120,
                             .height = 40,
                             .controls = {
                                 {ControlKind::kEdit, kName, "", 7, 7, 50, 12},
                                 {ControlKind::kDefaultButton, IDOK, "OK", 63, 7, 50, 14},
                                 {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 63, 23, 50, 14},
                             }}) {}

void CSmpSubDlg::DoDataExchange(CDataExchange& dx) { dx.Text(kName, label); }

CSmpLayoutDlg::CSmpLayoutDlg() : CDialog(DialogTemplate{.id = 902, .caption = "ﾒﾓ"}) {}

// Takes the place of template coordinates: CreateControl makes a control from its kind and id, and
// the layout positions it. The ids still let DoDataExchange and the OK and cancel buttons work as
// usual. The column installs itself on the dialog, and addLayout gives it ownership of the row,
// which is created without a parent.
void CSmpLayoutDlg::CreateControls() {
  auto* column = new QVBoxLayout(this);
  column->addWidget(CreateControl({ControlKind::kLabel, IDC_STATIC, "ﾒﾓを入力してください。"}));
  column->addWidget(CreateControl({ControlKind::kEdit, kName}));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(CreateControl({ControlKind::kDefaultButton, IDOK, "OK"}));
  row->addWidget(CreateControl({ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ"}));
  column->addLayout(row);
}

void CSmpLayoutDlg::DoDataExchange(CDataExchange& dx) { dx.Text(kName, note); }

// The template id comes from the caller, so one class serves for different pages and a wizard can
// still tell them apart. The range is kept for DoDataExchange, which checks the field against it.
CSmpPag::CSmpPag(int templateId, std::string caption, double min, double max)
    : CPropertyPage(DialogTemplate{.id = templateId,
                                   .caption = std::move(caption),
                                   .width = 180,
                                   .height = 60,
                                   .controls =
                                       {
                                           {ControlKind::kLabel, IDC_STATIC, "値：", 7, 9, 30, 8},
                                           {ControlKind::kEdit, kValue, "", 40, 7, 60, 12},
                                           {ControlKind::kSlider, kValueSlider, "", 7, 28, 120, 15, kAutoTicks},
                                       }}),
      m_min(min),
      m_max(max) {
  // Marking the page as modified is what enables the sheet's Apply button.
  OnChanged(kValue, [this] { SetModified(); });
}

bool CSmpPag::OnInitDialog() {
  ++initialised;
  return CPropertyPage::OnInitDialog();
}

// The wizard buttons belong to the sheet, not the page, so each page sets its own choice again
// whenever it comes to the front. In a plain sheet the step is skipped.
bool CSmpPag::OnSetActive() {
  if (GetSheet()->IsWizard()) {
    GetSheet()->SetWizardButtons(buttons);
  }
  return CPropertyPage::OnSetActive();
}

void CSmpPag::DoDataExchange(CDataExchange& dx) { dx.Text(kValue, value, m_min, m_max); }

// Counts the call before the base class gives its result.
bool CSmpPag::OnApply() {
  ++applied;
  return CPropertyPage::OnApply();
}

CCtlDlg::CCtlDlg()
    : CDialog(DialogTemplate{.id = 3,
                             .caption = "部品",
                             .width = 160,
                             .height = 120,
                             .controls = {
                                 {ControlKind::kEdit, kLength, "", 5, 5, 40, 12},
                                 {ControlKind::kSpin, kLengthSpin, "", 46, 5, 10, 12},
                                 {ControlKind::kScrollBar, kBar, "", 140, 5, 10, 60, kVertical},
                                 {ControlKind::kListView, kRows, "", 5, 22, 100, 40},
                                 {ControlKind::kDatePicker, kDate, "", 5, 68, 70, 12},
                                 {ControlKind::kPicture, kHolder, "", 5, 84, 100, 30, kFrame},
                                 {ControlKind::kDefaultButton, IDOK, "OK", 110, 100, 45, 14},
                             }}) {
  OnSelChange(kRows, [this] { chosen = Item<CListCtrl>(kRows)->GetSelectedIndex(); });
  OnChanged(kDate, [this] { ++dateChanges; });
}

bool CCtlDlg::OnInitDialog() {
  Item<CScrollBar>(kBar)->SetScrollRange(0, 30);
  Item<CSpinButtonCtrl>(kLengthSpin)->SetRange32(0, 100);
  auto* rows = Item<CListCtrl>(kRows);
  QImage swatch(16, 16, QImage::Format_RGB32);
  swatch.fill(Qt::red);
  // The images are set before the rows, which refer to the swatch by its index 0. Inserting at the
  // current item count then appends, keeping the order of the names.
  rows->SetImageList({swatch});
  for (const char* name : {"平面投影", "6面投影"}) {
    rows->InsertItem(rows->GetItemCount(), name, 0);
  }
  return CDialog::OnInitDialog();
}

void CCtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kLength, length, 1, 100000);
  dx.Time(kDate, date);
}

bool CCtlDlg::OnDeltaPos(int id, int /*pos*/, int delta) {
  if (id == kLengthSpin) {
    // Takes the typed text first, so that the step starts from what the user sees. From 5 a delta
    // of 1 gives 6; from 1 a delta of -1 gives 0, which is raised back to 1.
    UpdateData(true);
    length = std::max(1.0, length + delta);
    UpdateData(false);
  }
  return true;
}

void CCtlDlg::OnVScroll(int code, int pos, int id) {
  if (id != kBar) {
    return;
  }
  barCodes.push_back(code);
  auto* bar = Item<CScrollBar>(kBar);
  const int now = bar->GetScrollPos();
  // A line step moves by 10 from the current position, a drag uses the reported position, and
  // other codes leave the bar where it is. At 30 a step down asks for 40 and is held to 30, the
  // end of the range set in OnInitDialog.
  const int next = code == SB_LINEDOWN ? now + 10 : code == SB_LINEUP ? now - 10 : code == SB_THUMBTRACK ? pos : now;
  bar->SetScrollPos(std::clamp(next, 0, 30));
}

CRowDlg::CRowDlg()
    : CDialog(DialogTemplate{
          .id = 4, .width = 80, .height = 15, .controls = {{ControlKind::kLabel, kLength, "ﾗﾝﾌﾟ", 2, 3, 70, 8}}}) {}

CLiveDlg::CLiveDlg()
    : CDialog(DialogTemplate{.id = 5,
                             .caption = "寸法",
                             .width = 160,
                             .height = 60,
                             .controls = {
                                 {ControlKind::kLabel, IDC_STATIC, "幅：", 7, 9, 30, 8},
                                 {ControlKind::kEdit, kSide, "", 40, 7, 60, 12},
                                 {ControlKind::kLabel, IDC_STATIC, "奥行：", 7, 27, 30, 8},
                                 {ControlKind::kEdit, kDepth, "", 40, 25, 60, 12},
                                 {ControlKind::kDefaultButton, IDOK, "OK", 110, 7, 45, 14},
                                 {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 110, 25, 45, 14},
                             }}) {
  for (const int id : {kSide, kDepth}) {
    // Both fields share this handler, and UpdateData(true) checks both, so typing in one adds no
    // preview while the other is refused. A change of depth also records the side.
    OnChanged(id, [this] {
      if (UpdateData(true)) previews.push_back(side);
    });
  }
}

bool CLiveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Has to follow the base call, which fills the field from depth; in the other order the number
  // would reappear. The member itself keeps its value.
  if (depthMixed) SetItemText(kDepth, "");
  return true;
}

void CLiveDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kSide, side, 1, 1000);
  dx.Text(kDepth, depth, 1, 1000);
}

}  // namespace sample
