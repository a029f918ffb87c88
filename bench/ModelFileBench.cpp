#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/os/MessagePump.h"
#include "testing/EngineStart.h"

// Saving and loading a model document file of 300 rooms (a grid of 15 x 20
// rooms of 3 m), 500 placed openings of 50 parts on their walls and 200
// textures of 512 x 512 on their faces, against a plain write and read of the
// same bytes. Loading is split into the archive reading up to the last room
// and the rebuild after it, told apart by the progress the reader publishes:
// its last pump before the closing one follows the last panel of the rooms.
namespace {

constexpr double kCell = 3000.0;
constexpr int kColumns = 15;
constexpr int kRows = 20;
constexpr int kPartCount = 50;
constexpr int kPlacements = 500;
constexpr int kTextureCount = 200;
constexpr int kTextureSide = 512;
constexpr unsigned kWriteFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
constexpr unsigned kReadFlags = CFile::modeRead | CFile::typeBinary;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A window-sized opening that cuts the wall face it is placed on.
CParts* AddOpening(CModelDoc& doc, int index) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("窓-" + std::to_string(index));
  part->m_carrierKind = CParts::kCarrierWall;
  part->m_fixing = CParts::kFixEmbedded;
  auto footprint = std::make_unique<CLoop3D>();
  const double half = 300.0 + 10.0 * index;
  footprint->points = {{-half, 0, 0}, {half, 0, 0}, {half, 1200.0, 0}, {-half, 1200.0, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return doc.m_parts.Append(std::move(part));
}

std::unique_ptr<CBMP> TexturePicture(int seed) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(kTextureSide, kTextureSide);
  for (size_t i = 0; i < picture->m_pBits.size(); ++i) picture->m_pBits[i] = static_cast<uint8_t>(i * 7 + seed);
  return picture;
}

struct Scene {
  Scene() {
    COrvState settings;
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(1);
    doc->m_basPln.SetExtents(-kCell, kCell * (kColumns + 1), -kCell, kCell * (kRows + 1));
    std::vector<CElement*> walls;
    for (int y = 0; y <= kRows; ++y) {
      walls.push_back(new CWall(CLine2D({0.0, kCell * y}, {kCell * kColumns, kCell * y})));
    }
    for (int x = 0; x <= kColumns; ++x) {
      walls.push_back(new CWall(CLine2D({kCell * x, 0.0}, {kCell * x, kCell * kRows})));
    }
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure(walls, removed, added);
    doc->FinishRebuild(1);

    std::vector<CTexture*> textures;
    for (int i = 0; i < kTextureCount; ++i) {
      auto texture = std::make_unique<CTexture>();
      texture->GetTreeInfo()->SetName("木目-" + std::to_string(i));
      texture->SetPictureWithColor(TexturePicture(i));
      textures.push_back(doc->m_textures.Add(texture));
    }
    std::vector<CParts*> parts;
    for (int i = 0; i < kPartCount; ++i) parts.push_back(AddOpening(*doc, i));

    // Every face takes a texture; the first faces of each room take the
    // openings until all are placed.
    int faces = 0;
    int placed = 0;
    for (CRoom* room : doc->m_rooms) {
      if (!room->IsAlive() || room->IsOuter()) continue;
      ++rooms;
      const int openings = rooms <= kPlacements - kColumns * kRows ? 2 : 1;
      int roomOpenings = 0;
      for (int l = 0; l < room->GetLoopCount(); ++l) {
        const CRomLop* loop = room->GetLoop(l);
        for (int i = 0; i < loop->GetCount(); ++i) {
          CLinPnl* face = loop->GetPnl(i);
          face->m_pTexture = textures[static_cast<size_t>(faces++ % kTextureCount)];
          if (roomOpenings == openings || placed == kPlacements) continue;
          const CVector2D middle = (face->GetStart() + face->GetEnd()) * 0.5;
          if (face->AttachAt(parts[static_cast<size_t>(placed % kPartCount)], {middle.x, middle.y, 900.0}, 0)) {
            ++roomOpenings;
            ++placed;
          }
        }
      }
    }
    doc->FinishRebuild(1);
    placements = placed;
  }

  CModelDoc* doc = nullptr;
  int rooms = 0;
  int placements = 0;
};

// Made once for all the benchmarks and kept to the end of the program.
Scene& TheScene() {
  static Scene& scene = *new Scene;
  return scene;
}

std::string TempPath(const char* tag) {
  return (std::filesystem::temp_directory_path() / ("vessaro_bench_" + std::to_string(::getpid()) + "_" + tag + ".kvm"))
      .string();
}

void Save(CModelDoc* doc, const std::string& path) {
  CFile file(path, kWriteFlags);
  CArchive ar(&file, CArchive::store);
  COrvModelApp::Serialize(doc, ar);
  ar.Close();
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  if (file != nullptr) std::fclose(file);
  return bytes;
}

// Every benchmark warms up before it is timed, so that the page cache holds
// the file and its pages whichever ran before.
void Timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(3.0); }

void SetCommonCounters(benchmark::State& state, uint64_t bytes) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_SaveModel(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::string path = TempPath("save");
  for (auto _ : state) Save(scene.doc, path);
  state.counters["rooms"] = scene.rooms;
  state.counters["placements"] = scene.placements;
  SetCommonCounters(state, std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveModel)->Apply(Timed);

void BM_SaveModel_RawWrite(benchmark::State& state) {
  const std::string source = TempPath("source");
  Save(TheScene().doc, source);
  const std::vector<uint8_t> bytes = ReadAll(source);
  std::filesystem::remove(source);
  const std::string path = TempPath("raw");
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("cannot write");
      break;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  SetCommonCounters(state, bytes.size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveModel_RawWrite)->Apply(Timed);

void BM_LoadModel(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::string path = TempPath("load");
  Save(scene.doc, path);
  // The times of the pumps of one load: the reader's last two mark the end
  // of the rooms' records and the end of the rebuild.
  std::vector<Clock::time_point> pumps;
  orv::SetPumpHook([&] { pumps.push_back(Clock::now()); });
  Clock::duration archive{};
  Clock::duration rebuild{};
  for (auto _ : state) {
    state.PauseTiming();
    CModelDoc* doc = engine_start::NewModelDoc(0);
    pumps.clear();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    {
      CFile file(path, kReadFlags);
      CArchive ar(&file, CArchive::load);
      COrvModelApp::Serialize(doc, ar);
    }
    state.PauseTiming();
    const std::string error = COrvModelApp::TakeLastError();
    if (!error.empty() || pumps.size() < 2) {
      state.SkipWithError(("the file did not load: " + error).c_str());
      break;
    }
    archive += pumps[pumps.size() - 2] - start;
    rebuild += pumps.back() - pumps[pumps.size() - 2];
    COrvModelApp::Delete(doc);
    state.ResumeTiming();
  }
  orv::SetPumpHook({});
  const auto n = static_cast<double>(state.iterations());
  state.counters["archive_ms"] = Ms(archive) / n;
  state.counters["rebuild_ms"] = Ms(rebuild) / n;
  SetCommonCounters(state, std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadModel)->Apply(Timed);

void BM_LoadModel_RawRead(benchmark::State& state) {
  const std::string path = TempPath("rawread");
  Save(TheScene().doc, path);
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      state.SkipWithError("cannot read");
      break;
    }
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  SetCommonCounters(state, bytes.size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadModel_RawRead)->Apply(Timed);

}  // namespace
