/*
 * Edits how a calculated light document is displayed: brightness, contrast, gamma, ambient light
 * and a colour balance for three tonal parts. Fill turns the document's values into the units
 * shown, and WriteBack turns them back, either from Apply while the dialog is open or from
 * OpenDisplay after OK. The three colour rows are a view on m_balance: LoadRows fills them for the
 * chosen part and StoreRows puts them back. Two flags guard that step, m_rowsMixed for parts that
 * differ and m_rowsTyped for colour fields edited since the rows were loaded. What Apply has
 * written is not undone by a later cancel.
 */
#include "light/dialogs/LgtDspDlg.h"

#include "light/dialogs/LightScales.h"
#include "light/doc/LightDoc.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"

using namespace orv;

namespace lgt {
namespace {

constexpr double kExposureScale = 10000.0;  // brightness = this / exposure
constexpr double kPercent = 100.0;
constexpr float kMaxAmbient = 1000.0f;
// The lower limit also keeps WriteBack from dividing by zero. The accepted brightness range
// corresponds to exposures from 100000 down to 0.01.
constexpr double kMinBrightness = 0.1;
constexpr double kMaxBrightness = 1000000.0;
constexpr double kMinGamma = 0.1;
constexpr double kMaxGamma = 10.0;
constexpr int kTicks = 2;

// Compares exactly and ignores the fourth channel. Exact comparison is enough because StoreRows,
// working on the whole, gives the three parts identical values.
bool SameChannels(const CColor& a, const CColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

using DspDlg = CLgtDspDlg;
// Ties a slider to its scale and the member it edits. Setting up, reading and showing the sliders
// go through this one table, so a new slider needs a row here.
const SliderRow<DspDlg> kDisplayRows[] = {
    {DspDlg::kBrightnessSlider, &kBrightnessScale, &DspDlg::m_brightness, kTicks},
    {DspDlg::kGammaSlider, &kGammaScale, &DspDlg::m_gamma, kTicks},
    {DspDlg::kContrastSlider, &kPercentScale, &DspDlg::m_contrast, kTicks},
    {DspDlg::kRedSlider, &kPercentScale, &DspDlg::m_red, kTicks},
    {DspDlg::kGreenSlider, &kPercentScale, &DspDlg::m_green, kTicks},
    {DspDlg::kBlueSlider, &kPercentScale, &DspDlg::m_blue, kTicks},
    {DspDlg::kAmbientSlider, &kAmbientScale, &DspDlg::m_ambientScale, kTicks},
};

// A name, the words at the slider's two ends, the slider and its field.
constexpr RowCell kSettingCells[] = {
    {ControlKind::kLabel, 10, 4, 40, 8},
    {ControlKind::kLabel, 52, 4, 10, 8},
    {ControlKind::kSlider, 62, 0, 100, 16, kAutoTicks},
    {ControlKind::kLabel, 164, 4, 10, 8},
    {ControlKind::kEdit, 178, 2, 44, 12},
};
constexpr RowCell kChannelCells[] = {
    {ControlKind::kLabel, 14, 4, 44, 8},
    {ControlKind::kLabel, 60, 4, 8, 8},
    {ControlKind::kSlider, 68, 0, 100, 15, kAutoTicks},
    {ControlKind::kLabel, 170, 4, 14, 8},
    {ControlKind::kEdit, 188, 2, 40, 12},
};

// y is the top of the row and the cells hold offsets from it: at y 28 the slider starts at 28, the
// words at 32 and the field at 30.
void AddSetting(DialogTemplate& t, int y, const char* name, const char* low, int slider, const char* high, int field) {
  AddRow(t, kSettingCells, y, {{IDC_STATIC, name}, {IDC_STATIC, low}, {slider}, {IDC_STATIC, high}, {field}});
}

void AddChannel(DialogTemplate& t, int y, const char* name, int slider, int field) {
  AddRow(t, kChannelCells, y, {{IDC_STATIC, name}, {IDC_STATIC, "0"}, {slider}, {IDC_STATIC, "100"}, {field}});
}

DialogTemplate MakeDisplayTemplate() {
  DialogTemplate t{.id = 132, .caption = "表示の設定", .width = 300, .height = 212};
  AddSetting(t, 8, "明るさ", "暗", DspDlg::kBrightnessSlider, "明", DspDlg::kBrightnessEdit);
  AddSetting(t, 28, "ｺﾝﾄﾗｽﾄ", "弱", DspDlg::kContrastSlider, "強", DspDlg::kContrastEdit);
  AddSetting(t, 48, "ｶﾞﾝﾏ補正", "濃", DspDlg::kGammaSlider, "淡", DspDlg::kGammaEdit);
  // The ambient row is written out by hand with the same offsets from 68, because its name is a
  // check box and its end words need ids for EnableAmbient.
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kCheckBox, DspDlg::kAmbientOn, "周囲光", 10, 72, 40, 10},
                        {ControlKind::kLabel, DspDlg::kAmbientDark, "暗", 52, 72, 10, 8},
                        {ControlKind::kSlider, DspDlg::kAmbientSlider, "", 62, 68, 100, 16, kAutoTicks},
                        {ControlKind::kLabel, DspDlg::kAmbientBright, "明", 164, 72, 10, 8},
                        {ControlKind::kEdit, DspDlg::kAmbientEdit, "", 178, 70, 44, 12},
                        {ControlKind::kGroupBox, IDC_STATIC, "色のﾊﾞﾗﾝｽ", 7, 90, 286, 94},
                        {ControlKind::kRadioButton, DspDlg::kAll, "全体 ( すべての色 )", 14, 102, 130, 10, kGroup},
                        {ControlKind::kRadioButton, DspDlg::kHighlight, "ﾊｲﾗｲﾄ ( 明るい色)", 150, 102, 130, 10},
                        {ControlKind::kRadioButton, DspDlg::kMidtone, "中間色 ( 中間の色 )", 14, 114, 130, 10},
                        {ControlKind::kRadioButton, DspDlg::kShadow, "ｼｬﾄﾞｳ ( 暗い色 )", 150, 114, 130, 10},
                    });
  AddChannel(t, 128, "赤の強さ：", DspDlg::kRedSlider, DspDlg::kRedEdit);
  AddChannel(t, 146, "緑の強さ：", DspDlg::kGreenSlider, DspDlg::kGreenEdit);
  AddChannel(t, 164, "青の強さ：", DspDlg::kBlueSlider, DspDlg::kBlueEdit);
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kButton, DspDlg::kReset, "ﾘｾｯﾄ(&R)", 7, 192, 50, 14},
                                          {ControlKind::kDefaultButton, IDOK, "OK", 131, 192, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 187, 192, 50, 14},
                                          {ControlKind::kButton, DspDlg::kApply, "適用(&A)", 243, 192, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CLgtDspDlg::kDialog = MakeDisplayTemplate();

// Binds a reference to *doc.clc, so the document must already have a calculation; OpenDisplay
// checks this first.
CLgtDspDlg::CLgtDspDlg(CLightDoc& doc, QWidget* parent) : CDialog(kDialog, parent), m_doc(doc), m_calc(*doc.clc) {
  for (const int id : {kAll, kHighlight, kMidtone, kShadow}) {
    OnClicked(id, [this] {
      // Reading first brings in the newly chosen m_part, which LoadRows needs to pick the balance
      // to show.
      UpdateData(true);
      LoadRows();
      SetSliders();
      UpdateData(false);
    });
  }
  // Remembers that a colour was typed, so that ReadControls can tell entered rows from the zeros
  // shown for differing parts.
  for (const int id : {kRedEdit, kGreenEdit, kBlueEdit}) OnChanged(id, [this] { m_rowsTyped = true; });
  OnClicked(kReset, [this] { Reset(); });
  OnClicked(kApply, [this] { Apply(); });
  OnClicked(kAmbientOn, [this] {
    ReadControls();
    EnableAmbient();
    UpdateData(false);
  });
}

// Must run before DoModal, as OnInitDialog builds the rows and sliders from these members. The
// exposure is a divisor and must not be zero.
void CLgtDspDlg::Fill() {
  const CLgtDsp& display = m_calc.display;
  // Rounding makes the trip inexact: an exposure of 300 gives 33.333, shown as 33.3, which
  // WriteBack returns as about 300.3.
  m_brightness = RoundTenth(kExposureScale / display.exposure);
  m_gamma = display.gamma;
  m_contrast = display.contrast * kPercent;
  m_ambientScale = m_calc.ambientScale;
  m_ambientOn = m_calc.ambientOn;
  // The order has to match the CLgtDsp indices used in WriteBack and the radio buttons that follow
  // kAll.
  m_balance = {display.highlight, display.midtone, display.shadow};
}

// Const although it changes the document, because m_calc is a reference. It relies on ReadControls
// having accepted the fields and on StoreRows having moved the colour rows into m_balance.
void CLgtDspDlg::WriteBack() const {
  CLgtDsp& display = m_calc.display;
  display.exposure = kExposureScale / m_brightness;
  display.gamma = m_gamma;
  display.contrast = m_contrast / kPercent;
  m_calc.ambientScale = m_ambientScale;
  m_calc.ambientOn = static_cast<uint8_t>(m_ambientOn);
  display.highlight = m_balance[CLgtDsp::kHighlight];
  display.midtone = m_balance[CLgtDsp::kMidtone];
  display.shadow = m_balance[CLgtDsp::kShadow];
}

bool CLgtDspDlg::OnInitDialog() {
  InitSliders<DspDlg>(*this, kDisplayRows);
  m_part = 0;
  // The rows must be loaded before SetSliders, which places the colour sliders from m_red, m_green
  // and m_blue.
  LoadRows();
  SetSliders();
  CDialog::OnInitDialog();
  EnableAmbient();
  return true;
}

void CLgtDspDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kAmbientEdit, m_ambientScale, 0.0f, kMaxAmbient, "周囲光");
  dx.Check(kAmbientOn, m_ambientOn);
  dx.Text(kBrightnessEdit, m_brightness, kMinBrightness, kMaxBrightness, "明るさ");
  dx.Text(kContrastEdit, m_contrast, 0.0, kPercent, "ｺﾝﾄﾗｽﾄ");
  dx.Text(kGammaEdit, m_gamma, kMinGamma, kMaxGamma, "ｶﾞﾝﾏ補正");
  dx.Text(kRedEdit, m_red, 0.0, kPercent, "赤の強さ");
  dx.Text(kGreenEdit, m_green, 0.0, kPercent, "緑の強さ");
  dx.Text(kBlueEdit, m_blue, 0.0, kPercent, "青の強さ");
  // m_part is 0 for the whole, then 1 highlight, 2 midtone and 3 shadow, so m_part - 1 is the
  // index into m_balance.
  dx.Radio(kAll, m_part);
}

