/*
 * Collects the set-up of a lighting calculation in a wizard whose pages hold their values in
 * public members. OpenLgtWiz copies the caller's set-up into the pages with Fill, runs the sheet,
 * and copies the members back with ReadBack only on Finish. The route is decided by the page ids
 * that OnWizardNext and OnWizardBack return, and the last page looks at the switch page to find
 * its way back. A page refreshes its controls in OnSetActive, so values survive moving back and
 * forth.
 */
#include "light/dialogs/LgtClcWiz.h"

#include "light/calc/LightSetup.h"
#include "light/dialogs/Compass.h"
#include "light/dialogs/LightScales.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kCaption[] = "照明計算の設定";
// These ids are the templates' ids and also what the Next and Back handlers return to name the
// page to go to, so the two uses must stay in step.
constexpr int kLevelPage = 1011;
constexpr int kSwitchPage = 1012;
constexpr int kTimePage = 1013;
constexpr int kDirectionPage = 1014;
constexpr int kWindowPage = 1015;
constexpr int kWidth = 240;
constexpr int kHeight = 120;
// The compass's place on the direction page, in dialog units.
constexpr int kCompassX = 20;
constexpr int kCompassY = 40;
constexpr int kCompassSide = 70;

constexpr unsigned kBackNext = PSWIZB_BACK | PSWIZB_NEXT;

}  // namespace

const DialogTemplate CLgtClcLvlPag::kDialog{
    .id = kLevelPage,
    .caption = "画質のレベル",
    .width = kWidth,
    .height = kHeight,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "画質のレベルを指定してください。", 13, 10, 210, 10},
        {ControlKind::kLabel, IDC_STATIC, "（高画質になるほど計算は遅くなります。）", 13, 24, 210, 10},
        {ControlKind::kLabel, IDC_STATIC, "低画質", 13, 56, 30, 8},
        {ControlKind::kSlider, CLgtClcLvlPag::kQuality, "", 45, 52, 140, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高画質", 190, 56, 30, 8},
    }};

CLgtClcLvlPag::CLgtClcLvlPag() : CPropertyPage(kDialog) {}

// The first page has nothing before it, so it offers Next alone. The slider is placed again from
// m_quality at every visit, which brings an earlier choice back.
bool CLgtClcLvlPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  auto* slider = Item<CSliderCtrl>(kQuality);
  slider->SetRange(0, kQualitySteps);
  slider->SetPos(m_quality + kQualityOffset);
  return true;
}

int CLgtClcLvlPag::OnWizardNext() {
  // Takes off the offset that OnSetActive added, so an unmoved slider returns the quality it was
  // given, as long as that lay within the range. Next is the only place where the slider is read.
  m_quality = Item<CSliderCtrl>(kQuality)->GetPos() - kQualityOffset;
  return kSwitchPage;
}

const DialogTemplate CLgtClcSwtPag::kDialog{
    .id = kSwitchPage,
    .caption = "機能の選択",
    .width = kWidth,
    .height = kHeight,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "使用する機能を選んでください。", 13, 10, 210, 10},
        {ControlKind::kCheckBox, CLgtClcSwtPag::kDaylight, "昼光を使用する", 20, 34, 150, 10},
        {ControlKind::kLabel, IDC_STATIC, "（窓から入る太陽光や天空光を扱います。）", 32, 47, 200, 10},
        {ControlKind::kCheckBox, CLgtClcSwtPag::kDimming, "調光機能を使用する", 20, 68, 150, 10},
        {ControlKind::kLabel, IDC_STATIC, "（計算後に照明の調整ができます。）", 32, 81, 200, 10},
    }};

CLgtClcSwtPag::CLgtClcSwtPag() : CPropertyPage(kDialog) {
  // Reads the boxes at every click, because OnWizardNext chooses its page from m_useDaylight
  // without reading the controls itself.
  for (const int id : {kDaylight, kDimming}) OnClicked(id, [this] { UpdateData(true); });
}

bool CLgtClcSwtPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(kBackNext);
  return true;
}

void CLgtClcSwtPag::DoDataExchange(CDataExchange& dx) {
  dx.Check(kDaylight, m_useDaylight);
  dx.Check(kDimming, m_useDimming);
}

