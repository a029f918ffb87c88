/*
 * Runs a four-page sheet that edits one projection by building a replacement for it. Fill reads
 * the projection and the box of its shapes into the pages' fields, and the pages then change those
 * fields and the sheet's m_kind. On Apply each page reports its bit to PageApplied; when the
 * applied bits match the created ones, the previous pending change is undone and BuildProjection
 * turns the fields into a new projection. The caller's ProjectionChangeMaker makes the change from
 * it, and OpenPrjPrp settles that change when the sheet closes.
 */
#include "edit/dialogs/PrjPrp.h"

#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFit.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"
#include "edit/dialogs/PendingChange.h"
#include "edit/doc/EditMng.h"
#include "edit/layers/LayerList.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/io/FormatText.h"

using namespace orv;

namespace edt {
namespace {

constexpr int IDD_PRJ_TYP = 185;
constexpr int IDD_PRJ_PRM = 184;
constexpr int IDD_PRJ_POS = 183;
constexpr int IDD_PRJ_AGL = 182;

// Type page.
constexpr int IDC_PLANE = 1038;
// The four kind buttons have consecutive ids, 1038 to 1041, because the loops address them as
// IDC_PLANE + k. Their order must stay that of the kinds.
constexpr int IDC_SPHERE = 1041;
// Parameter page.
constexpr int IDC_DISTANCE_LABEL = 1079;
constexpr int IDC_DISTANCE = 1083;
constexpr int IDC_DISTANCE_SPIN = 1084;
constexpr int IDC_DISTANCE_UNIT = 1085;
constexpr int IDC_BACK_SIDE = 1078;
// Each row: label, angle slider, angle edit, angle unit, length edit, length spin, length unit.
struct Row {
  int label, slider, angle, angleUnit, length, spin, lengthUnit;
  int sliderMax, tick;
};
// A slider position is 10 degrees, so the maxima 36, 18 and 9 stand for 360, 180 and 90 degrees,
// and the ticks 3, 2 and 1 for marks every 30, 20 and 10. The maxima must agree with kLimits in
// Layout.
constexpr std::array<Row, 3> kRows = {{
    {1057, 1061, 1064, 1059, 1062, 1063, 1060, 36, 3},
    {1058, 1065, 1066, 1067, 1068, 1069, 1070, 18, 2},
    {1071, 1072, 1073, 1074, 1075, 1076, 1077, 9, 1},
}};
// Position page.
constexpr int IDC_X = 1055;
constexpr int IDC_Y = 261;
constexpr int IDC_Z = 263;
constexpr int IDC_X_SPIN = 1056;
constexpr int IDC_Y_SPIN = 1044;
constexpr int IDC_Z_SPIN = 1045;
// Angle page.
constexpr int IDC_HORIZONTAL = 1052;
constexpr int IDC_VERTICAL = 1053;
constexpr int IDC_ROTATION = 259;
constexpr int IDC_HORIZONTAL_SLIDER = 1050;
constexpr int IDC_VERTICAL_SLIDER = 1051;
constexpr int IDC_ROTATION_SLIDER = 258;

// The page bits of created and applied pages.
constexpr int kTypeBit = 1;
// Each page needs a bit of its own, since PageApplied compares the two sets as whole numbers.
constexpr int kParamBit = 2;
constexpr int kPositionBit = 4;
constexpr int kAngleBit = 8;

constexpr double kDegree = 180.0 / std::numbers::pi;
constexpr double kSliderStep = 10.0;  // degrees per slider position
constexpr double kHalfTurn = 180.0;
constexpr double kQuarterTurn = 90.0;
constexpr double kFullTurn = 360.0;
constexpr double kLengthPrecision = 1000.0;  // 0.001 mm
constexpr double kAnglePrecision = 100.0;    // 0.01 degree
constexpr double kMinLength = 1.0;
constexpr double kSpinStep = 1.0;  // mm per click
// Axis components below this count as zero: the cosine of 90 degrees in doubles leaves about 6e-17
// instead of 0.
constexpr double kDegenerate = 1e-10;

// The precision is the number of steps per unit: 12.3456 with 1000 becomes round(12345.6) / 1000 =
// 12.346.
double Rounded(double value, double precision) { return std::round(value * precision) / precision; }

// (-180, 180]
double Wrapped(double degrees) {
  while (degrees > kHalfTurn) degrees -= kFullTurn;
  while (degrees <= -kHalfTurn) degrees += kFullTurn;
  // Both ends of the half turn come out as one value: 190 becomes -170, and -180 becomes 180.
  return degrees;
}

// %g drops trailing zeros and keeps six significant digits, so 12.50 reads 12.5 and 1234.567 reads
// 1234.57.
std::string Number(double value) { return FormatText("%g", value); }

using K = ControlKind;

DialogTemplate TypeTemplate() {
  DialogTemplate t{IDD_PRJ_TYP, "投影方法", 220, 110};
  const char* labels[] = {"平面投影", "６面投影", "円柱面投影", "球面投影"};
  const char* buttons[] = {"平面投影", "6面投影", "円柱面投影", "球面投影"};
  for (int k = 0; k < 4; ++k) {
    // Only the first button carries kGroup, so the four form one radio group. The columns start at
    // 10, 62, 114 and 166, which leaves 8 units between buttons of width 44.
    t.controls.push_back(
        {K::kRadioButton, IDC_PLANE + k, buttons[k], 10 + 52 * k, 14, 44, 40, kPushLike | (k == 0 ? kGroup : 0u)});
  }
  for (int k = 0; k < 4; ++k) {
    t.controls.push_back({K::kLabel, IDC_STATIC, labels[k], 10 + 52 * k, 58, 44, 10, kCentre});
  }
  return t;
}

DialogTemplate ParamTemplate() {
  DialogTemplate t{IDD_PRJ_PRM, "ﾊﾟﾗﾒｰﾀ", 220, 110};
  t.controls.push_back({K::kLabel, IDC_DISTANCE_LABEL, "投影距離：", 8, 10, 50, 10});
  t.controls.push_back({K::kEdit, IDC_DISTANCE, {}, 124, 8, 50, 12, kRightAlign});
  t.controls.push_back({K::kSpin, IDC_DISTANCE_SPIN, {}, 175, 8, 10, 12});
  t.controls.push_back({K::kLabel, IDC_DISTANCE_UNIT, "mm", 188, 10, 20, 10});
  // Each row lays its angle controls and its length controls over each other at the same place;
  // Layout shows at most one of the two sets. The rows start at 28, 48 and 68, above the check box
  // at 90.
  for (std::size_t k = 0; k < kRows.size(); ++k) {
    const Row& r = kRows[k];
    const int y = 28 + static_cast<int>(k) * 20;
    t.controls.push_back({K::kLabel, r.label, {}, 8, y + 2, 44, 10});
    t.controls.push_back({K::kSlider, r.slider, {}, 52, y, 70, 14, kAutoTicks});
    t.controls.push_back({K::kEdit, r.angle, {}, 124, y, 50, 12, kRightAlign});
    t.controls.push_back({K::kLabel, r.angleUnit, "度", 188, y + 2, 20, 10});
    t.controls.push_back({K::kEdit, r.length, {}, 124, y, 50, 12, kRightAlign});
    t.controls.push_back({K::kSpin, r.spin, {}, 175, y, 10, 12});
    t.controls.push_back({K::kLabel, r.lengthUnit, "mm", 188, y + 2, 20, 10});
  }
  t.controls.push_back({K::kCheckBox, IDC_BACK_SIDE, "裏面に投影する", 8, 90, 100, 10});
  return t;
}

DialogTemplate PositionTemplate() {
  DialogTemplate t{IDD_PRJ_POS, "位置", 220, 110};
  const struct {
    const char* label;
    int edit;
    int spin;
  } rows[] = {{"X座標：", IDC_X, IDC_X_SPIN}, {"Y座標：", IDC_Y, IDC_Y_SPIN}, {"Z座標：", IDC_Z, IDC_Z_SPIN}};
  for (int k = 0; k < 3; ++k) {
    const int y = 14 + 22 * k;
    t.controls.push_back({K::kLabel, IDC_STATIC, rows[k].label, 20, y + 2, 40, 10});
    t.controls.push_back({K::kEdit, rows[k].edit, {}, 64, y, 70, 12, kRightAlign});
    t.controls.push_back({K::kSpin, rows[k].spin, {}, 135, y, 10, 12});
    t.controls.push_back({K::kLabel, IDC_STATIC, "mm", 150, y + 2, 20, 10});
  }
  return t;
}

DialogTemplate AngleTemplate() {
  DialogTemplate t{IDD_PRJ_AGL, "角度", 220, 110};
  const struct {
    const char* label;
    int edit;
    int slider;
  } rows[] = {{"水平角：", IDC_HORIZONTAL, IDC_HORIZONTAL_SLIDER},
              {"鉛直角：", IDC_VERTICAL, IDC_VERTICAL_SLIDER},
              {"回転角：", IDC_ROTATION, IDC_ROTATION_SLIDER}};
  for (int k = 0; k < 3; ++k) {
    const int y = 14 + 24 * k;
    t.controls.push_back({K::kLabel, IDC_STATIC, rows[k].label, 8, y + 2, 40, 10});
    t.controls.push_back({K::kSlider, rows[k].slider, {}, 50, y, 90, 14, kAutoTicks});
    t.controls.push_back({K::kEdit, rows[k].edit, {}, 144, y, 46, 12, kRightAlign});
    t.controls.push_back({K::kLabel, IDC_STATIC, "度", 194, y + 2, 16, 10});
  }
  return t;
}

// The picture of a kind's button: the outline the projection lays its image on.
QIcon KindPicture(int kind) {
  constexpr int kSize = 32;
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's content is undefined until it is filled, and the area around the outline has to
  // stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(43, 58, 85), 1.5));
  painter.setBrush(QColor(120, 170, 230));
  switch (kind) {
    case kPrjKindPlane:
      painter.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(24, 6), QPointF(26, 22), QPointF(8, 26)}));
      break;
    case kPrjKindCube:
      painter.drawRect(6, 12, 14, 14);
      painter.drawPolygon(QPolygonF({QPointF(6, 12), QPointF(12, 6), QPointF(26, 6), QPointF(20, 12)}));
      painter.drawPolygon(QPolygonF({QPointF(20, 12), QPointF(26, 6), QPointF(26, 20), QPointF(20, 26)}));
      break;
    case kPrjKindCylinder:
      painter.drawRect(8, 8, 16, 16);
      painter.drawEllipse(QRectF(8, 4, 16, 8));
      break;
    // The sphere, and also the answer for a kind without a case of its own.
    default:
      painter.drawEllipse(QRectF(5, 5, 22, 22));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QRectF(5, 12, 22, 8));
      break;
  }
  return QIcon(pixmap);
}

