/*
 * Edits a lamp on a private working copy and shows its light pattern while the user changes it.
 * SetData fills the copy and the members behind the fields, the handlers change both, and GetData
 * writes the result into the caller's lamp. Brightness, length, name and file name live in the
 * members until they are stored, while colour, kind, method and the angles' exponent and
 * half-angle are set in the working lamp, from which the preview is drawn. Handlers that rewrite
 * the fields through Refresh first call KeepTypedFields, so that half-finished typing survives.
 */
#include "views/dialogs/LmpDlg.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "light/app/LightApp.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/ui/CommonDialogs.h"
#include "views/dialogs/PreviewPicture.h"
#include "views/dialogs/SliderScales.h"
#include "views/library/ListSave.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

using namespace orv;

namespace vw {
namespace {

// These upper limits serve both the checked exchange in DoDataExchange and the quiet one in
// KeepTypedFields, so both accept the same numbers.
constexpr float kMaxBrightness = 100000.0f;
constexpr float kMaxLength = 10000.0f;
// The four numbers as their labels and messages name them.
constexpr char kBrightnessName[] = "明るさ";
constexpr char kSpreadName[] = "広がり角";
constexpr char kLengthName[] = "長さ";
constexpr char kCutName[] = "ｶｯﾄ角";
constexpr float kLineLength = 1000.0f;  // mm, what choosing a line source sets
constexpr char kWebFilter[] = "配光ﾌｧｲﾙ (*.pwy)|*.pwy||";
constexpr float kNewLampBrightness = 100.0f;
constexpr double kNewLampHalfAngle = 20.0;  // degrees at half intensity
// The lamp's preset byte: 0..14 a preset, anything else user defined.
constexpr uint8_t kUserDefinedPreset = 255;
// The thumbnail that a lamp file carries.
constexpr int kListImageWidth = 73;
constexpr int kListImageHeight = 60;

// Entry 0 is the user-defined colour and entry n stands for preset n - 1, hence one entry more
// than there are presets.
constexpr std::array<const char*, kLampPresetCount + 1> kColorEntries = {
    "ﾕｰｻﾞｰ定義", "白熱電球", "蛍光ﾗﾝﾌﾟ", "ﾊﾛｹﾞﾝﾗﾝﾌﾟ", "ﾛｰｿｸの火", "1000K", "2000K",  "3000K",
    "4000K",     "5000K",    "6000K",    "7000K",     "8000K",    "9000K", "10000K", "11000K"};
// The method entries "均一", "ｽﾎﾟｯﾄ", "配光" in list order.
constexpr std::array<uint8_t, 3> kMethods = {CLamp::kDistributionUniform, CLamp::kDistributionSpot,
                                             CLamp::kDistributionWeb};
// Shown as a plain spot: a spot whose cone is the whole hemisphere.
constexpr uint8_t kWideSpot = 3;

// Gives -1 for a byte outside the presets, which Refresh shows as entry 0. Byte 2 becomes entry 3,
// "ﾊﾛｹﾞﾝﾗﾝﾌﾟ"; byte 255 becomes entry 0.
int PresetOf(const CLamp& lamp) { return lamp.m_preset < kLampPresetCount ? lamp.m_preset : -1; }

// The list position of an emission method, or -1 for a method that the list does not offer.
int EntryOf(uint8_t method) {
  for (size_t i = 0; i < kMethods.size(); ++i) {
    if (kMethods[i] == method) return static_cast<int>(i);
  }
  return -1;
}

// Angles of damaged lamps are shown within the fields' range.
double HeldAngle(double degrees) {
  // NaN has to be tested first, because it compares false with both limits and std::clamp would
  // hand it back unchanged.
  return std::isnan(degrees) ? kLampMaxAngle : std::clamp(degrees, 0.0, kLampMaxAngle);
}

// One slider row of the emission group: label, slider, field and unit.
std::array<ControlTemplate, 4> Row(int label, const std::string& text, int slider, int field, int unit,
                                   const char* unitText, int y) {
  // Label and unit sit 2 lower than the slider and the field, so that their text lines up with the
  // number.
  return {{{ControlKind::kLabel, label, text, 9, y + 2, 40, 8},
           {ControlKind::kSlider, slider, "", 50, y, 56, 13, kAutoTicks},
           {ControlKind::kEdit, field, "", 107, y, 29, 12, kRightAlign},
           {ControlKind::kLabel, unit, unitText, 138, y + 2, 10, 8}}};
}

DialogTemplate MakeTemplate() {
  using C = CLmpDlg;
  DialogTemplate t{.id = 226, .caption = "光源の設定", .width = 205, .height = 177};
  t.controls = {
      {ControlKind::kPicture, C::kPreview, "", 6, 5, 58, 50, kFrame | kCentre},
      {ControlKind::kLabel, IDC_STATIC, "名前：", 70, 7, 24, 8},
      {ControlKind::kEdit, C::kName, "", 95, 5, 55, 12},
      {ControlKind::kGroupBox, IDC_STATIC, "光源の色", 70, 23, 80, 31},
      {ControlKind::kComboBox, C::kColorList, "", 74, 36, 55, 120},
      {ControlKind::kColorButton, C::kColor, "", 132, 36, 13, 13},
      {ControlKind::kGroupBox, IDC_STATIC, "光源の種類", 5, 60, 145, 31},
      {ControlKind::kComboBox, C::kKind, "", 9, 72, 42, 40},
      {ControlKind::kLabel, C::kLengthLabel, FieldLabel(kLengthName), 55, 75, 22, 8},
      {ControlKind::kEdit, C::kLength, "", 79, 72, 48, 12, kRightAlign},
      {ControlKind::kLabel, C::kLengthUnit, "mm", 130, 75, 14, 8},
      {ControlKind::kGroupBox, IDC_STATIC, "光源の放射方法", 5, 95, 145, 77},
      {ControlKind::kComboBox, C::kMethod, "", 9, 107, 42, 50},
      {ControlKind::kButton, C::kWebFile, "配光ﾌｧｲﾙ", 55, 107, 50, 13},
      {ControlKind::kEdit, C::kWebFileName, "", 108, 107, 38, 12, kDisabled | kReadOnly},
  };
  for (const auto& row :
       {Row(C::kBrightnessLabel, FieldLabel(kBrightnessName), C::kBrightnessSlider, C::kBrightness, C::kBrightnessUnit,
            "cd", 125),
        Row(C::kSpreadLabel, FieldLabel(kSpreadName), C::kSpreadSlider, C::kSpread, C::kSpreadUnit, "度", 140),
        Row(C::kCutLabel, FieldLabel(kCutName), C::kCutSlider, C::kCut, C::kCutUnit, "度", 155)}) {
    // The three rows stand 15 apart, at 125, 140 and 155; the last slider ends at 168, inside the
    // group box that reaches down to 172.
    t.controls.insert(t.controls.end(), row.begin(), row.end());
  }
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kDefaultButton, IDOK, "OK", 155, 5, 45, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 155, 23, 45, 14},
                        {ControlKind::kButton, C::kSaveToList, "ﾘｽﾄに保存", 155, 41, 45, 14},
                        {ControlKind::kButton, C::kUpdate, "更新", 155, 59, 45, 14, kHidden | kDisabled},
                    });
  return t;
}

}  // namespace

