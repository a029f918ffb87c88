/*
 * Edits one texture in a modal dialog: the fields live in plain members, while a private working
 * texture carries the values that have no control. SetData fills both, DoDataExchange moves the
 * members to and from the controls, and GetData sends them through TakeFields and CopyValues into
 * the target. The picture is the exception: m_picture points at the loaded texture's own picture,
 * so the preview and the list file are made from copies and OK changes it in place. A texture has
 * to be loaded before DoModal, because OnInitDialog builds the preview and the control states from
 * what it finds.
 */
#include "views/dialogs/TxtDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/ui/FieldCheck.h"
#include "views/dialogs/PreviewPicture.h"
#include "views/dialogs/SliderScales.h"
#include "views/library/ListSave.h"
#include "views/module/OrvViewApp.h"

using namespace orv;

namespace vw {
namespace {

constexpr double kMaxSize = 1000000.0;  // mm
// The limit holds on both sides of zero, so the angle field takes -180 to 180 degrees.
constexpr double kMaxAngle = 180.0;
// The thumbnail that a texture file carries.
constexpr int kListImageWidth = 73;
constexpr int kListImageHeight = 60;

// Everything of a texture but its GL texture and pictures.
void CopyValues(const CTexture& from, CTexture& to) {
  // SetData loads the working texture with this and GetData writes it back, so a value without a
  // control, such as m_scale or m_color, survives the round trip only if it is listed here.
  to.CopyElmAttr(from);
  to.m_pDoc = from.m_pDoc;
  to.m_firstOn = from.m_firstOn;
  to.m_sizeOn = from.m_sizeOn;
  to.m_reflectionOn = from.m_reflectionOn;
  to.m_pixelWidth = from.m_pixelWidth;
  to.m_pixelHeight = from.m_pixelHeight;
  to.m_width = from.m_width;
  to.m_height = from.m_height;
  to.m_scale = from.m_scale;
  to.m_angle = from.m_angle;
  to.m_value2 = from.m_value2;
  to.m_value3 = from.m_value3;
  to.m_color = from.m_color;
  to.m_gamma = from.m_gamma;
  to.m_repeatOn = from.m_repeatOn;
  to.m_filterOn = from.m_filterOn;
  to.m_alphaOn = from.m_alphaOn;
  to.m_lastOn = from.m_lastOn;
}

DialogTemplate MakeTemplate() {
  using C = CTxtDlg;
  // A label or unit that Refresh greys together with its field has an id of its own; IDC_STATIC
  // marks the texts that it leaves alone.
  return DialogTemplate{.id = 225,
                        .caption = "模様の設定",
                        .width = 215,
                        .height = 145,
                        .controls = {
                            {ControlKind::kPicture, C::kPreview, "", 5, 5, 57, 50, kFrame | kCentre},
                            {ControlKind::kLabel, IDC_STATIC, "名前：", 70, 7, 32, 8},
                            {ControlKind::kEdit, C::kName, "", 104, 5, 55, 12},
                            {ControlKind::kLabel, IDC_STATIC, "横の画素数：", 70, 25, 54, 8},
                            {ControlKind::kEdit, C::kPixelWidth, "", 126, 23, 33, 12, kReadOnly | kRightAlign},
                            {ControlKind::kLabel, IDC_STATIC, "縦の画素数：", 70, 43, 54, 8},
                            {ControlKind::kEdit, C::kPixelHeight, "", 126, 41, 33, 12, kReadOnly | kRightAlign},
                            {ControlKind::kCheckBox, C::kReflection, "ﾘﾌﾚｸｼｮﾝとして使用する", 16, 60, 110, 10},
                            {ControlKind::kGroupBox, IDC_STATIC, "", 8, 74, 86, 46},
                            {ControlKind::kCheckBox, C::kSizeOn, "画像の大きさ", 16, 75, 60, 10},
                            {ControlKind::kLabel, C::kWidthLabel, "幅：", 13, 90, 22, 8},
                            {ControlKind::kEdit, C::kWidth, "", 36, 88, 40, 12, kRightAlign},
                            {ControlKind::kLabel, C::kWidthUnit, "mm", 78, 90, 12, 8},
                            {ControlKind::kLabel, C::kHeightLabel, "高さ：", 13, 105, 22, 8},
                            {ControlKind::kEdit, C::kHeight, "", 36, 103, 40, 12, kRightAlign},
                            {ControlKind::kLabel, C::kHeightUnit, "mm", 78, 105, 12, 8},
                            {ControlKind::kGroupBox, IDC_STATIC, "色補正", 98, 74, 64, 46},
                            {ControlKind::kLabel, IDC_STATIC, "濃", 102, 93, 8, 8},
                            {ControlKind::kSlider, C::kCorrection, "", 111, 91, 40, 13, kAutoTicks},
                            {ControlKind::kLabel, IDC_STATIC, "淡", 152, 93, 8, 8},
                            {ControlKind::kLabel, C::kAngleLabel, "角度：", 13, 127, 24, 8},
                            {ControlKind::kSlider, C::kAngleSlider, "", 38, 125, 80, 13, kAutoTicks},
                            {ControlKind::kEdit, C::kAngle, "", 120, 125, 30, 12, kRightAlign},
                            {ControlKind::kLabel, C::kAngleUnit, "度", 152, 127, 10, 8},
                            {ControlKind::kDefaultButton, IDOK, "OK", 165, 5, 45, 14},
                            {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 23, 45, 14},
                            {ControlKind::kButton, C::kSaveToList, "ﾘｽﾄに保存", 165, 41, 45, 14},
                            {ControlKind::kButton, C::kSaveToFile, "ﾌｧｲﾙに保存", 165, 60, 45, 14},
                            {ControlKind::kButton, C::kUpdate, "更新", 165, 79, 45, 14, kHidden | kDisabled},
                            {ControlKind::kCheckBox, C::kAlpha, "αﾁｬﾈﾙ", 165, 100, 45, 10},
                            {ControlKind::kCheckBox, C::kRepeat, "ﾘﾋﾟｰﾄ", 165, 115, 45, 10},
                            {ControlKind::kCheckBox, C::kFilter, "ﾌｨﾙﾀｰ", 165, 130, 45, 10},
                        }};
}

}  // namespace

const DialogTemplate CTxtDlg::kDialog = MakeTemplate();

// The texture is loaded but not kept: what stays behind is the pointer to its picture. A change in
// a typed field reads the whole dialog back into the members, so a handler that later rewrites the
// controls does not lose what was typed.
CTxtDlg::CTxtDlg(int saveToList, int /*second*/, CTexture* texture, QWidget* parent)
    : CDialog(kDialog, parent),
      m_saveToList(saveToList),
      m_correction(kGammaNeutral),
      m_work(std::make_unique<CTexture>()) {
  if (texture) {
    SetData(*texture);
  }
  for (const int field : {kName, kWidth, kHeight, kAngle}) {
    OnChanged(field, [this] { ReadBack(); });
  }
  OnClicked(kUpdate, [this] {
    ReadBack();
    UpdateData(false);
  });
  // The box itself is not read here. The member is flipped, and UpdateData(false) then writes the
  // controls from the members, so text that the last ReadBack refused gives way to the member's
  // value.
  OnClicked(kSizeOn, [this] {
    m_sizeOn = !m_sizeOn;
    UpdateData(false);
    Refresh();
  });
  // Switching reflection on greys the size and angle rows but leaves their members alone, so the
  // old values are there again when it is switched off.
  OnClicked(kReflection, [this] {
    m_reflectionOn = !m_reflectionOn;
    UpdateData(false);
    Refresh();
  });
  OnClicked(kSaveToList, [this] { SaveToList(); });
}

CTxtDlg::~CTxtDlg() = default;

// The slider's m_correction is not touched, so a new dialog starts neutral whatever gamma the
// texture carries.
void CTxtDlg::SetData(CTexture& texture) {
  CopyValues(texture, *m_work);
  // CopyValues does not copy previews, so this drops one that an earlier texture may have left.
  m_work->SetPreview(nullptr);
  // Can be null for a texture without a picture; the places that use the pointer test for that.
  m_picture = texture.GetPicture();
  m_name = texture.GetName();
  m_sizeOn = texture.m_sizeOn;
  m_reflectionOn = texture.m_reflectionOn;
  m_pixelWidth = texture.m_pixelWidth;
  m_pixelHeight = texture.m_pixelHeight;
  m_width = texture.m_width;
  m_height = texture.m_height;
  // The texture keeps radians, the dialog degrees: pi/4 is shown as 45. TakeFields converts back.
  m_angle = texture.m_angle * kRadiansToDegrees;
  m_repeatOn = texture.m_repeatOn;
  m_filterOn = texture.m_filterOn;
  m_alphaOn = texture.m_alphaOn;
}

// TakeFields has to come first, since CopyValues passes on what the working texture holds. Gamma
// and picture follow separately because the working texture has neither in its final form.
int CTxtDlg::GetData(CTexture& texture) {
  TakeFields();
  m_work->m_pixelWidth = m_pixelWidth;
  m_work->m_pixelHeight = m_pixelHeight;
  CopyValues(*m_work, texture);
  texture.m_gamma = kGammaScale.ToValue(m_correction);
  texture.SetPreview(nullptr);
  // The pointers are equal when the target is the loaded texture, and its picture then stays where
  // it is. Another texture gets a copy, and from then on m_picture refers to that copy, so a
  // second call with the same target copies nothing but the target must now outlive the dialog's
  // use of it.
  if (texture.GetPicture() != m_picture) {
    texture.SetPicture(m_picture ? std::make_unique<CBMP>(*m_picture) : nullptr);
    m_picture = texture.GetPicture();
  }
  // The correction may have changed the picture in place.
  texture.Changed();
  return 1;
}

// The slider ranges are set before Refresh sets the positions, so that a position is not measured
// against some other range.
bool CTxtDlg::OnInitDialog() {
  EnableItem(kSaveToList, m_saveToList != 0);
  Item<CSliderCtrl>(kCorrection)->SetRange(0, kGammaSteps);
  Item<CSliderCtrl>(kAngleSlider)->SetRange(0, kTextureAngleSteps);
  Item<CSliderCtrl>(kAngleSlider)->SetTicFreq(2);
  MakePreview();
  CDialog::OnInitDialog();
  Refresh();
  // The three switches among these still pass through DoDataExchange, so hiding them does not cut
  // their values off from the texture.
  for (const int id : {kSaveToFile, kAlpha, kRepeat, kFilter}) {
    ShowItem(id, false);
  }
  EnableItem(kRepeat, m_alphaOn != 0);
  return true;
}

// Serves both directions: UpdateData(true) reads the controls, UpdateData(false) writes them. The
// sliders are not exchanged here; OnHScroll reads them and Refresh places them.
void CTxtDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Text(kPixelWidth, m_pixelWidth);
  dx.Text(kPixelHeight, m_pixelHeight);
  dx.Check(kReflection, m_reflectionOn);
  dx.Check(kSizeOn, m_sizeOn);
  dx.Text(kWidth, m_width, 0.0, kMaxSize, "幅");
  dx.Text(kHeight, m_height, 0.0, kMaxSize, "高さ");
  if (dx.IsSaving()) {
    // A lone minus sign is a negative angle being typed: the angle waits.
    // Otherwise the number the field starts with counts; text without one,
    // or a number out of range, gets the standard message.
    const std::string text = GetItemText(kAngle);
    const std::optional<double> leading = ParseLeadingNumber(text);
    if (text != "-") {
      // "45" is taken as it is and "-" keeps the previous angle, while "200" is out of range and
      // goes to the standard exchange, which reports it under the field's name.
      if (leading && *leading >= -kMaxAngle && *leading <= kMaxAngle) {
        m_angle = *leading;
      } else {
        dx.Text(kAngle, m_angle, -kMaxAngle, kMaxAngle, "角度");
      }
    }
  } else {
    dx.Text(kAngle, m_angle);
  }
  dx.Check(kAlpha, m_alphaOn);
  dx.Check(kRepeat, m_repeatOn);
  dx.Check(kFilter, m_filterOn);
}

