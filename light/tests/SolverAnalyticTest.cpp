// The solver against closed-form lighting: direct illuminance of a point
// source, form factors between rectangles and the interreflection of a
// closed box, each within a tolerance that tightens with the quality preset.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "light/calc/QualityPreset.h"
#include "light/solver/exchange/FormFactor.h"
#include "light/tests/SolverScene.h"

using solver_test::Grey;
using solver_test::Grid;
using solver_test::PointLamp;
using solver_test::Scene;

namespace {

constexpr double kPi = std::numbers::pi;

// Parallel, directly opposite a x b rectangles at distance c.
double ParallelFactor(double a, double b, double c) {
  const double x = a / c;
  const double y = b / c;
  const double x1 = std::sqrt(1.0 + x * x);
  const double y1 = std::sqrt(1.0 + y * y);
  return 2.0 / (kPi * x * y) *
         (std::log(std::sqrt((1.0 + x * x) * (1.0 + y * y) / (1.0 + x * x + y * y))) + x * y1 * std::atan(x / y1) +
          y * x1 * std::atan(y / x1) - x * std::atan(x) - y * std::atan(y));
}

// From an l x w rectangle to an l x h one standing on their common edge l.
double PerpendicularFactor(double l, double w, double h) {
  const double W = w / l;
  const double H = h / l;
  const double w2 = W * W;
  const double h2 = H * H;
  const double s = std::sqrt(w2 + h2);
  const double a = (1.0 + w2) * (1.0 + h2) / (1.0 + w2 + h2);
  const double b = std::pow(w2 * (1.0 + w2 + h2) / ((1.0 + w2) * (w2 + h2)), w2);
  const double c = std::pow(h2 * (1.0 + h2 + w2) / ((1.0 + h2) * (h2 + w2)), h2);
  return 1.0 / (kPi * W) *
         (W * std::atan(1.0 / W) + H * std::atan(1.0 / H) - s * std::atan(1.0 / s) + 0.25 * std::log(a * b * c));
}

// Area-weighted mean of the light received by every patch of a mesh.
double MeanReceived(CLgtClc& clc, const CLgtMsh* mesh) {
  const CMeshClc* mc = clc.RecordsOf(mesh);
  double sum = 0.0;
  double area = 0.0;
  for (const CElmClc& rec : mc->pats) {
    sum += static_cast<double>(rec.received[0]) * rec.area;
    area += rec.area;
  }
  return sum / area;
}

struct QualityCase {
  int32_t level;
  double tolerance;  // relative
};

// Quality levels from low to high: the mesh gets finer and the results closer.
const QualityCase kQualities[] = {{-2, 0.1}, {0, 0.03}, {1, 0.02}};

// Patches per side of a rectangle of the given size at a quality level.
int Cells(double size, int32_t level) {
  return std::max(1, static_cast<int>(std::lround(size / GetCellSize(static_cast<float>(size), level))));
}

}  // namespace

TEST(SolverAnalyticTest, APointLampLightsAPlaneWithIntensityTimesCosineOverDistanceSquared) {
  Scene s;
  CMaterial* black = s.Material(Grey(0.0f));
  const CLgtMsh* floor = s.Add(Grid({-2000, -2000, 0}, {4000, 0, 0}, {0, 4000, 0}, 8, 8, black));
  const CVector3D at(300.0, -200.0, 1500.0);
  s.AddLamp(PointLamp(800.0f), at);
  s.Start();
  s.SolveTo(0.0f);
  for (const CElmClc& rec : s.clc.RecordsOf(floor)->pats) {
    for (const CRecvPoint& p : rec.points) {
      const CVector3D d = at - p.pos;
      const double metres = std::sqrt(d.Dot(d)) / 1000.0;
      const double expected = 800.0 * (d.z / (metres * 1000.0)) / (metres * metres);
      EXPECT_NEAR(p.light[0], expected, expected * 1e-5);
    }
  }
}

