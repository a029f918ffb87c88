/*
 * Checks a lamp's intensity table in two ways: the total flux it yields, and the bytes it is
 * stored as. Flux cases compare GetFlux with closed-form sums over small tables. Storage cases
 * write a table through an archive, compare the result with bytes assembled by hand, then read it
 * back. Damaged variants of the same record must throw with the expected cause and leave the
 * target's counts and table as they were. The tests share builders for tables and record headers,
 * so a change to the layout has to be made in both Write and the header builder.
 */
#include "core/scene/lamp/LampWeb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/tests/TestNumbers.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

const double kSqrt2 = std::numbers::sqrt2;

// Counts and table are stored as given, with no check that they agree. The two step fields keep
// their defaults, so the flux expected from these tables rests on the counts alone: π /
// (polarCount - 2), which is π for three samples and π/2 for four.
CLampWeb MakeWeb(int32_t kind, int32_t azimuthCount, int32_t polarCount, std::vector<float> table) {
  CLampWeb web;
  web.m_kind = kind;
  web.m_azimuthCount = azimuthCount;
  web.m_polarCount = polarCount;
  web.m_table = std::move(table);
  return web;
}

// Three samples a row: step π, half width π/2, chord √2. Sample 0 weighs
// π√2 (sin π/2 + sin 0), sample 1 π√2 (sin π/2 + sin π); the last is unused.
// Four samples a row: step π/2, half width π/4, chord 2 sin(π/8). The weights
// are πc sin(π/4), πc (2 sin(π/4) + 2) and πc sin(π/4), summing to πc (2 + 2√2).
const double kChordQuarter = 2.0 * std::sin(kPi / 8.0);
// About 11.61 for a row of ones, below the 4π (12.57) of an exact sphere, because the bands are
// coarse.
const double kFourSampleRow = kPi * kChordQuarter * (2.0 + 2.0 * kSqrt2);

struct FluxCase {
  const char* name;
  CLampWeb web;
  double flux;
};

TEST(LampWebTest, FluxWeighsTheSummedRowsByBandSolidAngle) {
  // Samples that must not count are made large (1000, 500, 700), so including one by mistake moves
  // the sum far beyond the tolerance.
  const FluxCase cases[] = {
      {"symmetric row of 3", MakeWeb(1, 1, 3, {100.0f, 50.0f, 1000.0f}), kPi * kSqrt2 * 150.0},
      {"symmetric row of 4", MakeWeb(1, 1, 4, {1.0f, 1.0f, 1.0f, 1000.0f}), kFourSampleRow},
      // Four rows: the first two are averaged, the last two left out.
      {"full table", MakeWeb(2, 4, 4, {1, 1, 1, 0, 3, 3, 3, 0, 500, 500, 500, 500, 700, 700, 700, 700}),
       2.0 * kFourSampleRow},
      {"two rows leave none to sum", MakeWeb(2, 2, 4, std::vector<float>(8, 1.0f)), 0.0},
      {"no row", MakeWeb(1, 0, 4, {}), 0.0},
      {"two samples a row have no step", MakeWeb(1, 1, 2, {1.0f, 1.0f}), 0.0},
      {"empty", CLampWeb(), 0.0},
  };
  // The tolerance is relative for a flux above 1 and absolute below it, so the cases expecting 0
  // still have a usable margin.
  for (const FluxCase& c : cases) {
    const double flux = c.web.GetFlux();
    EXPECT_TRUE(std::isfinite(flux)) << c.name;
    EXPECT_NEAR(flux, c.flux, kEps * std::max(1.0, c.flux)) << c.name;
  }
}

// The values differ from one another, so swapped samples or steps show up, and each is exact in
// binary, which permits EXPECT_EQ on floats.
CLampWeb SampleWeb() {
  CLampWeb web = MakeWeb(2, 2, 3, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f});
  web.m_azimuthStep = 0.25f;
  web.m_polarStep = 0.125f;
  return web;
}

// 25 bytes: one leading byte and six 4-byte fields. The steps are fixed to those of SampleWeb, so
// the two must change together.
std::vector<uint8_t> HeaderBytes(int32_t kind, int32_t azimuthCount, int32_t polarCount) {
  return Concat({{7},
                 LeBytes<int32_t>(-1),
                 LeBytes(kind),
                 LeBytes(azimuthCount),
                 LeBytes(polarCount),
                 LeBytes(0.25f),
                 LeBytes(0.125f)});
}

