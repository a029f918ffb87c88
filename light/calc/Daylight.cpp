/*
 * Works out where the sun stands for a date, time and site, then how bright and what colour sun
 * and sky are at that altitude. SetSun takes altitude and azimuth from SolarPosition, turns them
 * into a parallel lamp and has SunSky fill in its light. GetSkyColor goes the other way and reads
 * the altitude back from the lamp's direction, so SetSun has to run on that lamp first. SunColorAt
 * and SkyAt hold the formulas both ways share.
 */
#include "light/calc/Daylight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/scene/lamp/Lamp.h"
#include "platform/os/Time.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerHour = 15.0;
constexpr double kMinutesPerHour = 60.0;
constexpr double kMinutesPerDegree = 4.0;
constexpr double kNoon = 12.0;
// The solar series' own degree and its angle of one day of the year.
constexpr double kSeriesDegree = 0.0174533;
constexpr double kYearAngle = 0.01721420821917808;
constexpr int kMonths = 12;
constexpr std::array<int, kMonths> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The sun lies this far away, mm.
constexpr double kSunDistance = 1e6;
// Below this altitude (radians) there is no twilight.
constexpr double kTwilight = -std::numbers::pi / 10.0;
constexpr double kSunIntensityScale = 1000.0;
constexpr double kSkyLuminanceScale = 50.0;
// How much of the sun's colour the sky takes on a clear day.
constexpr double kSunInSky = 0.12266967;
constexpr float kNoLight = 0.001f;

double Pow4(double v) { return v * v * v * v; }

// The sun's colour and the sky's daylight factor d.
void SunColorAt(double altitude, double clearness, CColor* color, double* daylight) {
  *color = CColor(0.0f, 0.0f, 0.0f);
  *daylight = 0.0;
  if (altitude <= kTwilight) return;
  // e is 1 at 18 degrees below the horizon and 0 at 72 above it. On the horizon it is about 0.82,
  // so at clearness 1 red keeps 0.92, green 0.59 and blue 0.26: a low sun is reddish.
  const double e = Pow4(std::cos(altitude + std::numbers::pi / 10.0));
  *color = CColor(static_cast<float>(clearness * (1.0 - 0.1 * e)), static_cast<float>(clearness * (1.0 - 0.5 * e)),
                  static_cast<float>(clearness * (1.0 - 0.9 * e)));
  *daylight = 1.0 - e;
}

void SkyAt(double altitude, double clearness, const CColor& sun, double daylight, float* luminance, CVector3F* color) {
  if (color != nullptr) {
    const double base = (1.0 - clearness) * 0.6;
    const double share = kSunInSky * clearness;
    *color = CVector3F(static_cast<float>((base + 0.2 * clearness) * daylight + share * sun.r),
                       static_cast<float>((base + 0.4 * clearness) * daylight + share * sun.g),
                       static_cast<float>((base + 0.8 * clearness) * daylight + share * sun.b));
  }
  if (luminance != nullptr) {
    *luminance = 0.0f;
    if (altitude > kTwilight) {
      // Counted from the start of twilight and capped at 90 degrees: the luminance starts at 12.5,
      // is about 24 on the horizon and stays at 50 from an altitude of 72 degrees.
      const double lift = std::min(altitude - kTwilight, std::numbers::pi / 2.0);
      *luminance = static_cast<float>((0.75 * std::sin(lift) + 0.25) * kSkyLuminanceScale);
    }
  }
}

}  // namespace

