#include "edit/dialogs/InstallEditDialogs.h"

#include <QWidget>

#include "core/scene/projection/Projection.h"
#include "edit/app/EditDialogs.h"
#include "edit/dialogs/AtcWiz.h"
#include "edit/dialogs/MltTxtDlg.h"
#include "edit/dialogs/PrjPrp.h"
#include "edit/dialogs/ShpPrpDlg.h"
#include "edit/prj/PrjChangeCmd.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "platform/ui/DialogIds.h"

namespace edt {
namespace {

class CEditDialogs : public IEditDialogs {
 public:
  int RunShapeSettings(CShapeSettings& settings) override { return RunShpPrpDlg(settings) ? 1 : 0; }

  int RunProjectionSheet(CEditMng* doc, CProjection* projection, const std::string& /*title*/) override {
    return OpenPrjPrp(*doc, *projection, [doc](CProjection& old, std::unique_ptr<CProjection> fresh) {
      return std::unique_ptr<CEditCmd>(MakeProjectionChange(doc, &old, std::move(fresh)));
    });
  }

  int RunMultiTexture(CEditMng* doc, CPolygon* shape) override { return OpenMltTxtDlg(*doc, *shape); }

  int RunAttachWizard(CParts* part) override { return OpenAtcWiz(*part) != 0 ? kWizardFinish : 0; }

  int RunEditConfirm(void* parent, CEditConfirm& confirm) override {
    mdl::CPrtEdtDlg dialog(static_cast<QWidget*>(parent));
    dialog.m_showCheck = confirm.showApplyToAll;
    if (dialog.DoModal() != orv::IDOK) return 0;
    confirm.applyToAll = dialog.m_applyToAll;
    confirm.closed = dialog.m_closed;
    return 1;
  }

  void ModuleStarted() override { AtcWiz(); }
  void ModuleEnded() override { DeleteAtcWiz(); }
};

}  // namespace

void InstallEditDialogs() {
  static CEditDialogs dialogs;
  SetEditDialogs(&dialogs);
}

}  // namespace edt
