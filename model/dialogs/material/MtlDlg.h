#pragma once

#include <memory>
#include <string>

#include "model/dialogs/material/MaterialFields.h"
#include "platform/dialogs/Dialog.h"

class CMaterial;

namespace mdl {

// "質感の設定": edits one material of the defaults dialogs: its name, colour,
// a template and five optical properties, each with a switch, a slider and a
// number field, with a live preview sphere. The dialog works on a copy of
// its own; the material changes only through GetData after OK.
class CMtlDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kPreview = 233,
    kName = 230,
    kColor = 231,
    kTemplate = 232,
    kReflectanceOn = 229,
    kReflectanceSlider = 227,
    kReflectance = 228,
    kHighlightOn = 224,
    kHighlightSlider = 219,
    kHighlight = 215,
    kGlossOn = 223,
    kGlossSlider = 218,
    kGloss = 214,
    kTransparencyOn = 222,
    kTransparencySlider = 212,
    kTransparency = 213,
    kEmissionOn = 225,
    kEmissionSlider = 220,
    kEmission = 217,
    kSaveToList = 234,
    kUpdate = 216,
  };
  static const orv::DialogTemplate kDialog;

  explicit CMtlDlg(QWidget* parent = nullptr);
  ~CMtlDlg() override;

  // Loads a material; the working copy takes no sample picture.
  void SetData(const CMaterial& material);
  // Writes the name, template, switches, colour and values into a material;
  // everything else of it stays. Always 1.
  int GetData(CMaterial& material) const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  // Takes the fields back with their checks; refreshes when they pass.
  void ReadBack();
  void Refresh();
  void UpdatePreview();
  void ChooseTemplate();
  void ChooseColorOfMaterial();

  MaterialFields m_fields;
  std::unique_ptr<CMaterial> m_work;
  QSize m_previewSize;
};

}  // namespace mdl
