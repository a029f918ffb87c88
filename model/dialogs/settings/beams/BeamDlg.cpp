/*
 * Edits the name, sizes and offsets of one existing beam. Unlike a dialog that stores on OK alone,
 * it writes to the beam itself on both "適用" and OK: ApplyFields reads the fields, ApplyToBeam
 * passes them on, and ApplyOrRefuse checks whether the beam took them. Load must come first, since
 * it sets the document and beam pointers that these steps use.
 */
#include "model/dialogs/settings/beams/BeamDlg.h"

#include <string>
#include <vector>

#include "model/dialogs/settings/beams/BeamFigure.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/props/BeamFit.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace mdl {
namespace {

// Moves the size rows from 7 down to 27 and raises the dialog's height from 86 to 106.
constexpr int kNameRow = 20;  // dialog units above the size rows
constexpr char kDoesNotFit[] = "この大きさでは梁が取り付け面に収まりません。幅、高さ、オフセットを見直してください。";

// The refusal, and the largest height and width that the face would take.
std::string DoesNotFitText(const BeamFit& fit) {
  std::vector<std::string> sizes;
  if (fit.height) sizes.push_back("高さ " + std::to_string(*fit.height) + " ㎜まで");
  if (fit.width) sizes.push_back("幅 " + std::to_string(*fit.width) + " ㎜まで");
  std::string text = kDoesNotFit;
  // With neither limit known, only the refusal itself is shown. With one, the text names that
  // size; with two, they are joined by "、", height first.
  if (sizes.empty()) return text;
  text += "\nほかの値が今のままなら、この面に収まるのは";
  for (size_t i = 0; i < sizes.size(); ++i) text += (i == 0 ? "" : "、") + sizes[i];
  return text + "です。";
}

DialogTemplate MakeTemplate() {
  using C = CBeamDlg;
  DialogTemplate t{.id = 135, .caption = "梁の設定", .width = 302, .height = 86 + kNameRow};
  t.controls = {
      {ControlKind::kLabel, IDC_STATIC, "名前：", 7, 9, 24, 8},
      {ControlKind::kEdit, C::kName, "", 48, 7, 121, 12},
  };
  AddBeamSizeControls(t, C::kIds, 7 + kNameRow);
  // The two kinds' labels and figures share one place; one pair is shown.
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kLabel, C::kHorizontalLabel, "水平の梁", 187, 7, 56, 8},
                        {ControlKind::kLabel, C::kPerpendicularLabel, "垂直の梁", 187, 7, 56, 8},
                        {ControlKind::kPicture, C::kHorizontalPicture, "", 187, 18, 56, 50, kFrame},
                        {ControlKind::kPicture, C::kPerpendicularPicture, "", 187, 18, 56, 50, kFrame},
                        {ControlKind::kDefaultButton, IDOK, "OK", 247, 7, 50, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 247, 25, 50, 14},
                        {ControlKind::kButton, IDAPPLY, "適用", 247, 43, 50, 14},
                    });
  return t;
}

}  // namespace

// Defined before kDialog, whose MakeTemplate reads these identifiers during initialisation.
const CBeamSizeDlg::Ids CBeamDlg::kIds{
    .sliders = {kWidthSlider, kHeightSlider, kOffsetASlider, kOffsetBSlider},
    .fields = {kWidth, kHeight, kOffsetA, kOffsetB},
};

const DialogTemplate CBeamDlg::kDialog = MakeTemplate();

CBeamDlg::CBeamDlg(QWidget* parent) : CBeamSizeDlg(kDialog, kIds, parent) {
  OnClicked(IDAPPLY, [this] {
    // The test for > 0 leaves out both a refusal, -1, and an application that changed nothing, 0.
    if (ApplyFields() && ApplyOrRefuse() > 0) m_pDoc->m_state.m_redraw = 1;
  });
}

void CBeamDlg::OnOK() {
  // Fields that fail their checks count like a refusal: the dialog stays open. A result of 0 still
  // closes it.
  const int changed = ApplyFields() ? ApplyOrRefuse() : -1;
  if (changed < 0) return;
  m_okChanged = changed;
  EndDialog(IDOK);
}

void CBeamDlg::Load(CModelDoc& doc, CBeam& beam) {
  // Both pointers are borrowed, so the document and the beam must outlive the dialog.
  m_pDoc = &doc;
  m_pBeam = &beam;
  m_name = beam.GetTreeInfo()->GetName();
  m_width = beam.m_def.m_width;
  m_height = beam.m_def.m_height;
  m_offsetA = beam.m_def.m_offsetA;
  m_offsetB = beam.m_def.m_offsetB;
}

CBeamDef CBeamDlg::Def() const {
  CBeamDef def;
  def.m_width = m_width;
  def.m_height = m_height;
  def.m_offsetA = m_offsetA;
  def.m_offsetB = m_offsetB;
  return def;
}

int CBeamDlg::ApplyToBeam() { return ApplyBeamSettings(m_pDoc, m_pBeam, m_name, Def()); }

// Returns -1 for a refusal, otherwise the result of ApplyBeamSettings. The refusal is recognised
// by comparing the beam's definition with the fields afterwards, not by that result.
int CBeamDlg::ApplyOrRefuse() {
  const int changed = ApplyToBeam();
  // A change the beam's panels cannot hold was undone at once: the user
  // hears why, and the fields keep what was typed to be put right.
  if (!m_pBeam->m_def.IsEqual(Def())) {
    MessageBox(DoesNotFitText(LargestBeamFit(m_pBeam)), {}, MB_OK | MB_ICONWARNING);
    return -1;
  }
  return changed;
}

// With no beam loaded this is false, so the perpendicular label and figure are shown.
bool CBeamDlg::IsHorizontal() const { return m_pBeam != nullptr && m_pBeam->m_kind == CBeam::kHorizontal; }

bool CBeamDlg::OnInitDialog() {
  const bool horizontal = IsHorizontal();
  ShowItem(kPerpendicularLabel, !horizontal);
  ShowItem(kPerpendicularPicture, !horizontal);
  ShowItem(kHorizontalLabel, horizontal);
  ShowItem(kHorizontalPicture, horizontal);
  // Only the visible figure is drawn, at the size of its own control.
  auto* picture = Item<CPictureCtrl>(horizontal ? kHorizontalPicture : kPerpendicularPicture);
  const QSize size = picture->ContentsSize();
  picture->SetPicture(horizontal ? HorizontalBeamFigure(size) : PerpendicularBeamFigure(size));
  return CBeamSizeDlg::OnInitDialog();
}

void CBeamDlg::DoDataExchange(CDataExchange& dx) {
  dx.Name(kName, m_name, "名前");
  CBeamSizeDlg::DoDataExchange(dx);
}

// A beam 200 wide and 300 high gives 300 when horizontal and 200 when perpendicular.
double CBeamDlg::OffsetSide() const { return IsHorizontal() ? m_height : m_width; }

int OpenBeamSettings(CModelDoc& doc, CBeam& beam) {
  CBeamDlg dialog;
  dialog.Load(doc, beam);
  // A cancel gives 0 even if "適用" changed the beam before. That change stays, and its handler has
  // already set m_redraw.
  if (dialog.DoModal() != IDOK) return 0;
  // Covers just the application made by OK, not earlier ones by "適用".
  return dialog.m_okChanged;
}

}  // namespace mdl
