/*
 * Pins the byte layout of the settings record. Defaults are read back from the raw image at
 * literal offsets, so a moved or resized field shows up even if the struct still compiles. A
 * second test loads images that are shorter and longer than the record.
 */
#include "core/scene/element/OrvState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copying with memcpy reads a value at any offset without alignment or aliasing trouble.
template <typename T>
T At(const std::array<uint8_t, COrvState::kSize>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(OrvStateTest, DefaultsSitAtTheirOffsets) {
  COrvState state;
  auto bytes = state.ToBytes();
  EXPECT_EQ(At<int32_t>(bytes, 0), state.m_time);
  EXPECT_EQ(At<int32_t>(bytes, 4), -1);

  const std::pair<size_t, double> doubles[] = {
      {16, 20000}, {24, 2000},   {32, 250},  {48, 100},   {56, 200},    {64, 15},   {72, 1000}, {96, 45},
      {104, 1000}, {112, 0.001}, {120, 1.0}, {136, 35.0}, {144, 139.7}, {152, 9.0}, {160, 5.0},
  };
  for (auto [offset, value] : doubles) EXPECT_EQ(At<double>(bytes, offset), value) << offset;

  const std::pair<size_t, int32_t> ints[] = {{132, 20}, {172, 0}, {176, 0}, {180, 0}, {184, 0}, {188, 2}, {196, 80}};
  for (auto [offset, value] : ints) EXPECT_EQ(At<int32_t>(bytes, offset), value) << offset;

  const std::pair<size_t, uint8_t> flags[] = {{82, 0},  {83, 0},  {84, 0},  {85, 0},  {86, 0},
                                              {168, 0}, {169, 1}, {170, 1}, {171, 1}, {192, 1}};
  for (auto [offset, value] : flags) EXPECT_EQ(bytes[offset], value) << offset;

  // Reserved bytes are zero in a fresh record.
  for (size_t offset : {8, 15, 40, 47, 80, 81, 87, 95, 128, 131, 193, 195}) {
    EXPECT_EQ(bytes[offset], 0) << offset;
  }
}

TEST(OrvStateTest, AShorterImageOverwritesOnlyItsBytes) {
  COrvState source;
  source.m_drawRange = 5000;
  source.m_latitude = 43.0;
  auto image = source.ToBytes();

  COrvState target;
  // 24 bytes end just after m_drawRange (offset 16, eight bytes wide); m_latitude at 136 lies
  // beyond them and keeps its default.
  target.FromBytes(image.data(), 24);  // up to the drawing range
  EXPECT_EQ(target.m_drawRange, 5000);
  EXPECT_EQ(target.m_latitude, 35.0);

  // The size claims 1000 bytes, but FromBytes copies at most 200, which is just what the image
  // holds.
  target.FromBytes(image.data(), 1000);  // never beyond the record
  EXPECT_EQ(target.m_latitude, 43.0);
  // Equality includes m_time, which was copied too, so it does not matter if the two records were
  // built in different seconds.
  EXPECT_EQ(target.ToBytes(), image);
}

}  // namespace
