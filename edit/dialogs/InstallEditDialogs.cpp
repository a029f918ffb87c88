/*
 * Connects the parts editor engine to its dialogs through one IEditDialogs object, which forwards
 * each request to the matching dialog and turns the result into the number the engine expects. The
 * confirmation goes to the host's function instead.
 */
#include "edit/dialogs/InstallEditDialogs.h"

#include <utility>

#include "core/scene/projection/Projection.h"
#include "edit/app/EditDialogs.h"
#include "edit/dialogs/AtcWiz.h"
#include "edit/dialogs/MltTxtDlg.h"
#include "edit/dialogs/PrjPrp.h"
#include "edit/dialogs/ShpPrpDlg.h"
#include "edit/prj/PrjChangeCmd.h"
#include "platform/ui/DialogIds.h"

namespace edt {
namespace {

class CEditDialogs : public IEditDialogs {
 public:
  EditConfirmDialog confirm;

  int RunShapeSettings(CShapeSettings& settings) override { return RunShpPrpDlg(settings) ? 1 : 0; }

  int RunProjectionSheet(CEditMng* doc, CProjection* projection, const std::string& /*title*/) override {
    // The sheet receives a factory, so it can make the change command itself whenever it has a new
    // projection.
    return OpenPrjPrp(*doc, *projection, [doc](CProjection& old, std::unique_ptr<CProjection> fresh) {
      return std::unique_ptr<CEditCmd>(MakeProjectionChange(doc, &old, std::move(fresh)));
    });
  }

  int RunMultiTexture(CEditMng* doc, CPolygon* shape) override { return OpenMltTxtDlg(*doc, *shape); }

  int RunAttachWizard(CParts* part) override { return OpenAtcWiz(*part) != 0 ? kWizardFinish : 0; }

  // Without a host function the answer is 0.
  int RunEditConfirm(void* parent, CEditConfirm& answer) override { return confirm ? confirm(parent, answer) : 0; }

  void ModuleStarted() override { AtcWiz(); }
  void ModuleEnded() override { DeleteAtcWiz(); }
};

}  // namespace

void InstallEditDialogs(EditConfirmDialog confirm) {
  // Static, because the engine keeps using the pointer after this function returns.
  static CEditDialogs dialogs;
  dialogs.confirm = std::move(confirm);
  SetEditDialogs(&dialogs);
}

}  // namespace edt
