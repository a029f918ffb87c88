/*
 * Measures CArchive storing and loading in pairs, each beside a hand-written loop that does the
 * same job through a small buffer. Lists built on first use feed the store side, through `ar <<`
 * or through a ChunkWriter whose sink appends to a vector or calls fwrite. The load side starts
 * from bytes the archive wrote before the timed loop, so both readers of a pair see the same
 * input; the raw readers therefore depend on the archive's layout. A ChunkWriter needs a last
 * Flush before its output is used, and an archive is closed before the file beneath it.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/Encoding.h"
#include "platform/io/File.h"
#include "platform/io/MemFile.h"

// The archive against plain buffered copies of the same bytes: one million
// doubles through memory and through a file, and short Japanese names.
// Output blocks are reused from one iteration to the next on both sides, so
// that neither pays for fresh pages; every benchmark warms up before it is
// timed, so the order of the compared pairs does not matter.
namespace {

constexpr double kWarmUpSeconds = 0.2;

constexpr size_t kDoubleCount = 1'000'000;
constexpr size_t kStringCount = 100'000;
// A multiple of sizeof(double): 512 doubles fill a chunk exactly, so a run of doubles never
// straddles two chunks, while the names, whose lengths vary, do.
constexpr size_t kChunkBytes = 4096;
constexpr unsigned kWriteFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
constexpr unsigned kReadFlags = CFile::modeRead | CFile::typeBinary;

const std::vector<double>& Doubles() {
  static const std::vector<double> values = [] {
    std::vector<double> v(kDoubleCount);
    // Multiples of a quarter are exact in binary, so nothing is rounded: the values run from
    // -1000.0 to 248999.75.
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) * 0.25 - 1000.0;
    return v;
  }();
  return values;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const char* const kWords[] = {"壁", "天井", "ﾌﾟﾚｰﾄ-12", "床", "窓枠A", "ﾄﾞｱ", "柱-3", "梁"};
    std::vector<std::string> v(kStringCount);
    // The eight words repeat in order, 12,500 times each, mixing full-width, half-width and ASCII
    // characters so that lengths vary from one name to the next.
    for (size_t i = 0; i < v.size(); ++i) v[i] = kWords[i % std::size(kWords)];
    return v;
  }();
  return names;
}

// Keeps the order of Names(), so the raw writer emits the same sequence as the archive. The first
// call comes from inside a benchmark loop; the warm-up absorbs the cost of converting, which would
// otherwise be timed.
const std::vector<std::string>& NamesCp932() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& name : Names()) v.push_back(orv::Utf8ToCp932(name));
    return v;
  }();
  return names;
}

// The process id keeps simultaneous runs apart, and the tag keeps apart the files of one run, so
// each benchmark needs a tag of its own.
std::filesystem::path TempPath(const char* tag) {
  return std::filesystem::temp_directory_path() / ("vessaro_bench_" + std::to_string(::getpid()) + "_" + tag + ".bin");
}

// A plain writer: bytes gather in a 4096-byte buffer that is handed on when
// full. Like the archive, a value that fits is copied inline.
template <typename Sink>
class ChunkWriter {
 public:
  explicit ChunkWriter(Sink sink) : m_sink(sink) {}
  void Put(const void* data, size_t size) {
    // Between calls m_used stays below kChunkBytes, because a buffer that fills is flushed at
    // once. The subtraction therefore cannot wrap, and PutAcross finds room for at least one byte.
    if (size <= kChunkBytes - m_used) {
      std::memcpy(m_buffer + m_used, data, size);
      m_used += size;
      if (m_used == kChunkBytes) Flush();
      return;
    }
    PutAcross(data, size);
  }
  // The caller must call this after the last Put, as nothing else hands on a partly filled buffer.
  // With nothing gathered the sink is not called.
  void Flush() {
    if (m_used) m_sink(m_buffer, m_used);
    m_used = 0;
  }

 private:
  // Splits a value over as many chunks as it needs. With m_used at 4090 and 8 bytes to write, 6 go
  // in, the full chunk is flushed, and the other 2 start the next one. Kept out of line so that
  // the inlined Put stays small.
  [[gnu::noinline]] void PutAcross(const void* data, size_t size) {
    const auto* in = static_cast<const uint8_t*>(data);
    while (size > 0) {
      size_t n = std::min(size, kChunkBytes - m_used);
      std::memcpy(m_buffer + m_used, in, n);
      m_used += n;
      in += n;
      size -= n;
      if (m_used == kChunkBytes) Flush();
    }
  }

  Sink m_sink;
  uint8_t m_buffer[kChunkBytes];
  size_t m_used = 0;
};

// A plain reader: refills a 4096-byte buffer from its source. Like the
// archive, a value that is buffered is copied inline.
template <typename Source>
class ChunkReader {
 public:
  explicit ChunkReader(Source source) : m_source(source) {}
  void Get(void* data, size_t size) {
    // Both positions start at 0, so the first Get of a nonzero size falls through to GetAcross,
    // which does the first fill.
    if (size <= m_fill - m_pos) {
      std::memcpy(data, m_buffer + m_pos, size);
      m_pos += size;
      return;
    }
    GetAcross(data, size);
  }

 private:
  [[gnu::noinline]] void GetAcross(void* data, size_t size) {
    auto* out = static_cast<uint8_t*>(data);
    while (size > 0) {
      // Refills only once the buffer is used up, so bytes left from the last chunk are copied out
      // before new ones overwrite them.
      if (m_pos == m_fill) {
        m_fill = m_source(m_buffer, kChunkBytes);
        m_pos = 0;
        // A source returning 0 means the end of the input: the read stops there and the rest of
        // the output keeps what it held.
        if (m_fill == 0) return;
      }
      size_t n = std::min(size, m_fill - m_pos);
      std::memcpy(out, m_buffer + m_pos, n);
      m_pos += n;
      out += n;
      size -= n;
    }
  }

  Source m_source;
  uint8_t m_buffer[kChunkBytes];
  size_t m_pos = 0;
  size_t m_fill = 0;
};

// Holds the vector by reference, so the vector must outlive the writer that keeps a copy of this
// sink.
auto VectorSink(std::vector<uint8_t>& out) {
  return [&out](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); };
}

// The read position lives in the caller's `offset`, which must outlive the reader. It never passes
// in.size(), and at the end n is 0, the value GetAcross takes as the end.
auto VectorSource(const std::vector<uint8_t>& in, size_t& offset) {
  return [&in, &offset](uint8_t* data, size_t size) {
    size_t n = std::min(size, in.size() - offset);
    std::memcpy(data, in.data() + offset, n);
    offset += n;
    return n;
  };
}

auto FileSink(std::FILE* f) {
  return [f](const uint8_t* data, size_t size) { std::fwrite(data, 1, size, f); };
}

auto FileSource(std::FILE* f) {
  return [f](uint8_t* data, size_t size) { return std::fread(data, 1, size, f); };
}

// Stores the doubles through an archive into `block`, which keeps its capacity.
void StoreDoubles(std::vector<uint8_t>& block) {
  block.clear();
  CMemFile file;
  file.Attach(&block);
  CArchive ar(&file, CArchive::store);
  for (double v : Doubles()) ar << v;
  ar.Close();
}

// Input for the double load benchmarks. The raw reader takes it as bare doubles, which holds only
// while the archive writes each one as its eight bytes in memory, with nothing before or between
// them.
std::vector<uint8_t> ArchiveDoubleBytes() {
  std::vector<uint8_t> block;
  StoreDoubles(block);
  return block;
}

// Call after the timed loop, when the iteration count is final; one iteration counts as 8,000,000
// bytes.
void SetDoubleBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDoubleCount * sizeof(double)));
}

void BM_DoublesStore_ArchiveMem(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    StoreDoubles(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetDoubleBytes(state);
}

void BM_DoublesStore_RawMem(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    ChunkWriter writer(VectorSink(bytes));
    for (double v : Doubles()) writer.Put(&v, sizeof v);
    // A million doubles make 1953 full chunks and 64 doubles over; this call delivers those last
    // 512 bytes.
    writer.Flush();
    benchmark::DoNotOptimize(bytes.data());
  }
  SetDoubleBytes(state);
}

void BM_DoublesLoad_ArchiveMem(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ArchiveDoubleBytes();
  for (auto _ : state) {
    // A new file and archive in each iteration start again at the first byte.
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    double sum = 0.0;
    for (size_t i = 0; i < kDoubleCount; ++i) {
      double v;
      ar >> v;
      sum += v;
    }
    // Marks the sum as used, so the compiler cannot drop the loads that produce it.
    benchmark::DoNotOptimize(sum);
  }
  SetDoubleBytes(state);
}

void BM_DoublesLoad_RawMem(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ArchiveDoubleBytes();
  for (auto _ : state) {
    // Reset in each iteration; otherwise the second pass would find the source already at its end.
    size_t offset = 0;
    ChunkReader reader(VectorSource(bytes, offset));
    double sum = 0.0;
    for (size_t i = 0; i < kDoubleCount; ++i) {
      double v;
      reader.Get(&v, sizeof v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  SetDoubleBytes(state);
}

void BM_DoublesStore_ArchiveFile(benchmark::State& state) {
  const std::string path = TempPath("store_archive").string();
  for (auto _ : state) {
    // Opening and closing lie inside the loop, so they are part of the time here as in the raw
    // counterpart.
    CFile file(path, kWriteFlags);
    CArchive ar(&file, CArchive::store);
    for (double v : Doubles()) ar << v;
    ar.Close();
    file.Close();
  }
  std::filesystem::remove(path);
  SetDoubleBytes(state);
}

void BM_DoublesStore_RawFile(benchmark::State& state) {
  const std::string path = TempPath("store_raw").string();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ChunkWriter writer(FileSink(f));
    for (double v : Doubles()) writer.Put(&v, sizeof v);
    // Must precede fclose: the last chunk goes to stdio first, and fclose then writes out what
    // stdio still buffers.
    writer.Flush();
    std::fclose(f);
  }
  std::filesystem::remove(path);
  SetDoubleBytes(state);
}

// Runs before the timed loop and returns the path; the caller removes the file.
std::string WriteDoubleFile(const char* tag) {
  const std::string path = TempPath(tag).string();
  const std::vector<uint8_t> bytes = ArchiveDoubleBytes();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void BM_DoublesLoad_ArchiveFile(benchmark::State& state) {
  const std::string path = WriteDoubleFile("load_archive");
  for (auto _ : state) {
    CFile file(path, kReadFlags);
    CArchive ar(&file, CArchive::load);
    double sum = 0.0;
    for (size_t i = 0; i < kDoubleCount; ++i) {
      double v;
      ar >> v;
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
  SetDoubleBytes(state);
}

void BM_DoublesLoad_RawFile(benchmark::State& state) {
  const std::string path = WriteDoubleFile("load_raw");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ChunkReader reader(FileSource(f));
    double sum = 0.0;
    for (size_t i = 0; i < kDoubleCount; ++i) {
      double v;
      reader.Get(&v, sizeof v);
      sum += v;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
  SetDoubleBytes(state);
}

void StoreNames(std::vector<uint8_t>& block) {
  block.clear();
  CMemFile file;
  file.Attach(&block);
  CArchive ar(&file, CArchive::store);
  for (const auto& name : Names()) ar << name;
  ar.Close();
}

std::vector<uint8_t> ArchiveNameBytes() {
  std::vector<uint8_t> block;
  StoreNames(block);
  return block;
}

// Counts names rather than bytes, since the same name differs in length between UTF-8 and CP932.
void SetNameItems(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStringCount));
}

void BM_NamesStore_Archive(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    StoreNames(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetNameItems(state);
}

// The same CP932 bytes with the same one-byte length prefix, already converted.
void BM_NamesStore_Raw(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    ChunkWriter writer(VectorSink(bytes));
    for (const auto& name : NamesCp932()) {
      // One byte is enough here: the longest of the words takes 8 bytes in CP932, and the prefix
      // could hold up to 255.
      uint8_t length = static_cast<uint8_t>(name.size());
      writer.Put(&length, sizeof length);
      writer.Put(name.data(), name.size());
    }
    writer.Flush();
    benchmark::DoNotOptimize(bytes.data());
  }
  SetNameItems(state);
}

void BM_NamesLoad_Archive(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ArchiveNameBytes();
  for (auto _ : state) {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    size_t total = 0;
    std::string name;
    for (size_t i = 0; i < kStringCount; ++i) {
      ar >> name;
      total += name.size();
    }
    benchmark::DoNotOptimize(total);
  }
  SetNameItems(state);
}

void BM_NamesLoad_Raw(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ArchiveNameBytes();
  for (auto _ : state) {
    size_t offset = 0;
    ChunkReader reader(VectorSource(bytes, offset));
    size_t total = 0;
    std::string name;
    for (size_t i = 0; i < kStringCount; ++i) {
      uint8_t length = 0;
      reader.Get(&length, sizeof length);
      // Sized before the read, because Get copies straight into the string's storage. A prefix of
      // 2 gives a two-byte string and a two-byte Get. Declaring the string outside the loop lets
      // its storage be reused.
      name.resize(length);
      reader.Get(name.data(), length);
      total += name.size();
    }
    benchmark::DoNotOptimize(total);
  }
  SetNameItems(state);
}

// Passed to Apply by every registration below, so both sides of a pair share the same unit and
// warm-up.
void Timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds); }

}  // namespace

BENCHMARK(BM_DoublesStore_ArchiveMem)->Apply(Timed);
BENCHMARK(BM_DoublesStore_RawMem)->Apply(Timed);
BENCHMARK(BM_DoublesLoad_ArchiveMem)->Apply(Timed);
BENCHMARK(BM_DoublesLoad_RawMem)->Apply(Timed);
BENCHMARK(BM_DoublesStore_ArchiveFile)->Apply(Timed);
BENCHMARK(BM_DoublesStore_RawFile)->Apply(Timed);
BENCHMARK(BM_DoublesLoad_ArchiveFile)->Apply(Timed);
BENCHMARK(BM_DoublesLoad_RawFile)->Apply(Timed);
BENCHMARK(BM_NamesStore_Archive)->Apply(Timed);
BENCHMARK(BM_NamesStore_Raw)->Apply(Timed);
BENCHMARK(BM_NamesLoad_Archive)->Apply(Timed);
BENCHMARK(BM_NamesLoad_Raw)->Apply(Timed);
