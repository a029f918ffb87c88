/*
 * Exercises byte files on disk and in memory through the same calls for writing, seeking and
 * reading back. The disk tests work on a scratch file, a path with nothing behind it, a directory
 * and a device that refuses writes. The memory tests differ in who holds the block: the file
 * itself, the caller, or a read-only view. Failure arrives as a CFileException, thrown or filled
 * in by Open.
 */
#include "platform/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "platform/io/MemFile.h"

namespace fs = std::filesystem;

namespace {

// Builds the name without creating a file. The process id keeps test runs that overlap in time
// apart.
fs::path TempPath(const char* name) {
  return fs::temp_directory_path() / (std::string("vessaro_") + std::to_string(::getpid()) + "_" + name);
}

TEST(FileTest, WritesSeeksAndReadsBack) {
  fs::path path = TempPath("file.bin");
  {
    CFile file(path.string(), CFile::modeCreate | CFile::modeWrite);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // Overwrites in place: "cd" at 2 and 3 becomes "XY", the position ends at 4 and the length
    // stays 6.
    file.Seek(2, CFile::begin);
    file.Write("XY", 2);
    EXPECT_EQ(file.GetPosition(), 4u);
    file.Close();
  }
  CFile file(path.string(), CFile::modeRead);
  // Zero-filled, so the six bytes read are followed by the terminator that the string comparison
  // needs.
  char buf[8] = {};
  EXPECT_EQ(file.Read(buf, 8), 6u);
  EXPECT_STREQ(buf, "abXYef");
  EXPECT_EQ(file.Read(buf, 8), 0u);
  file.Seek(-1, CFile::end);
  EXPECT_EQ(file.Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], 'f');
  file.Close();
  fs::remove(path);
}

TEST(FileTest, OpeningAMissingFileFailsWithItsCause) {
  CFile file;
  CFileException error;
  // Open returns false and fills in the error, while the constructors below have no result to
  // return and throw.
  EXPECT_FALSE(file.Open("/nonexistent/vessaro/x.kvm", CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_strFileName, "/nonexistent/vessaro/x.kvm");
  EXPECT_THROW(CFile("/nonexistent/vessaro/x.kvm", CFile::modeRead), CFileException);
  EXPECT_THROW(CFile(fs::temp_directory_path().string(), CFile::modeRead), CFileException);
}

TEST(FileTest, WriteToAFullDeviceThrows) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  CFile file("/dev/full", CFile::modeWrite);
  std::string block(1 << 16, 'x');
  try {
    file.Write(block.data(), static_cast<uint32_t>(block.size()));
    // A buffered write may meet the full device only here, so both calls sit inside the try.
    file.Flush();
    FAIL() << "no error from a full device";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
}

TEST(MemFileTest, GrowsAndHandsOverItsBlock) {
  CMemFile file(4);
  file.Write("0123456789", 10);
  file.Seek(0, CFile::begin);
  char buf[4] = {};
  EXPECT_EQ(file.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "012");
  // Takes the whole block, although the position is only 3.
  std::vector<uint8_t> block = file.Detach();
  EXPECT_EQ(std::string(block.begin(), block.end()), "0123456789");
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AttachedBlockIsUsedInPlaceAndNeverFreed) {
  std::vector<uint8_t> block = {'a', 'b', 'c'};
  {
    CSharedFile file;
    file.SetHandle(&block);
    file.Seek(0, CFile::end);
    file.Write("de", 2);
  }
  EXPECT_EQ(std::string(block.begin(), block.end()), "abcde");

  CMemFile fixed;
  fixed.Attach(&block, false);
  fixed.Seek(0, CFile::end);
  EXPECT_THROW(fixed.Write("f", 1), CFileException);
  EXPECT_EQ(block.size(), 5u);
}

TEST(MemFileTest, ViewIsReadOnly) {
  const uint8_t bytes[] = {1, 2, 3};
  CMemFile view(bytes, sizeof bytes);
  uint8_t out[3] = {};
  EXPECT_EQ(view.Read(out, 3), 3u);
  EXPECT_EQ(out[2], 3);
  EXPECT_THROW(view.Write(bytes, 1), CFileException);
}

TEST(MemFileTest, SeekFarBeyondTheRangeFailsAndKeepsThePosition) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t offset;
    CFile::SeekPosition from;
  };
  // From length 3 and position 2, the first three targets exceed the int64_t range and the others
  // are negative; -4 from the end gives -1.
  const Case cases[] = {{kMax, CFile::end}, {kMax, CFile::current}, {kMax - 1, CFile::end},
                        {-4, CFile::end},   {kMin, CFile::current}, {-1, CFile::begin}};
  for (const Case& c : cases) {
    CMemFile file;
    file.Write("abc", 3);
    file.Seek(2, CFile::begin);
    EXPECT_THROW(file.Seek(c.offset, c.from), CFileException) << c.offset << " from " << c.from;
    EXPECT_EQ(file.GetPosition(), 2u);
  }
}

}  // namespace
