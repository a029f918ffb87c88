/*
 * Edits the viewer conversion settings on a working copy. The constructor copies the record into
 * members, Refresh shows the members in the controls, and the click and slider handlers bring user
 * changes back into them. The typed quality is the exception: OnOK reads and checks it. The record
 * is written at the end of OnOK, so cancelling leaves it as it was.
 */
#include "light/dialogs/KvvCnvDlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <QLineEdit>

#include "core/scene/viewerfile/KvvState.h"
#include "light/dialogs/LightScales.h"
#include "light/doc/LightDoc.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/io/FormatText.h"
#include "platform/ui/FieldCheck.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kTitle[] = "ﾋﾞｭｰｱｰ変換の設定";
constexpr int kQualityTicks = 2;
constexpr int kMaxQuality = 100;
constexpr char kQualityName[] = "ﾃｸｽﾁｬ画像の画質";
// What "ﾘｾｯﾄ(&R)" sets.
constexpr int kResetPrecisionStep = 2;
// The precision slider's positions are the levels themselves.
constexpr SliderScale kLevelScale{.steps = kPrecisionLevels};

using CnvDlg = CKvvCnvDlg;
// Joins each slider to its scale and to the member that holds its value. OnInitDialog, Refresh and
// OnHScroll all work from this table, so a slider added here still needs its own text field filled
// in Refresh.
const SliderRow<CnvDlg> kConversionRows[] = {
    {CnvDlg::kQualitySlider, &kTextureQualityScale, &CnvDlg::m_quality, kQualityTicks},
    {CnvDlg::kSizeSlider, &kTextureSizeScale, &CnvDlg::m_maxSize},
    {CnvDlg::kPrecisionSlider, &kLevelScale, &CnvDlg::m_precisionStep},
};

}  // namespace

// OnInitDialog replaces this caption with kTitle.
const DialogTemplate CKvvCnvDlg::kDialog{
    .id = 222,
    .caption = "ﾋﾞｭｰﾜｰ変換の設定",
    .width = 250,
    .height = 190,
    .controls = {
        {ControlKind::kGroupBox, IDC_STATIC, "ﾃｸｽﾁｬ画像の画質", 7, 7, 236, 30},
        {ControlKind::kLabel, IDC_STATIC, "低", 14, 20, 10, 8},
        {ControlKind::kSlider, CKvvCnvDlg::kQualitySlider, "", 26, 16, 140, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高", 168, 20, 10, 8},
        {ControlKind::kEdit, CKvvCnvDlg::kQualityEdit, "", 190, 18, 40, 12},
        {ControlKind::kGroupBox, IDC_STATIC, "ﾃｸｽﾁｬ画像の最大の大きさ", 7, 42, 236, 44},
        {ControlKind::kLabel, IDC_STATIC, "小", 14, 55, 10, 8},
        {ControlKind::kSlider, CKvvCnvDlg::kSizeSlider, "", 26, 51, 140, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "大", 168, 55, 10, 8},
        {ControlKind::kEdit, CKvvCnvDlg::kSizeEdit, "", 182, 53, 32, 12, kReadOnly},
        {ControlKind::kLabel, IDC_STATIC, "pixel", 216, 55, 22, 8},
        {ControlKind::kCheckBox, CKvvCnvDlg::kAutoSize, "大きい画像の自動調節(&A)", 14, 71, 150, 10},
        {ControlKind::kCheckBox, CKvvCnvDlg::kUsePrecision, "形状の精度(&P)", 14, 94, 80, 10},
        {ControlKind::kLabel, CKvvCnvDlg::kPrecisionLow, "低", 100, 95, 10, 8},
        {ControlKind::kSlider, CKvvCnvDlg::kPrecisionSlider, "", 112, 91, 80, 16, kAutoTicks},
        {ControlKind::kLabel, CKvvCnvDlg::kPrecisionHigh, "高", 194, 95, 10, 8},
        {ControlKind::kEdit, CKvvCnvDlg::kPrecisionEdit, "", 210, 93, 20, 12, kHidden},
        {ControlKind::kCheckBox, CKvvCnvDlg::kViewIcon, "視点ｱｲｺﾝの出力( &I )", 14, 112, 110, 10},
        {ControlKind::kCheckBox, CKvvCnvDlg::kNormals, "法線ﾍﾞｸﾄﾙの出力(&N)", 130, 112, 110, 10},
        {ControlKind::kCheckBox, CKvvCnvDlg::kShadeOptimize, "陰影の最適化(&S)", 14, 127, 110, 10},
        {ControlKind::kCheckBox, CKvvCnvDlg::kCoordOptimize, "座標値の最適化(&V)", 130, 127, 110, 10},
        {ControlKind::kCheckBox, CKvvCnvDlg::kPartsOptimize, "部品の最適化(&G)", 14, 142, 110, 10},
        {ControlKind::kButton, CKvvCnvDlg::kReset, "ﾘｾｯﾄ(&R)", 7, 168, 50, 14},
        {ControlKind::kDefaultButton, IDOK, "OK", 137, 168, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 193, 168, 50, 14},
    }};

// The record is held by reference and must outlive the dialog. The handlers connected here change
// members and controls, not the record.
CKvvCnvDlg::CKvvCnvDlg(CKvvState& settings, QWidget* parent) : CDialog(kDialog, parent), m_settings(settings) {
  m_quality = settings.textureQuality;
  m_maxSize = settings.textureMaxSize;
  m_autoSize = settings.autoTextureSize;
  m_usePrecision = settings.useGeometryPrecision;
  // The record holds the precision as a float while the slider works in whole levels; OnOK
  // converts the level back.
  m_precisionStep = PrecisionToLevel(settings.geometryPrecision);
  m_viewIcon = settings.viewIcon;
  m_normals = settings.normalVector;
  m_shadeOptimize = settings.colorOptimize;
  m_coordOptimize = settings.vertexOptimize;
  m_partsOptimize = settings.partsOptimize;
  OnClicked(kUsePrecision, [this] {
    // The switch must be read before Refresh, which enables the precision controls by
    // m_usePrecision and then writes the members back to the check boxes. In the other order the
    // click would be undone.
    UpdateData(true);
    Refresh();
  });
  // These boxes are read at each click for the same reason: moving a slider calls Refresh, which
  // would otherwise put back the old tick.
  for (const int id : {kAutoSize, kViewIcon, kNormals, kShadeOptimize, kCoordOptimize, kPartsOptimize}) {
    OnClicked(id, [this] { UpdateData(true); });
  }
  OnClicked(kReset, [this] { Reset(); });
}

bool CKvvCnvDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  setWindowTitle(QString::fromUtf8(kTitle));
  // The sliders are set up from their scales before Refresh places them.
  InitSliders<CnvDlg>(*this, kConversionRows);
  Refresh();
  return true;
}

