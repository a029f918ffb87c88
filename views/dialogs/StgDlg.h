#pragma once

#include <functional>
#include <string>

#include "platform/dialogs/Dialog.h"

class CBMP;
class CModelViewDoc;

namespace vw {

// "ｽﾃｰｼﾞﾌｧｲﾙの保存": asks for the stage file and the lighting document to
// combine with the model, opens the lighting document through the shell
// when it is not open yet, and writes the model with the lighting
// calculation settings and a thumbnail of the lighting document's view.
class CStgDlg : public CDialog {
  Q_OBJECT
 public:
  // Opens a lighting document in a window in place of the shell, which
  // otherwise hears the module's library browser fire OpenLightView; tests
  // install one. An empty one gives the library browser back.
  using LightViewOpener = std::function<void(const std::string& path)>;
  static LightViewOpener SetLightViewOpener(LightViewOpener opener);

  explicit CStgDlg(QWidget* parent = nullptr);

  std::string m_stagePath;
  std::string m_lightPath;
  CModelViewDoc* m_pDoc = nullptr;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;

 private:
  // Browses for the file of one field: its filter and default extension.
  void Browse(std::string& path, const char* filter, const char* extension);
  // Writes the stage file; false, after a message, when it was not written.
  bool WriteStage(void* calcState, CBMP* thumbnail);
};

// Makes "MdlSavStg" of the model views run the stage dialog.
void InstallStgDlg();

}  // namespace vw
