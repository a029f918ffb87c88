/*
 * Sets what the viewer needs to know about a single element. OpenShapePrp picks the dialog by
 * category: room panels get the mesh fineness, other attached elements get walk-through behaviour,
 * coordinate precision and identification. In both cases members are filled before DoModal and
 * stored in the element only after OK. Slider rows are described by tables that serve set-up,
 * exchange, enabling and reading alike.
 */
#include "light/dialogs/KvvShpDlg.h"

#include <algorithm>

#include <QLineEdit>

#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kShapeTitle[] = "ﾋﾞｭｰｱｰ用の形状設定";
constexpr int32_t kLow16 = 0xFFFF;

// Precision levels 1..5 on positions 0..4.
constexpr SliderScale kPrecisionLevelScale{.steps = 4, .runs = {{{.base = 1}}}, .stretches = {{{.origin = 1}}}};
// Mesh levels -5..5 on positions 0..10: the members hold the positions.
constexpr SliderScale kMeshLevelScale{.steps = CSrfPrpDlg::kSliderMax};

// A switch with a slider between the labels of its two ends, at the row's top
// y: the viewer's precision row and the surface's division row, in tab order.
constexpr RowCell kPrecisionCells[] = {
    {ControlKind::kCheckBox, 14, 3, 90, 10},
    {ControlKind::kLabel, 108, 4, 10, 8},
    {ControlKind::kSlider, 120, 0, 80, 16, kAutoTicks},
    {ControlKind::kLabel, 202, 4, 10, 8},
};
// AddRow matches these cells by position with the ids and texts listed in SurfaceTemplate, so both
// lists must keep one order. The slider comes second here but third in the precision row.
constexpr RowCell kDivisionCells[] = {
    {ControlKind::kCheckBox, 10, 0, 70, 10},
    {ControlKind::kSlider, 34, 14, 51, 12, kAutoTicks},
    {ControlKind::kLabel, 13, 16, 20, 10},
    {ControlKind::kLabel, 86, 16, 22, 10},
};

using K = CKvvShpDlg;
// The element has no field for this switch. OnInitDialog derives m_usePrecision from the level,
// and OnOK folds it back as level 0.
const SliderRow<K> kPrecisionRows[] = {{.slider = K::kPrecisionSlider,
                                        .scale = &kPrecisionLevelScale,
                                        .member = &K::m_precision,
                                        .on = &K::m_usePrecision,
                                        .check = K::kUsePrecision,
                                        .low = K::kPrecisionLow,
                                        .high = K::kPrecisionHigh}};

using S = CSrfPrpDlg;
// Unlike the precision row, the member holds the slider position 0..10; OpenShapePrp converts it
// from and to the level.
const SliderRow<S> kDivisionRows[] = {{.slider = S::kSlider,
                                       .scale = &kMeshLevelScale,
                                       .member = &S::m_pos,
                                       .ticks = 0,
                                       .on = &S::m_division,
                                       .check = S::kDivision,
                                       .low = S::kCoarse,
                                       .high = S::kFine}};

// The ids of the walk choices do not run in sequence (1070, 1067, 1066, 1068, 1069), so their
// order in this list carries the meaning of m_walkIndex. Moving a button would change the stored
// walk mode.
DialogTemplate ShapeTemplate() {
  DialogTemplate t{.id = 1019, .caption = "ﾋﾞｭｰﾜｰ用の形状設定", .width = 230, .height = 170};
  t.controls = {
      {ControlKind::kGroupBox, IDC_STATIC, "ｳｫｰｸｽﾙｰの設定", 7, 7, 216, 62},
      {ControlKind::kRadioButton, K::kWalkOff, "判定無効(&N)", 14, 19, 100, 10, kGroup},
      {ControlKind::kRadioButton, 1070, "部分判定(&P)", 118, 19, 100, 10},
      {ControlKind::kRadioButton, 1067, "埋め込みの通り抜け禁止(&E)", 14, 34, 100, 10},
      {ControlKind::kRadioButton, 1066, "貫通の通り抜け禁止(&W)", 118, 34, 100, 10},
      {ControlKind::kRadioButton, 1068, "通り抜け可(&D)", 14, 49, 100, 10},
      {ControlKind::kRadioButton, 1069, "高さ判定可(&S)", 118, 49, 100, 10},
  };
  AddRow(t, kPrecisionCells, 75,
         {{K::kUsePrecision, "頂点座標の精度(&V)"},
          {K::kPrecisionLow, "低"},
          {K::kPrecisionSlider},
          {K::kPrecisionHigh, "高"}});
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kCheckBox, K::kIdentify, "形状の識別(& I )", 14, 100, 90, 10},
                                          {ControlKind::kLabel, K::kIdLabel, "識別番号：", 26, 116, 44, 8},
                                          {ControlKind::kEdit, K::kIdNumber, "", 72, 114, 70, 12},
                                          {ControlKind::kSpin, K::kIdSpin, "", 142, 114, 10, 12},
                                          {ControlKind::kCheckBox, K::kPolygonTest, "ﾎﾟﾘｺﾞﾝ判定(&P)", 26, 131, 90, 10},
                                          {ControlKind::kDefaultButton, IDOK, "OK", 117, 150, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 173, 150, 50, 14},
                                      });
  return t;
}