// Slider position of an angle: trunc(clamp(value, 0, limit) / 10).
int SliderOf(double angle, double limit) { return static_cast<int>(std::clamp(angle, 0.0, limit) / kSliderStep); }

// Direction of the projection axis in degrees, and the turn about it.
void AnglesOf(const CMatrix3D& m, double& horizontal, double& vertical, double& rotation) {
  // Splits the frame into a direction and a turn. The turn is measured against the frame that
  // SetZAxis alone gives for the same axis, and BuildProjection starts from that same frame, so
  // the two must change together.
  CVector3D z = m.GetAxis(2);
  z.Normalize();
  horizontal = std::atan2(z.y, z.x) * kDegree;
  vertical = std::asin(std::clamp(z.z, -1.0, 1.0)) * kDegree;
  CMatrix3D plain;
  plain.SetZAxis(z);
  CVector3D x = m.GetAxis(0);
  x.Normalize();
  const CVector3D px = plain.GetAxis(0);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; hence
  // the clamp.
  rotation = std::acos(std::clamp(px.Dot(x), -1.0, 1.0)) * kDegree;
  // acos gives only 0 to 180, so the side comes from the cross product: it points against z when x
  // was turned clockwise about the axis.
  if (px.Cross(x).Dot(z) < 0.0) rotation = -rotation;
  horizontal = Wrapped(horizontal);
  rotation = Wrapped(rotation);
}

}  // namespace

