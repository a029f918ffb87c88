#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/Matrix.h"
#include "core/scene/mesh/FaceAry.h"
#include "core/scene/mesh/VtxAry.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/MultiTxtAry.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

// A part of 200 000 faces whose shapes carry three texture layers each,
// written and read through memory and through a file, against plain chunked
// copies of as many bytes. Output blocks are reused across iterations, parts
// read are destroyed outside the timed region, and every benchmark warms up
// before it is timed.
namespace {

constexpr double kWarmUpSeconds = 0.5;

constexpr int kShapeCount = 100;
constexpr int kGridX = 50;  // quads per row of a shape
constexpr int kGridY = 40;  // rows: 2000 quads a shape, 200 000 in all
constexpr int kCornerCount = 4;
constexpr int kPictureSize = 16;
constexpr float kCellSize = 10.0f;
constexpr size_t kChunkBytes = 4096;

std::filesystem::path TempPath(const char* tag) {
  return std::filesystem::temp_directory_path() /
         ("vessaro_parts_bench_" + std::to_string(::getpid()) + "_" + tag + ".kve");
}

CTexture* AddDecal(CParts& part, const char* name) {
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  texture->m_alphaOn = 1;
  texture->m_repeatOn = 0;
  auto picture = std::make_unique<CBMP>();
  picture->Create(kPictureSize, kPictureSize);
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), uint8_t{0x80});
  texture->SetPictureWithColor(std::move(picture));
  CTexture* added = texture.get();
  part.m_textures.Append(std::move(texture));
  return added;
}

template <typename Projection>
CProjection* AddProjection(CParts& part, CTexture* texture, double a, double b) {
  auto projection = std::make_unique<Projection>();
  projection->SetTexture(texture);
  CMatrix3D frame;
  frame.SetOrigin({kGridX * kCellSize / 2, kGridY * kCellSize / 2, 0.0});
  projection->SetMatrix(frame);
  projection->SetParams(a, b);
  CProjection* added = projection.get();
  part.m_projections.Append(std::move(projection));
  return added;
}

// A grid of quads at height z with per-vertex normals and texture coordinates.
std::unique_ptr<CPolygon> Grid(CParts& part, float z) {
  auto grid = std::make_unique<CPolygon>();
  grid->m_pOwner = &part;
  const int columns = kGridX + 1;
  grid->AllocVertex(columns * (kGridY + 1), CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kTexCoords);
  for (int y = 0; y <= kGridY; ++y) {
    for (int x = 0; x <= kGridX; ++x) {
      const auto v = static_cast<size_t>(y * columns + x);
      grid->m_positions[v] = CVector3F(x * kCellSize, y * kCellSize, z);
      grid->m_normals[v] = CVector3F(0.0f, 0.0f, 1.0f);
      grid->m_texCoords[v] = CTexCoord{static_cast<float>(x) / kGridX, static_cast<float>(y) / kGridY};
    }
  }
  grid->AllocIndex(kGridX * kGridY * kCornerCount);
  grid->AllocFace(kGridX * kGridY);
  size_t i = 0;
  for (int y = 0; y < kGridY; ++y) {
    for (int x = 0; x < kGridX; ++x) {
      grid->m_corners[static_cast<size_t>(y * kGridX + x)] = kCornerCount;
      const int32_t v = y * columns + x;
      for (int32_t corner : {v, v + 1, v + 1 + columns, v + columns}) grid->m_indices[i++] = corner;
    }
  }
  grid->m_pMaterial = part.m_materials[0];
  return grid;
}

void AddLayers(CPolygon& polygon, const CPrjAry& projections) {
  const CFaceAry faces(polygon);
  const CVtxAry vertices(polygon);
  auto layers = std::make_unique<CMultiTxtAry>();
  for (int i = 0; i < projections.GetSize(); ++i) {
    layers->Add(std::make_unique<CMultiTxt>(projections[i], &vertices, &faces));
  }
  polygon.SetLayers(std::move(layers));
}

std::unique_ptr<CParts> MakeLargePart(bool layered) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("large");
  auto material = std::make_unique<CMaterial>();
  material->SetName("white");
  part->m_materials.Append(std::move(material));
  const double width = kGridX * kCellSize;
  AddProjection<CPrjPlane>(*part, AddDecal(*part, "plane"), width / 2, width / 2);
  AddProjection<CPrjCube>(*part, AddDecal(*part, "cube"), width / 4, width / 4);
  AddProjection<CPrjCylinder>(*part, AddDecal(*part, "cylinder"), std::numbers::pi, width);
  for (int s = 0; s < kShapeCount; ++s) {
    CPolygon* shape = part->m_shapes.Add(Grid(*part, static_cast<float>(s) * kCellSize));
    if (layered) AddLayers(*shape, part->m_projections);
  }
  return part;
}

CParts& LargePart() {
  static const std::unique_ptr<CParts> part = MakeLargePart(true);
  return *part;
}

CParts& PlainPart() {
  static const std::unique_ptr<CParts> part = MakeLargePart(false);
  return *part;
}

// Writes the part's record into `block`, which keeps its capacity.
void StoreRecord(CParts& part, std::vector<uint8_t>& block) {
  block.clear();
  CMemFile file;
  file.Attach(&block);
  CArchive ar(&file, CArchive::store);
  WritePartsRecord(ar, part);
  ar.Close();
}

