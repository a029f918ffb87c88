/*
 * Shows switches of the settings record as check boxes. COrvEnvPrp fills the members before the
 * sheet opens and reads them after OK, and DoDataExchange carries them to and from the boxes in
 * between.
 */
#include "views/dialogs/OrvFilPag.h"

#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace vw {
namespace {

using P = COrvFilPag;

DialogTemplate MakeTemplate() {
  return {.id = 1537,
          .caption = "その他",
          .width = 252,
          .height = 186,
          .controls = {
              {ControlKind::kCheckBox, P::kIlluminanceOutput, "ﾚﾝﾀﾞﾘﾝｸﾞﾌｧｲﾙに照度の値を出力する", 10, 44, 200, 10},
              {ControlKind::kCheckBox, P::kAutoUpdatePattern, "部品の模様を常に自動更新する", 10, 10, 200, 10},
              {ControlKind::kCheckBox, P::kFixWalkHeight, "ｳｫｰｸｽﾙｰで高さを固定する", 10, 27, 200, 10},
          }};
}

}  // namespace

const DialogTemplate COrvFilPag::kDialog = MakeTemplate();

COrvFilPag::COrvFilPag() : CPropertyPage(kDialog) {}

bool COrvFilPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The box is hidden, not removed, because DoDataExchange still exchanges it with its member.
  ShowItem(kIlluminanceOutput, false);
  return true;
}

void COrvFilPag::DoDataExchange(CDataExchange& dx) {
  dx.Check(kIlluminanceOutput, m_illuminanceOutput);
  dx.Check(kAutoUpdatePattern, m_autoUpdatePattern);
  dx.Check(kFixWalkHeight, m_fixWalkHeight);
}

// A refused exchange ends the apply here, before the base class takes part.
bool COrvFilPag::OnApply() { return UpdateData(true) && CPropertyPage::OnApply(); }

}  // namespace vw