const DialogTemplate CLmpDlg::kDialog = MakeTemplate();

// The working lamp exists from the start, so the handlers need no null check. A caller that passes
// a non-zero argument is expected to load a lamp with SetData.
CLmpDlg::CLmpDlg(int saveToList, int second, QWidget* parent)
    : CDialog(kDialog, parent), m_saveToList(saveToList), m_work(std::make_unique<CLamp>()) {
  if (saveToList == 0 && second == 0) {
    m_work->SetDefault();
    m_work->m_lightType = CLamp::kLightPoint;
    m_work->m_distribution = CLamp::kDistributionSpot;
    m_work->m_intensity = kNewLampBrightness;
    // Solves cos(20°)^n = 0.5 for n: ln 0.5 / ln 0.9397 is about 11.14, the exponent at which the
    // light falls to half at 20 degrees.
    m_work->m_spotExponent =
        static_cast<float>(std::log(0.5) / std::log(std::cos(kNewLampHalfAngle * std::numbers::pi / 180.0)));
    // Fills the members from the lamp just built. Passing the working lamp itself works because
    // SetData copies it before replacing m_work.
    SetData(*m_work);
  }
  for (const int field : {kBrightness, kSpread, kCut}) {
    // Runs on each edit of a number. The preview follows while the exchange accepts the fields;
    // the text is not written back here, so it does not change under the user's cursor.
    OnChanged(field, [this] {
      if (UpdateData(true)) {
        TakeAngles();
        RenderPreview();
      }
    });
  }
  OnClicked(kUpdate, [this] {
    if (UpdateData(true)) {
      TakeFields();
      RenderPreview();
      Refresh();
    }
  });
  OnSelChange(kColorList, [this] { ChoosePreset(); });
  OnClicked(kColor, [this] { ChooseColorOfLamp(); });
  OnSelChange(kKind, [this] { ChooseKind(); });
  OnSelChange(kMethod, [this] { ChooseMethod(); });
  OnClicked(kSaveToList, [this] { SaveToList(); });
  OnClicked(kWebFile, [this] { ChooseWebFile(); });
}

