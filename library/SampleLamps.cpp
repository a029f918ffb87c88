#include "library/SampleLamps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "library/LibraryFolders.h"

namespace {

// The table's samples lie 2.5° apart, fine enough for a narrow spot's beam,
// from the axis to the opposite pole, with one more beyond it: the flux sums
// the polar count less one samples over a half turn of the polar count less
// two steps.
constexpr int kPolarSteps = 72;
constexpr int kPolarCount = kPolarSteps + 2;

constexpr double Degrees(double d) { return d * std::numbers::pi / 180.0; }

// A bell-shaped beam whose intensity falls to half at `half` from the axis.
double Beam(double polar, double half) { return std::exp(-std::log(2.0) * (polar / half) * (polar / half)); }

const CColor kWarmWhite(1.0f, 0.86f, 0.70f);
const CColor kNeutralWhite(1.0f, 0.95f, 0.88f);

}  // namespace

const std::vector<SampleLamp>& SampleLamps() {
  // clang-format off
  static const std::vector<SampleLamp> lamps = {
      {"ダウンライト", "ダウンライト(拡散)", Spread::cosine, 250.0f, kNeutralWhite},
      {"ダウンライト", "ダウンライト(集光)", Spread::narrow, 700.0f, kWarmWhite},
      {"ペンダント", "ペンダント(ガラス)", Spread::glass, 200.0f, kWarmWhite},
      {"ペンダント", "ペンダント(金属シェード)", Spread::shade, 400.0f, kWarmWhite},
      {"スポットライト", "スポットライト(中角)", Spread::spotMedium, 1500.0f, kNeutralWhite},
      {"スポットライト", "スポットライト(狭角)", Spread::spotNarrow, 4000.0f, kNeutralWhite},
      {"スタンド", "フロアスタンド", Spread::standard, 150.0f, kWarmWhite},
      {"スタンド", "アッパーライト", Spread::uplight, 300.0f, kWarmWhite},
  };
  // clang-format on
  return lamps;
}

double SpreadIntensity(Spread spread, double polar) {
  const double c = std::cos(polar);
  const double down = std::max(c, 0.0);
  switch (spread) {
    case Spread::cosine:
      return down;
    case Spread::narrow:
      return std::pow(down, 8.0);
    case Spread::glass:
      return 0.7 * down + 0.3;
    case Spread::shade: {
      // Soft edge from 60° to 70° where the shade's rim cuts the light.
      const double rim = std::clamp((Degrees(70) - polar) / Degrees(10), 0.0, 1.0);
      return std::pow(down, 3.0) * rim;
    }
    case Spread::spotMedium:
      return Beam(polar, Degrees(30) / 2);
    case Spread::spotNarrow:
      return Beam(polar, Degrees(16) / 2);
    case Spread::standard:
      return 0.6 + 0.4 * std::fabs(c);
    case Spread::uplight:
      return down * down;
  }
  return 0.0;
}

std::unique_ptr<CLamp> MakeSampleLamp(const SampleLamp& sample) {
  // The table is the spread of a lamp of the table's rated intensity; the
  // lamp's own intensity scales it, so that the lamp throws its intensity on
  // its axis and the spread around it, as its brightness field says.
  auto web = std::make_unique<CLampWeb>();
  web->m_kind = CLampWeb::kKindSymmetric;
  web->m_azimuthCount = 1;
  web->m_polarCount = kPolarCount;
  web->m_polarStep = static_cast<float>(std::numbers::pi / kPolarSteps);
  for (int i = 0; i < kPolarCount; ++i) {
    const double polar = std::min(i * std::numbers::pi / kPolarSteps, std::numbers::pi);
    web->m_table.push_back(static_cast<float>(CLampWeb::kRatedIntensity * SpreadIntensity(sample.spread, polar)));
  }
  auto lamp = std::make_unique<CLamp>();
  lamp->GetTreeInfo()->SetName(sample.name);
  lamp->m_lightType = CLamp::kLightPoint;
  lamp->m_distribution = CLamp::kDistributionWeb;
  lamp->m_intensity = sample.intensity;
  lamp->m_color = sample.color;
  lamp->SetWeb(std::move(web));
  lamp->Calc();
  lamp->MakeImage(kItemPictureWidth, kItemPictureHeight);
  return lamp;
}
