#pragma once

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"

class CLamp;
class CTime;

// The site of a lighting calculation, as the settings record gives it.
struct SunSite {
  double latitude = 0.0;   // degrees north
  double longitude = 0.0;  // degrees east
  double timeZone = 0.0;   // hours ahead of GMT
};

// Solar altitude and azimuth in radians (azimuth 0 south, positive towards
// the west) for a local date and time at the site; meridian is the time
// zone's, in degrees east. The declination and the equation of time are
// series in the day of the year, without leap days (29 February counts as
// 1 March); finite everywhere, the poles and the zenith included.
void SolarPosition(double meridian, double latitude, double longitude, int month, int day, int hour, int minute,
                   double* altitude, double* azimuth);

// The sun's intensity and colour at an altitude (radians) for a clearness
// from 0 (overcast) to 1 (clear), and when asked for, the sky's luminance
// and colour.
void SunSky(double altitude, float clearness, float* sunIntensity, CColor* sunColor, float* skyLuminance,
            CVector3F* skyColor);

namespace lgt {

// Makes the lamp the sun of the date and time (local, seconds ignored) at the
// site: a parallel lamp a million millimetres away towards the sun, shining
// along its light direction, with the sun's colour and intensity. north is
// the angle of north against the work plane's +y axis, in degrees.
void SetSun(CLamp& lamp, const CTime& time, double north, float clearness, const SunSite& site);

// The sky's colour and luminance under a sun lamp placed by SetSun.
void GetSkyColor(const CLamp& sun, float clearness, float* luminance, CVector3F* color);

}  // namespace lgt
