#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/QualityPreset.h"
#include "light/doc/LightState.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/ReferenceRoom.h"
#include "light/tests/SolverScene.h"
#include "platform/os/MessagePump.h"

// The calculation of the reference room (light/tests/ReferenceRoom.h): each
// benchmark runs the whole calculation once and reports its figures as counters.
namespace {

using reference_room::Colour;
using reference_room::kHeight;
using reference_room::kLampCandela;
using reference_room::kLamps;
using reference_room::Panel;
using reference_room::Room;

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kKilobytesPerMegabyte = 1024.0;
constexpr double kSecondsPerMicrosecond = 1e-6;

using Clock = std::chrono::steady_clock;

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

// The median of a few timings.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return 0.0;
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Processor time of the whole process, every thread's.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec * kSecondsPerMicrosecond;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The machine's load average over the last minute.
double LoadAverage() {
  double load = 0.0;
  return getloadavg(&load, 1) == 1 ? load : -1.0;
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

// The same first stretch of a calculation on 1, 2 and 4 threads and on every
// core, `repetitions` times in turn, each figure the median of its runs. An
// untimed run goes first, so that the first timed one does not pay for the
// process's first use of its memory; each room is prepared outside the time.
// The load average at the start tells how busy the machine was, and the
// processor time of the one-thread runs how much of their time they ran.
void BM_ThreadSpeedUp(benchmark::State& state) {
  const auto quality = static_cast<int32_t>(state.range(0));
  const auto repetitions = static_cast<size_t>(state.range(1));
  const std::vector<int32_t> counts{1, 2, 4, 0};
  for (auto _ : state) {
    state.counters["load_average"] = LoadAverage();
    {
      Room warmUp(quality);
      SolveTo(warmUp, 50.0f, 0);
    }
    std::vector<std::vector<double>> seconds(counts.size());
    std::vector<double> gaps(counts.size(), 0.0);
    std::vector<double> cpuOfOne;
    for (size_t r = 0; r < repetitions; ++r) {
      for (size_t k = 0; k < counts.size(); ++k) {
        Room room(quality);
        const double cpu = CpuSeconds();
        const Run run = SolveTo(room, 50.0f, counts[k]);
        if (counts[k] == 1) cpuOfOne.push_back(CpuSeconds() - cpu);
        seconds[k].push_back(run.seconds);
        gaps[k] = std::max(gaps[k], run.longestGap);
      }
    }
    const double one = Median(seconds[0]);
    for (size_t k = 0; k < counts.size(); ++k) {
      const std::string name = counts[k] > 0 ? std::to_string(counts[k]) : "all";
      const double median = Median(seconds[k]);
      state.counters["s_" + name] = median;
      state.counters["speed_up_" + name] = one / median;
      state.counters["longest_pump_gap_ms_" + name] = gaps[k] * kMillisecondsPerSecond;
    }
    state.counters["cpu_s_1"] = Median(cpuOfOne);
    state.counters["cores"] = std::thread::hardware_concurrency();
  }
}
BENCHMARK(BM_ThreadSpeedUp)->Args({0, 5})->Args({2, 3})->Iterations(1)->Unit(benchmark::kSecond);

// The whole calculation to 10 % remaining at a quality and a number of threads (0: every core).
void BM_TimeToTenPercent(benchmark::State& state) {
  const auto quality = static_cast<int32_t>(state.range(0));
  const auto threads = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    state.counters["load_average"] = LoadAverage();
    Room room(quality);
    const Run run = SolveTo(room, 10.0f, threads);
    state.counters["s_to_10pct"] = run.seconds;
    state.counters["longest_pump_gap_ms"] = run.longestGap * kMillisecondsPerSecond;
  }
}
BENCHMARK(BM_TimeToTenPercent)
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({2, 4})
    ->Args({2, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// What the driver sums between two shots of a run to choose the next
// shooter and tell the remaining energy: the reference sums and the
// remaining energy of the room at a quality after its first shooters.
void BM_SumsBetweenShots(benchmark::State& state) {
  constexpr int32_t kFirstShooters = 12;
  const auto quality = static_cast<int32_t>(state.range(0));
  Room room(quality);
  room.clc.stopMode = CLgtClc::kStopCount;
  room.clc.iterationLimit = kFirstShooters;
  room.clc.showProgress = 0;
  room.clc.Solve(0, 0);
  // As inside the run.
  room.clc.calculating = 1;
  int32_t unshot = 0;
  benchmark::DoNotOptimize(room.clc.RemainingEnergy(unshot));
  for (auto _ : state) {
    room.clc.RefreshReference();
    benchmark::DoNotOptimize(room.clc.RemainingEnergy(unshot));
  }
  room.clc.calculating = 0;
  state.counters["points"] = static_cast<double>(room.Points());
}
BENCHMARK(BM_SumsBetweenShots)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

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
