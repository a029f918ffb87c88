#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "edit/import/ImportFile.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/dxf/DxfFile.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"

// Importing a drawing of a wavy terrain of 3DFACE quadrilaterals on one
// layer in four colours: reading the group pairs alone, and the whole
// import with the default grouping (by colour) and with connecting and
// smoothing. Then drawings of many LINEs on one layer, of one closed plane
// 3-D polyline of many vertices, and of many inserts of one block.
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
  state.counters["faces/s"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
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

// Times the whole import of a drawing with the given settings.
void TimeImport(benchmark::State& state, const std::string& path, const DxfSettings& with) {
  DxfSettings& settings = DxfSet();
  settings = with;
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
}

void BM_DxfImport(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  DxfSettings settings;
  settings.connect = state.range(1) != 0;
  settings.smoothing = settings.connect;
  const std::string& path = Drawing(faces);
  TimeImport(state, path, settings);
  Report(state, path, faces);
}
BENCHMARK(BM_DxfImport)
    ->ArgsProduct({{25000, 50000, 100000}, {0, 1}})
    ->ArgNames({"faces", "connect"})
    ->Unit(benchmark::kMillisecond);

// A drawing written by `write` between the ENTITIES section's start and end,
// once per name and size.
template <typename Write>
std::string WriteDrawing(const char* name, int size, Write write) {
  const std::string path = (std::filesystem::temp_directory_path() / ("vessaro_dxfbench_" + std::to_string(::getpid()) +
                                                                      "_" + name + "_" + std::to_string(size) + ".dxf"))
                               .string();
  if (std::filesystem::exists(path)) return path;
  std::FILE* out = std::fopen(path.c_str(), "w");
  write(out);
  std::fprintf(out, "0\nENDSEC\n0\nEOF\n");
  std::fclose(out);
  return path;
}

// The whole import with the default settings; `items` is what the rate counts.
void TimeItems(benchmark::State& state, const std::string& path, int items) {
  TimeImport(state, path, DxfSettings());
  state.counters["items/s"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
}

// Short lines in a row on one layer: each one an outline surface of its own.
void BM_DxfLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string path = WriteDrawing("lines", lines, [&](std::FILE* out) {
    std::fprintf(out, "0\nSECTION\n2\nENTITIES\n");
    for (int i = 0; i < lines; ++i) {
      std::fprintf(out, "0\nLINE\n8\nplan\n10\n%d\n20\n0\n30\n0\n11\n%d\n21\n10\n31\n0\n", 20 * i, 20 * i);
    }
  });
  TimeItems(state, path, lines);
}
BENCHMARK(BM_DxfLines)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A closed plane 3-D polyline (tilted out of the xy plane) around a comb: a
// bar with teeth along its top, cut into pieces of three and four corners.
void BM_DxfPolyline(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  const std::string path = WriteDrawing("polyline", vertices, [&](std::FILE* out) {
    constexpr double kTooth = 10.0;
    constexpr double kBar = 200.0;
    constexpr double kHeight = 500.0;
    const int teeth = std::max(1, (vertices - 2) / 4);
    std::vector<std::pair<double, double>> points = {{0.0, 0.0}, {2.0 * kTooth * teeth, 0.0}};
    for (int t = teeth - 1; t >= 0; --t) {
      const double x = 2.0 * kTooth * t;
      points.insert(points.end(),
                    {{x + 2 * kTooth, kBar}, {x + 2 * kTooth, kHeight}, {x + kTooth, kHeight}, {x + kTooth, kBar}});
    }
    points.back() = {0.0, kHeight};
    std::fprintf(out, "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\ncomb\n70\n9\n");
    for (const auto& [x, y] : points) {
      std::fprintf(out, "0\nVERTEX\n8\ncomb\n10\n%.4f\n20\n%.4f\n30\n%.4f\n70\n32\n", x, y, 0.5 * y);
    }
    std::fprintf(out, "0\nSEQEND\n");
  });
  TimeItems(state, path, vertices);
}
BENCHMARK(BM_DxfPolyline)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One block of one face inserted many times into one layer.
void BM_DxfInserts(benchmark::State& state) {
  const int inserts = static_cast<int>(state.range(0));
  const std::string path = WriteDrawing("inserts", inserts, [&](std::FILE* out) {
    std::fprintf(out, "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nseat\n10\n0\n20\n0\n30\n0\n");
    std::fprintf(out, "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n");
    std::fprintf(out, "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    for (int i = 0; i < inserts; ++i) std::fprintf(out, "0\nINSERT\n8\nseats\n2\nseat\n10\n%d\n20\n0\n30\n0\n", 2 * i);
  });
  TimeItems(state, path, inserts);
}
BENCHMARK(BM_DxfInserts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