// A lamp 1.5 m over a floor with a 1 x 1 m panel halfway between: a lamp
// that casts shadows leaves the floor under the panel dark, one that casts
// none lights it as if the panel were not there; a lamp with a range lights
// no point farther away, a spot turned down as a point lamp does, whichever
// way it is turned about its axis. Every point it lights takes intensity
// times the cosines over the distance squared.
TEST(SolverAnalyticTest, ALampsShadowSwitchAndRangeDecideWhichPointsItLights) {
  constexpr float kCandela = 800.0f;
  constexpr double kLampHeight = 1500.0;
  constexpr double kPanelHalf = 500.0;
  // Points whose ray passes this close to the panel's edge are left out.
  constexpr double kEdgeMargin = 20.0;
  struct Case {
    const char* name;
    uint8_t distribution;
    uint8_t shadow;
    float range;
  };
  const Case cases[] = {{"casts shadows", CLamp::kDistributionUniform, 1, 0.0f},
                        {"casts no shadows", CLamp::kDistributionUniform, 0, 0.0f},
                        {"range 2000", CLamp::kDistributionUniform, 0, 2000.0f},
                        {"spot, range 2000", CLamp::kDistributionSpot, 0, 2000.0f}};
  for (const Case& c : cases) {
    Scene s;
    CMaterial* black = s.Material(Grey(0.0f));
    const CLgtMsh* floor = s.Add(Grid({-2000, -2000, 0}, {4000, 0, 0}, {0, 4000, 0}, 8, 8, black));
    s.Add(
        Grid({-kPanelHalf, -kPanelHalf, kLampHeight / 2}, {0, 2 * kPanelHalf, 0}, {2 * kPanelHalf, 0, 0}, 2, 2, black));
    const CVector3D at(0.0, 0.0, kLampHeight);
    std::unique_ptr<CLamp> lamp = PointLamp(kCandela);
    lamp->m_distribution = c.distribution;
    lamp->m_shadow = c.shadow;
    lamp->m_range = c.range;
    s.AddLamp(std::move(lamp), at);
    // Its axis points down.
    CMatrix3D& placement = s.clc.lamps.back().item.placement;
    placement.SetZAxis(CVector3D(0.0, 0.0, -1.0));
    placement.SetOrigin(at);
    s.Start();
    s.SolveTo(0.0f);
    int lit = 0;
    int dark = 0;
    for (const CElmClc& rec : s.clc.RecordsOf(floor)->pats) {
      for (const CRecvPoint& p : rec.points) {
        const CVector3D d = at - p.pos;
        // Where the ray to the lamp crosses the panel's plane.
        const double cx = std::abs(p.pos.x) / 2.0;
        const double cy = std::abs(p.pos.y) / 2.0;
        if (std::abs(cx - kPanelHalf) < kEdgeMargin || std::abs(cy - kPanelHalf) < kEdgeMargin) continue;
        const bool shaded = c.shadow != 0 && cx < kPanelHalf && cy < kPanelHalf;
        const double mm = std::sqrt(d.Dot(d));
        const bool reached = c.range <= 0.0f || mm <= c.range;
        const double cosine = d.z / mm;
        double expected = kCandela * cosine / (mm * mm * 1e-6);
        if (c.distribution == CLamp::kDistributionSpot) expected *= cosine;
        if (shaded || !reached) expected = 0.0;
        EXPECT_NEAR(p.light[0], expected, expected * 1e-5) << c.name << " at " << p.pos.x << " " << p.pos.y;
        ++(expected > 0.0 ? lit : dark);
      }
    }
    EXPECT_GT(lit, 0) << c.name;
    EXPECT_EQ(dark > 0, c.shadow != 0 || c.range > 0.0f) << c.name;
  }
}