CLmpDlg::~CLmpDlg() = default;

void CLmpDlg::SetData(const CLamp& lamp) {
  // The copy is finished in a local pointer and moved into m_work last, so the argument may be the
  // old working lamp.
  auto work = std::make_unique<CLamp>(lamp);
  work->SetThumbnail(nullptr);
  m_name = work->GetTreeInfo()->GetName();
  // Equal names mean that the user has typed none yet, which lets ChooseWebFile rename the lamp.
  m_givenName = m_name;
  m_brightness = work->m_intensity;
  m_length = work->m_length;
  m_fileName = work->m_webFileName;
  m_spread = SpreadFromExponent(work->m_spotExponent);
  m_cut = CutFromHalfAngle(work->m_cutoff);
  // Exponent 1 falls to half at 60 degrees, which the spread field counts threefold as 180, and a
  // half-angle of 90 degrees makes a whole cone of 180. That is why both fields go to their
  // maximum.
  if (work->m_distribution == kWideSpot) {
    work->m_distribution = CLamp::kDistributionSpot;
    work->m_spotExponent = 1.0f;
    work->m_cutoff = static_cast<float>(std::numbers::pi / 2);
    m_spread = m_cut = kLampMaxAngle;
  }
  // Holds just the shown angles in range; the working lamp keeps its own exponent and half-angle
  // until TakeAngles runs.
  m_spread = HeldAngle(m_spread);
  m_cut = HeldAngle(m_cut);
  m_work = std::move(work);
}

int CLmpDlg::GetData(CLamp& lamp) {
  lamp.SetWeb(nullptr);
  // A distribution left over from an earlier choice of method must not travel with a uniform or
  // spot lamp, and neither must its file name.
  if (m_work->m_distribution != CLamp::kDistributionWeb) {
    m_work->SetWeb(nullptr);
    m_fileName.clear();
  }
  m_work->Calc();
  m_work->GetTreeInfo()->SetName(m_name);
  m_work->m_intensity = m_brightness;
  m_work->m_length = m_length;
  // The caller's thumbnail is copied before the assignment below replaces the whole lamp, then
  // handed back to it.
  std::unique_ptr<CBMP> ownPicture = lamp.GetThumbnail() ? std::make_unique<CBMP>(*lamp.GetThumbnail())
                                                         : std::unique_ptr<CBMP>();
  lamp = *m_work;
  lamp.SetThumbnail(std::move(ownPicture));
  lamp.m_webFileName = m_fileName;
  // From here the working lamp has no distribution, so a second GetData would pass none on unless
  // a lamp or file is loaded again.
  m_work->SetWeb(nullptr);
  return 1;
}