std::vector<uint8_t> RecordBytes(CParts& part) {
  std::vector<uint8_t> block;
  StoreRecord(part, block);
  return block;
}

const std::vector<uint8_t>& LargeRecord() {
  static const std::vector<uint8_t> bytes = RecordBytes(LargePart());
  return bytes;
}

void SetRecordBytes(benchmark::State& state, size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["record_MB"] = static_cast<double>(size) / 1e6;
}

void BM_PartWrite_Mem(benchmark::State& state) {
  CParts& part = LargePart();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    StoreRecord(part, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetRecordBytes(state, LargeRecord().size());
}

// Destroys a part read in the timed loop with the clock stopped.
void DestroyUntimed(benchmark::State& state, std::unique_ptr<CParts>& part) {
  state.PauseTiming();
  part.reset();
  state.ResumeTiming();
}

void ReadRecord(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  auto part = std::make_unique<CParts>();
  ReadPartsRecord(ar, *part);
  benchmark::DoNotOptimize(part.get());
  DestroyUntimed(state, part);
}

void BM_PartRead_Mem(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = LargeRecord();
  for (auto _ : state) ReadRecord(state, bytes);
  SetRecordBytes(state, bytes.size());
}

// The same faces without layers: what reading costs when no layer has its
// coordinates and face flags to compute.
void BM_PartRead_Mem_NoLayers(benchmark::State& state) {
  const std::vector<uint8_t> bytes = RecordBytes(PlainPart());
  for (auto _ : state) ReadRecord(state, bytes);
  SetRecordBytes(state, bytes.size());
}

void BM_PartWrite_File(benchmark::State& state) {
  const std::string path = TempPath("write").string();
  CParts& part = LargePart();
  for (auto _ : state) {
    if (SavePartsFile(path, part) != 1) state.SkipWithError("the part file could not be written");
  }
  std::filesystem::remove(path);
  SetRecordBytes(state, LargeRecord().size());
}

void BM_PartRead_File(benchmark::State& state) {
  const std::string path = TempPath("read").string();
  SavePartsFile(path, LargePart());
  for (auto _ : state) {
    std::unique_ptr<CParts> part = LoadPartsFile(path);
    benchmark::DoNotOptimize(part.get());
    DestroyUntimed(state, part);
  }
  std::filesystem::remove(path);
  SetRecordBytes(state, LargeRecord().size());
}

// Plain copies of the record's bytes through a 4096-byte buffer.
void BM_RawWrite_Mem(benchmark::State& state) {
  const std::vector<uint8_t>& source = LargeRecord();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    uint8_t chunk[kChunkBytes];
    for (size_t at = 0; at < source.size(); at += kChunkBytes) {
      const size_t n = std::min(kChunkBytes, source.size() - at);
      std::memcpy(chunk, source.data() + at, n);
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  SetRecordBytes(state, source.size());
}

void BM_RawRead_Mem(benchmark::State& state) {
  const std::vector<uint8_t>& source = LargeRecord();
  std::vector<uint8_t> bytes(source.size());
  for (auto _ : state) {
    for (size_t at = 0; at < source.size(); at += kChunkBytes) {
      std::memcpy(bytes.data() + at, source.data() + at, std::min(kChunkBytes, source.size() - at));
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  SetRecordBytes(state, source.size());
}

void BM_RawWrite_File(benchmark::State& state) {
  const std::string path = TempPath("raw_write").string();
  const std::vector<uint8_t>& source = LargeRecord();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t at = 0; at < source.size(); at += kChunkBytes) {
      std::fwrite(source.data() + at, 1, std::min(kChunkBytes, source.size() - at), f);
    }
    std::fclose(f);
  }
  std::filesystem::remove(path);
  SetRecordBytes(state, source.size());
}

void BM_RawRead_File(benchmark::State& state) {
  const std::string path = TempPath("raw_read").string();
  const std::vector<uint8_t>& source = LargeRecord();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(source.data(), 1, source.size(), out);
  std::fclose(out);
  std::vector<uint8_t> bytes(source.size());
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    for (size_t at = 0; at < source.size(); at += kChunkBytes) {
      const size_t n = std::fread(bytes.data() + at, 1, std::min(kChunkBytes, source.size() - at), f);
      if (n == 0) break;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(bytes.data());
  }
  std::filesystem::remove(path);
  SetRecordBytes(state, source.size());
}

void Timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds); }

}  // namespace

BENCHMARK(BM_PartWrite_Mem)->Apply(Timed);
BENCHMARK(BM_RawWrite_Mem)->Apply(Timed);
BENCHMARK(BM_PartRead_Mem)->Apply(Timed);
BENCHMARK(BM_PartRead_Mem_NoLayers)->Apply(Timed);
BENCHMARK(BM_RawRead_Mem)->Apply(Timed);
BENCHMARK(BM_PartWrite_File)->Apply(Timed);
BENCHMARK(BM_RawWrite_File)->Apply(Timed);
BENCHMARK(BM_PartRead_File)->Apply(Timed);
BENCHMARK(BM_RawRead_File)->Apply(Timed);
