#pragma once

#include "light/app/LightModule.h"

// Sets the module's mesh build lengths for the life of a test and puts the
// previous ones back.
class ScopedBuildLengths {
 public:
  ScopedBuildLengths(double patchSize, float uniformSpacing)
      : m_patchSize(LightModule().patchSize), m_uniformSpacing(LightModule().uniformSpacing) {
    LightModule().patchSize = patchSize;
    LightModule().uniformSpacing = uniformSpacing;
  }
  ~ScopedBuildLengths() {
    LightModule().patchSize = m_patchSize;
    LightModule().uniformSpacing = m_uniformSpacing;
  }
  ScopedBuildLengths(const ScopedBuildLengths&) = delete;
  ScopedBuildLengths& operator=(const ScopedBuildLengths&) = delete;

 private:
  double m_patchSize;
  float m_uniformSpacing;
};