// Moving the correction slider changes only the preview; the picture itself waits for OnOK. The
// angle slider overwrites m_angle with the value of a whole step, so a finer typed angle is lost.
void CTxtDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  const auto* slider = Item<CSliderCtrl>(id);
  if (id == kCorrection) {
    m_correction = slider->GetPos();
    MakePreview();
  } else if (id == kAngleSlider) {
    m_angle = kTextureAngleScale.ToValue(slider->GetPos());
  } else {
    return;
  }
  UpdateData(false);
}

// A refused field leaves the dialog open with the picture untouched. The correction goes into the
// picture before the dialog ends, so a copy that GetData makes afterwards already contains it.
void CTxtDlg::OnOK() {
  if (!UpdateData(true)) {
    return;
  }
  if (m_correction != kGammaNeutral && m_picture) {
    m_picture->Gamma(kGammaScale.ToValue(m_correction), 1);
    MakePreview();
  }
  EndDialog(IDOK);
}

// Reflection outranks the size switch: the size fields need reflection off and m_sizeOn set, the
// angle row only reflection off. Placing the sliders here is what makes the angle slider follow a
// typed angle.
void CTxtDlg::Refresh() {
  const bool free = !m_reflectionOn;
  EnableItem(kSizeOn, free);
  for (const int id : {kWidthLabel, kWidth, kWidthUnit, kHeightLabel, kHeight, kHeightUnit}) {
    EnableItem(id, free && m_sizeOn);
  }
  for (const int id : {kAngleLabel, kAngleSlider, kAngle, kAngleUnit}) {
    EnableItem(id, free);
  }
  Item<CSliderCtrl>(kCorrection)->SetPos(m_correction);
  Item<CSliderCtrl>(kAngleSlider)->SetPos(kTextureAngleScale.ToPos(m_angle));
}

