#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "light/calc/LightSetup.h"

class CElement;

// What a calculation shares with whoever runs it: the set-up it is
// calculated by, the scene box the quality's lengths scale with and the
// selection a selected-faces run shoots from; the status text, the progress
// of the shot and of the run and the flag bytes it raises for the host to
// poll and clear; and the stop request the host sets while the calculation
// pumps its messages. The light document's state record is one.
struct CClcState {
  CLightSetup setup;
  CBox3D sceneBox;
  std::vector<CElement*> selection;
  std::string info;  // status text
  uint8_t infoChanged = 0;
  uint8_t stopChanged = 0;
  uint8_t ratioChanged = 0;
  float progress = 0.0f;
  float overallProgress = 0.0f;
  uint8_t running = 0;
  uint8_t redrawRequest = 0;
  uint8_t stopRequest = 0;  // 1 stop after the current shooter, 2 abort at once
};
