/*
 * Reads lamp distribution files from the test data folder and checks the lamp fields and the
 * intensity web they produce. The web is judged mainly by the intensity it returns for given
 * directions, with (0, 0, 1) as the axis. Files without a usable distribution must leave the lamp
 * untouched.
 */
#include "light/lamp/PwyReader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"

namespace {

// The folder comes from a macro that the build has to define.
std::string Fixture(const char* name) { return std::string(ORV_TEST_DATA) + "/pwy/" + name; }

struct Direction {
  CVector3F d;
  float intensity;
};

// The lamp fields the lamp line of a file gives.
void ExpectLampLine(const CLamp& lamp, float intensity, double size, float r, float g, float b) {
  EXPECT_FLOAT_EQ(lamp.m_intensity, intensity);
  EXPECT_DOUBLE_EQ(lamp.m_size, size);
  EXPECT_FLOAT_EQ(lamp.m_color.r, r);
  EXPECT_FLOAT_EQ(lamp.m_color.g, g);
  EXPECT_FLOAT_EQ(lamp.m_color.b, b);
}

}  // namespace

TEST(PwyReaderTest, APlaneOf37ValuesIsMirroredScaledToAThousandLumensAndSampledOnItsGrid) {
  CLamp lamp;
  ASSERT_EQ(lgt::ReadLampWeb(Fixture("one_plane.pwy"), &lamp), 1);
  ExpectLampLine(lamp, 1200.0f, 50.0, 0.8f, 0.9f, 1.0f);
  const CLampWeb* web = lamp.GetWeb();
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->m_kind, 2);
  EXPECT_EQ(web->m_azimuthCount, 4);
  // Entry 18 is the axis and entry 36 is at 180 degrees, so entries are 10 degrees apart. A half
  // plane from 0 to 180 then has 19 angles, and the grid holds one more.
  EXPECT_EQ(web->m_polarCount, 20);
  // Value k of the file is 100 + k, doubled by the flux of 500 lumens; entry 18 is the axis.
  const Direction cases[] = {
      {{0, 0, 1}, 236.0f},   // the axis
      {{0, 0, -1}, 272.0f},  // entry 36 at 180 degrees
      {{-1, 0, 0}, 254.0f},  // azimuth 0, polar 90: entry 27
      {{1, 0, 0}, 218.0f},   // azimuth 180, polar 90: entry 9
  };
  // The flux of 500 is scaled to 1000, hence the doubling: entry 27 holds 127 and gives 254, entry
  // 9 holds 109 and gives 218.
  for (const Direction& c : cases) EXPECT_NEAR(web->GetIntensity(c.d), c.intensity, 0.01f) << c.d.x << c.d.z;
}

TEST(PwyReaderTest, TwoPlanesGiveFourHalfPlanesAndZeroFieldsTakeTheirDefaults) {
  CLamp lamp;
  ASSERT_EQ(lgt::ReadLampWeb(Fixture("two_planes.pwy"), &lamp), 1);
  EXPECT_FLOAT_EQ(lamp.m_intensity, 1000.0f);
  EXPECT_FLOAT_EQ(lamp.m_color.r, 1.0f);
  EXPECT_FLOAT_EQ(lamp.m_color.b, 1.0f);
  const CLampWeb* web = lamp.GetWeb();
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->m_kind, 4);
  EXPECT_EQ(web->m_azimuthCount, 6);
  EXPECT_EQ(web->m_polarCount, 4);
  // This is a quarter turn, so four half planes fill the circle.
  EXPECT_NEAR(web->m_azimuthStep, 1.5707964f, 1e-6f);
  const Direction cases[] = {
      {{0, 0, 1}, 30.0f}, {{-1, 0, 0}, 40.0f}, {{1, 0, 0}, 20.0f},
      {{0, 1, 0}, 80.0f}, {{0, -1, 0}, 70.0f}, {{0, 0, -1}, 50.0f},
  };
  for (const Direction& c : cases) EXPECT_NEAR(web->GetIntensity(c.d), c.intensity, 0.01f) << c.d.x << c.d.y;
}

TEST(PwyReaderTest, ALampLineEndingAfterTheFluxWithABlankIntensityTakesTheDefaults) {
  CLamp lamp;
  ASSERT_EQ(lgt::ReadLampWeb(Fixture("short_header.pwy"), &lamp), 1);
  ExpectLampLine(lamp, 1000.0f, 50.0, 1.0f, 1.0f, 1.0f);
  const CLampWeb* web = lamp.GetWeb();
  ASSERT_NE(web, nullptr);
  // The axis value 30, doubled by the flux of 500 lumens.
  EXPECT_NEAR(web->GetIntensity(CVector3F(0, 0, 1)), 60.0f, 0.01f);
}

TEST(PwyReaderTest, AFileWithoutAUsableDistributionLeavesTheLampAsItWas) {
  for (const char* name : {"one_value.pwy", "no_plane.pwy", "descending.pwy", "bad_value.pwy", "missing.pwy"}) {
    CLamp lamp;
    // These values differ from the defaults of 1000 and white, so a reader that wrote any defaults
    // before failing would show up here.
    lamp.m_intensity = 7.0f;
    lamp.m_color = CColor(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(lgt::ReadLampWeb(Fixture(name), &lamp), 0) << name;
    EXPECT_EQ(lamp.GetWeb(), nullptr) << name;
    EXPECT_FLOAT_EQ(lamp.m_intensity, 7.0f) << name;
    EXPECT_FLOAT_EQ(lamp.m_color.g, 0.2f) << name;
  }
  // The file is one that reads well above, so the 0 can only come from the null lamp.
  EXPECT_EQ(lgt::ReadLampWeb(Fixture("one_plane.pwy"), nullptr), 0);
}
