/*
 * Sets up a light document, links its state and mirror groups back to it, and takes it down in a
 * fixed order.
 */
#include "light/doc/LightDoc.h"

#include "light/calc/QualityPreset.h"
#include "light/solver/driver/LgtClc.h"

CLightDoc::CLightDoc(int32_t serialNumber) : serial(serialNumber) {
  state.document = this;
  mirrors.owner = this;
}

// The records' destructors may release entries from the document's lists, which still exist while
// this body runs.
CLightDoc::~CLightDoc() {
  // Undo records may refer to the scene, so they go first, newest first.
  while (!commands.empty()) commands.pop_back();
  clc.reset();
}

void CLightDoc::Setup(const CBox3D& box, const CLightSetup& setup) {
  state.sceneBox = box;
  state.setup = setup;
  state.patchSize = box.GetMaxSize() * CellFactorOfSetup(setup.quality);
}

void CLightDoc::ClearSelection() {
  state.selectType = 0;
  state.selectPart = 0;
  state.highlightType = 0;
  state.highlightPart = 0;
  state.selection.clear();
  state.highlight.clear();
}
