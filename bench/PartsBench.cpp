/*
 * Times saving and loading a large part with Google Benchmark, with raw copies to compare against.
 * The large part and its serialized record are built once, on first use, and shared. StoreRecord
 * and ReadRecord do the work timed in memory, while the file variants go through SavePartsFile and
 * LoadPartsFile. Each benchmark ends in SetRecordBytes, which turns a record size into a byte rate
 * so that the results can be compared.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "testing/LargePart.h"

// A part of 200 000 faces whose shapes carry three texture layers each,
// written and read through memory and through a file, against plain chunked
// copies of as many bytes. Output blocks are reused across iterations, parts
// read are destroyed outside the timed region, and every benchmark warms up
// before it is timed.
namespace {

constexpr double kWarmUpSeconds = 0.5;

constexpr size_t kChunkBytes = 4096;

// The process id keeps runs at the same time off each other's files, and the tag does the same for
// benchmarks within one run.
std::filesystem::path TempPath(const char* tag) {
  return std::filesystem::temp_directory_path() /
         ("vessaro_parts_bench_" + std::to_string(::getpid()) + "_" + tag + ".kve");
}

// The part is built by the first call, so the benchmarks that use it fetch it before their timed
// loop to keep that cost out of the figures. The reference stays valid until the program exits.
CParts& LargePart() {
  static const std::unique_ptr<CParts> part = large_part::MakeLargePart(true);
  return *part;
}

CParts& PlainPart() {
  static const std::unique_ptr<CParts> part = large_part::MakeLargePart(false);
  return *part;
}

// Writes the part's record into `block`, which keeps its capacity.
void StoreRecord(CParts& part, std::vector<uint8_t>& block) {
  block.clear();
  CMemFile file;
  file.Attach(&block);
  // Declared after the file, the archive is destroyed first, while the file it works on still
  // exists.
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

// Call this after the timed loop, when iterations() holds the full count. Ten iterations over a
// record of 50,000,000 bytes give 500,000,000 bytes processed and a record_MB of 50.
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

// Each call loads into a new part, so no iteration sees what an earlier one read. Setting up the
// file and the archive counts as timed work.
void ReadRecord(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  auto part = std::make_unique<CParts>();
  ReadPartsRecord(ar, *part);
  benchmark::DoNotOptimize(part.get());
  // This leaves the pointer null, so no part remains to be destroyed on the running clock when the
  // function returns.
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
  // Built anew on each call of this function, but before the timed loop. The rate below uses this
  // record's own size, not that of LargeRecord.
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
      // The last chunk may be short: 10,000 bytes go as 4096, 4096 and 1808. Each byte is copied
      // twice, into the chunk and then into the block.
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
  // Sized in advance, so the loop pays for no growth and copies each byte once, without the
  // intermediate buffer of BM_RawWrite_Mem.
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
    // Opening with "wb" empties the file, so each iteration writes it from the start. Opening and
    // closing are timed too, and closing flushes what stdio still buffers.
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
