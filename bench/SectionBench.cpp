#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/parts/Parts.h"
#include "edit/section/PrtSec.h"
#include "testing/BlockParts.h"

// The section of the edited part in an attach plane: a part of 50 000 faces
// (a prism of 12 500 sides in four bands) cut across its second band, the
// faces copied once and the cut with its outlines measured.
namespace {

constexpr int kSides = 12500;
constexpr int kBands = 4;
constexpr float kRadius = 5000.0f;
constexpr float kBandHeight = 100.0f;

void BM_SectionCut(benchmark::State& state) {
  block_part::Faces faces;
  for (int band = 0; band < kBands; ++band)
    faces.AddPrism(kSides, kRadius, band * kBandHeight, (band + 1) * kBandHeight);
  std::unique_ptr<CParts> part = block_part::MakePart("drum", faces);
  CPrtSec section;
  section.Rebuild(part.get());
  const double z = 1.5 * kBandHeight;
  size_t outlines = 0;
  for (auto _ : state) {
    CQuad3D rect({-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z});
    std::vector<std::unique_ptr<CLoop3D>> loops;
    benchmark::DoNotOptimize(section.SectionRect(rect, &loops));
    outlines = loops.size();
  }
  state.counters["faces"] = section.GetFaceCount();
  state.counters["outlines"] = static_cast<double>(outlines);
}
BENCHMARK(BM_SectionCut)->Unit(benchmark::kMillisecond);

}  // namespace
