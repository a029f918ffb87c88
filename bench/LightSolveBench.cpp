#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/QualityPreset.h"
#include "light/doc/LightState.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/LgtClc.h"
#include "light/tests/SolverScene.h"
#include "platform/os/MessagePump.h"

// The reference room of the lighting calculation: 10 x 8 x 2.6 m, two
// windows with sky light and the sun, 30 parts of about 2000 faces and six
// lamps, at a quality preset's patch size. Each benchmark runs the whole
// calculation once and reports its figures as counters.
namespace {

constexpr double kLength = 10000.0;
constexpr double kWidth = 8000.0;
constexpr double kHeight = 2600.0;
constexpr int kParts = 30;
constexpr int kPartSide = 18;  // quads per side of a part's box face: 6 x 18 x 18 = 1944 faces
constexpr double kPartSize = 500.0;
constexpr int kLamps = 6;
constexpr float kLampCandela = 300.0f;
constexpr float kSkyExitance = 3000.0f;
constexpr float kSunCandela = 50000.0f;
constexpr uint8_t kSunOpening = 0x40;
constexpr double kWindowWidth = 2000.0;
constexpr double kWindowBottom = 900.0;
constexpr double kWindowTop = 2100.0;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kKilobytesPerMegabyte = 1024.0;

using Clock = std::chrono::steady_clock;

std::unique_ptr<CMaterial> Colour(float r, float g, float b, float emission = 0.0f) {
  auto m = std::make_unique<CMaterial>();
  m->m_color = CColor(r, g, b);
  m->m_emission = emission;
  m->m_emissionOn = emission > 0.0f ? 1 : 0;
  return m;
}

// origin + s u + t v, cut into cells no longer than `cell`, facing u x v.
std::unique_ptr<CLgtMsh> Panel(const CVector3D& origin, const CVector3D& u, const CVector3D& v, double cell,
                               CMaterial* material) {
  const int nu = std::max(1, static_cast<int>(std::lround(std::sqrt(u.Dot(u)) / cell)));
  const int nv = std::max(1, static_cast<int>(std::lround(std::sqrt(v.Dot(v)) / cell)));
  return solver_test::Grid(origin, u, v, nu, nv, material);
}

struct Room {
  explicit Room(int32_t quality) : clc(nullptr) {
    clc.state = &state;
    const double cell = GetCellSize(static_cast<float>(kLength), quality);
    CMaterial* wall = Own(Colour(0.7f, 0.7f, 0.65f));
    CMaterial* floor = Own(Colour(0.4f, 0.3f, 0.2f));
    CMaterial* ceiling = Own(Colour(0.85f, 0.85f, 0.85f));
    CMaterial* part = Own(Colour(0.5f, 0.5f, 0.6f));
    CMaterial* sky = Own(Colour(0.8f, 0.85f, 1.0f, kSkyExitance));
    Add(Panel({0, 0, 0}, {kLength, 0, 0}, {0, kWidth, 0}, cell, floor));
    Add(Panel({0, 0, kHeight}, {0, kWidth, 0}, {kLength, 0, 0}, cell, ceiling));
    Add(Panel({0, kWidth, 0}, {kLength, 0, 0}, {0, 0, kHeight}, cell, wall));
    Add(Panel({0, 0, 0}, {0, kWidth, 0}, {0, 0, kHeight}, cell, wall));
    Add(Panel({kLength, 0, 0}, {0, 0, kHeight}, {0, kWidth, 0}, cell, wall));
    // The window wall y = 0, facing +y, with two windows of sky light that let the sun in.
    Add(Panel({0, 0, 0}, {0, 0, kHeight}, {kLength, 0, 0}, cell, wall));
    for (const double x : {2500.0, 6500.0}) {
      CLgtMsh* window =
          Add(Panel({x, 1.0, kWindowBottom}, {0, 0, kWindowTop - kWindowBottom}, {kWindowWidth, 0, 0}, cell, sky));
      for (CLgtPat& p : window->patches) p.attr.flags |= kSunOpening;
    }
    for (int i = 0; i < kParts; ++i) {
      Add(solver_test::Cube({700.0 + (i % 6) * 1500.0, 900.0 + (i / 6) * 1400.0, 0.0}, kPartSize, kPartSide, part));
    }
    for (int i = 0; i < kLamps; ++i) {
      auto lamp = std::make_unique<CLamp>();
      lamp->m_lightType = CLamp::kLightPoint;
      lamp->m_distribution = CLamp::kDistributionUniform;
      lamp->m_intensity = kLampCandela;
      lamp->Calc();
      AddLamp(std::move(lamp), {1700.0 + (i % 3) * 3300.0, 2700.0 + (i / 3) * 2600.0, kHeight - 300.0});
    }
    auto sun = std::make_unique<CLamp>();
    sun->m_lightType = CLamp::kLightDirectional;
    sun->m_intensity = kSunCandela;
    sun->m_direction = CVector3F(-0.3f, 0.8f, -0.52f);
    sun->Calc();
    clc.sunLamp = AddLamp(std::move(sun), {0, 0, 0});
    clc.sunOn = clc.skyOn = 1;
    clc.skyMaterial = sky;
    clc.records.assign(clc.objects.size(), CMeshClc());
    clc.groups.owner = &clc;
    for (CLgtMsh* m : clc.objects) {
      for (const CLgtPat& p : m->patches) clc.groups.AddMaterial(m->room, p.GetMtl());
    }
    clc.groups.AddLamps(lampAry);
    clc.directPrecision = GetDirectPrecision(quality);
    clc.indirectPrecision = GetIndirectPrecision(quality);
    clc.skyPrecision = GetSkyPrecision(quality);
    clc.InitRadiosity(true);
    clc.BuildActiveList(0);
  }
  CMaterial* Own(std::unique_ptr<CMaterial> m) {
    materials.push_back(std::move(m));
    return materials.back().get();
  }
  CLgtMsh* Add(std::unique_ptr<CLgtMsh> m) {
    meshes.push_back(std::move(m));
    clc.objects.push_back(meshes.back().get());
    return meshes.back().get();
  }
  CLamp* AddLamp(std::unique_ptr<CLamp> owned, const CVector3D& at) {
    CLamp* lamp = lampAry.Add(std::move(owned));
    CLampEntry e;
    e.item.lamp = lamp;
    e.item.placement.SetOrigin(at);
    clc.lamps.push_back(e);
    return lamp;
  }
  size_t Points() const {
    size_t n = 0;
    for (const CMeshClc& mc : clc.records) {
      for (const CElmClc& r : mc.pats) n += r.points.size();
      for (const CElmClc& r : mc.pgns) n += r.points.size();
    }
    return n;
  }

  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CLgtMsh>> meshes;
  CLampAry lampAry;
  CLightState state;
  CLgtClc clc;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Runs the room to `percent` remaining energy; the time, the shooters and the longest pump gap.
struct Run {
  double seconds = 0.0;
  int shots = 0;
  double firstPump = 0.0;   // from the start of the run to its first pump
  double longestGap = 0.0;  // between two pumps after that
};

Run SolveTo(Room& room, float percent, int32_t threads) {
  room.clc.threadCount = threads;
  Clock::time_point last = Clock::now();
  Run run;
  bool first = true;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    const Clock::time_point now = Clock::now();
    const double gap = std::chrono::duration<double>(now - last).count();
    if (first) {
      run.firstPump = gap;
      first = false;
    } else {
      run.longestGap = std::max(run.longestGap, gap);
    }
    last = now;
  });
  room.clc.stopMode = CLgtClc::kStopEnergy;
  room.clc.energyThreshold = percent;
  room.clc.showProgress = 0;
  room.clc.iterationLimit = 0;
  const Clock::time_point start = Clock::now();
  room.clc.Solve(0, 0);
  run.seconds = Seconds(start);
  orv::SetPumpHook(previous);
  for (const CLampEntry& e : room.clc.lamps) run.shots += e.shot;
  return run;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

void BM_ReferenceRoom(benchmark::State& state) {
  const auto quality = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Room room(quality);
    int32_t iterations = 0;
    // Count the shooters through the status line's counter.
    const Run half = SolveTo(room, 50.0f, 0);
    const std::string halfInfo = room.state.info;
    const Run tenth = SolveTo(room, 10.0f, 0);
    std::sscanf(room.state.info.c_str() + room.state.info.find('=') + 1, "%d", &iterations);
    state.counters["points"] = static_cast<double>(room.Points());
    state.counters["s_to_50pct"] = half.seconds;
    state.counters["s_to_10pct"] = half.seconds + tenth.seconds;
    state.counters["iterations_50_to_10"] = iterations;
    state.counters["ms_per_iteration"] = iterations > 0 ? tenth.seconds * kMillisecondsPerSecond / iterations : 0.0;
    state.counters["longest_pump_gap_ms"] = std::max(half.longestGap, tenth.longestGap) * kMillisecondsPerSecond;
    state.counters["first_pump_ms"] = std::max(half.firstPump, tenth.firstPump) * kMillisecondsPerSecond;
    state.counters["peak_MB"] = PeakMegabytes();
  }
}
BENCHMARK(BM_ReferenceRoom)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// The same first stretch of a calculation on one thread and on every core.
void BM_ThreadSpeedUp(benchmark::State& state) {
  const auto quality = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Room one(quality);
    const Run single = SolveTo(one, 50.0f, 1);
    Room all(quality);
    const Run many = SolveTo(all, 50.0f, 0);
    state.counters["s_one_thread"] = single.seconds;
    state.counters["s_all_cores"] = many.seconds;
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.counters["speed_up"] = single.seconds / many.seconds;
  }
}
BENCHMARK(BM_ThreadSpeedUp)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// Recolouring a million output vertices after a display change.
void BM_RecolourMillionVertices(benchmark::State& state) {
  CLightState lightState;
  CLgtClc clc(nullptr);
  clc.state = &lightState;
  auto material = Colour(0.6f, 0.6f, 0.6f);
  auto mesh = Panel({0, 0, 0}, {50000, 0, 0}, {0, 50000, 0}, 100.0, material.get());
  clc.objects.push_back(mesh.get());
  clc.records.assign(1, CMeshClc());
  clc.InitRadiosity(true);
  clc.BuildActiveList(0);
  for (CElmClc& r : clc.records[0].pats) {
    r.sides = CElmClc::kFront;
    for (CRecvPoint& p : r.points) p.light = {0.3f, 0.4f, 0.5f};
  }
  for (auto _ : state) {
    clc.display.Step(CLgtDsp::kExposure, 1);
    clc.ColorVertices();
  }
  state.counters["vertices"] = static_cast<double>(clc.records[0].pats.size() * 4);
}
BENCHMARK(BM_RecolourMillionVertices)->Unit(benchmark::kMillisecond);

// Switching one of 50 lamp groups off and on in the solved reference room.
void BM_DimmingSwitch(benchmark::State& state) {
  Room room(0);
  for (int i = kLamps; i < 50; ++i) {
    auto lamp = std::make_unique<CLamp>();
    lamp->m_lightType = CLamp::kLightPoint;
    lamp->m_distribution = CLamp::kDistributionUniform;
    lamp->m_intensity = kLampCandela / 10.0f;
    lamp->Calc();
    room.AddLamp(std::move(lamp), {500.0 + (i % 10) * 950.0, 500.0 + (i / 10) * 1500.0, kHeight - 100.0});
  }
  room.clc.groups.Clear();
  room.clc.groups.AddLamps(room.lampAry);
  room.clc.InitRadiosity(true);
  SolveTo(room, 50.0f, 0);
  CEmtEnt& group = room.clc.groups.GetAt(room.clc.groups.FindLamp(room.lampAry[1]));
  uint8_t on = 0;
  for (auto _ : state) {
    group.Switch(on);
    on = static_cast<uint8_t>(1 - on);
  }
  state.counters["groups"] = room.clc.groups.GetSize();
  state.counters["points"] = static_cast<double>(room.Points());
}
BENCHMARK(BM_DimmingSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
