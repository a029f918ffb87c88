#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/scene/parts/Parts.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/srf/Srf.h"
#include "edit/import/srf/tests/SrfFixture.h"
#include "testing/FileBytes.h"

// Importing a library surface file of one surface whose patches share their
// four sides: many flat patches (the conversion merges one polygon per
// patch into the surface's polygon), and fewer finely divided ones.
namespace {

std::string Written(int patches, uint8_t div) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vessaro_srfbench_" + std::to_string(::getpid()) + "_" + std::to_string(patches) +
                                      "_" + std::to_string(div) + ".srf");
  WriteFile(path, SharedSidesSurface(patches, div).bytes);
  return path.string();
}

void Import(benchmark::State& state, uint8_t div) {
  const auto patches = static_cast<int>(state.range(0));
  const std::string path = Written(patches, div);
  for (auto _ : state) {
    ReadSrfFile(path);
    std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
    benchmark::DoNotOptimize(part.get());
    DelAllObj();
    DelAllSrf();
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * patches);
}

void BM_SrfFlatPatches(benchmark::State& state) { Import(state, 0); }
void BM_SrfFinePatches(benchmark::State& state) { Import(state, 127); }

}  // namespace

BENCHMARK(BM_SrfFlatPatches)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrfFinePatches)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
