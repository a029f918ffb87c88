/*
 * Edits the document's surface-processing defaults and one default material on working copies.
 * OpenHoleDefaults runs Load, the modal dialog and, on OK, Store. The chosen kind is kept twice:
 * m_kind (1 to 3) is what Store writes, while m_radio (0 to 2) is the form the radio buttons
 * exchange, and ApplyKind keeps the two in step. The depth has a slider and a typed field that
 * share m_depth through kDepthRows.
 */
#include "model/dialogs/settings/surfaces/HolDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/dialogs/sliders/LengthSlider.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/Buttons.h"

using namespace orv;

namespace mdl {

namespace {

using C = CHolDefDlg;
constexpr int kDepthTicks = 2;
constexpr double kMaxDepth = 100000;

// The depth row at its top y: label, slider, field and unit.
constexpr RowCell kDepthCells[] = {
    {ControlKind::kLabel, 7, 3, 44, 8},
    {ControlKind::kSlider, 52, 0, 72, 15, kAutoTicks},
    {ControlKind::kEdit, 126, 1, 34, 12, kRightAlign},
    {ControlKind::kLabel, 163, 3, 10, 8},
};

constexpr char kDepthName[] = "凹凸の寸法";
const SliderRow<C> kDepthRows[] = {{C::kDepthSlider, &kDepthScale, &C::m_depth, kDepthTicks, C::kDepth, 0, kMaxDepth,
                                    nullptr, kNoField, kNoField, kNoField, kDepthName}};

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 136, .caption = "面の加工の初期値", .width = 232, .height = 116};
  AddRow(t, kDepthCells, 7, {{IDC_STATIC, FieldLabel(kDepthName)}, {C::kDepthSlider}, {C::kDepth}, {IDC_STATIC, "㎜"}});
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kRadioButton, C::kRecess, "へこませる", 10, 30, 60, 10, kGroup},
                                          {ControlKind::kRadioButton, C::kProtrude, "出っ張らせる", 10, 43, 60, 10},
                                          {ControlKind::kRadioButton, C::kPenetrate, "貫通させる", 10, 56, 60, 10},
                                          {ControlKind::kGroupBox, IDC_STATIC, "", 18, 66, 92, 34},
                                          {ControlKind::kCheckBox, C::kFitToBack, "裏の壁面に合せる", 24, 73, 82, 10},
                                          {ControlKind::kCheckBox, C::kRemoveEdges, "縁の面を取り除く", 24, 86, 82, 10},
                                          {ControlKind::kLabel, IDC_STATIC, "加工面の質感：", 118, 30, 54, 8},
                                          {ControlKind::kSampleButton, C::kMaterial, "", 122, 42, 46, 38},
                                          {ControlKind::kDefaultButton, IDOK, "OK", 177, 7, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 177, 25, 50, 14},
                                          {ControlKind::kButton, IDAPPLY, "適用", 177, 43, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CHolDefDlg::kDialog = MakeTemplate();

CHolDefDlg::CHolDefDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kRecess, [this] { ApplyKind(1); });
  OnClicked(kProtrude, [this] { ApplyKind(2); });
  OnClicked(kPenetrate, [this] { ApplyKind(3); });
  OnClicked(IDAPPLY, [this] {
    // If the fields cannot be read, the slider stays where it was.
    if (UpdateData(true)) ShowSliders<CHolDefDlg>(*this, kDepthRows);
  });
  OnClicked(kMaterial, [this] { EditMaterialOnButton(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize); });
}

CHolDefDlg::~CHolDefDlg() = default;

void CHolDefDlg::Load(const CModelDoc& doc) {
  const CHolDef& def = doc.m_holDef;
  m_kind = def.m_kind;
  m_fitToBack = def.m_fitToBack;
  m_removeEdges = def.m_removeEdges;
  m_depth = def.m_depth;
  // Kinds count from 1 and radio buttons from 0, so kind 3 selects button 2.
  m_radio = m_kind - 1;
  m_material = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlDrawing));
}

// Needs m_material, so Load or OnInitDialog must have run. The casts narrow to the byte-sized
// fields of CHolDef, which the kinds 1 to 3 fit.
void CHolDefDlg::Store(CModelDoc& doc) const {
  CHolDef& def = doc.m_holDef;
  def.m_kind = static_cast<int8_t>(m_kind);
  def.m_fitToBack = static_cast<uint8_t>(m_fitToBack);
  def.m_removeEdges = static_cast<uint8_t>(m_removeEdges);
  def.m_depth = m_depth;
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlDrawing), *m_material);
}

bool CHolDefDlg::OnInitDialog() {
  if (!m_material) m_material = CopyOfMaterial(nullptr);
  InitSliders<CHolDefDlg>(*this, kDepthRows);
  ShowSliders<CHolDefDlg>(*this, kDepthRows);
  m_sampleSize = Item<CSampleButton>(kMaterial)->SampleSize();
  ShowMaterialSample(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize);
  CDialog::OnInitDialog();
  // Comes last so that the enabled state of the two switches matches the loaded kind, whatever the
  // base class set up. Kind 3 opens with both enabled, kinds 1 and 2 with both disabled.
  ApplyKind(m_kind);
  return true;
}

void CHolDefDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kFitToBack, m_fitToBack);
  dx.Check(kRemoveEdges, m_removeEdges);
  ExchangeFields<CHolDefDlg>(dx, *this, kDepthRows);
  dx.Radio(kRecess, m_radio);
}

void CHolDefDlg::OnHScroll(int /*code*/, int pos, int id) {
  // Once TakeSlider has accepted the position, the members are written out to the controls so that
  // the field shows the slider's depth.
  if (TakeSlider<CHolDefDlg>(*this, kDepthRows, id, pos)) UpdateData(false);
}

// A kind outside the range leaves the radios alone but still disables both switches and is kept in
// m_kind.
void CHolDefDlg::ApplyKind(int kind) {
  // Only the radios follow: what was typed or ticked elsewhere stays.
  if (kind >= CHolDef::kRecess && kind <= CHolDef::kPenetrate) {
    m_radio = kind - 1;
    // Adding the index to kRecess works because the three radio ids are consecutive: kind 3 gives
    // index 2, and 1007 + 2 = 1009 is kPenetrate. Renumbering one of them would check the wrong
    // button.
    CheckRadioButton(kRecess, kPenetrate, kRecess + m_radio);
  }
  EnableItem(kFitToBack, kind == CHolDef::kPenetrate);
  EnableItem(kRemoveEdges, kind == CHolDef::kPenetrate);
  m_kind = kind;
}

int OpenHoleDefaults(CModelDoc& doc) {
  CHolDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    MarkDefaultsChanged(&doc, {doc.GetDefaultMaterial(CModelDoc::kMtlDrawing)});
  }
  // Cancel gives 1 as well, so the result does not tell whether anything was stored.
  return 1;
}

}  // namespace mdl