TEST(LampWebTest, RecordLayoutAndRoundTrip) {
  const CLampWeb web = SampleWeb();
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { web.Write(ar); });
  // Assembled without Write or Read, so a mistake made alike in both, which a round trip would
  // miss, still fails here.
  std::vector<uint8_t> expected = HeaderBytes(2, 2, 3);
  for (float sample : web.m_table) expected = Concat({expected, LeBytes(sample)});
  expected.push_back(7);
  EXPECT_EQ(bytes, expected);

  CLampWeb read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar); });
  EXPECT_EQ(read.m_kind, 2);
  EXPECT_EQ(read.m_azimuthCount, 2);
  EXPECT_EQ(read.m_polarCount, 3);
  EXPECT_EQ(read.m_azimuthStep, 0.25f);
  EXPECT_EQ(read.m_polarStep, 0.125f);
  EXPECT_EQ(read.m_table, web.m_table);
}

// The cause tells a count refused by its value (badIndex) from a record that runs out of bytes
// (endOfFile).
struct RefusalCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int cause;
};

// Damaged records are refused before the table is allocated, and the table
// being read into keeps what it had.
TEST(LampWebTest, DamagedRecordsAreRefused) {
  // 50 bytes: 25 of header, 24 of samples and the closing one. Dropping 3 therefore cuts into the
  // last sample, and keeping 11 ends two bytes into the azimuth count.
  const std::vector<uint8_t> good = StoreBytes([](CArchive& ar) { SampleWeb().Write(ar); });
  const std::vector<uint8_t> samples(4 * 6, 0);
  // The large counts are picked for 32-bit wraparound: 65536 * 65536 would become 0 and INT32_MAX
  // squared 1, both plausible sizes, while 2 * 2^30 is just one above INT32_MAX. In contrast, 1000
  // * 1000 is a valid product that needs 4,000,000 bytes where 25 remain.
  const RefusalCase cases[] = {
      {"negative azimuth count", Concat({HeaderBytes(2, -1, 3), samples, {7}}), CArchiveException::badIndex},
      {"negative polar count", Concat({HeaderBytes(2, 2, -3), samples, {7}}), CArchiveException::badIndex},
      {"product beyond int32", Concat({HeaderBytes(2, 65536, 65536), samples, {7}}), CArchiveException::badIndex},
      {"largest products", Concat({HeaderBytes(2, INT32_MAX, INT32_MAX), samples, {7}}), CArchiveException::badIndex},
      {"product beyond int32 by one", Concat({HeaderBytes(2, 2, 1 << 30), samples, {7}}), CArchiveException::badIndex},
      {"polar count of 2", Concat({HeaderBytes(1, 1, 2), LeBytes(1.0f), LeBytes(1.0f), {7}}),
       CArchiveException::badIndex},
      {"table longer than the record", Concat({HeaderBytes(2, 1000, 1000), samples, {7}}),
       CArchiveException::endOfFile},
      {"cut in the table", std::vector<uint8_t>(good.begin(), good.end() - 3), CArchiveException::endOfFile},
      {"cut before the closing byte", std::vector<uint8_t>(good.begin(), good.end() - 1), CArchiveException::endOfFile},
      {"cut in the counts", std::vector<uint8_t>(good.begin(), good.begin() + 11), CArchiveException::endOfFile},
  };
  for (const RefusalCase& c : cases) {
    // Starts from a filled table, since an empty one could not show whether a failed read had
    // altered it.
    CLampWeb web = MakeWeb(1, 1, 3, {7.0f, 8.0f, 9.0f});
    try {
      LoadBytes(c.bytes, [&](CArchive& ar) { web.Read(ar); });
      // Reached only if Read did not throw; the failure is non-fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.name << " was read";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << c.name;
    }
    EXPECT_EQ(web.m_azimuthCount, 1) << c.name;
    EXPECT_EQ(web.m_polarCount, 3) << c.name;
    EXPECT_EQ(web.m_table, (std::vector<float>{7.0f, 8.0f, 9.0f})) << c.name;
  }
  // The closing byte is read and not checked.
  CLampWeb web;
  LoadBytes(Concat({std::vector<uint8_t>(good.begin(), good.end() - 1), {8}}), [&](CArchive& ar) { web.Read(ar); });
  EXPECT_EQ(web.m_table, SampleWeb().m_table);
}

}  // namespace