// With daylight off the route goes from 1012 straight to 1015. The date and north angle are then
// not asked for, but ReadBack still returns whatever their pages hold.
int CLgtClcSwtPag::OnWizardNext() { return m_useDaylight != 0 ? kTimePage : kWindowPage; }

int CLgtClcSwtPag::OnWizardBack() { return kLevelPage; }

const DialogTemplate CLgtClcTimPag::kDialog{
    .id = kTimePage,
    .caption = "日時の設定",
    .width = kWidth,
    .height = kHeight,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "照明計算を行う日時を指定してください。", 13, 10, 210, 10},
        {ControlKind::kLabel, IDC_STATIC, "日付：", 30, 40, 28, 8},
        {ControlKind::kDatePicker, CLgtClcTimPag::kDate, "", 60, 38, 80, 12},
        {ControlKind::kLabel, IDC_STATIC, "時刻：", 30, 62, 28, 8},
        {ControlKind::kTimePicker, CLgtClcTimPag::kTime, "", 60, 60, 80, 12},
    }};

// Two pickers edit one moment: whichever changes supplies the value and the other is brought into
// line.
CLgtClcTimPag::CLgtClcTimPag() : CPropertyPage(kDialog) {
  OnChanged(kDate, [this] { PickerChanged(kDate, kTime); });
  OnChanged(kTime, [this] { PickerChanged(kTime, kDate); });
}

bool CLgtClcTimPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(kBackNext);
  Item<CDateTimeCtrl>(kDate)->SetTime(m_dateTime);
  Item<CDateTimeCtrl>(kTime)->SetTime(m_dateTime);
  return true;
}

// The whole moment is taken from the changed picker, not just its date or its time. Without the
// copy to the other one, a new day followed by a new hour would bring back the old day, since the
// time picker would still hold it.
void CLgtClcTimPag::PickerChanged(int from, int to) {
  m_dateTime = Item<CDateTimeCtrl>(from)->GetTime();
  Item<CDateTimeCtrl>(to)->SetTime(m_dateTime);
}

int CLgtClcTimPag::OnWizardNext() { return kDirectionPage; }

int CLgtClcTimPag::OnWizardBack() { return kSwitchPage; }

// The compass is not in this list; CreateControls adds it inside the empty group box. The box
// spans 13 to 97 across and 32 to 116 down, the compass 20 to 90 and 40 to 110, so moving one
// means moving the other.
const DialogTemplate CLgtClcDirPag::kDialog{
    .id = kDirectionPage,
    .caption = "方角の設定",
    .width = kWidth,
    .height = kHeight,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "作業平面の北の方角を指定してください。", 13, 6, 220, 10},
        {ControlKind::kLabel, IDC_STATIC, "（作業平面の緑の軸が０度になります。）", 13, 19, 220, 10},
        {ControlKind::kGroupBox, IDC_STATIC, "", 13, 32, 84, 84},
        {ControlKind::kLabel, IDC_STATIC, "角度：", 110, 70, 25, 8},
        {ControlKind::kEdit, CLgtClcDirPag::kAngle, "", 137, 68, 40, 12},
    }};

CLgtClcDirPag::CLgtClcDirPag() : CPropertyPage(kDialog) {
  // The compass follows the typing only while the text parses as an angle; a half-typed entry
  // leaves it where it was. The handler does not rewrite the field, so the typing is not
  // disturbed.
  OnChanged(kAngle, [this] {
    if (ParseNorth(GetItemText(kAngle), m_northAngle)) Item<CCompassCtrl>(kCompass)->SetNorth(m_northAngle);
  });
}

// The compass is made by hand after the base class has built the template's controls. Registering
// it under kCompass lets the other methods find it through Item, and as a Qt child of the page it
// is deleted with the page.
void CLgtClcDirPag::CreateControls() {
  CPropertyPage::CreateControls();
  auto* compass = new CCompassCtrl(this);
  compass->setGeometry(MapDialogRect(kCompassX, kCompassY, kCompassSide, kCompassSide));
  AddControl(kCompass, compass);
  // The opposite direction to typing: the drag supplies the number and the field is rewritten from
  // it.
  connect(compass, &CCompassCtrl::Dragged, this, [this](double angle) {
    m_northAngle = angle;
    SetItemText(kAngle, FormatNorth(m_northAngle));
  });
}