void SolarPosition(double meridian, double latitude, double longitude, int month, int day, int hour, int minute,
                   double* altitude, double* azimuth) {
  // The month is clamped to stay inside the table; the day is added as it is. 21 June gives 151 +
  // 21 = 172, for which the declination below is about 23.45 degrees.
  const int n = kDaysBeforeMonth[static_cast<size_t>(std::clamp(month, 1, kMonths) - 1)] + day;
  const double w = n * kYearAngle;
  const double declination = (0.3622133 - 23.24763 * std::cos(w + 0.153231) -
                              0.3368908 * std::cos(2.0 * w + 0.2070988) - 0.1852646 * std::cos(3.0 * w + 0.6201293)) *
                             kSeriesDegree;
  // Minutes by which the sun runs ahead of the clock.
  const double equationOfTime = kMinutesPerHour *
                                (0.1227715 * std::cos(w + 1.498311) - 0.0002786409 -
                                 0.1654575 * std::cos(2.0 * w - 1.261546) - 0.00535383 * std::cos(3.0 * w - 1.1571));
  // Zero when the sun crosses the site's meridian, positive after. At clock noon a site 5 degrees
  // east of the zone's meridian is already at 5, before the equation of time is added.
  const double hourAngle = ((minute / kMinutesPerHour + hour - kNoon) * kDegreesPerHour + longitude - meridian +
                            equationOfTime / kMinutesPerDegree) *
                           kSeriesDegree;
  const double phi = latitude * kSeriesDegree;
  // Rounding can push the sum just past 1, where asin gives NaN.
  const double s = std::clamp(
      std::cos(hourAngle) * std::cos(declination) * std::cos(phi) + std::sin(declination) * std::sin(phi), -1.0, 1.0);
  *altitude = std::asin(s);
  // The quotients of the azimuth's cosine and sine share cos(altitude)
  // cos(latitude), which atan2 cancels: it stays finite at the poles and at
  // the zenith, where dividing by them would not.
  const double west = std::sin(hourAngle) * std::cos(declination);
  const double south = std::cos(hourAngle) * std::cos(declination) * std::sin(phi) -
                       std::sin(declination) * std::cos(phi);
  *azimuth = std::atan2(west, south);
}

void SunSky(double altitude, float clearness, float* sunIntensity, CColor* sunColor, float* skyLuminance,
            CVector3F* skyColor) {
  double daylight = 0.0;
  SunColorAt(altitude, clearness, sunColor, &daylight);
  *sunIntensity = altitude > 0.0 ? static_cast<float>((0.75 * std::sin(altitude) + 0.25) * kSunIntensityScale) : 0.0f;
  // SkyAt has to see the sun's colour before the next line blackens it: in twilight, with the sun
  // below the horizon, the intensity is 0, yet the sky still takes its share of that colour.
  SkyAt(altitude, clearness, *sunColor, daylight, skyLuminance, skyColor);
  if (*sunIntensity < kNoLight) *sunColor = CColor(0.0f, 0.0f, 0.0f);
  if (skyLuminance != nullptr && skyColor != nullptr && *skyLuminance < kNoLight) *skyColor = CVector3F();
}

namespace lgt {

void SetSun(CLamp& lamp, const CTime& time, double north, float clearness, const SunSite& site) {
  double altitude = 0.0;
  double azimuth = 0.0;
  SolarPosition(site.timeZone * kDegreesPerHour, site.latitude, site.longitude, time.GetMonth(), time.GetDay(),
                time.GetHour(), time.GetMinute(), &altitude, &azimuth);
  // With north 0 a sun due south (azimuth 0) gives theta 90 degrees and lies towards -y, one due
  // west towards -x. A positive north turns the compass from +y towards +x.
  const double theta = std::numbers::pi / 2.0 - azimuth - north * kDegree;
  CVector3F towardsSun(static_cast<float>(-std::cos(altitude) * std::cos(theta)),
                       static_cast<float>(-std::cos(altitude) * std::sin(theta)),
                       static_cast<float>(std::sin(altitude)));
  towardsSun.Normalize();
  const CVector3D position = CVector3D(towardsSun) * kSunDistance;
  lamp.m_position = CVector3F(position);
  lamp.m_direction = CVector3F(-towardsSun.x, -towardsSun.y, -towardsSun.z);
  lamp.m_transform.SetIdentity();
  lamp.m_transform.SetZAxis(CVector3D(lamp.m_direction));
  lamp.m_transform.SetOrigin(position);
  lamp.m_lightType = CLamp::kLightDirectional;
  SunSky(altitude, clearness, &lamp.m_intensity, &lamp.m_color, nullptr, nullptr);
  lamp.Calc();
}

void GetSkyColor(const CLamp& sun, float clearness, float* luminance, CVector3F* color) {
  // The lamp shines away from the sun, so minus its z is the sine of the altitude; the clamp
  // catches float rounding.
  const double altitude = std::asin(std::clamp(-static_cast<double>(sun.m_direction.z), -1.0, 1.0));
  CColor unused;
  double daylight = 0.0;
  // Called for the daylight factor only; the colour that SkyAt mixes in is the one stored in the
  // lamp.
  SunColorAt(altitude, clearness, &unused, &daylight);
  SkyAt(altitude, clearness, sun.m_color, daylight, luminance, color);
}

}  // namespace lgt