void CLgtDspDlg::OnOK() {
  if (!ReadControls()) return;
  StoreRows();
  EndDialog(IDOK);
}

void CLgtDspDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (!TakeSlider<DspDlg>(*this, kDisplayRows, id, pos)) return;
  // A colour slider moved on the whole sets all three parts to the rows shown.
  if (id == kRedSlider || id == kGreenSlider || id == kBlueSlider) m_rowsMixed = false;
  // The fields are shown again over what was typed and not read.
  m_rowsTyped = false;
  // Runs for the other sliders too, writing the current rows back to the chosen part. While the
  // parts still differ on the whole view, m_rowsMixed makes it do nothing, so a move of the
  // brightness slider does not flatten them.
  StoreRows();
  UpdateData(false);
}

// Fills the rows from m_balance and clears both flags. On the whole view the common colour is
// shown if the parts agree; otherwise the rows show 0 and m_rowsMixed records that this is no real
// value.
void CLgtDspDlg::LoadRows() {
  CColor shown;
  m_rowsMixed = false;
  m_rowsTyped = false;
  if (m_part == 0) {
    const bool same = SameChannels(m_balance[0], m_balance[1]) && SameChannels(m_balance[0], m_balance[2]);
    m_rowsMixed = !same;
    shown = same ? m_balance[0] : CColor();
  } else {
    // m_part 2 reads index 1, the midtone. A part outside 1 to 3 makes at() throw instead of
    // reading past the array.
    shown = m_balance.at(static_cast<size_t>(m_part - 1));
  }
  m_red = RoundTenth(shown.r * kPercent);
  m_green = RoundTenth(shown.g * kPercent);
  m_blue = RoundTenth(shown.b * kPercent);
}

