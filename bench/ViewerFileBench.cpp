/*
 * Times vertex merging, two viewer-file exports, and saving and loading of the lighting archive on
 * scenes made up in memory. QuadCorners supplies the vertices for all of them, and the builders
 * wrap these in a part or a lighting document before the timed loop starts. The export and archive
 * benchmarks work through files with fixed names in the temporary directory, and read the size
 * counters once the loop has written them. BM_KvrLoad writes the archive it reads, so it can run
 * without BM_KvrSave, and it removes that shared file at the end.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/LightViewer.h"
#include "light/export/ObjViewer.h"
#include "light/export/VertexMerge.h"
#include "light/file/KvrFile.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"

// The viewer-file writers and the lighting archive at the sizes of large
// scenes: vertex merging of sections of 10 000 and 100 000 vertices (quads
// with vertices of their own, so that three in four repeat), the single-part
// export of such a section, the lighting export of 200 placed parts of which
// 100 are one shape, and storing and loading an archive of about 50 MB.
namespace {

constexpr float kCell = 100.0f;
constexpr int kCorners = 4;

// Quads of a grid, each with its own four vertices: `vertices` / 4 quads.
std::vector<CVector3F> QuadCorners(int vertices) {
  // Integer division drops a remainder, so `vertices` should be a multiple of four. 100 000
  // vertices give 25 000 quads and, the root 158.1 being rounded up, 159 columns; the last row is
  // then only partly filled.
  const int quads = vertices / kCorners;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(quads))));
  std::vector<CVector3F> corners;
  corners.reserve(static_cast<size_t>(vertices));
  for (int q = 0; q < quads; ++q) {
    // With 50 columns, quad 51 lies in column 1, row 1, at (100, 100). All coordinates are whole
    // multiples of kCell, which a float holds exactly at these sizes, so corners shared by
    // neighbouring quads are equal to the bit.
    const float x = static_cast<float>(q % side) * kCell;
    const float y = static_cast<float>(q / side) * kCell;
    // The corners run counter-clockwise seen from +z, which agrees with the upward normals set in
    // SectionPart.
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {kCell, 0.0f}, {kCell, kCell}, {0.0f, kCell}})
      corners.emplace_back(x + dx, y + dy, 0.0f);
  }
  return corners;
}

// The callback measures how long MergeVertices works between two calls. The counter keeps the
// longest gap of all iterations, in milliseconds; the stretch from the last call to the return is
// not included.
void BM_MergeVertices(benchmark::State& state) {
  const std::vector<CVector3F> corners = QuadCorners(static_cast<int>(state.range(0)));
  double longestGap = 0.0;
  for (auto _ : state) {
    // Restarted for each merge, so that time between iterations doesn't count as a gap.
    auto last = std::chrono::steady_clock::now();
    const VertexMerge merge = MergeVertices(corners, [&](double) {
      const auto now = std::chrono::steady_clock::now();
      longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    benchmark::DoNotOptimize(merge.repeats);
  }
  state.counters["longest_pump_gap_ms"] = longestGap;
}
BENCHMARK(BM_MergeVertices)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The shape points back to its part and to the part's material. Both stay valid when the part is
// returned, since only the unique_ptr moves and not the object it holds.
std::unique_ptr<CParts> SectionPart(int vertices) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("grid");
  part->m_materials.Append(std::make_unique<CMaterial>());
  const std::vector<CVector3F> corners = QuadCorners(vertices);
  auto shape = std::make_unique<CPolygon>();
  shape->m_pOwner = part.get();
  const int count = static_cast<int>(corners.size());
  shape->AllocVertex(count, CPolygon::kPositions | CPolygon::kVertexNormals);
  shape->m_positions = corners;
  std::fill(shape->m_normals.begin(), shape->m_normals.end(), CVector3F(0.0f, 0.0f, 1.0f));
  shape->AllocIndex(count);
  shape->AllocFace(count / kCorners);
  // No vertex is shared, so the index list simply counts up, and each run of four indices is one
  // face.
  for (int i = 0; i < count; ++i) shape->m_indices[static_cast<size_t>(i)] = i;
  std::fill(shape->m_corners.begin(), shape->m_corners.end(), static_cast<int8_t>(kCorners));
  shape->m_pMaterial = part->m_materials[0];
  part->m_shapes.Add(std::move(shape));
  return part;
}

void BM_WriteObjViewer(benchmark::State& state) {
  const auto part = SectionPart(static_cast<int>(state.range(0)));
  const std::string path = (std::filesystem::temp_directory_path() / "bench_section.kvv").string();
  CRC rc;
  const CKvvState settings;
  for (auto _ : state) {
    float progress = 0.0f;
    benchmark::DoNotOptimize(WriteObjViewer(part.get(), path, &rc, nullptr, settings, progress));
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  // A log beside the export is removed too; if there is none, remove returns false without
  // throwing.
  std::filesystem::remove(std::filesystem::path(path).replace_extension(".log"));
}
BENCHMARK(BM_WriteObjViewer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A document whose one floor carries a mesh of about `records` polygon
// records of one quad each, about 180 bytes a record: about 50 MB at 280 000.
void BuildLargeDocument(CLightDoc& doc, int records) {
  doc.materials.Append(std::make_unique<CMaterial>());
  doc.materials[0]->SetAlive(true);
  CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
  CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
  floor->room = room;
  floor->material = doc.materials[0];
  floor->mesh = std::make_unique<CLgtMsh>();
  const std::vector<CVector3F> corners = QuadCorners(records * kCorners);
  // Record r takes corners 4r to 4r + 3, so record 2 takes 8 to 11. Its indices count within the
  // record and therefore start at 0 again each time.
  for (int r = 0; r < records; ++r) {
    CLgtPgn record;
    record.faceCount = 1;
    record.faceSizes = {kCorners};
    record.indices = {0, 1, 2, 3};
    for (int c = 0; c < kCorners; ++c) {
      CLgtVtx v;
      v.pos = corners[static_cast<size_t>(r * kCorners + c)];
      record.vtx.push_back(v);
    }
    floor->mesh->pgns.push_back(std::move(record));
  }
}

// Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and never
// falls, so it also covers building the scene and any benchmark run earlier in the same process.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_KvrSave(benchmark::State& state) {
  CLightDoc doc(1);
  BuildLargeDocument(doc, static_cast<int>(state.range(0)));
  const std::string path = (std::filesystem::temp_directory_path() / "bench_large.kvr").string();
  for (auto _ : state) benchmark::DoNotOptimize(SaveKvrFile(doc, path));
  // Decimal megabytes here, while peak_MB counts units of 1024 x 1024 bytes.
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_KvrSave)->Arg(280000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KvrLoad(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_large.kvr").string();
  {
    // The block frees the source document before timing starts, so it doesn't sit in memory beside
    // the loaded one.
    CLightDoc doc(1);
    BuildLargeDocument(doc, static_cast<int>(state.range(0)));
    SaveKvrFile(doc, path);
  }
  for (auto _ : state) {
    // A new document for each pass keeps loads from piling up; making and destroying it is part of
    // the measured time.
    CLightDoc doc(2);
    benchmark::DoNotOptimize(LoadKvrFile(doc, path));
  }
  state.counters["peak_MB"] = PeakMegabytes();
  std::filesystem::remove(path);
}
BENCHMARK(BM_KvrLoad)->Arg(280000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A floor carrying 200 parts of one polygon record of 400 quads each: 100
// copies of one chair moved about, and 100 parts of other names.
void BM_WriteLightViewerParts(benchmark::State& state) {
  CLightDoc doc(1);
  doc.materials.Append(std::make_unique<CMaterial>());
  CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
  CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
  floor->room = room;
  const std::vector<CVector3F> corners = QuadCorners(1600);
  // All 200 meshes have the same shape and differ only in name and offset. A part is 20 quads or
  // 2000 wide, so steps of 5000 keep them apart, and even the largest coordinates stay exact in a
  // float.
  for (int i = 0; i < 200; ++i) {
    CLgtAtc* part = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    part->GetTreeInfo()->SetName(i < 100 ? std::string("chair") : "part" + std::to_string(i));
    part->SetAlive(true);
    part->mesh = std::make_unique<CLgtMsh>();
    part->mesh->mtl = doc.materials[0];
    CLgtPgn record;
    const float offset = static_cast<float>(i) * 5000.0f;
    for (size_t q = 0; q < corners.size(); q += kCorners) {
      record.faceSizes.push_back(kCorners);
      for (int c = 0; c < kCorners; ++c) {
        // Taken before the vertex is pushed, the size is the index that vertex will get.
        record.indices.push_back(static_cast<int32_t>(record.vtx.size()));
        CLgtVtx v;
        v.pos = CVector3F(corners[q + static_cast<size_t>(c)].x + offset, corners[q + static_cast<size_t>(c)].y, 0.0f);
        record.vtx.push_back(v);
      }
    }
    part->mesh->pgns.push_back(std::move(record));
    // Shifted by the same offset as the vertices, so these points lie alike relative to the mesh
    // in every part.
    part->mesh->points = {{offset, 0, 0}, {offset + kCell, 0, 0}, {offset, kCell, 0}};
  }
  CRC rc;
  KvvLight light;
  // Supplies one colour per vertex, the same grey throughout, so no lighting has to be computed
  // for the export.
  light.recordColors = [](const CLgtPgn& record, std::vector<std::array<uint8_t, 3>>& colors) {
    colors.assign(record.vtx.size(), {128, 128, 128});
    return true;
  };
  const std::string path = (std::filesystem::temp_directory_path() / "bench_parts.kvv").string();
  for (auto _ : state) benchmark::DoNotOptimize(WriteLightViewer(doc, path, &rc, nullptr, CKvvState(), light));
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  std::filesystem::remove(std::filesystem::path(path).replace_extension(".log"));
}
BENCHMARK(BM_WriteLightViewerParts)->Unit(benchmark::kMillisecond);

}  // namespace
