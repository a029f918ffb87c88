#pragma once

#include <string>

#include "platform/dialogs/PropertySheet.h"

namespace mdl {

class CImgWiz;

// The wizard's first page: whether to lay a picture under the plan, which
// picture, and whether to place it by the saved defaults.
class CImgNewPag : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CImgNewPag(CImgWiz& wizard);

  std::string m_path;
  int m_useDefaults = 0;
  int m_loadPicture = 0;
  std::string m_folder;  // where the file dialog starts

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardNext() override;
  bool OnWizardFinish() override;

 private:
  // Enables the fields and chooses Next or Finish from the two checks.
  void Refresh();
  void Browse();
  // The picture named by the path into the pane; false, after telling the
  // user, when there is none.
  bool LoadPicture();

  CImgWiz& m_wizard;
};

}  // namespace mdl
