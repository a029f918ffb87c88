#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "edit/EditModule.h"
#include "edit/import/ImportFile.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/dxf/DxfFile.h"
#include "edit/import/geometry/GomTable.h"
#include "edit/import/mtl/Mtl.h"

// Importing a drawing of a wavy terrain of 3DFACE quadrilaterals on one
// layer in four colours: reading the group pairs alone, and the whole
// import with the default grouping (by colour) and with connecting and
// smoothing.
namespace {

constexpr double kCell = 50.0;  // mm between grid points
constexpr double kWave = 700.0;
constexpr int kColours = 4;

double Height(int i, int j) { return 30.0 * std::sin(i * kCell / kWave) * std::cos(j * kCell / kWave); }

// The drawing of about `faces` quadrilaterals, written once per size.
const std::string& Drawing(int faces) {
  static std::string paths[4];
  static int sizes[4] = {0, 0, 0, 0};
  const int slot = faces <= 25000 ? 0 : faces <= 50000 ? 1 : faces <= 100000 ? 2 : 3;
  if (sizes[slot] == faces) return paths[slot];
  const int side = static_cast<int>(std::lround(std::sqrt(faces)));
  paths[slot] = (std::filesystem::temp_directory_path() /
                 ("vessaro_dxfbench_" + std::to_string(::getpid()) + "_" + std::to_string(faces) + ".dxf"))
                    .string();
  std::FILE* out = std::fopen(paths[slot].c_str(), "w");
  std::fprintf(out, "0\nSECTION\n2\nENTITIES\n");
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < faces / side; ++j) {
      std::fprintf(out, "0\n3DFACE\n8\nterrain\n62\n%d\n", 1 + (i / 8 + j / 8) % kColours);
      const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      for (int k = 0; k < 4; ++k) {
        std::fprintf(out, "1%d\n%.3f\n2%d\n%.3f\n3%d\n%.3f\n", k, corner[k][0] * kCell, k, corner[k][1] * kCell, k,
                     Height(corner[k][0], corner[k][1]));
      }
    }
  }
  std::fprintf(out, "0\nENDSEC\n0\nEOF\n");
  std::fclose(out);
  sizes[slot] = faces;
  return paths[slot];
}

void Report(benchmark::State& state, const std::string& path, int faces) {
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["faces/s"] = benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DxfGroupPairs(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  const std::string& path = Drawing(faces);
  for (auto _ : state) {
    ImportFilePtr file = OpenImportFile(path);
    DxfFile f(file.get());
    double sum = 0.0;
    while (f.Next()) {
      if (f.code >= 10 && f.code < 40) sum += f.Number();
    }
    benchmark::DoNotOptimize(sum);
  }
  Report(state, path, faces);
}
BENCHMARK(BM_DxfGroupPairs)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DxfImport(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  const bool connect = state.range(1) != 0;
  const std::string& path = Drawing(faces);
  DxfSettings& settings = EditModule().dxfSettings;
  settings = DxfSettings();
  settings.connect = connect;
  settings.smoothing = connect;
  for (auto _ : state) {
    float progress = 0;
    uint8_t changed = 0;
    if (ReadDXF(path, &progress, &changed) != 0) state.SkipWithError("import failed");
    state.PauseTiming();
    DelAllMtl();
    DelAllObj();
    DelAllSrf();
    state.ResumeTiming();
  }
  settings = DxfSettings();
  Report(state, path, faces);
}
BENCHMARK(BM_DxfImport)
    ->ArgsProduct({{25000, 50000, 100000}, {0, 1}})
    ->ArgNames({"faces", "connect"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
