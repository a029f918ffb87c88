#include "light/calc/EngineSettings.h"

#include "core/scene/element/OrvState.h"

// The site and mesh angle start as the host's default settings.
CLightEngineSettings::CLightEngineSettings() {
  const COrvState defaults;
  latitude = defaults.m_latitude;
  longitude = defaults.m_longitude;
  timeZone = defaults.m_timeZone;
  meshAngle = defaults.m_meshAngle;
}

CLightEngineSettings& LightEngineSettings() {
  static CLightEngineSettings settings;
  return settings;
}