bool CLmpDlg::OnInitDialog() {
  EnableItem(kSaveToList, m_saveToList != 0);
  auto* colors = Item<CComboBox>(kColorList);
  for (const char* entry : kColorEntries) {
    colors->AddString(entry);
  }
  // The order matters: ChooseKind adds the entry's index to kLightPoint, and Refresh maps point to
  // 0 and line to 1.
  for (const char* entry : {"点光源", "線光源"}) {
    Item<CComboBox>(kKind)->AddString(entry);
  }
  // Must stay in the order of kMethods, which turns an entry into a method and back.
  for (const char* entry : {"均一", "ｽﾎﾟｯﾄ", "配光"}) {
    Item<CComboBox>(kMethod)->AddString(entry);
  }
  // The ranges are set before Refresh moves the sliders to the lamp's values.
  Item<CSliderCtrl>(kBrightnessSlider)->SetRange(0, kLampBrightnessSteps);
  for (const int slider : {kSpreadSlider, kCutSlider}) {
    Item<CSliderCtrl>(slider)->SetRange(0, kLampAngleSteps);
    Item<CSliderCtrl>(slider)->SetTicFreq(2);
  }
  // The colour button takes no part in DoDataExchange, so it is set by hand here and after each
  // change of colour.
  Item<CColorButton>(kColor)->SetColor(m_work->m_color.GetRGB());
  RenderPreview();
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

void CLmpDlg::DoDataExchange(CDataExchange& dx) {
  // The name is exchanged first, and the numbers then each have a range that saving checks. The
  // length is checked for a point source too, although its field is disabled.
  dx.Text(kName, m_name);
  dx.Text(kBrightness, m_brightness, 0.0f, kMaxBrightness, kBrightnessName);
  dx.Text(kSpread, m_spread, 0.0, kLampMaxAngle, kSpreadName);
  dx.Text(kLength, m_length, 0.0f, kMaxLength, kLengthName);
  dx.Text(kCut, m_cut, 0.0, kLampMaxAngle, kCutName);
  dx.Text(kWebFileName, m_fileName);
}

void CLmpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  const auto* slider = Item<CSliderCtrl>(id);
  if (!slider) {
    return;
  }
  const int pos = slider->GetPos();
  switch (id) {
    case kBrightnessSlider:
      // The scale depends on the emission method, so the same position can mean another
      // brightness. The working lamp is not touched, hence no new preview.
      m_brightness = PosToBrightness(pos, m_work->m_distribution);
      break;
    case kSpreadSlider:
      m_spread = kLampAngleScale.ToValue(pos);
      // The preview is drawn from the working lamp, so the exponent must be stored before
      // RenderPreview.
      m_work->m_spotExponent = static_cast<float>(ExponentFromSpread(m_spread));
      RenderPreview();
      break;
    case kCutSlider:
      m_cut = kLampAngleScale.ToValue(pos);
      m_work->m_cutoff = static_cast<float>(HalfAngleFromCut(m_cut));
      RenderPreview();
      break;
    default:
      // Scrolling from another control returns before the fields are rewritten.
      return;
  }
  UpdateData(false);
}

void CLmpDlg::OnOK() {
  if (!UpdateData(true)) {
    return;
  }
  TakeFields();
  // The result stays in the working lamp and the members; the caller fetches it with GetData.
  EndDialog(IDOK);
}

// Brings lists, sliders, enabled states and fields in line with the working lamp and the members.
// It ends by overwriting the fields, so typed text has to be read beforehand.
void CLmpDlg::Refresh() {
  const int preset = PresetOf(*m_work);
  Item<CComboBox>(kColorList)->SetCurSel(preset < 0 ? 0 : preset + 1);
  const int kind = m_work->m_lightType;
  // A kind that is neither point nor line selects no entry.
  Item<CComboBox>(kKind)->SetCurSel(kind == CLamp::kLightPoint ? 0 : (kind == CLamp::kLightLine ? 1 : -1));
  Item<CComboBox>(kMethod)->SetCurSel(EntryOf(m_work->m_distribution));
  Item<CSliderCtrl>(kBrightnessSlider)->SetPos(BrightnessToPos(m_brightness, m_work->m_distribution));
  Item<CSliderCtrl>(kSpreadSlider)->SetPos(kLampAngleScale.ToPos(m_spread));
  Item<CSliderCtrl>(kCutSlider)->SetPos(kLampAngleScale.ToPos(m_cut));
  const bool line = kind == CLamp::kLightLine;
  for (const int id : {kLengthLabel, kLength, kLengthUnit}) {
    EnableItem(id, line);
  }
  const bool spot = m_work->m_distribution == CLamp::kDistributionSpot;
  for (const int id : {kSpreadLabel, kSpreadSlider, kSpread, kSpreadUnit, kCutLabel, kCutSlider, kCut, kCutUnit}) {
    EnableItem(id, spot);
  }
  // A distribution file is chosen while the method is the distribution; its
  // name is shown, not typed.
  EnableItem(kWebFile, m_work->m_distribution == CLamp::kDistributionWeb);
  EnableItem(kWebFileName, false);
  SetItemText(kBrightnessUnit, "cd");
  UpdateData(false);
}