DialogTemplate SurfaceTemplate() {
  DialogTemplate t{.id = 1025, .caption = "面の設定", .width = 115, .height = 61};
  t.controls = {{ControlKind::kGroupBox, IDC_STATIC, "", 5, 5, 105, 30}};
  AddRow(t, kDivisionCells, 5,
         {{S::kDivision, "ﾒｯｼｭ分割の調節(&M)"}, {S::kSlider}, {S::kCoarse, "粗い"}, {S::kFine, "細かい"}});
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 5, 41, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 41, 50, 14},
                                      });
  return t;
}

}  // namespace

// Built during static initialisation, so no static object in another source file may create this
// dialog: the order between files is not defined.
const DialogTemplate CKvvShpDlg::kDialog = ShapeTemplate();

CKvvShpDlg::CKvvShpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kUsePrecision, [this] {
    // The click is read first because EnableRows goes by the member, not by the box.
    UpdateData(true);
    EnableRows<CKvvShpDlg>(*this, kPrecisionRows);
  });
  OnClicked(kIdentify, [this] {
    UpdateData(true);
    EnableIdentify();
  });
  OnClicked(kPolygonTest, [this] { UpdateData(true); });
}

// Walk modes count from 1 and the radio index from 0: mode 3 becomes index 2, and SaveTo adds the
// 1 again. The shape id carries the number and the polygon test flag in one value, which are split
// here.
void CKvvShpDlg::LoadFrom(const CLgtAtc& element) {
  m_walkIndex = element.walkMode - 1;
  m_precision = element.precisionLevel;
  m_identifyOn = element.identify;
  m_idNumber = element.shapeId & ~kPolygonTestBit;
  // While identification is off the stored flag is ignored and the test is offered as on, so that
  // is what the user finds after turning identification on.
  m_polygonTest = element.identify == 0 ? 1 : ((element.shapeId & kPolygonTestBit) != 0 ? 1 : 0);
}

// Puts number and flag together again. A number above kMaxId is cut to it here, while OnOK has
// already raised negative ones to 0; a negative number would bring its own high bits into the
// flag.
void CKvvShpDlg::SaveTo(CLgtAtc& element) const {
  element.identify = static_cast<uint8_t>(m_identifyOn);
  element.walkMode = static_cast<uint8_t>(m_walkIndex + 1);
  element.precisionLevel = static_cast<uint8_t>(m_precision);
  element.shapeId = std::min(m_idNumber, kMaxId) | (m_polygonTest != 0 ? kPolygonTestBit : 0);
}

// The switch and level are worked out before the base class call, which fills the controls from
// the members. Enabling comes last, when both switches have their final state.
bool CKvvShpDlg::OnInitDialog() {
  setWindowTitle(QString::fromUtf8(kShapeTitle));
  InitSliders<CKvvShpDlg>(*this, kPrecisionRows);
  // Precision 0 is the switch off; the slider then offers the lowest level.
  if (m_precision == 0) {
    m_usePrecision = 0;
    m_precision = 1;
  } else {
    m_usePrecision = 1;
  }
  ShowSliders<CKvvShpDlg>(*this, kPrecisionRows);
  auto* spin = Item<CSpinButtonCtrl>(kIdSpin);
  // The same limit as in SaveTo, which also holds numbers typed past the spin control.
  spin->SetRange32(0, kMaxId);
  spin->SetBuddy(Item<QLineEdit>(kIdNumber));
  spin->SetPos32(m_idNumber & kLow16);
  CDialog::OnInitDialog();
  EnableRows<CKvvShpDlg>(*this, kPrecisionRows);
  EnableIdentify();
  return true;
}

