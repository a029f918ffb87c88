/*
 * Shows the flag bits and the two levels of a CPgnAttr record in a modal dialog and turns the
 * edited fields back into records. One of the Fill overloads loads the member fields, the dialog
 * runs on them, and after OK a Result or Store call reads them out again. Both directions loop
 * over one table that ties a control id, a flag bit and a field together. For a group, mixed
 * checks and unmoved sliders mean that each shape keeps its own value there.
 */
#include "edit/dialogs/ShpPrpDlg.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/ShapeGrp.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"

using namespace orv;

namespace edt {
namespace {

constexpr int IDD_SHP_PRP = 141;
constexpr int IDC_AUTO_TEXTURE = 1009;
constexpr int IDC_NO_SHADOW_ON_OTHERS = 1004;
constexpr int IDC_TWO_SIDED = 1006;
constexpr int IDC_LUMINAIRE = 1007;
constexpr int IDC_MESH_ADJUST = 1008;
constexpr int IDC_NOT_PLACEABLE = 1010;
constexpr int IDC_NO_SHADOW_ON_THIS = 1012;
constexpr int IDC_POLYGON_COUNT = 1005;
constexpr int IDC_LIGHT_SLIDER = 240;
constexpr int IDC_MESH_SLIDER = 241;
constexpr int IDC_DARK = 1029;
constexpr int IDC_BRIGHT = 1030;
constexpr int IDC_COARSE = 1031;
constexpr int IDC_FINE = 1032;

// The flag bits the checks stand for.
constexpr uint8_t kAutoTexture = 0x01;
constexpr uint8_t kNoShadowOnOthers = 0x02;
constexpr uint8_t kTwoSided = 0x04;
constexpr uint8_t kLuminaire = 0x08;
constexpr uint8_t kMeshAdjust = 0x10;
constexpr uint8_t kNotPlaceable = 0x20;
// No check stands for bit 0x40, so Result(own) carries that bit over from the shape's record
// unchanged.
constexpr uint8_t kNoShadowOnThis = 0x80;
// Slider positions are levels shifted into 0..10.
constexpr int kLevelShift = 5;
constexpr int kSliderMax = 10;
// In Result(own) a check with this value leaves the shape's own bit alone, while Result() takes it
// as off because it tests for 1.
constexpr int kMixed = 2;

// Levels -5..5 on positions 0..10: the dialog holds the positions.
constexpr SliderScale kLevelScale{.steps = kSliderMax};

// A level's switch and its slider between the labels of its two ends, at the
// row's top y, in tab order.
constexpr RowCell kLevelCells[] = {
    {ControlKind::kThreeStateCheckBox, 10, 0, 120, 10},
    {ControlKind::kLabel, 20, 16, 24, 10},
    {ControlKind::kSlider, 44, 12, 100, 16, kAutoTicks},
    {ControlKind::kLabel, 148, 16, 30, 10},
};

// The switches are the three-state checks of the bits (2 mixed still enables
// the slider); the check loop below exchanges them.
using D = CShpPrpDlg;
const SliderRow<D> kLevelRows[] = {
    {.slider = IDC_LIGHT_SLIDER,
     .scale = &kLevelScale,
     .member = &D::m_lightPos,
     .ticks = 0,
     .on = &D::m_luminaire,
     .low = IDC_DARK,
     .high = IDC_BRIGHT},
    {.slider = IDC_MESH_SLIDER,
     .scale = &kLevelScale,
     .member = &D::m_meshPos,
     .ticks = 0,
     .on = &D::m_meshAdjust,
     .low = IDC_COARSE,
     .high = IDC_FINE},
};

DialogTemplate ShpPrpTemplate() {
  using K = ControlKind;
  DialogTemplate t{IDD_SHP_PRP, "形状の設定", 200, 176, "ＭＳ Ｐゴシック", 9};
  t.controls = {
      {K::kThreeStateCheckBox, IDC_AUTO_TEXTURE, "模様の自動更新(&T)", 10, 8, 120, 10},
      {K::kThreeStateCheckBox, IDC_NO_SHADOW_ON_OTHERS, "他の形状に影を落とさない(&C)", 10, 22, 130, 10},
      {K::kThreeStateCheckBox, IDC_NO_SHADOW_ON_THIS, "この形状に影を落とさない(&R)", 10, 36, 130, 10},
      {K::kThreeStateCheckBox, IDC_TWO_SIDED, "裏側の面をもつ(&D)", 10, 50, 120, 10},
  };
  // The four entries stand in the order of kLevelCells. With the top at 66 the slider covers y 78
  // to 94, which leaves the next row free to start at 100.
  AddRow(t, kLevelCells, 66,
         {{IDC_LUMINAIRE, "照明器具(&L)"}, {IDC_DARK, "暗い"}, {IDC_LIGHT_SLIDER}, {IDC_BRIGHT, "明るい"}});
  AddRow(t, kLevelCells, 100,
         {{IDC_MESH_ADJUST, "ﾒｯｼｭ分割(&M)"}, {IDC_COARSE, "粗い"}, {IDC_MESH_SLIDER}, {IDC_FINE, "細かい"}});
  t.controls.insert(t.controls.end(), {
                                          {K::kThreeStateCheckBox, IDC_NOT_PLACEABLE, "配置不可(&A)", 10, 134, 120, 10},
                                          {K::kLabel, IDC_STATIC, "ﾎﾟﾘｺﾞﾝ数：", 10, 154, 44, 10},
                                          {K::kEdit, IDC_POLYGON_COUNT, {}, 56, 152, 40, 12, kReadOnly | kRightAlign},
                                          {K::kDefaultButton, IDOK, "OK", 104, 152, 44, 14},
                                          {K::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 150, 152, 44, 14},
                                      });
  return t;
}

// The member pointer lets one loop reach a different dialog field for each entry.
struct CheckBit {
  int id;
  uint8_t bit;
  int CShpPrpDlg::*field;
};

// Filling, storing, exchanging and clicking all loop over this table, so a new flag needs an entry
// here as well as its control in the template.
constexpr std::array<CheckBit, 7> kChecks = {{
    {IDC_AUTO_TEXTURE, kAutoTexture, &CShpPrpDlg::m_autoTexture},
    {IDC_NO_SHADOW_ON_OTHERS, kNoShadowOnOthers, &CShpPrpDlg::m_noShadowOnOthers},
    {IDC_TWO_SIDED, kTwoSided, &CShpPrpDlg::m_twoSided},
    {IDC_LUMINAIRE, kLuminaire, &CShpPrpDlg::m_luminaire},
    {IDC_MESH_ADJUST, kMeshAdjust, &CShpPrpDlg::m_meshAdjust},
    {IDC_NOT_PLACEABLE, kNotPlaceable, &CShpPrpDlg::m_notPlaceable},
    {IDC_NO_SHADOW_ON_THIS, kNoShadowOnThis, &CShpPrpDlg::m_noShadowOnThis},
}};

// The check's bit number in the engine's settings.
std::size_t BitIndex(uint8_t bit) { return static_cast<std::size_t>(std::countr_zero(bit)); }

// Limiting first keeps the setters' narrowing to a signed byte from wrapping: with the ends at -5
// and 5, a level of 9 becomes 5.
int Clamped(int level) { return std::clamp(level, static_cast<int>(CPgnAttr::kMinLevel), int{CPgnAttr::kMaxLevel}); }

int Bit(const CPgnAttr& attr, uint8_t bit) { return (attr.flags & bit) != 0 ? 1 : 0; }

// The bit operators work in int, hence the casts back to a byte. Clearing 0x04 in 0x0c leaves
// 0x08.
void SetBit(CPgnAttr& attr, uint8_t bit, bool on) {
  attr.flags = on ? static_cast<uint8_t>(attr.flags | bit) : static_cast<uint8_t>(attr.flags & ~bit);
}

// Faces of the shape unless its owning tree element is hidden.
int ShownFaces(const CPolygon& shape) {
  // The cast gives null both for a missing owner and for one that is no tree element; such a shape
  // counts with all its faces.
  const auto* owner = dynamic_cast<const CTreeElm*>(shape.m_pOwner);
  return owner != nullptr && owner->IsHidden() ? 0 : shape.m_nFace;
}

}  // namespace

// The byte is unsigned in the record, so the cast brings the sign back: 0xFD reads as -3.
int LightLevel(const CPgnAttr& attr) { return static_cast<int8_t>(attr.second); }

int MeshLevel(const CPgnAttr& attr) { return attr.level; }

void SetLightLevel(CPgnAttr& attr, int level) {
  attr.second = static_cast<uint8_t>(static_cast<int8_t>(Clamped(level)));
}

void SetMeshLevel(CPgnAttr& attr, int level) { attr.level = static_cast<int8_t>(Clamped(level)); }

int Identification(const CPgnAttr& attr) {
  return attr.fourth == CPgnAttr::kDefaultFourth ? -1 : static_cast<int>(attr.fourth);
}

CShpPrpDlg::CShpPrpDlg(QWidget* parent) : CDialog(ShpPrpTemplate(), parent) { setObjectName("CShpPrpDlg"); }

// The face count is taken as it stands, even under a hidden owner, unlike in the group's fill.
void CShpPrpDlg::Fill(const CPolygon& shape) {
  for (const CheckBit& check : kChecks) this->*check.field = Bit(shape.m_attr, check.bit);
  m_lightPos = LightLevel(shape.m_attr) + kLevelShift;
  m_meshPos = MeshLevel(shape.m_attr) + kLevelShift;
  m_polygonCount = shape.m_nFace;
}

void CShpPrpDlg::Fill(const std::vector<CPolygon*>& shapes) {
  // The middle position, level 0, stays for a slider when no shape has its bit set, and for both
  // when the list is empty.
  m_lightPos = kLevelShift;
  m_meshPos = kLevelShift;
  m_polygonCount = 0;
  if (shapes.empty()) return;
  for (const CheckBit& check : kChecks) {
    // The first shape's bit is the measure, and one shape that differs is enough for mixed. Flags
    // 0x0c and 0x08 give a mixed two-sided check but a luminaire check of 1.
    const int first = Bit(shapes.front()->m_attr, check.bit);
    this->*check.field = first;
    for (const CPolygon* shape : shapes) {
      if (Bit(shape->m_attr, check.bit) != first) this->*check.field = kMixed;
    }
  }
  // The level of the first shape with the bit; another level makes the check mixed.
  const auto commonLevel = [&shapes](uint8_t bit, int (*level)(const CPgnAttr&), int& check, int& pos) {
    // Tells the first matching shape, which sets the position, from the later ones, which are
    // compared with it. Levels 2 and -1 leave the slider at 7 and make the check mixed; shapes
    // without the bit have no say.
    bool found = false;
    for (const CPolygon* shape : shapes) {
      if (Bit(shape->m_attr, bit) == 0) continue;
      if (!found) {
        pos = level(shape->m_attr) + kLevelShift;
        found = true;
      } else if (level(shape->m_attr) + kLevelShift != pos) {
        check = kMixed;
      }
    }
  };
  // These calls must follow the loop over the checks, which would otherwise overwrite the mixed
  // state set here.
  commonLevel(kLuminaire, LightLevel, m_luminaire, m_lightPos);
  commonLevel(kMeshAdjust, MeshLevel, m_meshAdjust, m_meshPos);
  for (const CPolygon* shape : shapes) m_polygonCount += ShownFaces(*shape);
}

void CShpPrpDlg::Fill(const CShapeSettings& settings) {
  // The slot is the bit's number, so 0x01 uses slot 0 and 0x80 uses slot 7.
  for (const CheckBit& check : kChecks) this->*check.field = settings.checks[BitIndex(check.bit)];
  m_lightPos = settings.lampSlider;
  m_meshPos = settings.meshSlider;
  m_polygonCount = settings.polygonCount;
}

void CShpPrpDlg::Store(CShapeSettings& settings) const {
  for (const CheckBit& check : kChecks) settings.checks[BitIndex(check.bit)] = static_cast<uint8_t>(this->*check.field);
  settings.lampSlider = m_lightPos;
  settings.meshSlider = m_meshPos;
  settings.lampMoved = m_lightMoved != 0;
  settings.meshMoved = m_meshMoved != 0;
  settings.changed = m_changed != 0;
}

// Both levels are written whether or not their checks are on, and whether or not the sliders were
// moved.
CPgnAttr CShpPrpDlg::Result() const {
  CPgnAttr attr;
  for (const CheckBit& check : kChecks) SetBit(attr, check.bit, this->*check.field == 1);
  SetLightLevel(attr, m_lightPos - kLevelShift);
  SetMeshLevel(attr, m_meshPos - kLevelShift);
  return attr;
}

CPgnAttr CShpPrpDlg::Result(const CPgnAttr& own) const {
  CPgnAttr attr = own;
  for (const CheckBit& check : kChecks) {
    // A check that was uniform and left alone writes back the value each shape already had.
    if (this->*check.field != kMixed) SetBit(attr, check.bit, this->*check.field == 1);
  }
  // The position shown came from one shape, so writing an unmoved slider would spread that shape's
  // level over the whole group.
  if (m_lightMoved != 0) SetLightLevel(attr, m_lightPos - kLevelShift);
  if (m_meshMoved != 0) SetMeshLevel(attr, m_meshPos - kLevelShift);
  return attr;
}

bool CShpPrpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitSliders<CShpPrpDlg>(*this, kLevelRows);
  ShowSliders<CShpPrpDlg>(*this, kLevelRows);
  EnableRows<CShpPrpDlg>(*this, kLevelRows);
  // Each handler holds its own copy of the id, by which the shared OnCheck knows what was clicked.
  for (const CheckBit& check : kChecks) OnClicked(check.id, [this, id = check.id] { OnCheck(id); });
  return true;
}

