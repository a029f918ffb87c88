/*
 * Pins the compact codes of viewer files to exact bytes and values: deltas, value widths,
 * bitmasks, normals and box coordinates. The stream codes are written to bytes, compared with
 * literals, then read back from those same bytes, so a change made alike in writer and reader
 * still fails. Normals and box codes work on plain arrays without an archive. The cases sit on
 * both sides of the limits where a code changes its form.
 */
#include "core/scene/viewerfile/KvvCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/scene/viewerfile/KvvBox.h"
#include "testing/ArchiveBytes.h"

namespace kvv_codes_test {

// The reader gets the same previous value as the writer, since a near code holds only the
// difference.
struct DeltaCase {
  int32_t value;
  int32_t previous;
  std::vector<uint8_t> bytes;
};

// A near code is the difference in seven bits, from -64 to 63: 0 after 5 gives 128 - 5 = 0x7B.
// Beyond that the value itself follows, high byte first with its top bit set: 1000 is 0x03E8,
// stored as 0x83 0xE8.
TEST(KvvCodesTest, ShortDeltaIsOneByteNearAndTwoAbsoluteBytesFar) {
  const std::vector<DeltaCase> cases = {
      {5, 0, {0x05}},        {0, 5, {0x7B}},           {63, 0, {0x3F}},       {0, 64, {0x40}},
      {0, 65, {0x80, 0x00}}, {-64 + 100, 100, {0x40}}, {64, 0, {0x80, 0x40}}, {32767, 0, {0xFF, 0xFF}},
      {300, 299, {0x01}},    {1000, 0, {0x83, 0xE8}},
  };
  for (const DeltaCase& c : cases) {
    SCOPED_TRACE(c.value);
    const auto bytes = StoreBytes([&](CArchive& ar) { WriteShortDelta(ar, c.value, c.previous); });
    EXPECT_EQ(bytes, c.bytes);
    LoadBytes(bytes, [&](CArchive& ar) { EXPECT_EQ(ReadShortDelta(ar, c.previous), c.value); });
  }
}

// The near form has 15 bits for the difference, low byte first: -1 is 0x7FFF, stored as 0xFF 0x7F.
// The flag for the far form is therefore the top bit of the second byte.
TEST(KvvCodesTest, LongDeltaIsAUint16NearAndThreeAbsoluteBytesFar) {
  const std::vector<DeltaCase> cases = {
      {5, 0, {0x05, 0x00}},
      {0, 1, {0xFF, 0x7F}},
      {16383, 0, {0xFF, 0x3F}},
      {0, 16384, {0x00, 0x40}},
      {16384, 0, {0x40, 0x80, 0x00}},
      // 0x123456: the uint16 holds 0x92 (high byte | 0x80) over 0x34, then 0x56.
      {0x123456, 0, {0x34, 0x92, 0x56}},
  };
  for (const DeltaCase& c : cases) {
    SCOPED_TRACE(c.value);
    const auto bytes = StoreBytes([&](CArchive& ar) { WriteLongDelta(ar, c.value, c.previous); });
    EXPECT_EQ(bytes, c.bytes);
    LoadBytes(bytes, [&](CArchive& ar) { EXPECT_EQ(ReadLongDelta(ar, c.previous), c.value); });
  }
}

// References leave kShort above 32767, as the far form's flag takes one of 16 bits; counts keep
// width 1 up to 65535.
TEST(KvvCodesTest, WidthsFollowTheVertexCounts) {
  EXPECT_EQ(KvvReferenceWidth(255), KvvWidth::kByte);
  EXPECT_EQ(KvvReferenceWidth(256), KvvWidth::kShort);
  EXPECT_EQ(KvvReferenceWidth(32767), KvvWidth::kShort);
  EXPECT_EQ(KvvReferenceWidth(32768), KvvWidth::kLong);
  EXPECT_EQ(KvvCountWidth(255), 0);
  EXPECT_EQ(KvvCountWidth(256), 1);
  EXPECT_EQ(KvvCountWidth(65535), 1);
  EXPECT_EQ(KvvCountWidth(65536), 2);
  // A stream of values keeps its previous value between entries.
  const std::vector<int32_t> values = {10, 12, 400, 399};
  const auto bytes = StoreBytes([&](CArchive& ar) {
    int32_t previous = 0;
    for (int32_t v : values) WriteKvvValue(ar, KvvWidth::kShort, v, previous);
  });
  // From a previous value of 0 the differences are 10, 2, 388 and -1. 388 is too far for one byte,
  // so 400 (0x190) is stored whole as 0x81 0x90, and 399 is again a difference.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x0A, 0x02, 0x81, 0x90, 0x7F}));
  LoadBytes(bytes, [&](CArchive& ar) {
    int32_t previous = 0;
    for (int32_t v : values) EXPECT_EQ(ReadKvvValue(ar, KvvWidth::kShort, previous), v);
  });
}

// Entries 0 and 3 give 1 + 8 = 0x09, and entry 8 starts the second byte. The number of bits is not
// stored, so the reader must be told it.
TEST(KvvCodesTest, BitmasksTakeTheLowBitFirstAndOneZeroByteForNone) {
  const std::vector<bool> nine = {true, false, false, true, false, false, false, false, true};
  const auto bytes = StoreBytes([&](CArchive& ar) { WriteKvvBits(ar, nine); });
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x09, 0x01}));
  LoadBytes(bytes, [&](CArchive& ar) { EXPECT_EQ(ReadKvvBits(ar, nine.size()), nine); });
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteKvvBits(ar, {}); }), std::vector<uint8_t>{0x00});
}

