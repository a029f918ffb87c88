/*
 * Hands file paths from a second start of the program to the one already running, through a local
 * socket. A listening object plays the running program and SendToRunning plays the second start;
 * both find the socket through SocketPath, which follows XDG_RUNTIME_DIR. Each test points that
 * variable at a folder of its own, and a path counts as delivered once LinkExecute has fired while
 * events are processed.
 */
#include "shell/app/FileHandOver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <filesystem>
#include <fstream>

#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A runtime folder of the test's own.
class FileHandOverTest : public testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

  TempFolder m_runtime{"runtime"};
};

// The paths a listener hears.
QStringList& Record(CFileHandOver& listener, QStringList& heard) {
  // The list is captured by reference, so it has to live as long as events are processed for the
  // listener.
  QObject::connect(&listener, &CFileHandOver::LinkExecute, [&heard](const QString& path) { heard << path; });
  return heard;
}

// Processes events until `count` paths were heard; a bounded number of
// rounds, no clock.
bool Heard(const QStringList& heard, int count) {
  for (int round = 0; round < 1000 && heard.size() < count; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return heard.size() >= count;
}

TEST_F(FileHandOverTest, ASecondStartHandsItsPathsToTheRunningProgram) {
  CFileHandOver running;
  ASSERT_TRUE(running.Listen());
  QStringList heard;
  Record(running, heard);

  EXPECT_TRUE(CFileHandOver::SendToRunning("/home/u/ﾓﾃﾞﾘﾝｸﾞ 1.kvm"));
  // The space, the Japanese name and the shell characters must all arrive unchanged.
  EXPECT_TRUE(CFileHandOver::SendToRunning("/home/u/$(rm -rf x);.kvm"));
  ASSERT_TRUE(Heard(heard, 2));
  EXPECT_EQ(heard, QStringList({"/home/u/ﾓﾃﾞﾘﾝｸﾞ 1.kvm", "/home/u/$(rm -rf x);.kvm"}));
}

TEST_F(FileHandOverTest, TheSocketIsTheUsersOwnAndOneProgramListens) {
  const QString path = CFileHandOver::SocketPath();
  ASSERT_EQ(path, QString::fromStdString((m_runtime.Path() / "vessaro" / "handover").string()));
  struct stat folder {};
  // Nothing listens yet, so asking for the path has already made the folder, open to its owner
  // alone.
  ASSERT_EQ(::stat((m_runtime.Path() / "vessaro").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  EXPECT_FALSE(CFileHandOver::SendToRunning("/d/a.kvm"));
  CFileHandOver first;
  ASSERT_TRUE(first.Listen());
  CFileHandOver second;
  EXPECT_FALSE(second.Listen());
}

TEST_F(FileHandOverTest, ARuntimeFolderTooDeepForASocketGivesWayToTheTemporaryFolder) {
  // A Unix socket address holds only about a hundred bytes of path, which this 120-character name
  // exceeds. The fallback carries the user id to keep users apart.
  const fs::path deep = m_runtime.Path() / std::string(120, 'd');
  setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
  EXPECT_EQ(CFileHandOver::SocketPath(), QDir::tempPath() + "/vessaro-" + QString::number(::getuid()) + "/handover");
}

TEST_F(FileHandOverTest, AnOpenFolderIsClosedAndALeftOverSocketReplaced) {
  fs::create_directories(m_runtime.Path() / "vessaro");
  fs::permissions(m_runtime.Path() / "vessaro", fs::perms::all);
  // An ordinary file takes the socket's name here; the delivery below shows that Listen put a
  // working socket in its place.
  std::ofstream(m_runtime.Path() / "vessaro" / "handover") << "left over";

  CFileHandOver running;
  ASSERT_TRUE(running.Listen());
  EXPECT_EQ(fs::status(m_runtime.Path() / "vessaro").permissions() & fs::perms::all, fs::perms::owner_all);
  QStringList heard;
  Record(running, heard);
  EXPECT_TRUE(CFileHandOver::SendToRunning("/d/a.kvm"));
  EXPECT_TRUE(Heard(heard, 1));
}

}  // namespace