// Type page.

CPrjTypPag::CPrjTypPag(CPrjPrp& sheet) : CPropertyPage(TypeTemplate()), m_sheet(sheet) {}

// Sets up the kind buttons and their click handlers. A click reaches the parameter page only
// through the sheet's m_kind, which that page reads when it is next laid out.
bool CPrjTypPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int k = 0; k < 4; ++k) {
    if (auto* button = Item<QAbstractButton>(IDC_PLANE + k)) {
      button->setIcon(KindPicture(k + kPrjKindPlane));
      button->setIconSize(QSize(32, 32));
      button->setText({});
    }
    OnClicked(IDC_PLANE + k, [this] {
      // m_choice has to be read from the buttons first, since the kind is worked out from it:
      // choice 0 is the plane, choice 3 the sphere.
      UpdateData(true);
      m_sheet.m_kind = m_choice + 1;
      SetModified();
    });
  }
  // Fill leaves -1 for a kind outside plane to sphere; such a projection cannot be switched to
  // another kind here.
  if (m_choice < 0) {
    for (int id = IDC_PLANE; id <= IDC_SPHERE; ++id) EnableItem(id, false);
  }
  // From here on PageApplied waits for this page's bit before it builds anything.
  m_sheet.PageCreated(kTypeBit);
  return true;
}

void CPrjTypPag::DoDataExchange(CDataExchange& dx) { dx.Radio(IDC_PLANE, m_choice); }

// Nothing is left to store, as the click handler already keeps m_choice and the sheet's kind up to
// date.
bool CPrjTypPag::OnApply() {
  m_sheet.PageApplied(kTypeBit);
  return true;
}

// Parameter page.

CPrjPrmPag::CPrjPrmPag(CPrjPrp& sheet) : CPropertyPage(ParamTemplate()), m_sheet(sheet) {}

// Fills the shared fields from m_params for one kind. Width and height are common to several
// kinds, so a height of 100 stored for the plane also appears for the cube and the cylinder.
// Fields the kind does not use keep their old values.
void CPrjPrmPag::Load(int kind) {
  const PrjParams& p = m_params;
  switch (kind) {
    case kPrjKindPlane:
      m_length1 = p.width;
      m_length2 = p.height;
      m_length3 = p.depth;
      m_backSide = p.planeBackSide;
      // A plane has no distance. The zero is for display only: Store leaves the distances alone
      // for this kind, so those of the other kinds survive.
      m_distance = 0.0;
      break;
    case kPrjKindCube:
      m_length1 = p.width;
      m_length2 = p.height;
      m_angle3 = p.decisionAngle;
      m_distance = p.cubeDistance;
      break;
    case kPrjKindCylinder:
      m_angle1 = p.cylinderAngle;
      m_length2 = p.height;
      m_distance = p.cylinderDistance;
      break;
    case kPrjKindSphere:
      m_angle1 = p.horizontalAngle;
      m_angle2 = p.verticalAngle;
      m_distance = p.sphereDistance;
      break;
    default:
      break;
  }
}

