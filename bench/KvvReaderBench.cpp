#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvCodes.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/KvvReader.h"

// Reading a viewer file of about 50 MB from memory: one million vertices in
// zlib sub-blocks and 200 textures of noise, against a plain inflate of the
// same sub-blocks; and the same file without its textures. A third file, half
// the meshes lit by the viewer's lights, is written for the browser's frames.
namespace {

constexpr int kMeshes = 1000;
constexpr int kMeshVertices = 1000;
constexpr int kMeshesPerBlock = 10;
constexpr int kTextures = 200;
constexpr int kTextureSide = 512;
constexpr int kTextureQuality = 90;
constexpr uint8_t kVersion = 8;
constexpr double kBoxSide = 10000.0;  // the meshes' box, 0 .. kBoxSide on each axis
constexpr int kLitMeshes = 500;
// The scene's light exponent: below the reader's least, the meshes carry no
// computed light and are lit by the viewer from their normals.
constexpr float kComputedExponent = 1.0f;
constexpr float kLitExponent = 0.0f;
constexpr uint8_t kLitStrength = 50;
constexpr uint8_t kLitGloss = 30;

enum class FileKind { kTextures, kMeshes, kLit };

// A strip of triangles over a wavy surface, with a colour per vertex, or lit
// with a highlight and no colours.
void WriteMesh(CArchive& ar, std::mt19937& random, bool lit) {
  ar << uint8_t{1} << uint8_t{200} << uint8_t{180} << uint8_t{160} << uint8_t{255};
  ar << uint8_t{0};
  if (lit) ar << kLitStrength << kLitGloss << 0.0f;
  ar << int16_t{-1} << uint8_t{0};
  const int faces = kMeshVertices - 2;
  ar << uint8_t{0x01 | 0x04 | 0x10} << static_cast<uint16_t>(kMeshVertices) << static_cast<uint16_t>(faces)
     << static_cast<uint16_t>(faces * 3);
  for (int i = 0; i < 6; ++i) ar << static_cast<uint16_t>(i < 3 ? 0 : 65535);
  ar << uint8_t{1};
  int32_t previous[3] = {0, 0, 0};
  std::uniform_int_distribution<int32_t> step(-200, 200);
  for (int v = 0; v < kMeshVertices; ++v) {
    for (int32_t& axis : previous) {
      const int32_t value = std::clamp(axis + step(random), 0, 32767);
      WriteShortDelta(ar, value, axis);
      axis = value;
    }
  }
  ar << uint8_t{0};  // no normals: the reader computes them
  if (!lit) {
    ar << uint8_t{1};  // a colour per vertex
    for (int v = 0; v < kMeshVertices * 3; ++v) ar << static_cast<uint8_t>(random());
  }
  std::vector<bool> quads(static_cast<size_t>(faces), false);
  WriteKvvBits(ar, quads);
  int32_t running = 0;
  for (int f = 0; f < faces; ++f)
    for (int k = 0; k < 3; ++k) WriteKvvValue(ar, KvvWidth::kShort, f + k, running);
}

struct BenchFile {
  std::vector<uint8_t> bytes;
  std::vector<std::vector<uint8_t>> packed;  // the compressed sub-blocks
  std::vector<size_t> rawSizes;
};

BenchFile MakeFile(FileKind kind) {
  const bool textures = kind == FileKind::kTextures;
  const bool lit = kind == FileKind::kLit;
  const int meshes = lit ? kLitMeshes : kMeshes;
  BenchFile result;
  std::mt19937 random(1);
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteKvvHeader(ar, CKvvState(), kVersion);
  ar << int32_t{0} << int32_t{0} << (lit ? kLitExponent : kComputedExponent) << 0.5f;
  for (int i = 0; i < 12; ++i) ar << uint8_t{0};
  // Looking down from a corner of the box, for the frame benchmark; without
  // clip planes, so that the viewer fits the view to the meshes.
  CCamera camera;
  camera.m_eye = {-kBoxSide / 2.0, -kBoxSide / 2.0, kBoxSide};
  camera.m_target = {kBoxSide / 2.0, kBoxSide / 2.0, 0.0};
  camera.m_near = 0.0;
  camera.m_far = 0.0;
  WriteKvvCamera(ar, camera);
  ar << uint8_t{0} << int32_t{0};
  for (float f : {0.0f, 0.0f, 0.0f, 10000.0f, 10000.0f, 10000.0f}) ar << f;
  ar << int16_t{1} << static_cast<int16_t>(meshes / kMeshesPerBlock);
  for (int b = 0; b < meshes / kMeshesPerBlock; ++b) {
    CMemFile blockFile;
    CArchive block(&blockFile, CArchive::store);
    block << uint16_t{0} << static_cast<uint16_t>(kMeshesPerBlock) << int16_t{0} << int16_t{0} << int16_t{0};
    for (float f : {0.0f, 0.0f, 0.0f, 10000.0f, 10000.0f, 10000.0f}) block << f;
    block << uint8_t{0};
    for (int m = 0; m < kMeshesPerBlock; ++m) WriteMesh(block, random, lit);
    block << int16_t{0};
    block.Close();
    const std::vector<uint8_t> raw = blockFile.Detach();
    CMemFile packedFile;
    CArchive packed(&packedFile, CArchive::store);
    WriteZipBlock(packed, raw);
    packed.Close();
    std::vector<uint8_t> bytes = packedFile.Detach();
    ar.Write(bytes.data(), bytes.size());
    result.packed.emplace_back(bytes.begin() + 2 * sizeof(int32_t), bytes.end());
    result.rawSizes.push_back(raw.size());
  }
  ar << int32_t{0} << int32_t{0};
  ar << static_cast<int16_t>(textures ? kTextures : 0);
  for (int t = 0; textures && t < kTextures; ++t) {
    CBMP picture;
    picture.Create(kTextureSide, kTextureSide);
    for (uint8_t& byte : picture.m_pBits) byte = static_cast<uint8_t>(random());
    ar << uint8_t{0x08};
    WriteImgBlock(ar, picture, kTextureQuality, false, KvvImageOrder::kBgr);
  }
  ar.Close();
  result.bytes = file.Detach();
  return result;
}

const BenchFile& File(bool textures) {
  static const BenchFile with = MakeFile(FileKind::kTextures);
  static const BenchFile without = MakeFile(FileKind::kMeshes);
  return textures ? with : without;
}

void ReportPeak(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadKvvFile(benchmark::State& state) {
  const BenchFile& file = File(state.range(0) != 0);
  for (auto _ : state) {
    kvv::CKvvScene scene;
    const kvv::KvvLoad load = kvv::ReadKvvScene(file.bytes, scene);
    if (load.result != kvv::KvvLoadResult::kLoaded) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(scene.polygonCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
  state.counters["file_MB"] = static_cast<double>(file.bytes.size()) / 1e6;
  ReportPeak(state);
}
BENCHMARK(BM_ReadKvvFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The generated files written to the folder VESSARO_KVV_BENCH_OUT names, for
// the browser build's benchmark (bench/web) to read the same bytes.
void BM_WriteGeneratedFiles(benchmark::State& state) {
  const char* folder = std::getenv("VESSARO_KVV_BENCH_OUT");
  if (!folder) {
    state.SkipWithError("VESSARO_KVV_BENCH_OUT is not set");
    return;
  }
  for (auto _ : state) {
    const BenchFile lit = MakeFile(FileKind::kLit);
    for (const auto& [name, file] : {std::pair{"/bench-textures.kvv", &File(true)},
                                     std::pair{"/bench-meshes.kvv", &File(false)}, std::pair{"/bench-lit.kvv", &lit}}) {
      std::ofstream(std::string(folder) + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(file->bytes.data()), static_cast<std::streamsize>(file->bytes.size()));
    }
  }
}
BENCHMARK(BM_WriteGeneratedFiles)->Iterations(1);

// Reading the viewer file that VESSARO_KVV_FILE names (the fixtures, say).
void BM_ReadNamedKvvFile(benchmark::State& state) {
  const char* name = std::getenv("VESSARO_KVV_FILE");
  std::ifstream in(name ? name : "", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    state.SkipWithError("VESSARO_KVV_FILE names no readable file");
    return;
  }
  for (auto _ : state) {
    kvv::CKvvScene scene;
    if (kvv::ReadKvvScene(bytes, scene).result != kvv::KvvLoadResult::kLoaded)
      state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(scene.polygonCount);
  }
}
BENCHMARK(BM_ReadNamedKvvFile)->Unit(benchmark::kMicrosecond);

void BM_InflateSubBlocks(benchmark::State& state) {
  const BenchFile& file = File(false);
  for (auto _ : state) {
    for (size_t i = 0; i < file.packed.size(); ++i) {
      std::vector<uint8_t> raw(file.rawSizes[i]);
      uLongf length = static_cast<uLongf>(raw.size());
      uncompress(raw.data(), &length, file.packed[i].data(), static_cast<uLong>(file.packed[i].size()));
      benchmark::DoNotOptimize(raw.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_InflateSubBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
