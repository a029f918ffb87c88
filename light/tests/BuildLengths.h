#pragma once

#include "light/calc/EngineSettings.h"

// Sets the engine's mesh build lengths for the life of a test and puts the
// previous ones back.
class ScopedBuildLengths {
 public:
  ScopedBuildLengths(double patchSize, float uniformSpacing)
      : m_patchSize(LightEngineSettings().patchSize), m_uniformSpacing(LightEngineSettings().uniformSpacing) {
    LightEngineSettings().patchSize = patchSize;
    LightEngineSettings().uniformSpacing = uniformSpacing;
  }
  ~ScopedBuildLengths() {
    LightEngineSettings().patchSize = m_patchSize;
    LightEngineSettings().uniformSpacing = m_uniformSpacing;
  }
  ScopedBuildLengths(const ScopedBuildLengths&) = delete;
  ScopedBuildLengths& operator=(const ScopedBuildLengths&) = delete;

 private:
  double m_patchSize;
  float m_uniformSpacing;
};