// The reverse of Load. The kind must be the one the fields were loaded for, because the same field
// means different things: m_angle1 is the cylinder's angle for one kind and the sphere's
// horizontal angle for another.
void CPrjPrmPag::Store(int kind) {
  PrjParams& p = m_params;
  switch (kind) {
    case kPrjKindPlane:
      p.width = m_length1;
      p.height = m_length2;
      p.depth = m_length3;
      p.planeBackSide = m_backSide;
      break;
    case kPrjKindCube:
      p.cubeDistance = m_distance;
      p.width = m_length1;
      p.height = m_length2;
      p.decisionAngle = m_angle3;
      break;
    case kPrjKindCylinder:
      p.cylinderDistance = m_distance;
      p.cylinderAngle = m_angle1;
      p.height = m_length2;
      break;
    case kPrjKindSphere:
      p.sphereDistance = m_distance;
      p.horizontalAngle = m_angle1;
      p.verticalAngle = m_angle2;
      break;
    default:
      break;
  }
}

// The slider ranges are set before Layout, which places the sliders within them and also writes
// the fields to the controls.
bool CPrjPrmPag::OnInitDialog() {
  for (const Row& row : kRows) {
    if (auto* slider = Item<CSliderCtrl>(row.slider)) {
      slider->SetRange(0, row.sliderMax);
      slider->SetTicFreq(row.tick);
    }
  }
  Layout();
  m_sheet.PageCreated(kParamBit);
  return true;
}

// The kind may have changed on the type page since this page was last shown, so rows and values
// are set up again.
bool CPrjPrmPag::OnSetActive() {
  Layout();
  return true;
}

// Keeps the typed values before another page can change the kind. When the exchange fails, nothing
// is stored and the false answer is passed on.
bool CPrjPrmPag::OnKillActive() {
  if (!UpdateData(true)) return false;
  // m_shownKind and not the sheet's m_kind: the fields still belong to the kind they were loaded
  // for, even after a click on the type page.
  Store(m_shownKind);
  return true;
}

// Loads the values of the sheet's kind and shows the controls that suit it. Load overwrites the
// fields, so edits must have gone through Store before this; OnKillActive sees to that when the
// page is left.
void CPrjPrmPag::Layout() {
  const int kind = m_sheet.m_kind;
  Load(kind);
  m_shownKind = kind;
  // Which control of each row shows: the angle (slider, edit, unit) or the length.
  struct Shown {
    const char* labels[3];
    bool angle[3];
    bool length[3];
  };
  Shown shown{};
  switch (kind) {
    case kPrjKindPlane:
      shown = {{"幅：", "高さ：", "奥行き："}, {false, false, false}, {true, true, true}};
      break;
    case kPrjKindCube:
      shown = {{"幅：", "高さ：", "角度判定："}, {false, false, true}, {true, true, false}};
      break;
    case kPrjKindCylinder:
      shown = {{"角度：", "高さ：", ""}, {true, false, false}, {false, true, false}};
      break;
    case kPrjKindSphere:
      shown = {{"水平角：", "鉛直角：", ""}, {true, true, false}, {false, false, false}};
      break;
    default:
      shown = {{"", "", ""}, {false, false, false}, {false, false, false}};
      break;
  }
  // The upper limits of the three rows' angles. Divided by 10 they give the slider maxima in
  // kRows.
  constexpr std::array<double, 3> kLimits = {kFullTurn, kHalfTurn, kQuarterTurn};
  const std::array<double, 3> angles = {m_angle1, m_angle2, m_angle3};
  for (std::size_t k = 0; k < kRows.size(); ++k) {
    const Row& row = kRows[k];
    SetItemText(row.label, shown.labels[k]);
    ShowItem(row.label, shown.angle[k] || shown.length[k]);
    for (int id : {row.slider, row.angle, row.angleUnit}) ShowItem(id, shown.angle[k]);
    for (int id : {row.length, row.spin, row.lengthUnit}) ShowItem(id, shown.length[k]);
    // The slider shows whole steps only: 45 degrees goes to position 4, while the edit still shows
    // 45. The value itself changes only when the slider is moved.
    if (auto* slider = Item<CSliderCtrl>(row.slider)) slider->SetPos(SliderOf(angles[k], kLimits[k]));
  }
  // For a plane the distance stays visible but disabled, whereas the back side box is hidden for
  // the other kinds.
  for (int id : {IDC_DISTANCE_LABEL, IDC_DISTANCE, IDC_DISTANCE_SPIN, IDC_DISTANCE_UNIT}) {
    EnableItem(id, kind != kPrjKindPlane);
  }
  ShowItem(IDC_BACK_SIDE, kind == kPrjKindPlane);
  UpdateData(false);
}