// Returns false when a field is refused, and Apply and OnOK then stop before storing anything.
// Once one colour has been typed, the three rows count as given, including those left at 0.
bool CLgtDspDlg::ReadControls() {
  if (!UpdateData(true)) return false;
  if (m_rowsTyped) m_rowsMixed = false;
  return true;
}

void CLgtDspDlg::StoreRows() {
  // Rows still at the 0 shown for differing parts were not given by the user.
  if (m_rowsMixed) return;
  for (size_t i = 0; i < m_balance.size(); ++i) {
    // The whole writes three parts, a single part only its own: m_part 3 passes i = 2 alone. A row
    // of 25 is stored as 0.25, and the fourth channel is left as it is.
    if (m_part != 0 && static_cast<size_t>(m_part - 1) != i) continue;
    m_balance[i].r = static_cast<float>(m_red / kPercent);
    m_balance[i].g = static_cast<float>(m_green / kPercent);
    m_balance[i].b = static_cast<float>(m_blue / kPercent);
  }
}

void CLgtDspDlg::SetSliders() { ShowSliders<DspDlg>(*this, kDisplayRows); }

void CLgtDspDlg::EnableAmbient() {
  for (const int id : {kAmbientEdit, kAmbientSlider, kAmbientDark, kAmbientBright}) EnableItem(id, m_ambientOn != 0);
}

// Writes to the document without closing. The rows must be stored before WriteBack, which copies
// m_balance, and InitAmbient follows so that it runs with the new ambient values in place.
// SetSliders moves the sliders to numbers that were typed.
void CLgtDspDlg::Apply() {
  if (!ReadControls()) return;
  StoreRows();
  WriteBack();
  SetSliders();
  m_calc.InitAmbient(0);
  m_doc.state.redrawRequest = 1;
  m_doc.state.modified = 1;
}

// Clears only the colour balance, for all three parts whichever is selected, and only in the
// dialog; the document changes with Apply or OK. Since the parts are now equal, LoadRows clears
// m_rowsMixed and the zeros count as real values.
void CLgtDspDlg::Reset() {
  for (CColor& balance : m_balance) balance = CColor(0.0f, 0.0f, 0.0f);
  LoadRows();
  SetSliders();
  UpdateData(false);
}

int OpenDisplay(CLightDoc& doc) {
  // Without a calculation there is nothing to display, and the dialog's constructor would
  // dereference the null pointer.
  if (doc.clc == nullptr) return 0;
  CLgtDspDlg dialog(doc);
  dialog.Fill();
  // A cancel returns 0 even when Apply has already changed the document, and Apply has by then set
  // the redraw and modified flags itself.
  if (dialog.DoModal() != IDOK) return 0;
  dialog.WriteBack();
  return 1;
}

}  // namespace lgt