bool CLgtClcDirPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(kBackNext);
  SetItemText(kAngle, FormatNorth(m_northAngle));
  Item<CCompassCtrl>(kCompass)->SetNorth(m_northAngle);
  return true;
}

void CLgtClcDirPag::DoDataExchange(CDataExchange& dx) { ExchangeNorth(dx, *this, kAngle, m_northAngle); }

int CLgtClcDirPag::OnWizardNext() { return kWindowPage; }

int CLgtClcDirPag::OnWizardBack() { return kTimePage; }

const DialogTemplate CLgtClcWdwPag::kDialog{
    .id = kWindowPage,
    .caption = "ライティングウィンドウの設定",
    .width = kWidth,
    .height = kHeight,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "ライティングウィンドウの設定を選んでください。", 13, 10, 220, 10},
        {ControlKind::kRadioButton, CLgtClcWdwPag::kOpen, "ライティングウィンドウを開く", 20, 36, 200, 10, kGroup},
        {ControlKind::kRadioButton, CLgtClcWdwPag::kOpenAndCalculate, "ライティングウィンドウを開いて計算を開始する",
         20, 54, 210, 10},
        {ControlKind::kRadioButton, CLgtClcWdwPag::kNoWindow, "ライティングウィンドウを開かない", 20, 72, 200, 10},
    }};

CLgtClcWdwPag::CLgtClcWdwPag() : CPropertyPage(kDialog) {}

bool CLgtClcWdwPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  return true;
}

// m_windowMode is the position in the radio group that starts at kOpen: 0 opens the window, 1 also
// starts the calculation, 2 opens none. Reordering the buttons would change what the set-up's
// value means.
void CLgtClcWdwPag::DoDataExchange(CDataExchange& dx) { dx.Radio(kOpen, m_windowMode); }

// Retraces the route taken by the switch page: to the direction page with daylight on, otherwise
// to the switch page, which is also the answer when no switch page was linked. The radio choice is
// read first so that it is not lost on leaving.
int CLgtClcWdwPag::OnWizardBack() {
  UpdateData(true);
  return m_switchPage != nullptr && m_switchPage->m_useDaylight != 0 ? kDirectionPage : kSwitchPage;
}

// Last reading of the radio buttons before ReadBack; its result is passed on as the answer to
// whether the wizard may finish.
bool CLgtClcWdwPag::OnWizardFinish() { return UpdateData(true); }

CLgtClcWiz::CLgtClcWiz() : CPropertySheet(kCaption) {
  setObjectName("lgt::CLgtClcWiz");
  // The pointer stays valid because both pages are members of this wizard and live equally long.
  m_windowPage.m_switchPage = &m_switchPage;
  // The list type is spelled out because the pointers are of five different classes, from which
  // the compiler could not deduce a common element type.
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_levelPage, &m_switchPage, &m_timePage,
                                                                   &m_directionPage, &m_windowPage}) {
    AddPage(page);
  }
  SetWizardMode();
}

CLgtClcWiz::~CLgtClcWiz() = default;

// Must run before DoModal, since the pages show these members as they become active. ReadBack is
// its mirror, so a new setting needs a line in both.
void CLgtClcWiz::Fill(const CLightSetup& setup) {
  m_levelPage.m_quality = setup.quality;
  m_switchPage.m_useDaylight = setup.useDaylight;
  m_switchPage.m_useDimming = setup.useDimming;
  m_timePage.m_dateTime = CTime(setup.dateTime);
  m_directionPage.m_northAngle = setup.northAngle;
  m_windowPage.m_windowMode = setup.windowMode;
}

void CLgtClcWiz::ReadBack(CLightSetup& setup) const {
  setup.quality = m_levelPage.m_quality;
  setup.useDaylight = m_switchPage.m_useDaylight;
  setup.useDimming = m_switchPage.m_useDimming;
  setup.dateTime = static_cast<int32_t>(m_timePage.m_dateTime.GetTime());
  setup.northAngle = m_directionPage.m_northAngle;
  setup.windowMode = m_windowPage.m_windowMode;
}

int OpenLgtWiz(CLightSetup& setup) {
  CLgtClcWiz wizard;
  wizard.Fill(setup);
  // The pages worked on copies, so returning here simply drops the edits.
  if (wizard.DoModal() != ID_WIZFINISH) return 0;
  wizard.ReadBack(setup);
  return 1;
}

}  // namespace lgt
