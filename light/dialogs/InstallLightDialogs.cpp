/*
 * Connects the lighting engine to the dialogs through one object with virtual functions.
 * InstallLightDialogs registers that object, and each call on it goes straight to the function
 * that opens the dialog or drops the panel.
 */
#include "light/dialogs/InstallLightDialogs.h"

#include "light/app/LightDialogs.h"
#include "light/dialogs/EmtCtlDlg.h"
#include "light/dialogs/ImgRdcDlg.h"
#include "light/dialogs/KvvCnvDlg.h"
#include "light/dialogs/KvvShpDlg.h"
#include "light/dialogs/LgtClcWiz.h"
#include "light/dialogs/LgtDspDlg.h"
#include "light/dialogs/LgtPrp.h"

namespace lgt {
namespace {

class CLightDialogs : public ILightDialogs {
 public:
  int RunCalcWizard(CLightSetup& setup) override { return OpenLgtWiz(setup); }
  int RunSettingsSheet(CLightDoc& doc) override { return OpenLgtPrp(doc); }
  int RunDisplay(CLightDoc& doc) override { return OpenDisplay(doc); }
  int OpenDimmingPanel(CLightDoc& doc) override { return OpenControll(doc); }
  int RunShapeSettings(CLightDoc& doc, CElement& element) override { return OpenShapePrp(doc, element); }
  int RunViewerSettings(CLightDoc& doc) override { return OpenCnvPrp(doc); }
  int AskTextureReduction(const CTexture& texture, int number, int count) override {
    // The lgt:: is needed: inside the class the plain name finds this member, which would call
    // itself without end.
    return lgt::AskTextureReduction(texture, number, count);
  }
  void ForgetDocument(CLightDoc& doc) override { ForgetDimmingPanel(doc); }
};

}  // namespace

void InstallLightDialogs() {
  // Static because the engine is given a bare pointer that must outlive this call; calling again
  // registers the same object.
  static CLightDialogs dialogs;
  SetLightDialogs(&dialogs);
}

}  // namespace lgt
