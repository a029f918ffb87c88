#include "light/dialogs/KvvShpDlg.h"

#include <algorithm>

#include <QLineEdit>

#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kShapeTitle[] = "ﾋﾞｭｰｱｰ用の形状設定";
constexpr int kPrecisionSteps = 4;  // levels 1..5 on positions 0..4
constexpr int32_t kLow16 = 0xFFFF;

}  // namespace

const DialogTemplate CKvvShpDlg::kDialog{
    .id = 1019,
    .caption = "ﾋﾞｭｰﾜｰ用の形状設定",
    .width = 230,
    .height = 170,
    .controls = {
        {ControlKind::kGroupBox, IDC_STATIC, "ｳｫｰｸｽﾙｰの設定", 7, 7, 216, 62},
        {ControlKind::kRadioButton, CKvvShpDlg::kWalkOff, "判定無効(&N)", 14, 19, 100, 10, kGroup},
        {ControlKind::kRadioButton, 1070, "部分判定(&P)", 118, 19, 100, 10},
        {ControlKind::kRadioButton, 1067, "埋め込みの通り抜け禁止(&E)", 14, 34, 100, 10},
        {ControlKind::kRadioButton, 1066, "貫通の通り抜け禁止(&W)", 118, 34, 100, 10},
        {ControlKind::kRadioButton, 1068, "通り抜け可(&D)", 14, 49, 100, 10},
        {ControlKind::kRadioButton, 1069, "高さ判定可(&S)", 118, 49, 100, 10},
        {ControlKind::kCheckBox, CKvvShpDlg::kUsePrecision, "頂点座標の精度(&V)", 14, 78, 90, 10},
        {ControlKind::kLabel, CKvvShpDlg::kPrecisionLow, "低", 108, 79, 10, 8},
        {ControlKind::kSlider, CKvvShpDlg::kPrecisionSlider, "", 120, 75, 80, 16, kAutoTicks},
        {ControlKind::kLabel, CKvvShpDlg::kPrecisionHigh, "高", 202, 79, 10, 8},
        {ControlKind::kCheckBox, CKvvShpDlg::kIdentify, "形状の識別(& I )", 14, 100, 90, 10},
        {ControlKind::kLabel, CKvvShpDlg::kIdLabel, "識別番号：", 26, 116, 44, 8},
        {ControlKind::kEdit, CKvvShpDlg::kIdNumber, "", 72, 114, 70, 12},
        {ControlKind::kSpin, CKvvShpDlg::kIdSpin, "", 142, 114, 10, 12},
        {ControlKind::kCheckBox, CKvvShpDlg::kPolygonTest, "ﾎﾟﾘｺﾞﾝ判定(&P)", 26, 131, 90, 10},
        {ControlKind::kDefaultButton, IDOK, "OK", 117, 150, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 173, 150, 50, 14},
    }};

CKvvShpDlg::CKvvShpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kUsePrecision, [this] {
    UpdateData(true);
    EnablePrecision();
  });
  OnClicked(kIdentify, [this] {
    UpdateData(true);
    EnableIdentify();
  });
  OnClicked(kPolygonTest, [this] { UpdateData(true); });
}

void CKvvShpDlg::LoadFrom(const CLgtAtc& element) {
  m_walkIndex = element.walkMode - 1;
  m_precision = element.precisionLevel;
  m_identifyOn = element.identify;
  m_idNumber = element.shapeId & ~kPolygonTestBit;
  m_polygonTest = element.identify == 0 ? 1 : ((element.shapeId & kPolygonTestBit) != 0 ? 1 : 0);
}

void CKvvShpDlg::SaveTo(CLgtAtc& element) const {
  element.identify = static_cast<uint8_t>(m_identifyOn);
  element.walkMode = static_cast<uint8_t>(m_walkIndex + 1);
  element.precisionLevel = static_cast<uint8_t>(m_precision);
  element.shapeId = std::min(m_idNumber, kMaxId) | (m_polygonTest != 0 ? kPolygonTestBit : 0);
}

bool CKvvShpDlg::OnInitDialog() {
  setWindowTitle(QString::fromUtf8(kShapeTitle));
  auto* slider = Item<CSliderCtrl>(kPrecisionSlider);
  slider->SetRange(0, kPrecisionSteps);
  slider->SetTicFreq(1);
  if (m_precision == 0) {
    m_usePrecision = 0;
    m_precision = 1;
  } else {
    m_usePrecision = 1;
  }
  slider->SetPos(m_precision - 1);
  auto* spin = Item<CSpinButtonCtrl>(kIdSpin);
  spin->SetRange32(0, kMaxId);
  spin->SetBuddy(Item<QLineEdit>(kIdNumber));
  spin->SetPos32(m_idNumber & kLow16);
  CDialog::OnInitDialog();
  EnablePrecision();
  EnableIdentify();
  return true;
}