TEST(SolverAnalyticTest, ClosedFormFactorsOfRectanglesHoldAtEveryPointSampling) {
  // The contour integral averaged over a fine grid of the receiver.
  const auto mean = [](const std::vector<CVector3D>& source, const CVector3D& origin, const CVector3D& u,
                       const CVector3D& v, const CVector3D& normal) {
    constexpr int kSteps = 60;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
      for (int j = 0; j < kSteps; ++j) {
        const CVector3D p = origin + u * ((i + 0.5) / kSteps) + v * ((j + 0.5) / kSteps);
        sum += lgt::PolygonFactor(source.data(), source.size(), p, normal);
      }
    }
    return sum / (kSteps * kSteps);
  };
  // A 1 x 2 source 1.5 above a 1 x 2 receiver facing it, wound clockwise seen from below.
  const std::vector<CVector3D> above{{0, 0, 1.5}, {1, 0, 1.5}, {1, 2, 1.5}, {0, 2, 1.5}};
  EXPECT_NEAR(mean(above, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 1}), ParallelFactor(1, 2, 1.5), 2e-4);
  // A 2 x 0.5 wall on the receiver's edge y = 0, seen from the 2 x 1 floor.
  const std::vector<CVector3D> wall{{2, 0, 0}, {2, 0, 0.5}, {0, 0, 0.5}, {0, 0, 0}};
  EXPECT_NEAR(mean(wall, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}), PerpendicularFactor(2, 1, 0.5), 2e-3);
  // A receiver in the source's plane, its normal in that plane, sees nothing.
  EXPECT_EQ(lgt::PolygonFactor(above.data(), above.size(), {3, 0, 1.5}, {1, 0, 0}), 0.0);
}

class SolverQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(SolverQualityTest, ALuminousRectangleLightsParallelAndPerpendicularRectanglesByTheirFormFactors) {
  const QualityCase& q = GetParam();
  constexpr float kExitance = 100.0f;
  // A receiver that reflects shows its contrast, so its cells split where the light changes.
  constexpr float kReceiverReflectance = 0.5f;
  // Source and receiver as origin, u and v of their grids (facing u x v), and the closed form.
  struct Pair {
    const char* name;
    CVector3D source[3];
    CVector3D receiver[3];
    double factor;
  };
  const Pair pairs[] = {
      {"a 1 x 2 source 1.5 above, facing down",
       {{0, 0, 1500}, {0, 2000, 0}, {1000, 0, 0}},
       {{0, 0, 0}, {1000, 0, 0}, {0, 2000, 0}},
       ParallelFactor(1, 2, 1.5)},
      {"a 2 x 0.5 wall on the edge y = 0 of a 2 x 1 floor",
       {{0, 0, 0}, {0, 0, 500}, {2000, 0, 0}},
       {{0, 0, 0}, {2000, 0, 0}, {0, 1000, 0}},
       PerpendicularFactor(2, 1, 0.5)},
  };
  for (const Pair& p : pairs) {
    Scene s;
    const int n = Cells(2000.0, q.level);
    s.Add(Grid(p.source[0], p.source[1], p.source[2], n, n, s.Material(Grey(0.0f, kExitance))));
    const CLgtMsh* floor =
        s.Add(Grid(p.receiver[0], p.receiver[1], p.receiver[2], n, n, s.Material(Grey(kReceiverReflectance))));
    s.Start();
    s.SolveTo(0.0f);
    const double expected = kExitance * p.factor;
    EXPECT_NEAR(MeanReceived(s.clc, floor), expected, expected * q.tolerance) << p.name << ", quality " << q.level;
  }
}