// The slider positions are not exchanged here; OnOK reads them separately through ReadSliders.
void CShpPrpDlg::DoDataExchange(CDataExchange& dx) {
  for (const CheckBit& check : kChecks) dx.Check(check.id, this->*check.field);
  dx.Text(IDC_POLYGON_COUNT, m_polygonCount);
}

// A click may bring a three-state check to mixed, which is turned into 0 here, so mixed remains
// only where the fill put it and the user has not clicked. The second UpdateData shows the
// corrected value, and the rows are enabled last because they depend on the fields.
void CShpPrpDlg::OnCheck(int id) {
  UpdateData(true);
  for (const CheckBit& check : kChecks) {
    if (check.id == id && this->*check.field == kMixed) this->*check.field = 0;
  }
  UpdateData(false);
  m_changed = 1;
  if (id == IDC_LUMINAIRE || id == IDC_MESH_ADJUST) EnableRows<CShpPrpDlg>(*this, kLevelRows);
}

// Only notes which slider was touched; moving it back to its old place still counts as moved.
void CShpPrpDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  m_changed = 1;
  if (id == IDC_LIGHT_SLIDER) m_lightMoved = 1;
  if (id == IDC_MESH_SLIDER) m_meshMoved = 1;
}

void CShpPrpDlg::OnOK() {
  // A failed exchange leaves the dialog open with nothing read from the sliders.
  if (!UpdateData(true)) return;
  ReadSliders<CShpPrpDlg>(*this, kLevelRows);
  EndDialog(IDOK);
}

bool RunShpPrpDlg(const CPolygon& shape, CPgnAttr& result) {
  CShpPrpDlg dialog;
  dialog.Fill(shape);
  if (dialog.DoModal() != IDOK) return false;
  result = dialog.Result();
  return true;
}

// Filling and building the results walk the same vector, so results[i] belongs to shapes[i]. On
// Cancel, or OK without a change, the caller's vector is left as it was.
bool RunShpPrpDlg(const CShapeGrp& group, std::vector<CPgnAttr>& results) {
  std::vector<CPolygon*> shapes;
  group.CollectPolygons(shapes);
  CShpPrpDlg dialog;
  dialog.Fill(shapes);
  if (dialog.DoModal() != IDOK || dialog.m_changed == 0) return false;
  results.clear();
  for (const CPolygon* shape : shapes) results.push_back(dialog.Result(shape->m_attr));
  return true;
}

// OK without any change also answers true here; the caller tells the difference by
// settings.changed.
bool RunShpPrpDlg(CShapeSettings& settings) {
  CShpPrpDlg dialog;
  dialog.Fill(settings);
  if (dialog.DoModal() != IDOK) return false;
  dialog.Store(settings);
  return true;
}

}  // namespace edt
