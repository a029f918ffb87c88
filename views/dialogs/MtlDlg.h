#pragma once

#include <memory>
#include <string>

#include "model/dialogs/material/MaterialFields.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/SliderRows.h"

class CMaterial;

namespace vw {

// "質感の設定": edits a material of a document or of the library (name,
// colour, a template and the optical properties, with a preview sphere), and
// can save it as a material file into a library folder ("ﾘｽﾄに保存"). The
// reflection row is kept and exchanged but not shown.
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
    kReflectionOn = 285,
    kReflectionSlider = 221,
    kReflection = 235,
    kReflectionUnit = 286,
    kSaveToList = 234,
    kUpdate = 216,
    kShortEnd = 288,  // hidden; the shortened dialog ends at its bottom
  };
  static const orv::DialogTemplate kDialog;

  // `saveToList` enables "ﾘｽﾄに保存"; the second value is not used.
  explicit CMtlDlg(int saveToList = 0, int unused = 0, QWidget* parent = nullptr);
  ~CMtlDlg() override;

  // Loads a material; the working copy takes no sample picture.
  void SetData(const CMaterial& material);
  // Writes the dialog's values into a material; its sample stays. Always 1.
  int GetData(CMaterial& material) const;

  // 1 once "ﾘｽﾄに保存" wrote the material; the caller reads it afterwards.
  int m_savedToList = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  static orv::SliderRows<CMtlDlg> ReflectionRows();
  // Takes the fields back; refreshes when they pass.
  void ReadBack();
  void Refresh();
  void ChooseTemplate();
  void ChooseColorOfMaterial();
  void SaveToList();

  int m_saveToList;
  mdl::MaterialFields m_fields;
  // The reflection row, in percent.
  int m_reflectionOn = 0;
  float m_reflection = 0.0f;
  std::unique_ptr<CMaterial> m_work;
};

}  // namespace vw