// Hidden controls are exchanged as well; Store then picks the fields that belong to the kind
// shown.
void CPrjPrmPag::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_DISTANCE, m_distance);
  dx.Text(kRows[0].length, m_length1);
  dx.Text(kRows[1].length, m_length2);
  dx.Text(kRows[2].length, m_length3);
  dx.Text(kRows[0].angle, m_angle1);
  dx.Text(kRows[1].angle, m_angle2);
  dx.Text(kRows[2].angle, m_angle3);
  dx.Check(IDC_BACK_SIDE, m_backSide);
}

// Store comes before the report, because the last page to report sets off BuildProjection, which
// reads m_params.
bool CPrjPrmPag::OnApply() {
  Store(m_shownKind);
  m_sheet.PageApplied(kParamBit);
  return true;
}

// Turns a slider move into an angle, position 9 giving 90 degrees, and writes it to both the field
// and m_params. Only the row's own edit is rewritten, so text typed elsewhere on the page stays.
void CPrjPrmPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  const auto* slider = Item<CSliderCtrl>(id);
  if (slider == nullptr) return;
  const double angle = slider->GetPos() * kSliderStep;
  const int kind = m_sheet.m_kind;
  // The first row serves both the cylinder and the sphere, so the kind decides which parameter is
  // set. The angles of the other two rows belong to one kind each, the sphere and the cube.
  if (id == kRows[0].slider) {
    m_angle1 = angle;
    if (kind == kPrjKindCylinder) m_params.cylinderAngle = angle;
    if (kind == kPrjKindSphere) m_params.horizontalAngle = angle;
    SetItemText(kRows[0].angle, Number(angle));
  } else if (id == kRows[1].slider) {
    m_angle2 = angle;
    m_params.verticalAngle = angle;
    SetItemText(kRows[1].angle, Number(angle));
  } else if (id == kRows[2].slider) {
    m_angle3 = angle;
    m_params.decisionAngle = angle;
    SetItemText(kRows[2].angle, Number(angle));
  }
  SetModified();
}

// Steps a length by 1 mm per click. It starts from the text in the edit, since typed text may not
// have reached the field yet; text that is no number counts as 0.
bool CPrjPrmPag::OnDeltaPos(int id, int /*pos*/, int delta) {
  const double step = delta * kSpinStep;
  const auto read = [this](int edit) { return std::atof(GetItemText(edit).c_str()); };
  if (id == IDC_DISTANCE_SPIN) {
    // A distance may go down to 0, while the lengths below stop at 1 mm: from 0.5 a click down
    // gives 0 here, but 1 there.
    m_distance = std::max(0.0, read(IDC_DISTANCE) + step);
    SetItemText(IDC_DISTANCE, Number(m_distance));
    if (m_sheet.m_kind == kPrjKindCube) m_params.cubeDistance = m_distance;
    if (m_sheet.m_kind == kPrjKindCylinder) m_params.cylinderDistance = m_distance;
    if (m_sheet.m_kind == kPrjKindSphere) m_params.sphereDistance = m_distance;
  } else {
    // Both arrays follow the order of kRows. No kind is asked for, since a row's length has the
    // same meaning in each kind that shows it: width, height, depth.
    double* lengths[] = {&m_length1, &m_length2, &m_length3};
    double* stored[] = {&m_params.width, &m_params.height, &m_params.depth};
    for (std::size_t k = 0; k < kRows.size(); ++k) {
      if (id != kRows[k].spin) continue;
      *lengths[k] = std::max(kMinLength, read(kRows[k].length) + step);
      *stored[k] = *lengths[k];
      SetItemText(kRows[k].length, Number(*lengths[k]));
    }
  }
  SetModified();
  return true;
}

// Position page.

CPrjPosPag::CPrjPosPag(CPrjPrp& sheet) : CPropertyPage(PositionTemplate()), m_sheet(sheet) {}

bool CPrjPosPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Attached after the base call, so that text the base call puts into the edits does not count as
  // a change by the user.
  for (int id : {IDC_X, IDC_Y, IDC_Z}) OnChanged(id, [this] { SetModified(); });
  m_sheet.PageCreated(kPositionBit);
  return true;
}

void CPrjPosPag::DoDataExchange(CDataExchange& dx) {
  dx.Text(IDC_X, m_x);
  dx.Text(IDC_Y, m_y);
  dx.Text(IDC_Z, m_z);
}

// Until this runs m_offset keeps the unrounded value from Fill, and the projection's origin is not
// moved by rounding. Afterwards the values of the edits count. The offset must be set before the
// page reports.
bool CPrjPosPag::OnApply() {
  m_offset = {m_x, m_y, m_z};
  m_sheet.PageApplied(kPositionBit);
  return true;
}

// Steps one coordinate, starting from the text in its edit. There is no lower limit, since an
// offset from the centre may be negative.
bool CPrjPosPag::OnDeltaPos(int id, int /*pos*/, int delta) {
  const struct {
    int spin;
    int edit;
    double* value;
  } spins[] = {{IDC_X_SPIN, IDC_X, &m_x}, {IDC_Y_SPIN, IDC_Y, &m_y}, {IDC_Z_SPIN, IDC_Z, &m_z}};
  for (const auto& spin : spins) {
    if (spin.spin != id) continue;
    *spin.value = std::atof(GetItemText(spin.edit).c_str()) + delta * kSpinStep;
    SetItemText(spin.edit, Number(*spin.value));
    SetModified();
  }
  return true;
}

