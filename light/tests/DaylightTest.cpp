#include "light/calc/Daylight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <string>

#include "core/scene/lamp/Lamp.h"
#include "platform/os/Time.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct Position {
  double altitude;  // degrees
  double azimuth;   // degrees from south, positive towards the west
};

Position SunAt(double timeZone, double latitude, double longitude, int month, int day, int hour, int minute) {
  double altitude = 0.0;
  double azimuth = 0.0;
  SolarPosition(timeZone * 15.0, latitude, longitude, month, day, hour, minute, &altitude, &azimuth);
  return {altitude / kDegree, azimuth / kDegree};
}

// Local time in these tests is universal time.
class DaylightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) m_oldTz = tz;
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadTz) {
      setenv("TZ", m_oldTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string m_oldTz;
  bool m_hadTz = false;
};

}  // namespace

// Geometric altitude and azimuth (no refraction) of the NOAA solar
// calculator for the same local times and sites: the series in the day of
// the year keeps within three quarters of a degree of them.
TEST_F(DaylightTest, SunPositionsAgreeWithTheSolarTablesWithinThreeQuartersOfADegree) {
  struct Case {
    const char* site;
    double timeZone, latitude, longitude;
    int month, day, hour, minute;
    Position expected;
  };
  const Case cases[] = {
      {"Kobe, solstice noon 2026", 9, 35.0, 135.0, 6, 21, 12, 0, {78.432, -1.994}},
      {"Kobe, solstice afternoon 2026", 9, 35.0, 135.0, 6, 21, 15, 0, {49.789, 85.634}},
      {"Tokyo, winter solstice 2026", 9, 35.68, 139.77, 12, 21, 12, 0, {30.672, 5.652}},
      {"Tokyo, equinox morning 2026", 9, 35.68, 139.77, 3, 20, 9, 30, {41.764, -49.617}},
      {"Greenwich, autumn 2025, summer time", 1, 51.48, 0.0, 9, 23, 14, 0, {36.276, 21.172}},
      {"New York, winter morning 2026", -5, 40.71, -74.0, 2, 10, 10, 0, {27.337, -35.961}},
      {"Sydney, winter evening 2026", 10, -33.87, 151.21, 8, 5, 17, 0, {2.707, 112.523}},
  };
  for (const Case& c : cases) {
    const Position sun = SunAt(c.timeZone, c.latitude, c.longitude, c.month, c.day, c.hour, c.minute);
    EXPECT_NEAR(sun.altitude, c.expected.altitude, 0.75) << c.site;
    EXPECT_NEAR(sun.azimuth, c.expected.azimuth, 0.75) << c.site;
  }
  // The year has no leap day: 29 February is 1 March.
  const Position leap = SunAt(9, 35.68, 139.77, 2, 29, 12, 0);
  const Position march = SunAt(9, 35.68, 139.77, 3, 1, 12, 0);
  EXPECT_EQ(leap.altitude, march.altitude);
  EXPECT_EQ(leap.azimuth, march.azimuth);
}

// At the poles and at the zenith the azimuth's quotient has a zero divisor.
TEST_F(DaylightTest, PolesAndZenithGiveAFiniteSun) {
  const Position north = SunAt(9, 90.0, 135.0, 6, 21, 12, 0);
  EXPECT_NEAR(north.altitude, 23.44, 0.05) << "at the pole the altitude is the declination";
  // There the azimuth turns with the hour angle, a quarter turn in six hours.
  const Position evening = SunAt(9, 90.0, 135.0, 6, 21, 18, 0);
  EXPECT_NEAR(evening.azimuth - north.azimuth, 90.0, 0.1);
  const Position south = SunAt(9, -90.0, 135.0, 6, 21, 12, 0);
  EXPECT_NEAR(south.altitude, -23.44, 0.05);
  EXPECT_TRUE(std::isfinite(south.azimuth));

  // At the pole the azimuth is the hour angle: a site at the declination's
  // latitude, turned back by it, has the sun overhead.
  const Position zenith = SunAt(9, north.altitude, 135.0 - north.azimuth, 6, 21, 12, 0);
  EXPECT_NEAR(zenith.altitude, 90.0, 0.01);
  EXPECT_TRUE(std::isfinite(zenith.azimuth));

  CLamp sun;
  lgt::SetSun(sun, CTime(2026, 6, 21, 3, 0, 0), 0.0, 1.0f, {north.altitude, 135.0 - north.azimuth, 0.0});
  EXPECT_TRUE(std::isfinite(sun.m_position.x) && std::isfinite(sun.m_position.y));
  EXPECT_NEAR(sun.m_direction.z, -1.0f, 1e-4f);
  EXPECT_NEAR(sun.m_position.z, 1e6f, 1.0f);
}

