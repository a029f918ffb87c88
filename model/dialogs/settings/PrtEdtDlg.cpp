/*
 * Asks what to do with an edited part and leaves the answer in public members, which the caller
 * sets before and reads after the dialog.
 */
#include "model/dialogs/settings/PrtEdtDlg.h"

#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {

const DialogTemplate CPrtEdtDlg::kDialog{
    .id = 142,
    .caption = "部品編集の確認",
    .width = 177,
    .height = 62,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "編集した部品を反映させますか？", 10, 10, 150, 8},
        {ControlKind::kCheckBox, kApplyToAll, "全ての部品に反映させる", 10, 24, 120, 10},
        {ControlKind::kDefaultButton, IDOK, "OK", 5, 42, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 63, 42, 50, 14},
        {ControlKind::kButton, kClose, "閉じる", 121, 42, 50, 14},
    }};

CPrtEdtDlg::CPrtEdtDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kClose, [this] {
    // "閉じる" leaves by the same way as OK, so m_closed is what tells the two apart.
    m_closed = 1;
    OnOK();
  });
}

bool CPrtEdtDlg::OnInitDialog() {
  ShowItem(kApplyToAll, m_showCheck != 0);
  return CDialog::OnInitDialog();
}

void CPrtEdtDlg::DoDataExchange(CDataExchange& dx) { dx.Check(kApplyToAll, m_applyToAll); }

}  // namespace mdl