// Angle page.

namespace {

// One angle of the page with its controls and limits. The member pointer lets the loops reach the
// value through this->*value instead of repeating the code for each angle.
struct AngleRow {
  int slider;
  int edit;
  double low;
  double high;
  double CPrjAglPag::*value;
};

constexpr std::array<AngleRow, 3> kAngleRows = {{
    {IDC_HORIZONTAL_SLIDER, IDC_HORIZONTAL, -kHalfTurn, kHalfTurn, &CPrjAglPag::m_horizontal},
    {IDC_VERTICAL_SLIDER, IDC_VERTICAL, -kQuarterTurn, kQuarterTurn, &CPrjAglPag::m_vertical},
    {IDC_ROTATION_SLIDER, IDC_ROTATION, -kHalfTurn, kHalfTurn, &CPrjAglPag::m_rotation},
}};

// The slider's middle stands for angle 0.
int Middle(const AngleRow& row) { return static_cast<int>((row.high - row.low) / (2 * kSliderStep)); }

}  // namespace

CPrjAglPag::CPrjAglPag(CPrjPrp& sheet) : CPropertyPage(AngleTemplate()), m_sheet(sheet) {}

bool CPrjAglPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // At 10 degrees per position these are marks every 30, 20 and 30 degrees.
  const int ticks[] = {3, 2, 3};
  for (std::size_t k = 0; k < kAngleRows.size(); ++k) {
    if (auto* slider = Item<CSliderCtrl>(kAngleRows[k].slider)) {
      // Twice the middle spans the whole range: 0 to 36 with 0 degrees at 18 for the horizontal
      // and rotation angles, 0 to 18 with 0 degrees at 9 for the vertical one.
      slider->SetRange(0, 2 * Middle(kAngleRows[k]));
      slider->SetTicFreq(ticks[k]);
    }
    OnChanged(kAngleRows[k].edit, [this] { SetModified(); });
  }
  m_sheet.PageCreated(kAngleBit);
  return OnSetActive();
}

// Moves the sliders to the current values, which may have been typed into the edits since they
// were last placed.
bool CPrjAglPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  for (const AngleRow& row : kAngleRows) {
    const double value = std::clamp(this->*row.value, row.low, row.high);
    if (auto* slider = Item<CSliderCtrl>(row.slider)) {
      // The cast cuts towards zero before the middle is added, so 45 and -45 degrees lie evenly
      // about it: positions 22 and 14 on a slider whose middle is 18.
      slider->SetPos(static_cast<int>(value / kSliderStep) + Middle(row));
    }
  }
  return true;
}

// The row's limits go along with the value: -180 to 180 for horizontal and rotation, -90 to 90 for
// vertical.
void CPrjAglPag::DoDataExchange(CDataExchange& dx) {
  for (const AngleRow& row : kAngleRows) dx.Text(row.edit, this->*row.value, row.low, row.high);
}

bool CPrjAglPag::OnApply() {
  m_sheet.PageApplied(kAngleBit);
  return true;
}

// The reverse of the placing in OnSetActive: position 0 with middle 18 gives (0 - 18) * 10 = -180
// degrees.
void CPrjAglPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  for (const AngleRow& row : kAngleRows) {
    const auto* slider = Item<CSliderCtrl>(id);
    if (row.slider != id || slider == nullptr) continue;
    this->*row.value = (slider->GetPos() - Middle(row)) * kSliderStep;
    SetItemText(row.edit, Number(this->*row.value));
    SetModified();
  }
}

// The sheet.

namespace {

std::string Caption(const CProjection& projection) {
  return FormatText("投影の設定 ( %s )", projection.GetTreeInfo()->GetName().c_str());
}

// The union of the boxes of the part's shapes with a live layer on the projection.
CBox3D ShapesBox(const CEditMng& doc, const CProjection& projection) {
  CBox3D box;
  // Without parts, or without a matching shape, the box returns as it was constructed; Fill and
  // BuildProjection ask IsValid before they use it.
  if (doc.GetParts() == nullptr) return box;
  for (const CPolygon* shape : PartShapes(*doc.GetParts())) {
    const CMultiTxtAry* layers = shape->GetLayers();
    if (layers != nullptr && layers->Find(&projection, 1) != nullptr) shape->ExtendBox(&box);
  }
  return box;
}

}  // namespace

// The pages receive the sheet while it is still being constructed, so their constructors may only
// keep the reference. Fill comes last because it writes into the pages' fields.
CPrjPrp::CPrjPrp(CEditMng& doc, CProjection& projection, ProjectionChangeMaker makeChange)
    : CPropertySheet(Caption(projection)),
      m_doc(doc),
      m_projection(projection),
      m_typePage(*this),
      m_paramPage(*this),
      m_positionPage(*this),
      m_anglePage(*this),
      m_makeChange(std::move(makeChange)) {
  setObjectName("CPrjPrp");
  for (CPropertyPage* page :
       std::initializer_list<CPropertyPage*>{&m_typePage, &m_paramPage, &m_positionPage, &m_anglePage}) {
    AddPage(page);
  }
  Fill();
}