// When a field is refused the sliders and greyed rows stay as they were after the last accepted
// input.
void CTxtDlg::ReadBack() {
  if (UpdateData(true)) {
    Refresh();
  }
}

// Starts from the uncorrected m_picture at each slider move, so the corrections of successive
// moves do not add up.
void CTxtDlg::MakePreview() {
  auto* frame = Item<CPictureCtrl>(kPreview);
  if (!frame) {
    return;
  }
  const QSize size = PreviewSize(*frame);
  // What CTexture::MakeImage does, from a picture the working texture does not hold.
  auto preview = m_picture ? std::make_unique<CBMP>(*m_picture, size.width(), size.height()) : nullptr;
  // A scaled copy without pixels is treated like no picture at all, so Gamma does not run on it.
  if (preview && !preview->HasPixels()) {
    preview.reset();
  }
  if (preview && m_correction != kGammaNeutral) {
    preview->Gamma(kGammaScale.ToValue(m_correction), 1);
  }
  // The working texture owns the preview from here on; it is read back from there because the
  // local pointer is empty after the move.
  m_work->SetPreview(std::move(preview));
  ShowPreview(*frame, m_work->GetPreview());
}

// Pixel counts and gamma are left out; GetData adds them itself.
void CTxtDlg::TakeFields() {
  m_work->SetName(m_name);
  m_work->m_sizeOn = static_cast<uint8_t>(m_sizeOn);
  m_work->m_reflectionOn = static_cast<uint8_t>(m_reflectionOn);
  m_work->m_repeatOn = static_cast<uint8_t>(m_repeatOn);
  m_work->m_filterOn = static_cast<uint8_t>(m_filterOn);
  m_work->m_alphaOn = static_cast<uint8_t>(m_alphaOn);
  m_work->m_width = m_width;
  m_work->m_height = m_height;
  m_work->m_angle = m_angle * kDegreesToRadians;
}

// A refused field or a cancelled folder choice ends this before anything is written. m_savedToList
// is set only after a successful write and is not cleared again, so it survives a later Cancel.
void CTxtDlg::SaveToList() {
  if (!UpdateData(true)) {
    return;
  }
  const auto path = ChooseListPath(theApp.m_folders.texture, m_name, ".kvt");
  if (!path) {
    return;
  }
  TakeFields();
  // The file takes the picture as it is, without the slider's correction.
  CTexture file(*m_work);
  if (m_picture) {
    file.SetPicture(std::make_unique<CBMP>(*m_picture));
  }
  // The picture has to be set before this, because the image is made from it.
  file.MakeImage(kListImageWidth, kListImageHeight);
  if (SaveListFile(*path, [&file](const std::string& target) { return file.Save(target, 1, 1); })) {
    m_savedToList = 1;
  }
}

}  // namespace vw
