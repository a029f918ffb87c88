/*
 * Lights a sun lamp, and a sky material when there is one, for the site in the engine settings.
 * PreviewDaylight runs the same PlaceDaylight on temporaries and returns what they then hold.
 */
#include "light/dialogs/DaylightPreview.h"

#include "core/geometry/primitives/Vector.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/Daylight.h"
#include "light/calc/EngineSettings.h"
#include "platform/os/Time.h"

namespace lgt {

void PlaceDaylight(CLamp& sun, CMaterial* sky, const CTime& time, double northAngle, float clearness) {
  const CLightEngineSettings& settings = LightEngineSettings();
  // Has to come before GetSkyColor, which reads the sun's altitude and colour from this lamp.
  SetSun(sun, time, northAngle, clearness, SunSite{settings.latitude, settings.longitude, settings.timeZone});
  if (sky == nullptr) return;
  float luminance = 0.0f;
  CVector3F color;
  GetSkyColor(sun, clearness, &luminance, &color);
  sky->m_color = CColor(color.x, color.y, color.z);
  sky->m_emission = luminance;
}

DaylightPreview PreviewDaylight(const CTime& time, double northAngle, float clearness) {
  CLamp sun;
  CMaterial sky;
  PlaceDaylight(sun, &sky, time, northAngle, clearness);
  return {sun.m_color, sun.m_intensity, sky.m_color, sky.m_emission};
}

}  // namespace lgt