TEST_P(SolverQualityTest, AClosedBoxOfUniformReflectanceInterreflectsAsAnIntegratingSphereAndKeepsItsEnergy) {
  const QualityCase& q = GetParam();
  constexpr double kShotBalance = 0.01;
  constexpr float kReflectance = 0.5f;
  constexpr float kCandela = 1000.0f;
  Scene s;
  CMaterial* grey = s.Material(Grey(kReflectance));
  const double a = 3000.0;
  const int n = Cells(a, q.level);
  // Six inward-facing walls of a cube of side a.
  s.Add(Grid({0, 0, 0}, {a, 0, 0}, {0, a, 0}, n, n, grey));  // floor, up
  s.Add(Grid({0, 0, a}, {0, a, 0}, {a, 0, 0}, n, n, grey));  // ceiling, down
  s.Add(Grid({0, 0, 0}, {0, 0, a}, {a, 0, 0}, n, n, grey));  // y = 0, +y
  s.Add(Grid({0, a, 0}, {a, 0, 0}, {0, 0, a}, n, n, grey));  // y = a, -y
  s.Add(Grid({0, 0, 0}, {0, a, 0}, {0, 0, a}, n, n, grey));  // x = 0, +x
  s.Add(Grid({a, 0, 0}, {0, 0, a}, {0, a, 0}, n, n, grey));  // x = a, -x
  s.AddLamp(PointLamp(kCandela), {a / 2, a / 2, a / 2});
  s.Start();
  // Every lumen lands on a wall, where a share r is reflected to shoot again:
  // the lamp's flux = (1 - r) x all light received + the reflected light not yet shot.
  const auto balance = [&s] {
    double received = 0.0;
    double unshot = 0.0;
    for (const auto& mesh : s.meshes) {
      for (const CElmClc& rec : s.clc.RecordsOf(mesh.get())->pats) {
        received += static_cast<double>(rec.received[0]) * rec.area * 1e-6;
        unshot += static_cast<double>(rec.unshot[0]) * rec.area * 1e-6;
      }
    }
    return (1.0 - kReflectance) * received + unshot;
  };
  // The lamp shoots first: what the walls then hold is the direct light.
  const auto mean = [&s] {
    double sum = 0.0;
    for (const auto& mesh : s.meshes) sum += MeanReceived(s.clc, mesh.get());
    return sum / static_cast<double>(s.meshes.size());
  };
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 1;
  s.clc.Solve(0, 0);
  const double direct = mean();
  const double exact = 4.0 * kPi * kCandela / (6.0 * (a / 1000.0) * (a / 1000.0));
  EXPECT_NEAR(direct, exact, exact * q.tolerance) << "quality " << q.level;
  const double flux = 4.0 * kPi * kCandela;
  EXPECT_NEAR(balance(), flux, flux * q.tolerance) << "quality " << q.level;
  const double afterLamp = balance();
  s.SolveTo(0.5f);
  // The walls' shots neither make nor lose light.
  EXPECT_NEAR(balance(), afterLamp, afterLamp * kShotBalance) << "quality " << q.level;
  // Whatever the shape, all reflections of a uniform reflectance add up to direct x r / (1 - r).
  const double sphere = direct * kReflectance / (1.0 - kReflectance);
  EXPECT_NEAR(mean() - direct, sphere, sphere * q.tolerance) << "quality " << q.level;
}

INSTANTIATE_TEST_SUITE_P(Presets, SolverQualityTest, ::testing::ValuesIn(kQualities));

TEST(SolverAnalyticTest, ALuminousPolygonRecordLightsByItsFacesNearbyAndByItsDirectionTableFarAway) {
  constexpr float kExitance = 100.0f;
  constexpr double kSide = 200.0;
  // A small floor patch straight under a luminous cube, near it and far from it: the
  // far one lies behind the plane of the cube's first face, which faces up, and
  // gets the inverse-square law from the cube's centre.
  struct Case {
    const char* name;
    double height;  // of the cube's bottom above the floor
    double tolerance;
  };
  const Case cases[] = {{"near", 100.0, 1e-5}, {"far", 6000.0, 0.05}};
  for (const Case& c : cases) {
    Scene s;
    CLgtMsh* cube =
        s.Add(solver_test::Cube({-kSide / 2, -kSide / 2, c.height}, kSide, 2, s.Material(Grey(0.0f, kExitance))));
    const CLgtMsh* floor = s.Add(Grid({-10, -10, 0}, {20, 0, 0}, {0, 20, 0}, 1, 1, s.Material(Grey(0.0f))));
    s.Start();
    s.clc.stopMode = CLgtClc::kStopCount;
    s.clc.iterationLimit = 1;
    s.clc.Solve(0, 0);
    // Every face wound clockwise seen from outside, as the contour integral wants it.
    const CLgtPgn& record = cube->pgns[0];
    for (const CRecvPoint& p : s.clc.RecordsOf(floor)->pats[0].points) {
      double f = 0.0;
      for (size_t face = 0; face < record.faceSizes.size(); ++face) {
        std::vector<CVector3D> corners;
        for (int k = 3; k >= 0; --k) {
          const CVector3F& v = record.vtx[static_cast<size_t>(record.indices[face * 4 + static_cast<size_t>(k)])].pos;
          corners.emplace_back(v.x, v.y, v.z);
        }
        f += lgt::PolygonFactor(corners.data(), corners.size(), p.pos, {0, 0, 1});
      }
      const double expected = kExitance * f;
      ASSERT_GT(expected, 0.0);
      EXPECT_NEAR(p.light[0], expected, expected * c.tolerance) << c.name;
    }
  }
}