CPrjPrp::~CPrjPrp() = default;

// Sets starting values for all four kinds from the texture or the shapes, then replaces those of
// the present kind with the projection's own. A kind the user switches to therefore starts with
// values that fit the shapes.
void CPrjPrp::Fill() {
  m_box = ShapesBox(m_doc, m_projection);
  m_kind = m_projection.GetKind();
  m_typePage.m_choice = m_kind >= kPrjKindPlane && m_kind <= kPrjKindSphere ? m_kind - 1 : -1;

  PrjParams& p = m_paramPage.m_params;
  const CVector3D extent = m_box.IsValid() ? m_box.max - m_box.min : CVector3D();
  const CTexture* texture = m_projection.GetTexture();
  if (texture != nullptr && texture->m_sizeOn != 0) {
    p.width = texture->m_width;
    p.height = texture->m_height;
  } else {
    // A box of 300 x 200 x 250 gives width 300 and height max(200, 250) = 250; a flat one of 300 x
    // 200 x 0 gives 300 and 200.
    p.width = std::max(extent.x, extent.y);
    p.height = std::max(std::min(extent.x, extent.y), extent.z);
  }
  constexpr double kCubeFactor = 0.5 * 1.25;
  constexpr double kRadiusFactor = 0.4;
  const double largest = std::max({extent.x, extent.y, extent.z});
  // Worked out before the present kind's values are read, so these rest on the default width and
  // height. With 300 x 250 and a largest extent of 300 the cube distance is 187.5, the cylinder
  // and sphere distances 120 and the depth 150.
  p.cubeDistance = std::max(p.width, p.height) * kCubeFactor;
  p.cylinderDistance = largest * kRadiusFactor;
  p.sphereDistance = p.cylinderDistance;
  p.depth = std::max(p.width, p.height) * 0.5;
  // m_kind comes from the projection itself, which is what the casts below rely on. Angles are
  // kept in radians there and in degrees on the page.
  switch (m_kind) {
    case kPrjKindPlane: {
      const auto& plane = static_cast<const CPrjPlane&>(m_projection);
      p.width = plane.m_width;
      p.height = plane.m_height;
      p.depth = plane.m_depth;
      // The projection stores "front only" and the page "back side too", so the flag is turned
      // round here and again in BuildProjection.
      p.planeBackSide = plane.m_frontOnly != 0 ? 0 : 1;
      break;
    }
    case kPrjKindCube: {
      const auto& cube = static_cast<const CPrjCube&>(m_projection);
      p.width = cube.m_width;
      p.height = cube.m_height;
      p.cubeDistance = cube.m_size;
      p.decisionAngle = cube.m_threshold * kDegree;
      break;
    }
    case kPrjKindCylinder: {
      const auto& cylinder = static_cast<const CPrjCylinder&>(m_projection);
      p.cylinderAngle = cylinder.m_arc * kDegree;
      p.height = cylinder.m_height;
      p.cylinderDistance = cylinder.m_size;
      break;
    }
    case kPrjKindSphere: {
      const auto& sphere = static_cast<const CPrjSphere&>(m_projection);
      p.horizontalAngle = sphere.m_hAngle * kDegree;
      p.verticalAngle = sphere.m_vAngle * kDegree;
      p.sphereDistance = sphere.m_size;
      break;
    }
    default:
      break;
  }
  // The rounded values are also the ones BuildProjection uses, not just those displayed.
  for (double* length : {&p.width, &p.height, &p.depth, &p.cubeDistance, &p.cylinderDistance, &p.sphereDistance}) {
    *length = Rounded(*length, kLengthPrecision);
  }
  for (double* angle : {&p.decisionAngle, &p.cylinderAngle, &p.horizontalAngle, &p.verticalAngle}) {
    *angle = Rounded(*angle, kAnglePrecision);
  }

  CPrjPosPag& position = m_positionPage;
  position.m_centre = m_box.IsValid() ? m_box.GetCenter() : CVector3D();
  // The page shows the origin relative to the centre of the shapes' box: origin (120, 40, 0) with
  // centre (100, 50, 0) reads (20, -10, 0). Without a valid box a default vector takes the
  // centre's place.
  position.m_offset = m_projection.GetMatrix().GetOrigin() - position.m_centre;
  position.m_x = Rounded(position.m_offset.x, kLengthPrecision);
  position.m_y = Rounded(position.m_offset.y, kLengthPrecision);
  position.m_z = Rounded(position.m_offset.z, kLengthPrecision);

  CPrjAglPag& angles = m_anglePage;
  AnglesOf(m_projection.GetMatrix(), angles.m_horizontal, angles.m_vertical, angles.m_rotation);
  for (double* angle : {&angles.m_horizontal, &angles.m_vertical, &angles.m_rotation}) {
    *angle = Rounded(*angle, kAnglePrecision);
  }
}