// The values fit 255 rounded steps per turn: 270 degrees is 191.25, so 191. Length does not
// matter, and a zero vector gets the code of straight up.
TEST(KvvCodesTest, NormalsCodeAzimuthAndElevation) {
  struct Case {
    CVector3F normal;
    uint8_t azimuth;
    uint8_t elevation;
  };
  const std::vector<Case> cases = {
      {{1, 0, 0}, 0, 128}, {{0, 1, 0}, 64, 128}, {{-1, 0, 0}, 128, 128}, {{0, -1, 0}, 191, 128},
      {{0, 0, 1}, 0, 255}, {{0, 0, -1}, 0, 0},   {{0, 0, 0}, 0, 255},    {{0, 0, 5}, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
    uint8_t code[2] = {};
    KvvNormalCode(c.normal, code);
    EXPECT_EQ(code[0], c.azimuth);
    EXPECT_EQ(code[1], c.elevation);
  }
  // On that scale 64 is about 90.35 degrees, so the decoded vector is only near the y axis, hence
  // the tolerance.
  const uint8_t sideways[2] = {64, 128};
  const CVector3F decoded = KvvNormalDecode(sideways);
  EXPECT_NEAR(decoded.y, 1.0f, 0.01f);
  EXPECT_NEAR(decoded.x, 0.0f, 0.01f);
}

TEST(KvvCodesTest, BoxCodesTruncateOverTheBoxSize) {
  CBox3F box;
  box.Reset();
  box.AddPnt({0, 10, 5});
  box.AddPnt({100, 20, 5});
  // Called once both points are in: the sides are 100, 10 and 0.
  box.CalcSize();
  EXPECT_FLOAT_EQ(box.GetMaxLen(), 100.0f);
  uint32_t code[3] = {};
  box.Code({50, 20, 5}, kKvvCode8Steps, code);
  EXPECT_EQ(code[0], 127u);  // 50 x 255 / 100 = 127.5
  EXPECT_EQ(code[1], 255u);
  EXPECT_EQ(code[2], 0u);  // a flat axis
  box.Code({50, 15, 5}, kKvvCode16Steps, code);
  EXPECT_EQ(code[0], 32767u);
  EXPECT_EQ(code[1], 32767u);
  // The top code gives back the box's maximum exactly, and the flat axis its one coordinate, 5.
  const uint32_t top[3] = {255, 255, 0};
  const CVector3F decoded = box.Decode(top, kKvvCode8Steps);
  EXPECT_FLOAT_EQ(decoded.x, 100.0f);
  EXPECT_FLOAT_EQ(decoded.y, 20.0f);
  EXPECT_FLOAT_EQ(decoded.z, 5.0f);
}

}  // namespace kvv_codes_test