// Covers the check boxes alone. The sliders go through kConversionRows, and the quality field is
// read in OnOK.
void CKvvCnvDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kAutoSize, m_autoSize);
  dx.Check(kUsePrecision, m_usePrecision);
  dx.Check(kViewIcon, m_viewIcon);
  dx.Check(kNormals, m_normals);
  dx.Check(kShadeOptimize, m_shadeOptimize);
  dx.Check(kCoordOptimize, m_coordOptimize);
  dx.Check(kPartsOptimize, m_partsOptimize);
}

// Goes one way, from members to controls. Whatever the user changed must be in the members before
// this runs.
void CKvvCnvDlg::Refresh() {
  for (const int id : {kPrecisionSlider, kPrecisionEdit, kPrecisionLow, kPrecisionHigh}) {
    EnableItem(id, m_usePrecision != 0);
  }
  ShowSliders<CnvDlg>(*this, kConversionRows);
  SetItemText(kQualityEdit, FormatText("%d", m_quality));
  SetItemText(kSizeEdit, FormatText("%d", m_maxSize));
  SetItemText(kPrecisionEdit, FormatText("%d", m_precisionStep));
  UpdateData(false);
}

// Only the moved slider's value changes: a stored size between the steps
// (300) would otherwise become a step when another slider moves.
void CKvvCnvDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (TakeSlider<CnvDlg>(*this, kConversionRows, id, pos)) Refresh();
}

// Changes the members and the display but not the record, so a reset can still be cancelled.
// Quality and size come from the record's own defaults; the other values are fixed here.
void CKvvCnvDlg::Reset() {
  m_quality = CKvvState::kDefaultTextureQuality;
  m_maxSize = CKvvState::kDefaultTextureMaxSize;
  m_precisionStep = kResetPrecisionStep;
  m_autoSize = 1;
  m_usePrecision = 1;
  m_viewIcon = 1;
  m_normals = 0;
  m_shadeOptimize = 0;
  m_coordOptimize = 1;
  m_partsOptimize = 1;
  Refresh();
}

void CKvvCnvDlg::OnOK() {
  if (!UpdateData(true)) return;
  int typed = 0;
  // The scan takes a leading number: "85x" reads as 85. An empty field or plain letters read
  // nothing, and m_quality then keeps its last value.
  const bool read = std::sscanf(GetItemText(kQualityEdit).c_str(), "%d", &typed) == 1;
  if (read) m_quality = typed;
  const int held = std::clamp(m_quality, 0, kMaxQuality);
  // With 150 typed, held is 100 and differs, so the dialog stays open showing 100. With 80 typed
  // both are equal and the settings are stored. Unreadable text also stops here, even when the
  // kept value is within range.
  if (!read || held != m_quality) {
    // The quality is kept or held to its range, as the field then shows it;
    // the user sees the value and says OK again.
    m_quality = held;
    Refresh();
    MessageBox(NamedMessage(kQualityName, IntegerRangeMessage(0, kMaxQuality)), std::string(kApplicationTitle),
               MB_OK | MB_ICONWARNING);
    GetDlgItem(kQualityEdit)->setFocus();
    // Selected so that typing replaces the shown value.
    Item<QLineEdit>(kQualityEdit)->selectAll();
    return;
  }
  // From here nothing can stop the save, so the record is never left half written by a refused
  // entry.
  m_settings.textureQuality = m_quality;
  m_settings.textureMaxSize = m_maxSize;
  m_settings.useGeometryPrecision = static_cast<uint8_t>(m_usePrecision);
  m_settings.viewIcon = static_cast<uint8_t>(m_viewIcon);
  m_settings.normalVector = static_cast<uint8_t>(m_normals);
  m_settings.colorOptimize = static_cast<uint8_t>(m_shadeOptimize);
  m_settings.vertexOptimize = static_cast<uint8_t>(m_coordOptimize);
  m_settings.partsOptimize = static_cast<uint8_t>(m_partsOptimize);
  m_settings.autoTextureSize = static_cast<uint8_t>(m_autoSize);
  // Stored even when the precision switch is off, so the level is still there when it is turned on
  // again. The record gets the value that belongs to the level, not the float it was opened with.
  m_settings.geometryPrecision = static_cast<float>(kPrecisionScale.ToValue(m_precisionStep));
  EndDialog(IDOK);
}

int OpenCnvPrp(CLightDoc& doc) {
  // The dialog works on the document's own record, so OK needs no copying back here.
  CKvvCnvDlg dialog(doc.kvvState);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

}  // namespace lgt