void CKvvShpDlg::DoDataExchange(CDataExchange& dx) {
  dx.Radio(kWalkOff, m_walkIndex);
  ExchangeFields<CKvvShpDlg>(dx, *this, kPrecisionRows);
  dx.Check(kIdentify, m_identifyOn);
  dx.Text(kIdNumber, m_idNumber, "識別番号");
  dx.Check(kPolygonTest, m_polygonTest);
}

// A failed exchange leaves the dialog open.
void CKvvShpDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The slider must be read before the switch is applied. It yields 1 to 5, so reading it
  // afterwards would overwrite the 0 that means off: position 2 gives level 3, which becomes 0 if
  // the switch is off.
  ReadSliders<CKvvShpDlg>(*this, kPrecisionRows);
  if (m_usePrecision == 0) m_precision = 0;
  m_idNumber = std::max(m_idNumber, 0);
  EndDialog(IDOK);
}

void CKvvShpDlg::EnableIdentify() {
  for (const int id : {kIdLabel, kIdNumber, kPolygonTest, kIdSpin}) EnableItem(id, m_identifyOn != 0);
}

const DialogTemplate CSrfPrpDlg::kDialog = SurfaceTemplate();

CSrfPrpDlg::CSrfPrpDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kDivision, [this] {
    UpdateData(true);
    EnableRows<CSrfPrpDlg>(*this, kDivisionRows);
  });
}

bool CSrfPrpDlg::OnInitDialog() {
  InitSliders<CSrfPrpDlg>(*this, kDivisionRows);
  ShowSliders<CSrfPrpDlg>(*this, kDivisionRows);
  CDialog::OnInitDialog();
  EnableRows<CSrfPrpDlg>(*this, kDivisionRows);
  return true;
}

void CSrfPrpDlg::DoDataExchange(CDataExchange& dx) { ExchangeFields<CSrfPrpDlg>(dx, *this, kDivisionRows); }

// The position is not taken while the slider moves; OnOK reads it.
void CSrfPrpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  if (id == kSlider) m_changed = 1;
}

void CSrfPrpDlg::OnOK() {
  if (!UpdateData(true)) return;
  ReadSliders<CSrfPrpDlg>(*this, kDivisionRows);
  EndDialog(IDOK);
}

// Returns 1 after OK, even if nothing was altered, and 0 when cancelled or when the element is not
// of a class that has these settings.
int OpenShapePrp(CLightDoc& /*doc*/, CElement& element) {
  if (element.m_category == kCategoryRomPnl) {
    auto* panel = dynamic_cast<CLgtPanel*>(&element);
    if (panel == nullptr) return 0;
    CSrfPrpDlg dialog;
    dialog.m_division = (panel->meshAttr.flags & CPgnAttr::kMeshDivision) != 0 ? 1 : 0;
    // Shifts the level to a slider position: level 2 becomes position 7, and after OK 7 goes back
    // to level 2.
    dialog.m_pos = panel->meshAttr.level - CPgnAttr::kMinLevel;
    if (dialog.DoModal() != IDOK) return 0;
    // A fresh record: only the division bit and the level survive.
    CPgnAttr attr;
    attr.SetMeshDivision(dialog.m_division);
    attr.SetLevel(dialog.m_pos + CPgnAttr::kMinLevel);
    panel->meshAttr = attr;
    // A panel without a mesh just keeps the new record.
    if (panel->mesh != nullptr) {
      // The scene build marked what each patch is to the calculation (a sky
      // or sun opening, a wall outside in the sun); the fineness leaves that.
      constexpr uint8_t kSceneMarks = CLgtClc::kAttrBackSide | CLgtClc::kAttrSunDirect | CLgtClc::kAttrSunOpening;
      for (CLgtPat& patch : panel->mesh->patches) {
        // The marks must be taken before the assignment below, which replaces the patch's flags. A
        // patch marked kAttrSunDirect keeps that bit and gets the new division bit and level
        // beside it; its other old flags go.
        const auto marks = static_cast<uint8_t>(patch.attr.flags & kSceneMarks);
        patch.attr = attr;
        patch.attr.flags = static_cast<uint8_t>(patch.attr.flags | marks);
      }
    }
    return 1;
  }
  // Only attached elements carry the viewer's bytes.
  auto* attached = dynamic_cast<CLgtAtc*>(&element);
  // No dialog is shown for such an element.
  if (attached == nullptr) return 0;
  CKvvShpDlg dialog;
  dialog.LoadFrom(*attached);
  if (dialog.DoModal() != IDOK) return 0;
  dialog.SaveTo(*attached);
  return 1;
}

}  // namespace lgt
