/*
 * Checks that a clipboard block filled by a writing callback gives the same values to a reading
 * callback. The cases cover a block of thousands of values, repeated reads, a null block and a
 * read past the end. Comparing use counts and bytes afterwards shows that reading neither keeps
 * nor changes the block.
 */
#include "core/scene/element/ClipData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

// More than one archive buffer and one growth step of the shared file.
constexpr int kValueCount = 3000;

TEST(ClipDataTest, BlockHoldsExactlyWhatTheWriterWrote) {
  const HGLOBAL data = WriteClipData([](CArchive& ar) {
    ar << std::string("材質");
    for (int32_t i = 0; i < kValueCount; ++i) ar << i;
  });
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data.use_count(), 1);  // nothing else holds the block
  const size_t nameBytes = 1 + 4;  // length byte and two code page 932 characters
  // 5 + 3000 * 4 = 12005 bytes: the block must end where the data ends, with no spare room from
  // the file's growth steps.
  EXPECT_EQ(data->size(), nameBytes + kValueCount * sizeof(int32_t));

  std::string name;
  std::vector<int32_t> values(kValueCount);
  EXPECT_TRUE(ReadClipData(data, [&](CArchive& ar) {
    ar >> name;
    for (int32_t& v : values) ar >> v;
    EXPECT_EQ(ar.Remaining(), 0u);
  }));
  EXPECT_EQ(name, "材質");
  EXPECT_EQ(values.back(), kValueCount - 1);
}

TEST(ClipDataTest, ReadingLeavesTheBlockToItsOwner) {
  const HGLOBAL data = WriteClipData([](CArchive& ar) { ar << 1.5 << int32_t{7}; });
  const std::vector<uint8_t> original = *data;
  // Each pass takes only the leading double and leaves the integer unread. The second pass shows
  // that reading starts at the front again and that leftover bytes are no error.
  for (int paste = 0; paste < 2; ++paste) {
    double value = 0.0;
    EXPECT_TRUE(ReadClipData(data, [&](CArchive& ar) { ar >> value; }));
    EXPECT_EQ(value, 1.5);
  }
  EXPECT_EQ(data.use_count(), 1);
  EXPECT_EQ(*data, original);
}

TEST(ClipDataTest, NullBlockReadsNothing) {
  bool called = false;
  EXPECT_FALSE(ReadClipData(nullptr, [&](CArchive&) { called = true; }));
  EXPECT_FALSE(called);
}

TEST(ClipDataTest, ShortBlockThrowsAndStaysIntact) {
  const HGLOBAL data = WriteClipData([](CArchive& ar) { ar << int32_t{1}; });
  const std::vector<uint8_t> original = *data;
  // Eight bytes are asked of a four-byte block, and the archive's exception has to pass through
  // ReadClipData to the caller.
  EXPECT_THROW(ReadClipData(data,
                            [](CArchive& ar) {
                              double value = 0.0;
                              ar >> value;
                            }),
               CArchiveException);
  EXPECT_EQ(*data, original);
}

}  // namespace