TEST_F(DaylightTest, TheSunLampStandsTowardsTheSunAndShinesAtTheScene) {
  CLamp sun;
  const SunSite kobe{35.0, 135.0, 9.0};
  lgt::SetSun(sun, CTime(2026, 6, 21, 12, 0, 0), 0.0, 1.0f, kobe);
  EXPECT_EQ(sun.m_lightType, CLamp::kLightDirectional);
  // Close to south and high: far along -y and above the scene.
  EXPECT_LT(sun.m_position.y, -150000.0f);
  EXPECT_GT(sun.m_position.z, 950000.0f);
  EXPECT_NEAR(sun.m_direction.x * 1e6f, -sun.m_position.x, 1.0f);
  EXPECT_NEAR(sun.m_direction.z * 1e6f, -sun.m_position.z, 1.0f);
  EXPECT_NEAR(sun.m_transform.GetAxis(2).z, sun.m_direction.z, 1e-6);
  EXPECT_NEAR(sun.m_transform.GetOrigin().z, sun.m_position.z, 1.0);
  const double h = std::asin(sun.m_position.z / 1e6);
  EXPECT_NEAR(sun.m_intensity, (0.75 * std::sin(h) + 0.25) * 1000.0, 0.1);
  EXPECT_GT(sun.m_color.r, sun.m_color.b) << "sunlight is warm";

  // In the afternoon the sun is in the west: negative x. With north turned
  // by 90 degrees the noon sun lies along the x axis.
  lgt::SetSun(sun, CTime(2026, 6, 21, 15, 0, 0), 0.0, 1.0f, kobe);
  EXPECT_LT(sun.m_position.x, 0.0f);
  lgt::SetSun(sun, CTime(2026, 6, 21, 12, 0, 0), 90.0, 1.0f, kobe);
  EXPECT_GT(std::abs(sun.m_position.x), 10.0f * std::abs(sun.m_position.y));
}

TEST_F(DaylightTest, SunAndSkyFollowAltitudeAndWeather) {
  float intensity = 0.0f;
  float luminance = 0.0f;
  CColor sunColor;
  CVector3F sky;

  // Below the horizon but in twilight: no sun, a sky that still takes the
  // sun's colour.
  SunSky(-0.1, 1.0f, &intensity, &sunColor, &luminance, &sky);
  EXPECT_EQ(intensity, 0.0f);
  EXPECT_EQ(sunColor.r + sunColor.g + sunColor.b, 0.0f);
  EXPECT_NEAR(luminance, 20.47f, 0.01f);
  EXPECT_NEAR(sky.x, 0.129f, 0.001f);
  EXPECT_NEAR(sky.y, 0.102f, 0.001f);
  EXPECT_NEAR(sky.z, 0.093f, 0.001f);

  // Night: nothing.
  SunSky(-20.0 * kDegree, 1.0f, &intensity, &sunColor, &luminance, &sky);
  EXPECT_EQ(luminance, 0.0f);
  EXPECT_EQ(sky.x + sky.y + sky.z, 0.0f);

  // Overcast: a grey sky and no sun colour.
  const double h = 0.5;
  SunSky(h, 0.0f, &intensity, &sunColor, &luminance, &sky);
  const double e = std::pow(std::cos(h + std::numbers::pi / 10.0), 4.0);
  EXPECT_EQ(sunColor.r + sunColor.g + sunColor.b, 0.0f);
  EXPECT_NEAR(intensity, (0.75 * std::sin(h) + 0.25) * 1000.0, 0.01);
  EXPECT_NEAR(sky.x, 0.6 * (1.0 - e), 1e-6);
  EXPECT_NEAR(sky.z, 0.6 * (1.0 - e), 1e-6);

  // The sky of a sun lamp is the sky of its altitude.
  CLamp sun;
  lgt::SetSun(sun, CTime(2026, 6, 21, 9, 0, 0), 0.0, 0.7f, {35.0, 135.0, 9.0});
  float lampLuminance = 0.0f;
  CVector3F lampSky;
  lgt::GetSkyColor(sun, 0.7f, &lampLuminance, &lampSky);
  SunSky(std::asin(sun.m_position.z / 1e6), 0.7f, &intensity, &sunColor, &luminance, &sky);
  EXPECT_NEAR(lampLuminance, luminance, 1e-3f);
  EXPECT_NEAR(lampSky.x, sky.x, 1e-5f);
  EXPECT_NEAR(lampSky.z, sky.z, 1e-5f);
}
