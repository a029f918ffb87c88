#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CLgtClc;
class CPC;
class CRC;

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/KvrDisplay.h"
#include "light/doc/LgtUndoRec.h"
#include "light/doc/LightCalcState.h"
#include "light/doc/LightState.h"
#include "light/scene/LgtScene.h"
#include "light/solver/display/LgtMirror.h"

// How a calculation run ended: the remaining energy as the calculation gives
// it (negative while direct light is unshot), the end condition it ran under,
// and whether it calculated at all (a continue whose end condition is already
// met shoots nothing).
struct CalcEnd {
  float remaining = 0.0f;
  int32_t stopMode = 0;
  float energyThreshold = 0.0f;
  bool calculated = true;
};

// Whether the end condition stops a run before it shoots anything: stop by
// remaining energy at or below its threshold, or direct light only once the
// direct light is done. A continue does nothing then until it is changed.
bool EndConditionMet(int32_t stopMode, float energyThreshold, float remaining);

// What the end of a calculation that calculated nothing tells the user, with
// how much light is left and how to go on: "計算の継続" goes on only once
// the met end condition is changed. Empty for one that ran: the view shows
// its own end message then.
std::string EndOfCalcText(const CalcEnd& end);

// The solver's settings of a calculation settings record, each within what
// the settings dialogs accept (a value outside leaves the setting as it is);
// withRunRules adds the ambient term and the stop rules.
void TakeSolverSettings(CLgtClc& clc, const CLightCalcState& record, bool withRunRules);

// The lighting engine's document: the light scene built from a model (its
// base: its own copies of the model's materials, textures, cameras and view
// states, its lamps and rooms), the calculation and its settings, and the
// state record it shares with the Light view. Its address is the handle that
// crosses the interface.
class CLightDoc : public CLgtScene {
 public:
  static constexpr int32_t kKindLight = 3;

  explicit CLightDoc(int32_t serialNumber);
  CLightDoc(const CLightDoc&) = delete;
  CLightDoc& operator=(const CLightDoc&) = delete;
  ~CLightDoc() override;

  double PanelPatchSize() const override { return state.patchSize; }
  const CPgnAttr& PanelMeshAttr() const override { return state.panelMeshAttr; }

  // Takes the scene box and the set-up; the base patch size is the box's
  // largest extent divided by the quality's cell factor.
  void Setup(const CBox3D& box, const CLightSetup& setup);
  // Fills the calculation settings record (made when missing) from the
  // set-up, the calculation's settings, the sun and the sky, with no override.
  void SetupLightCalcState();
  // The record's one-off overrides for a calculation (atStart), or its
  // settings given back to the set-up, the calculation, the sun and the sky;
  // withDisplay gives back the exposure and gamma too. Nothing without a record.
  void ApplyCalcState(bool atStart, bool withDisplay = false);
  // Runs the calculation: mode < 0 clears the results, 1 runs one step, any
  // other by the stop rule; start 1 begins anew, 0 continues. 0 while one runs.
  int Calc(int start, int mode);
  // No selection and no highlight.
  void ClearSelection();
  // Places the sun for the set-up (the record's values first, when given)
  // and lights the sky material by it; 0 for a document without materials,
  // which has no sky material.
  int Prepare(const CLightCalcState* record);
  // The rooms in an opaque and a transparent pass, then the outlines of the
  // selection and of the panel under the pointer.
  void Draw(CRC* rc);
  // Places the sun lamp for the date and north angle and lights the sky
  // material by it.
  void PlaceSunAndSky(int32_t dateTime, double northAngle, float clearness);
  // The record's settings from the set-up, the calculation, the sun and the sky; its overrides stay.
  void CaptureCalcState(CLightCalcState& record) const;
  // Picks by the view's pick flags into the selection or the highlight; 1
  // when something was hit.
  int Select(CPC* pc);
  // The status text of the selection, or of the whole scene.
  void BuildStatusText();
  // The box of the selection, or of every room when it gives none.
  CBox3D GetActiveBox() const;

  // A calculation, a load or an export runs on the document: what would
  // change or free its scene must wait (the host's handlers run nested).
  bool IsBusy() const { return state.calculating != 0 || busy != 0; }

 private:
  void DrawOutlines(CRC* rc);

 public:
  int32_t kind = kKindLight;
  int32_t serial = 0;
  std::unique_ptr<CBMP> picture;
  CLightState state;
  std::vector<std::unique_ptr<CLgtUndoRec>> commands;
  int32_t commandIndex = 0;                   // records done
  int32_t cameraSerial = 0;                   // the number of the next camera name
  std::unique_ptr<CLgtUndoRec> savedPending;  // the drag preview while another document is active
  std::unique_ptr<std::vector<std::unique_ptr<CBMP>>> iconAry;
  std::unique_ptr<CLightCalcState> calcState;
  CKvvState kvvState;  // the viewer-file settings
  KvrDisplay display;  // the display mapping the archive keeps
  uint8_t busy = 0;    // non-zero while the document is being loaded or exported
  // The mirror groups and the calculation, made by Prepare; they refer to the
  // scene and go first.
  CLgtMirrorAry mirrors;
  std::unique_ptr<CLgtClc> clc;
};