void CKvvShpDlg::DoDataExchange(CDataExchange& dx) {
  dx.Radio(kWalkOff, m_walkIndex);
  dx.Check(kUsePrecision, m_usePrecision);
  dx.Check(kIdentify, m_identifyOn);
  dx.Text(kIdNumber, m_idNumber);
  dx.Check(kPolygonTest, m_polygonTest);
}

void CKvvShpDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_precision = m_usePrecision != 0 ? Item<CSliderCtrl>(kPrecisionSlider)->GetPos() + 1 : 0;
  m_idNumber = std::max(m_idNumber, 0);
  EndDialog(IDOK);
}

void CKvvShpDlg::EnablePrecision() {
  for (const int id : {kPrecisionSlider, kPrecisionLow, kPrecisionHigh}) EnableItem(id, m_usePrecision != 0);
}

void CKvvShpDlg::EnableIdentify() {
  for (const int id : {kIdLabel, kIdNumber, kPolygonTest, kIdSpin}) EnableItem(id, m_identifyOn != 0);
}

const DialogTemplate CSrfPrpDlg::kDialog{.id = 1025,
                                         .caption = "面の設定",
                                         .width = 115,
                                         .height = 61,
                                         .controls = {
                                             {ControlKind::kGroupBox, IDC_STATIC, "", 5, 5, 105, 30},
                                             {ControlKind::kCheckBox, kDivision, "ﾒｯｼｭ分割の調節(&M)", 10, 5, 70, 10},
                                             {ControlKind::kSlider, kSlider, "", 34, 19, 51, 12, kAutoTicks},
                                             {ControlKind::kLabel, kCoarse, "粗い", 13, 21, 20, 10},
                                             {ControlKind::kLabel, kFine, "細かい", 86, 21, 22, 10},
                                             {ControlKind::kDefaultButton, IDOK, "OK", 5, 41, 50, 14},
                                             {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 41, 50, 14},
                                         }};

CSrfPrpDlg::CSrfPrpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kDivision, [this] {
    UpdateData(true);
    EnableSlider();
  });
}

bool CSrfPrpDlg::OnInitDialog() {
  auto* slider = Item<CSliderCtrl>(kSlider);
  slider->SetRange(0, kSliderMax);
  slider->SetPos(m_pos);
  CDialog::OnInitDialog();
  EnableSlider();
  return true;
}

void CSrfPrpDlg::DoDataExchange(CDataExchange& dx) { dx.Check(kDivision, m_division); }

void CSrfPrpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  if (id == kSlider) m_changed = 1;
}

void CSrfPrpDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_pos = Item<CSliderCtrl>(kSlider)->GetPos();
  EndDialog(IDOK);
}

void CSrfPrpDlg::EnableSlider() {
  for (const int id : {kSlider, kCoarse, kFine}) EnableItem(id, m_division != 0);
}

int OpenShapePrp(CLightDoc& /*doc*/, CElement& element) {
  if (element.m_category == kCategoryRomPnl) {
    auto* panel = dynamic_cast<CLgtPanel*>(&element);
    if (panel == nullptr) return 0;
    CSrfPrpDlg dialog;
    dialog.m_division = (panel->meshAttr.flags & CPgnAttr::kMeshDivision) != 0 ? 1 : 0;
    dialog.m_pos = panel->meshAttr.level - CPgnAttr::kMinLevel;
    if (dialog.DoModal() != IDOK) return 0;
    // A fresh record: only the division bit and the level survive.
    CPgnAttr attr;
    attr.SetMeshDivision(dialog.m_division);
    attr.SetLevel(dialog.m_pos + CPgnAttr::kMinLevel);
    panel->meshAttr = attr;
    if (panel->mesh != nullptr) {
      for (CLgtPat& patch : panel->mesh->patches) patch.attr = attr;
    }
    return 1;
  }
  // Only attached elements carry the viewer's bytes.
  auto* attached = dynamic_cast<CLgtAtc*>(&element);
  if (attached == nullptr) return 0;
  CKvvShpDlg dialog;
  dialog.LoadFrom(*attached);
  if (dialog.DoModal() != IDOK) return 0;
  dialog.SaveTo(*attached);
  return 1;
}

}  // namespace lgt
