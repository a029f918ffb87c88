#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/PropertySheet.h"
#include "views/dialogs/OrvDspPag.h"
#include "views/dialogs/OrvFilPag.h"
#include "views/dialogs/OrvImgPag.h"
#include "views/dialogs/OrvPgnPag.h"
#include "views/dialogs/OrvWrkPag.h"

struct COrvState;

namespace vw {

// "環境設定": the sheet in which the user edits the settings record, with
// the tabs work plane, polygon conversion, image output, 3-D display and
// other. The pages hold copies of the record's fields; the 3-D display page
// works on the registry instead.
class COrvEnvPrp : public CPropertySheet {
  Q_OBJECT
 public:
  COrvEnvPrp(std::string caption, QWidget* parent = nullptr, int selectPage = 0);
  ~COrvEnvPrp() override;

  // Record to pages and back; fields the sheet does not show are left alone.
  void SetState(const COrvState& state);
  void GetState(COrvState& state) const;

  std::unique_ptr<COrvWrkPag> m_pWrkPag;
  std::unique_ptr<COrvPgnPag> m_pPgnPag;
  std::unique_ptr<COrvFilPag> m_pFilPag;
  std::unique_ptr<COrvImgPag> m_pImgPag;
  std::unique_ptr<COrvDspPag> m_pDspPag;
};

// Runs the environment sheet on a record: on OK the record takes the sheet's
// values and the answer is true; Cancel leaves it as it was (the "OpenGL"
// value that Apply wrote stays).
bool RunEnvironmentSheet(COrvState& state);
// Makes the module open this sheet.
void InstallEnvironmentSheet();

}  // namespace vw
