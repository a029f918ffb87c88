/*
 * Checks that replacing a file either succeeds completely or leaves the earlier contents as they
 * were. Each test starts from a target holding "earlier", lets a writer finish, give up or throw,
 * and then looks at three things: the contents, the number of files in the directory and the
 * number of open descriptors. The last test does the same through an archive.
 */
#include "platform/ReplaceFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/Archive.h"

namespace fs = std::filesystem;

namespace {

// A directory of its own, so that every file left beside the target shows.
class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    m_dir = fs::temp_directory_path() / ("vessaro_replace_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_target = m_dir / "target.bin";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the test begins.
    std::ofstream(m_target, std::ios::binary) << "earlier";
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Contents() const {
    std::ifstream in(m_target, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  size_t FilesInDir() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
  }
  // Listing the directory itself opens a descriptor, which is counted every time, so only
  // differences between two calls mean something.
  static size_t OpenDescriptors() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
  }

  fs::path m_dir;
  fs::path m_target;
};

TEST_F(ReplaceFileTest, WriterThatThrowsLeavesNoTemporaryFileAndNoOpenStream) {
  const size_t descriptors = OpenDescriptors();
  EXPECT_THROW(orv::WriteFileReplacing(m_target.string(),
                                       [](std::FILE* file) -> bool {
                                         std::fputs("partial", file);
                                         throw std::runtime_error("writer failed");
                                       }),
               std::runtime_error);
  EXPECT_EQ(Contents(), "earlier");
  // The one file is the target; a second would be a temporary file left behind.
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ReplaceFileTest, WriterOutcomeDecidesWhetherTheFileIsReplaced) {
  const size_t descriptors = OpenDescriptors();
  EXPECT_FALSE(orv::WriteFileReplacing(m_target.string(), [](std::FILE* file) {
    // Text is written before the refusal, to show that a partial result is dropped and does not
    // reach the target.
    std::fputs("partial", file);
    return false;
  }));
  EXPECT_EQ(Contents(), "earlier");
  EXPECT_TRUE(orv::WriteFileReplacing(m_target.string(), [](std::FILE* file) {
    return std::fputs("later", file) >= 0;
  }));
  EXPECT_EQ(Contents(), "later");
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ReplaceFileTest, ArchiveWriterThatThrowsLeavesTheEarlierFile) {
  const size_t descriptors = OpenDescriptors();
  EXPECT_THROW(orv::SaveArchiveReplacing(m_target.string(),
                                         [](CArchive& ar) {
                                           // Something goes into the archive first, so that the
                                           // exception interrupts a save already under way.
                                           ar << int32_t{7};
                                           throw CArchiveException(CArchiveException::badSchema);
                                         }),
               CArchiveException);
  EXPECT_EQ(Contents(), "earlier");
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

}  // namespace
