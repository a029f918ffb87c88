#pragma once

#include "platform/dialogs/Dialog.h"

namespace mdl {

// "部品編集の確認": whether a part edited in the parts editor is applied
// back ("OK", to its placement or, with the box ticked, to every placement
// of the part), left without applying ("閉じる") or not left at all
// ("ｷｬﾝｾﾙ").
class CPrtEdtDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kApplyToAll = 1055,
    kClose = 1056,
  };
  static const orv::DialogTemplate kDialog;

  explicit CPrtEdtDlg(QWidget* parent = nullptr);

  int m_applyToAll = 0;
  int m_showCheck = 1;  // 0 hides the box: there is no placement to apply to
  int m_closed = 0;     // 1 when left with "閉じる"

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace mdl