// Makes the replacement from the pages' fields and leaves the present projection untouched. Null
// means there is nothing to put in its place, and PageApplied then makes no change.
std::unique_ptr<CProjection> CPrjPrp::BuildProjection() const {
  if (m_kind == kPrjKindFixed) return nullptr;
  const int kind = m_typePage.m_choice + 1;
  // Fitted to the shapes for the texture, as a texture dropped on them: it
  // takes the texture's rotation. Without a texture or shapes there is
  // nothing to fit, and the old rotation stays.
  CTexture* texture = m_projection.GetTexture();
  std::unique_ptr<CProjection> made;
  if (texture != nullptr && m_box.IsValid()) {
    made = FitProjection(static_cast<uint8_t>(kind), *texture, m_box);
  } else {
    made = CreateProjection(kind);
    if (made != nullptr) {
      made->SetTexture(texture);
      made->m_angle = m_projection.m_angle;
    }
  }
  if (made == nullptr) return nullptr;
  // The new projection takes the old one's place under its name, which the
  // user may have given it in the element tree.
  made->GetTreeInfo()->SetName(m_projection.GetTreeInfo()->GetName());
  // The page's parameters are set after the fitting, so they win over the sizes that FitProjection
  // chose.
  const PrjParams& p = m_paramPage.m_params;
  switch (kind) {
    case kPrjKindPlane: {
      auto& plane = static_cast<CPrjPlane&>(*made);
      plane.SetParams(p.width, p.height);
      plane.m_depth = p.depth;
      plane.m_frontOnly = p.planeBackSide != 0 ? 0 : 1;
      break;
    }
    case kPrjKindCube: {
      auto& cube = static_cast<CPrjCube&>(*made);
      cube.SetParams(p.width, p.height);
      cube.m_threshold = p.decisionAngle / kDegree;
      cube.m_size = p.cubeDistance;
      break;
    }
    case kPrjKindCylinder:
      // The page's degrees go back to radians: 180 / kDegree is pi.
      made->SetParams(p.cylinderAngle / kDegree, p.height);
      made->m_size = p.cylinderDistance;
      break;
    case kPrjKindSphere:
      made->SetParams(p.horizontalAngle / kDegree, p.verticalAngle / kDegree);
      made->m_size = p.sphereDistance;
      break;
    default:
      break;
  }
  // The axis along (horizontal, vertical), turned about itself by the rotation.
  const double h = m_anglePage.m_horizontal / kDegree;
  const double v = m_anglePage.m_vertical / kDegree;
  const double r = m_anglePage.m_rotation / kDegree;
  CVector3D z;
  z.SetPolar(h, v);
  // At the poles the axis is exactly vertical, so that the plain frame about
  // it is the one the angles were read from.
  for (double* component : {&z.x, &z.y, &z.z}) {
    if (std::abs(*component) < kDegenerate) *component = 0.0;
  }
  // Starts as a copy of the old matrix, so whatever the two setters below leave alone carries
  // over.
  CMatrix3D frame = m_projection.GetMatrix();
  CMatrix3D plain;
  plain.SetZAxis(z);
  const CVector3D px = plain.GetAxis(0);
  const CVector3D py = plain.GetAxis(1);
  // Undoes AnglesOf by turning the plain x axis towards the plain y axis: a rotation of 0 gives px
  // and one of 90 degrees gives py.
  const CVector3D x = px * std::cos(r) + py * std::sin(r);
  frame.SetZXAxes(z, x);
  // Adds back the centre that Fill subtracted.
  frame.SetOrigin(m_positionPage.m_offset + m_positionPage.m_centre);
  made->SetMatrix(frame);
  return made;
}

// Collects the reports of one Apply and acts on the last. With the type and parameter pages
// created, the created bits are 3: the type page's 1 does nothing yet, and the parameter page's 2
// completes the set.
void CPrjPrp::PageApplied(int bit) {
  m_appliedPages |= bit;
  if (m_appliedPages != m_createdPages) return;
  // Cleared at once, so that the next Apply collects its reports from the start.
  m_appliedPages = 0;
  bool redraw = false;
  // An earlier Apply is taken back first, because BuildProjection reads the texture, name and
  // matrix of the original projection. However often Apply is pressed, one pending change remains,
  // measured from the state at opening.
  if (m_pending != nullptr) {
    m_pending->Undo(&m_doc);
    m_pending.reset();
    redraw = true;
  }
  std::unique_ptr<CProjection> made = BuildProjection();
  if (made != nullptr && m_makeChange) {
    m_pending = m_makeChange(m_projection, std::move(made));
    redraw = true;
  }
  // Also set when a change was only taken back and no new one was made, since the views still show
  // the old one.
  if (redraw) m_doc.m_state.m_redraw = 1;
}

int OpenPrjPrp(CEditMng& doc, CProjection& projection, const ProjectionChangeMaker& makeChange) {
  CPrjPrp sheet(doc, projection, makeChange);
  const int result = sheet.DoModal();
  // Cancel after an Apply therefore undoes the pending change and gives 0; OK without a pending
  // change gives 0 as well.
  return FinishPending(doc, result == IDOK, sheet.TakePending());
}

}  // namespace edt
