#pragma once

#include <array>
#include <cstdint>
#include <string>

class CEditMng;
class CParts;
class CPolygon;
class CProjection;

// The dialogs the engine opens, reached through an interface that the
// dialogs library installs at start-up; without one every dialog answers as
// if cancelled. The engine stays free of widgets and tests give their own.
namespace edt {

// Results of the attach wizard.
inline constexpr int kWizardFinish = 12325;

// The shape settings dialog's values: per flag bit of the attribute record
// (bits 0 to 7) 0 off, 1 on or 2 mixed; the luminaire and mesh sliders
// (level + 5) and whether each was moved; the polygon count shown; whether
// anything was changed.
struct CShapeSettings {
  static constexpr uint8_t kMixed = 2;
  static constexpr int kLevelOffset = 5;

  std::array<uint8_t, 8> checks{};
  int lampSlider = kLevelOffset;
  int meshSlider = kLevelOffset;
  bool lampMoved = false;
  bool meshMoved = false;
  int polygonCount = 0;
  bool changed = false;
};

// "部品編集の確認": the check box shown or hidden, its value, and whether
// the dialog was left with "閉じる".
struct CEditConfirm {
  int showApplyToAll = 1;
  int applyToAll = 0;
  int closed = 0;
};

class IEditDialogs {
 public:
  virtual ~IEditDialogs() = default;
  // Each answers 1 for OK (the wizard kWizardFinish), 0 for Cancel.
  virtual int RunShapeSettings(CShapeSettings& settings) = 0;
  // The sheet and the dialog keep their own pending command through
  // MakeProjectionChange and MakeLayerChange while the user edits.
  virtual int RunProjectionSheet(CEditMng* doc, CProjection* projection, const std::string& title) = 0;
  virtual int RunMultiTexture(CEditMng* doc, CPolygon* shape) = 0;
  // Loads the part's attach settings into its pages and, on Finish, writes
  // them back into the part.
  virtual int RunAttachWizard(CParts* part) = 0;
  virtual int RunEditConfirm(void* parent, CEditConfirm& confirm) = 0;
  // The module's start and end: what the dialogs keep for the module's whole
  // life (the attach wizard) is made at Init and destroyed at Exit.
  virtual void ModuleStarted() {}
  virtual void ModuleEnded() {}
};

// Installs the dialogs (not owned; null removes them).
void SetEditDialogs(IEditDialogs* dialogs);
IEditDialogs* GetEditDialogs();

}  // namespace edt
