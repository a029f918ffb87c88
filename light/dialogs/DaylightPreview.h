#pragma once

#include "core/geometry/pictures/Color.h"

class CLamp;
class CMaterial;
class CTime;

namespace lgt {

// The sun and sky of a date, time, north angle and clearness at the
// engine's site, as a temporary sun lamp gives them: what the settings
// dialogs show before anything reaches the document.
struct DaylightPreview {
  CColor sunColor;
  float sunIlluminance = 0.0f;  // lx
  CColor skyColor;
  float skyIlluminance = 0.0f;  // lx
};
DaylightPreview PreviewDaylight(const CTime& time, double northAngle, float clearness);

// Places the document's sun lamp and lights its sky material for the date,
// time, north angle and clearness at the engine's site.
void PlaceDaylight(CLamp& sun, CMaterial* sky, const CTime& time, double northAngle, float clearness);

}  // namespace lgt
