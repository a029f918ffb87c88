// The display mapping, the dimming-group table with its contribution lists,
// the line-source form factor and the direction table of polygon sources.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/solver/display/LgtDsp.h"
#include "light/solver/driver/ClcState.h"
#include "light/solver/driver/EmtTbl.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/exchange/FormFactor.h"
#include "light/solver/exchange/LgtSrcTbl.h"
#include "light/solver/records/GroupList.h"

TEST(LgtDspTest, EqualBalancesLeaveTheLevelsAsTheIdentity) {
  CLgtDsp d;
  d.highlight = CColor(0.3f, 0.3f, 0.3f);
  d.shadow = CColor(0.7f, 0.7f, 0.7f);
  d.BuildLevels();
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(d.slope[c], 1.0);
    EXPECT_DOUBLE_EQ(d.offset[c], 0.0);
    EXPECT_DOUBLE_EQ(d.low[c], 0.0);
    EXPECT_DOUBLE_EQ(d.high[c], 1.0);
    EXPECT_DOUBLE_EQ(d.power[c], 1.0);
  }
}

TEST(LgtDspTest, MapsLightThroughExposureContrastAndGamma) {
  struct Case {
    const char* name;
    double exposure;
    double contrast;
    float light;
    float ambient;
    float weight;
    int32_t expected;
  };
  const Case cases[] = {
      {"plain: sqrt(0.25) of 255", 1.0, 0.5, 0.25f, 0.0f, 1.0f, 127},
      {"one or more is white", 1.0, 0.5, 1.0f, 0.0f, 1.0f, 255},
      {"negative light is dark", 1.0, 0.5, -3.0f, 0.0f, 1.0f, 0},
      {"exposure divides", 4.0, 0.5, 1.0f, 0.0f, 1.0f, 127},
      {"contrast 0 maps all to the gamma of 0.5", 1.0, 0.0, 0.9f, 0.0f, 1.0f, 180},
      {"ambient adds", 1.0, 0.5, 0.0f, 0.25f, 1.0f, 127},
      {"no ambient on emitters", 1.0, 0.5, 0.0f, 0.25f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    CLgtDsp d;
    d.exposure = c.exposure;
    d.contrast = c.contrast;
    d.BuildLevels();
    EXPECT_EQ(d.MapValue(c.light, 1.0f, c.ambient, c.weight), c.expected) << c.name;
  }
}

TEST(LgtDspTest, StepsKeepContrastAndBalancesWithinTheirRange) {
  CLgtDsp d;
  d.contrast = 0.98;
  d.Step(CLgtDsp::kContrast, 1);
  EXPECT_DOUBLE_EQ(d.contrast, 1.0);
  d.Step(CLgtDsp::kExposure, 1);
  EXPECT_DOUBLE_EQ(d.exposure, 0.8);
  d.Step(CLgtDsp::kGamma, 0);
  EXPECT_DOUBLE_EQ(d.gamma, 2.5);
  d.StepBalance(CLgtDsp::kShadow, 1, 0);
  EXPECT_EQ(d.shadow.g, 0.0f);
  d.StepBalance(CLgtDsp::kHighlight, 3, 1);
  EXPECT_EQ(d.highlight.r + d.highlight.g + d.highlight.b, 0.0f);
}

TEST(GroupListTest, AddsAveragesAndAppliesByGroup) {
  CGroupList a;
  EXPECT_EQ(a.Add(-1, 1.0f), 0);
  EXPECT_EQ(a.Count(), 0);
  a.Add(1, 0.2f);
  CGroupList b;
  b.Add(1, 0.4f);
  b.Add(3, 1.0f);
  const CGroupList m = CGroupList::Average2(a, b);
  ASSERT_EQ(m.Count(), 2);
  EXPECT_FLOAT_EQ(m.WeightOf(1), 0.3f);
  EXPECT_FLOAT_EQ(m.WeightOf(3), 0.5f);
  float light[3] = {1.0f, 1.0f, 1.0f};
  const float d[3] = {2.0f, 4.0f, 6.0f};
  EXPECT_TRUE(m.Apply(3, d, light));
  EXPECT_FLOAT_EQ(light[2], 4.0f);
  EXPECT_FALSE(m.Apply(2, d, light));
}

// Light a group passed on by coloured surfaces is owed in their colour:
// merged under one id, and averaged into a new point, the tinted light of
// every part stays, so that switching the group off takes out each channel's own.
TEST(GroupListTest, TintedWeightsKeepEachChannelsLightWhenAddedAndAveraged) {
  CGroupList a;
  a.Add(1, 1.0f);                      // direct: untinted
  a.Add(1, 1.0f, {2.0f, 1.0f, 0.0f});  // passed on by a red surface
  ASSERT_EQ(a.Count(), 1);
  const float d[3] = {-1.0f, -1.0f, -1.0f};
  float light[3] = {3.0f, 2.0f, 1.0f};
  EXPECT_TRUE(a.Apply(1, d, light));
  EXPECT_FLOAT_EQ(light[0], 0.0f);
  EXPECT_FLOAT_EQ(light[1], 0.0f);
  EXPECT_FLOAT_EQ(light[2], 0.0f);
  CGroupList b;
  b.Add(1, 2.0f, {0.0f, 1.0f, 2.0f});
  const CGroupList m = CGroupList::Average2(a, b);
  float mean[3] = {1.5f, 2.0f, 2.5f};  // (a's light + b's light) / 2
  EXPECT_TRUE(m.Apply(1, d, mean));
  for (const float v : mean) EXPECT_NEAR(v, 0.0f, 1e-6f);
}

TEST(EmtTblTest, GroupsLuminousMaterialsPerOwnerThenLampsAndRefusesBeyond255) {
  CEmtTbl table;
  CMaterial plain;
  CMaterial glow;
  glow.m_emission = 50.0f;
  glow.m_emissionOn = 1;
  int owners[2];
  EXPECT_EQ(table.AddMaterial(&owners[0], &plain), -1);
  EXPECT_EQ(table.AddMaterial(&owners[0], &glow), 0);
  EXPECT_EQ(table.AddMaterial(&owners[1], &glow), 1);
  EXPECT_EQ(table.AddMaterial(&owners[0], &glow), 0);
  CLampAry lamps;
  CLamp* lamp = lamps.Add(std::make_unique<CLamp>());
  lamp->m_intensity = 200.0f;
  EXPECT_EQ(table.AddLamps(lamps), 1);
  EXPECT_EQ(table.FindLamp(lamp), 2);
  EXPECT_FLOAT_EQ(table.GetAt(2).power.r, 200.0f);
  table.GetAt(2).on = 0;
  EXPECT_EQ(table.LampFactor(lamp), 0.0f);
  EXPECT_EQ(table.MaterialFactor(&owners[0], &plain), 1.0f);
  EXPECT_THROW(table.GetAt(3), std::out_of_range);

  // Ids are single bytes: the 256th source and later get no group, and the status line says so.
  std::vector<int> more(300);
  int32_t last = 0;
  for (int& owner : more) last = table.AddMaterial(&owner, &glow);
  EXPECT_EQ(table.GetSize(), CEmtTbl::kMaxGroups);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(table.refused, 300 - (CEmtTbl::kMaxGroups - 3));
  CClcState state;
  CLgtClc clc(nullptr);
  clc.state = &state;
  clc.groups.refused = 1;
  clc.SetStatus(0, -1.0f, 0, 0);
  EXPECT_NE(state.info.find("調光ｸﾞﾙｰﾌﾟの上限(255)"), std::string::npos) << state.info;
}

TEST(FormFactorTest, ALineSourceIsSampledNearItAndAPointFarAwayAndGivesNothingBehind) {
  const CVector3D down(0.0, 0.0, -1.0);
  // Far: one term, I / r^2 in square metres.
  EXPECT_NEAR(lgt::LineFactor(500.0, 100.0, 0.0, {0, 0, 2000}, down), 1.0 / 4.0, 1e-9);
  // Near: the mean over the samples of the line, less than the centre term at that height.
  const double near = lgt::LineFactor(500.0, 1000.0, 0.0, {0, 0, 500}, down);
  EXPECT_GT(near, 0.0);
  EXPECT_LT(near, 4.0);
  EXPECT_EQ(lgt::LineFactor(500.0, 100.0, 0.0, {0, 0, 2000}, CVector3D(0, 0, 1)), 0.0);
}

TEST(LgtDspTest, ViewerColoursUseTheScaleOfTheMaterialsByteValue) {
  CLgtDsp d;
  const float dark[3] = {0.0f, 5.0f / 255.0f, 0.5f};
  EXPECT_EQ(d.SetViewerScale(dark), 0);
  EXPECT_EQ(d.viewerScale[0], 4.0f);
  d.viewerScaleOn = 1;
  EXPECT_EQ(d.SetViewerScale(dark), 1);
  EXPECT_EQ(d.viewerScale[0], 2.0f);   // byte 0
  EXPECT_EQ(d.viewerScale[1], 64.0f);  // byte 5
  EXPECT_EQ(d.viewerScale[2], 2.0f);   // byte 127
  CLgtClc clc(nullptr);
  CMaterial m;
  m.m_color = CColor(0.5f, 0.5f, 0.5f);
  clc.SetViewerMtl(&m, nullptr, nullptr);
  // Bytes of a quarter of the light: rounded to the nearest step, so that a
  // dim light comes back from the viewer as dim, not darker.
  const float light[3] = {1.0f, 2.0f, -1.0f};
  uint8_t out[3];
  clc.GetViewerColor(light, out);
  EXPECT_EQ(out[0], 64);   // 63.75
  EXPECT_EQ(out[1], 128);  // 127.5
  EXPECT_EQ(out[2], 0);
  // In the first steps the display's curve rises steeply: 0.4 of a step shows
  // nearer the first step's colour than black.
  const float dim[3] = {4.0f * 0.7f / 255.0f, 4.0f * 1.4f / 255.0f, 4.0f * 0.4f / 255.0f};
  clc.GetViewerColor(dim, out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 1);
}

// Light running evenly through one light byte's step (a floor darkening
// towards a corner) shows in the viewer, which maps each byte back through
// the display's curve, as bright on average as the lighting window shows it.
TEST(LgtDspTest, ADimLightRunningThroughAByteStepShowsAsBrightOnAverageAsInTheWindow) {
  struct Case {
    const char* name;
    double gamma, contrast;
    float color;
    uint8_t scaled;  // colours optimised: the surface colour picks the step
  };
  const Case cases[] = {
      {"as calculated, pale", 2.0, 0.5, 0.8f, 0}, {"as calculated, dark", 2.0, 0.5, 0.1f, 0},
      {"steeper and softer", 3.0, 0.4, 0.6f, 0},  {"gentler and harder", 1.4, 0.6, 0.9f, 0},
      {"optimised, dark", 2.0, 0.5, 0.04f, 1},
  };
  constexpr int kSamples = 400;
  for (const Case& c : cases) {
    CLgtClc clc(nullptr);
    clc.display.exposure = 0.01;
    clc.display.gamma = c.gamma;
    clc.display.contrast = c.contrast;
    clc.display.viewerScaleOn = c.scaled;
    CMaterial m;
    m.m_color = CColor(c.color, c.color, c.color);
    clc.SetViewerMtl(&m, nullptr, nullptr);
    const double step = clc.display.viewerScale[0] * clc.display.exposure / 255.0;
    const auto shown = [&](double light) { return clc.display.Shade(0, light * c.color / clc.display.exposure); };
    for (const int first : {0, 1, 3, 40}) {
      double window = 0.0;
      double viewer = 0.0;
      for (int i = 0; i < kSamples; ++i) {
        const double light = (first + (i + 0.5) / kSamples) * step;
        const float rgb[3] = {static_cast<float>(light), 0.0f, 0.0f};
        uint8_t out[3];
        clc.GetViewerColor(rgb, out);
        ASSERT_GE(out[0], first) << c.name;
        ASSERT_LE(out[0], first + 1) << c.name;
        window += shown(light) / kSamples;
        viewer += shown(out[0] * step) / kSamples;
      }
      const double stepShown = shown((first + 1) * step) - shown(first * step);
      EXPECT_NEAR(viewer, window, 0.05 * stepShown) << c.name << ", step " << first;
    }
  }
}

// Walnut in dim white light with colours optimised: each channel has a step
// of its own (red 2, green 4, blue 8), so that green and blue hold a half and
// a quarter of red's byte. Rounded alone they fell to black beside a red
// byte; rounded together they keep the hue the window shows.
TEST(LgtDspTest, DimViewerColoursKeepTheirHue) {
  CLgtClc clc(nullptr);
  clc.display.viewerScaleOn = 1;
  CMaterial walnut;
  walnut.m_color = CColor(0.40f, 0.27f, 0.18f);
  clc.SetViewerMtl(&walnut, nullptr, nullptr);
  ASSERT_EQ(clc.display.viewerScale[0], 2.0f);
  ASSERT_EQ(clc.display.viewerScale[1], 4.0f);
  ASSERT_EQ(clc.display.viewerScale[2], 8.0f);
  const auto colour = [&](double redSteps) {
    const auto light = static_cast<float>(redSteps * 2.0 / 255.0);
    const float rgb[3] = {light, light, light};
    std::array<uint8_t, 3> out{};
    clc.GetViewerColor(rgb, out.data());
    return out;
  };
  // Red's byte is the one its own rounding gives; green and blue follow it.
  EXPECT_EQ(colour(0.6), (std::array<uint8_t, 3>{1, 1, 1}));
  EXPECT_EQ(colour(2.2), (std::array<uint8_t, 3>{2, 1, 1}));
  EXPECT_EQ(colour(0.1), (std::array<uint8_t, 3>{0, 0, 0}));
  // Over the dim bytes the viewer shows each channel's share of the colour
  // within a factor of two of the window's: blue's first byte alone shows
  // twice the share that a quarter of it would.
  const CLgtDsp& d = clc.display;
  for (double steps = 0.5; steps < 8.0; steps += 0.25) {
    const std::array<uint8_t, 3> bytes = colour(steps);
    std::array<double, 3> window{};
    std::array<double, 3> viewer{};
    for (int c = 0; c < 3; ++c) {
      const auto i = static_cast<size_t>(c);
      const double color = clc.viewerColor[i];
      window[i] = d.Shade(c, steps * 2.0 / 255.0 * color);
      viewer[i] = d.Shade(c, bytes[i] * d.viewerScale[i] / 255.0 * color);
    }
    for (size_t c = 1; c < 3; ++c) {
      EXPECT_GT(bytes[c], 0) << steps << " steps, channel " << c;
      const double share = (viewer[c] / viewer[0]) / (window[c] / window[0]);
      EXPECT_GE(share, 0.5) << steps << " steps, channel " << c;
      EXPECT_LE(share, 2.0 + 1e-9) << steps << " steps, channel " << c;
    }
  }
}

TEST(LgtDspTest, DisplayStepsBrightenForANonZeroArgumentAndKeepTheAmbientScaleWithinRange) {
  CLgtClc clc(nullptr);
  clc.StepDisplay(0, 1);
  EXPECT_DOUBLE_EQ(clc.display.exposure, 0.8);
  clc.StepDisplay(2, 1);
  EXPECT_DOUBLE_EQ(clc.display.gamma, 2.5);
  for (int i = 0; i < 30; ++i) clc.StepDisplay(3, 1);
  EXPECT_FLOAT_EQ(clc.ambientScale, 2.0f);
  clc.ScaleDisplay(0, 1);
  EXPECT_DOUBLE_EQ(clc.display.gamma, 2.0);
  clc.StepColor(2, 0, 1);
  EXPECT_FLOAT_EQ(clc.display.midtone.r, 0.05f);
  EXPECT_EQ(clc.display.highlight.r, 0.0f);
  clc.ToggleAmbient();
  EXPECT_EQ(clc.ambientOn, 1);
}

TEST(LgtSrcTblTest, HoldsTheFacesFactorAtItsSamplesAndInterpolatesBetweenThem) {
  // A 200 x 200 square in the plane z = 0 lighting +z, as two triangles wound clockwise seen from +z.
  const std::vector<std::vector<CVector3D>> faces{{{-100, -100, 0}, {-100, 100, 0}, {100, 100, 0}},
                                                  {{-100, -100, 0}, {100, 100, 0}, {100, -100, 0}}};
  const double reach = 500.0;
  const double reach2 = reach * reach * 1e-6;
  const CLgtSrcTbl table(faces, reach2);
  const auto exact = [&](const CVector3D& d) { return FacesFactor(faces, d * reach, d * -1.0) * reach2; };
  const double s = std::sqrt(0.5);
  // On the axis, at 45 degrees in two azimuths, and behind the square.
  for (const CVector3D& d : {CVector3D(0, 0, 1), CVector3D(s, 0, s), CVector3D(0, -s, s), CVector3D(0, 0, -1)})
    EXPECT_NEAR(table.Lookup(d), exact(d), 1e-4 * exact(CVector3D(0, 0, 1))) << d.x << " " << d.y << " " << d.z;
  // Half way between samples the table stays within a tenth of the faces' own sum.
  const CVector3D between(std::sin(0.4), 0.0, std::cos(0.4));
  EXPECT_NEAR(table.Lookup(between), exact(between), 0.1 * exact(between));
  EXPECT_NEAR(table.Lookup(CVector3D(1, 0, 0)), 0.0, 1e-9);
}