void CLmpDlg::RenderPreview() {
  auto* preview = Item<CPictureCtrl>(kPreview);
  // Without a preview control there is nowhere to show the picture, so nothing is rendered.
  if (!preview) {
    return;
  }
  const QSize size = PreviewSize(*preview);
  ShowPreview(*preview, m_work->MakeImage(size.width(), size.height()));
}

void CLmpDlg::TakeAngles() {
  // A spread of 60 means half intensity at 60 / 3 = 20 degrees, an exponent of about 11.14; a cut
  // of 90 gives a half-angle of 45 degrees, stored in radians.
  m_work->m_spotExponent = static_cast<float>(ExponentFromSpread(m_spread));
  m_work->m_cutoff = static_cast<float>(HalfAngleFromCut(m_cut));
}

void CLmpDlg::TakeFields() {
  // Rounding comes first, so that exponent and half-angle are computed from the numbers the fields
  // will show: 33.37 counts as 33.4.
  m_spread = ToTenth(m_spread);
  m_cut = ToTenth(m_cut);
  TakeAngles();
  m_work->m_intensity = m_brightness;
}

void CLmpDlg::ChoosePreset() {
  KeepTypedFields();
  const int entry = Item<CComboBox>(kColorList)->GetCurSel();
  // Covers both "ﾕｰｻﾞｰ定義" and no selection: the lamp keeps its present colour and just stops
  // counting as a preset.
  if (entry <= 0) {
    m_work->m_preset = kUserDefinedPreset;
    return;
  }
  m_work->m_preset = static_cast<uint8_t>(entry - 1);
  // Entry 1 takes preset 0, and so on down the list; at() throws rather than reading past the
  // table should list and table differ in length.
  m_work->m_color = LampPresetColors().at(static_cast<size_t>(entry - 1));
  RenderPreview();
  Item<CColorButton>(kColor)->SetColor(m_work->m_color.GetRGB());
  Refresh();
}

void CLmpDlg::ChooseColorOfLamp() {
  KeepTypedFields();
  COLORREF color = m_work->m_color.GetRGB();
  // Cancelling the colour dialog leaves colour and preset as they were.
  if (!ChooseColor(color, true)) {
    return;
  }
  m_work->m_color.SetRGB(color);
  m_work->Calc();
  RenderPreview();
  Item<CColorButton>(kColor)->SetColor(m_work->m_color.GetRGB());
  // Set before Refresh, so that the list changes to "ﾕｰｻﾞｰ定義" together with the new colour.
  m_work->m_preset = kUserDefinedPreset;
  Refresh();
}

void CLmpDlg::ChooseKind() {
  KeepTypedFields();
  const int entry = Item<CComboBox>(kKind)->GetCurSel();
  if (entry < 0) {
    return;
  }
  // Relies on kLightLine following directly after kLightPoint, as the list entries do.
  const auto kind = static_cast<uint8_t>(CLamp::kLightPoint + entry);
  // Choosing the present kind again must not replace a typed length with the default one.
  if (kind == m_work->m_lightType) {
    return;
  }
  // A line source starts at 1000 mm and a point source has length 0; the length typed for the
  // former kind is dropped.
  m_length = kind == CLamp::kLightLine ? kLineLength : 0.0f;
  m_work->m_length = m_length;
  m_work->m_lightType = kind;
  RenderPreview();
  Refresh();
}

