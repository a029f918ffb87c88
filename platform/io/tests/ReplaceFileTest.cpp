/*
 * Checks that a save through a temporary file either replaces its target completely or leaves the
 * earlier contents alone. The fixture gives each test a directory holding one file that reads
 * "earlier"; tests then compare contents, directory entries and open descriptors to find what a
 * save left behind. The table of savers sends the stream and archive writers through the same
 * cases. They report a refused write differently: the stream version returns false, the archive
 * version throws.
 */
#include "platform/io/ReplaceFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/Archive.h"
#include "testing/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

// A directory of its own, so that every file left beside the target shows.
class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vessaro_replace_" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left, which would upset the
    // file counts.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_target = m_dir / "target.bin";
    // The unnamed stream is closed at the end of this statement, so the contents are written
    // before the test body starts.
    std::ofstream(m_target, std::ios::binary) << "earlier";
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Contents() const {
    std::ifstream in(m_target, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts direct entries, links and folders included, without descending into folders.
  size_t FilesInDir() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
  }
  // The listing's own descriptor may be counted too, but equally before and after, so comparing
  // two counts still shows a leak.
  static size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
  }

  fs::path m_dir;
  fs::path m_target;
};

TEST_F(ReplaceFileTest, WriterThatThrowsLeavesNoTemporaryFileAndNoOpenStream) {
  const size_t descriptors = OpenDescriptors();
  // The writer's own exception type must reach the caller, after the stream is closed and the
  // temporary file removed.
  EXPECT_THROW(orv::WriteFileReplacing(m_target.string(),
                                       [](std::FILE* file) -> bool {
                                         std::fputs("partial", file);
                                         throw std::runtime_error("writer failed");
                                       }),
               std::runtime_error);
  EXPECT_EQ(Contents(), "earlier");
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ReplaceFileTest, WriterOutcomeDecidesWhetherTheFileIsReplaced) {
  const size_t descriptors = OpenDescriptors();
  // A writer can also refuse by returning false; the bytes it has already written must then be
  // discarded.
  EXPECT_FALSE(orv::WriteFileReplacing(m_target.string(), [](std::FILE* file) {
    std::fputs("partial", file);
    return false;
  }));
  EXPECT_EQ(Contents(), "earlier");
  EXPECT_TRUE(
      orv::WriteFileReplacing(m_target.string(), [](std::FILE* file) { return std::fputs("later", file) >= 0; }));
  EXPECT_EQ(Contents(), "later");
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ReplaceFileTest, ArchiveWriterThatThrowsLeavesTheEarlierFile) {
  const size_t descriptors = OpenDescriptors();
  EXPECT_THROW(orv::SaveArchiveReplacing(m_target.string(),
                                         [](CArchive& ar) {
                                           ar << int32_t{7};
                                           throw CArchiveException(CArchiveException::badSchema);
                                         }),
               CArchiveException);
  EXPECT_EQ(Contents(), "earlier");
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

// Both ways of saving, each writing `text` and reporting success.
struct Saver {
  const char* name;
  // A plain function pointer suffices because the outer lambdas capture nothing. The inner ones
  // hold `text` by reference, which outlives the save call.
  bool (*save)(const std::string& path, const std::string& text);
};
const Saver kSavers[] = {
    {"stream",
     [](const std::string& path, const std::string& text) {
       // The count from fwrite is ignored and true returned, so a refused write has to be noticed
       // by the save function itself.
       return orv::WriteFileReplacing(path, [&text](std::FILE* file) {
         std::fwrite(text.data(), 1, text.size(), file);
         return true;
       });
     }},
    {"archive",
     [](const std::string& path, const std::string& text) {
       return orv::SaveArchiveReplacing(path, [&text](CArchive& ar) { ar.Write(text.data(), text.size()); });
     }},
};

TEST_F(ReplaceFileTest, TheSavedFileKeepsThePermissionsOfTheFileItReplaces) {
  // A newly created file commonly gets 0644 under a umask of 022. None of these modes equals that,
  // so a save that merely created a new file would show.
  for (const fs::perms perms : {fs::perms(0640), fs::perms(0600), fs::perms(0664)}) {
    for (const Saver& saver : kSavers) {
      // Set again for each saver, because the previous save has put another file in place.
      fs::permissions(m_target, perms);
      EXPECT_TRUE(saver.save(m_target.string(), "later")) << saver.name;
      EXPECT_EQ(Contents(), "later");
      EXPECT_EQ(fs::status(m_target).permissions(), perms) << saver.name << " " << std::oct << static_cast<int>(perms);
    }
  }
}

TEST_F(ReplaceFileTest, SavingThroughALinkReplacesTheFileLinkedToAndKeepsTheLink) {
  // A chain: an absolute link to a relative link to the file.
  fs::create_directory(m_dir / "links");
  const fs::path inner = m_dir / "links" / "inner.lnk";
  const fs::path outer = m_dir / "outer.lnk";
  // A relative link is resolved from the folder that holds it, so from "links" this leads back up
  // to the target.
  fs::create_symlink("../target.bin", inner);
  fs::create_symlink(inner, outer);
  for (const Saver& saver : kSavers) {
    const std::string text = std::string("through ") + saver.name;
    EXPECT_TRUE(saver.save(outer.string(), text)) << saver.name;
    EXPECT_EQ(Contents(), text);
    ASSERT_TRUE(fs::is_symlink(outer));
    EXPECT_EQ(fs::read_symlink(outer), inner);
    ASSERT_TRUE(fs::is_symlink(inner));
    EXPECT_EQ(fs::read_symlink(inner), "../target.bin");
    // The three are target.bin, outer.lnk and the links folder.
    EXPECT_EQ(FilesInDir(), 3u) << "no temporary file beside the link or the file";
    EXPECT_EQ(fs::directory_iterator(m_dir / "links")->path(), inner);
  }
}

TEST_F(ReplaceFileTest, ALinkToAFileNotYetThereCreatesItAndALoopSavesNothing) {
  const fs::path link = m_dir / "new.lnk";
  fs::create_symlink("new.bin", link);
  // The link's target does not exist yet; the save must create it beside the link and leave the
  // link a link.
  EXPECT_TRUE(kSavers[0].save(link.string(), "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_regular_file(m_dir / "new.bin"));

  const fs::path loop = m_dir / "loop.lnk";
  // The link names itself, so following it never reaches a file and the save has to give up.
  fs::create_symlink("loop.lnk", loop);
  const size_t files = FilesInDir();
  for (const Saver& saver : kSavers) {
    EXPECT_FALSE(saver.save(loop.string(), "never")) << saver.name;
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_EQ(FilesInDir(), files);
  }
}

TEST_F(ReplaceFileTest, AWriteTheDiskRefusesLeavesTheEarlierFileAndNoTemporaryFile) {
  // Both sizes tried below, 65536 and 2000 bytes, exceed this limit.
  constexpr rlim_t kLimit = 1024;
  const size_t descriptors = OpenDescriptors();
  // Larger than the stream's buffer, so the refusal comes while writing, and
  // smaller than it, so it comes when the buffer is written out.
  for (const size_t size : {size_t{64} * 1024, size_t{2000}}) {
    const std::string text(size, 'x');
    // Starts as true so that an exception, which skips the assignment, also fails the check after
    // the block.
    bool saved = true;
    {
      // Confined to this block, so the limit object is gone before the checks that follow.
      FileSizeLimit limit(kLimit);
      try {
        saved = kSavers[0].save(m_target.string(), text);
      } catch (...) {
        ADD_FAILURE() << "the stream writer does not throw";
      }
    }
    EXPECT_FALSE(saved) << size;
    {
      FileSizeLimit limit(kLimit);
      EXPECT_THROW(kSavers[1].save(m_target.string(), text), CFileException) << size;
    }
    EXPECT_EQ(Contents(), "earlier") << size;
    EXPECT_EQ(FilesInDir(), 1u) << size;
    EXPECT_EQ(OpenDescriptors(), descriptors) << size;
  }
}

TEST_F(ReplaceFileTest, ATargetThatCannotBeReplacedKeepsNoTemporaryFile) {
  const fs::path folder = m_dir / "folder";
  // The inner folder keeps the target from being empty, and its survival shows that nothing was
  // cleared to make room.
  fs::create_directories(folder / "inside");
  for (const Saver& saver : kSavers) {
    EXPECT_FALSE(saver.save(folder.string(), "x")) << saver.name;
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(FilesInDir(), 2u) << saver.name;
  }
  // With no parent folder there is nowhere to put even a temporary file.
  EXPECT_FALSE(kSavers[0].save((m_dir / "missing" / "file.bin").string(), "x"));
  EXPECT_EQ(FilesInDir(), 2u);
}

// A child process that has ended and been reaped: its id names no process.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers copied from the parent, which would otherwise
  // run or be written twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Without the wait the child would remain a zombie, whose id still counts as an existing
  // process.
  return child;
}

// A child process that runs until the object goes.
class RunningProcess {
 public:
  // The child lives as long as the parent holds the pipe's write end. If the pipe or the fork
  // fails, the id stays -1, which the test checks for before using it.
  RunningProcess() {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) return;
    m_pid = ::fork();
    // The child closes its own copy of the write end first; while any copy is open, read blocks
    // instead of returning 0.
    if (m_pid == 0) {
      ::close(ends[1]);
      char byte = 0;
      // Ends when the parent closes its end of the pipe.
      while (::read(ends[0], &byte, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ends[0]);
    m_end = ends[1];
  }
  // Closing must come before waiting: the child ends on end of file, so the reverse order would
  // wait forever.
  ~RunningProcess() {
    ::close(m_end);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
  }
  // A copy would close the same descriptor and wait for the same child a second time.
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  int m_end = -1;
};

TEST_F(ReplaceFileTest, ASuccessfulSaveRemovesOnlyTheFilesThatEndedSavesOfTheSameTargetLeft) {
  const RunningProcess running;
  ASSERT_GT(running.Pid(), 0);
  // This child also inherits the pipe's write end, but it exits at once and so does not keep the
  // running one alive.
  const std::string ended = std::to_string(EndedProcess());
  const std::string live = std::to_string(running.Pid());
  const std::string self = std::to_string(::getpid());
  // The pattern is target name, ".tmp", process id, underscore, number. These two have an ended
  // process and a well-formed number, so they should go.
  const std::vector<std::string> left = {"target.bin.tmp" + ended + "_0", "target.bin.tmp" + ended + "_12"};
  const std::vector<std::string> kept = {
      // Its writer may be saving now.
      "target.bin.tmp" + live + "_0",
      // A save of this process, still writing.
      "target.bin.tmp" + self + "_3",
      // Another document's.
      "other.bin.tmp" + ended + "_0",
      // Names the writer never gives.
      "target.bin.tmp" + ended,
      "target.bin.tmp" + ended + "_1x",
      "target.bin.tmp0" + ended + "_0",
      "target.bin.tmp" + ended + "_-1",
      "target.bin.tmp-" + ended + "_0",
      "target.bin.tmp0_0",
      "xtarget.bin.tmp" + ended + "_0",
  };
  for (const std::string& name : left) std::ofstream(m_dir / name) << "partial";
  for (const std::string& name : kept) std::ofstream(m_dir / name) << "partial";
  // A folder of such a name is no file a save left.
  fs::create_directory(m_dir / ("target.bin.tmp" + ended + "_5"));
  // A set, because directory iteration has no fixed order.
  const auto names = [this] {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) found.insert(entry.path().filename());
    return found;
  };
  // Taken after everything is created, so it also holds the target and the folder with the
  // matching name.
  std::set<std::string> expected = names();

  EXPECT_FALSE(kSavers[0].save((m_dir / "folder-missing" / "target.bin").string(), "x"));
  EXPECT_FALSE(orv::WriteFileReplacing(m_target.string(), [](std::FILE*) { return false; }));
  EXPECT_EQ(names(), expected) << "only a save that succeeds tidies up";

  for (const Saver& saver : kSavers) {
    EXPECT_TRUE(saver.save(m_target.string(), "later")) << saver.name;
    // The second saver finds these already gone; erasing an absent name does nothing, so the same
    // expectation serves both rounds.
    for (const std::string& name : left) expected.erase(name);
    EXPECT_EQ(names(), expected) << saver.name;
    EXPECT_EQ(Contents(), "later");
  }
}

}  // namespace
