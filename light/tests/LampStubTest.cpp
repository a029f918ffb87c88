/*
 * Pins the exact bytes that WriteLampStub stores through an archive.
 */
#include "light/doc/LampStub.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/ArchiveBytes.h"

TEST(LampStubTest, ThePlaceholderLampRecordIsWrittenByteForByte) {
  const std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { lgt::WriteLampStub(ar); });
  // With four int32_t values between 8 leading and 7 trailing bytes, the record is 31 bytes long.
  const std::vector<uint8_t> expected = Concat({
      {1, 1, 0, 0, 8, 2, 0, 0},  // application 1.1, level 0, lamp record version 2
      LeBytes(int32_t{0}),
      LeBytes(int32_t{0}),
      LeBytes(int32_t{-1}),
      LeBytes(int32_t{0}),
      {255, 255, 255},
      {0, 0, 0, 2},
  });
  EXPECT_EQ(bytes, expected);
}