void CLmpDlg::ChooseMethod() {
  KeepTypedFields();
  const int entry = Item<CComboBox>(kMethod)->GetCurSel();
  // No selection or the present method changes nothing.
  if (entry < 0 || kMethods.at(static_cast<size_t>(entry)) == m_work->m_distribution) {
    return;
  }
  m_work->m_distribution = kMethods.at(static_cast<size_t>(entry));
  m_work->Calc();
  RenderPreview();
  // Also moves the brightness slider, whose scale follows the method, and enables the controls
  // that belong to the new one.
  Refresh();
}

void CLmpDlg::KeepTypedFields() {
  m_name = GetItemText(kName);
  // A number being typed is kept as it stands; one that does not read yet
  // leaves the last value, as OK will say.
  const auto keep = [this](int id, float& value, float most) {
    bool ok = false;
    const float typed = QString::fromStdString(GetItemText(id)).trimmed().toFloat(&ok);
    // " 250 " gives 250, while "", "12a", "-5" or a number above the limit leaves the last value
    // and shows no message. NaN fails the comparison as well.
    if (ok && typed >= 0.0f && typed <= most) value = typed;
  };
  keep(kBrightness, m_brightness, kMaxBrightness);
  keep(kLength, m_length, kMaxLength);
}

void CLmpDlg::ChooseWebFile() {
  FileDialogRequest request;
  request.filter = kWebFilter;
  request.initialDir = theApp.m_folders.lampWeb;
  const FileDialogResult chosen = RunFileDialog(request);
  if (!chosen.ok) {
    return;
  }
  const std::filesystem::path file(chosen.path);
  // Remembered before loading, so the next choice opens in this folder even if the file turns out
  // to be unreadable.
  theApp.m_folders.lampWeb = file.parent_path().string();
  // The fields are rewritten at the end, so what has been typed is read before the file is loaded.
  KeepTypedFields();
  std::string path = chosen.path;
  // Throws away an older error, so that the reason shown below belongs to this file.
  COrvLightApp::TakeLastError();
  if (COrvLightApp::LoadLampWeb(path, m_work.get()) == 0) {
    std::string text = chosen.path + " は読み込めませんでした。";
    if (const std::string why = COrvLightApp::TakeLastError(); !why.empty()) text += "\n" + why;
    ShowMsg(msg::kError, text);
    return;
  }
  // The file names the lamp unless the user has typed a name of his own.
  if (m_name.empty() || m_name == m_givenName) {
    // "spot.pwy" names the lamp "spot". Updating m_givenName as well lets the next file rename it
    // again, as long as the user types no name.
    m_name = file.stem().string();
    m_givenName = m_name;
  }
  // The field takes the lamp's brightness after loading, replacing the typed number that
  // KeepTypedFields had kept.
  m_brightness = m_work->m_intensity;
  m_fileName = file.filename().string();
  m_work->Calc();
  UpdateData(false);
  RenderPreview();
}

void CLmpDlg::SaveToList() {
  if (!UpdateData(true)) {
    return;
  }
  // Without a path nothing is saved and the working lamp stays as it is.
  const auto path = ChooseListPath(theApp.m_folders.lamp, m_name, ".kvl");
  if (!path) {
    return;
  }
  m_work->GetTreeInfo()->SetName(m_name);
  m_work->m_intensity = m_brightness;
  m_work->m_length = m_length;
  // The present picture is set aside while MakeImage renders one of 73 by 60 for the list, and is
  // put back after saving whether or not the file was written.
  std::unique_ptr<CBMP> preview = m_work->GetThumbnail() ? std::make_unique<CBMP>(*m_work->GetThumbnail())
                                                         : std::unique_ptr<CBMP>();
  m_work->MakeImage(kListImageWidth, kListImageHeight);
  // The lamp is written to the path that SaveListFile passes in, which need not be the chosen one.
  const bool saved = SaveListFile(*path, [this](const std::string& file) { return m_work->Save(file, 1); });
  m_work->SetThumbnail(std::move(preview));
  // A file that was not written is reported there and not counted as saved.
  if (saved) {
    // Stays 1 for the rest of the dialog, even if a later save fails or the dialog is cancelled,
    // because a file has been written.
    m_savedToList = 1;
  }
}

}  // namespace vw
