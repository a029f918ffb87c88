#include "platform/os/FolderRequest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPort = 8123;

void Write(const fs::path& file) { std::ofstream(file) << file.filename().string(); }

// A page's folder with the page control's files, a hidden file, a subfolder
// and links in and out, beside a folder of other files.
class FolderRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Site() / "sub");
    fs::create_directories(Other());
    for (const char* name : {"room.htm", "vessaro-player.js", "vessaro-viewer.js", "vessaro-viewer.wasm", "room.kvv",
                             "部屋 1.kvv", ".hidden", "sub/inner.kvv"}) {
      Write(Site() / name);
    }
    Write(Other() / "secret.txt");
    fs::create_symlink(Other() / "secret.txt", Site() / "outside.kvv");
    fs::create_symlink(Site() / "room.kvv", Site() / "inside.kvv");
    fs::create_directory_symlink(Other(), Site() / "linked");
  }

  fs::path Site() const { return m_folder.Path() / "site"; }
  fs::path Other() const { return m_folder.Path() / "other"; }

  static std::string Get(const std::string& target, const std::string& host = "127.0.0.1:8123") {
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*";
  }

  TempFolder m_folder;
};

TEST_F(FolderRequestTest, OnlyTheFilesOfTheFolderItselfAreServed) {
  // clang-format off
  const struct { const char* target; const char* served; } kCases[] = {
      {"/room.htm", "room.htm"},
      {"/room.kvv?fresh=1#top", "room.kvv"},
      {"/%E9%83%A8%E5%B1%8B%201.kvv", "部屋 1.kvv"},
      {"/inside.kvv", "inside.kvv"},                 // a link to a file of the folder
      {"/", nullptr},                                // no listing
      {"/../other/secret.txt", nullptr},
      {"/..%2Fother%2Fsecret.txt", nullptr},         // an escaped separator
      {"/%2e%2e/other/secret.txt", nullptr},
      {"/sub/inner.kvv", nullptr},                   // no subfolder
      {"/linked/secret.txt", nullptr},
      {"/outside.kvv", nullptr},                     // a link out of the folder
      {"/.hidden", nullptr},
      {"/missing.kvv", nullptr},
      {"/sub", nullptr},                             // a folder is no file
      {"/room%2", nullptr},                          // an escape cut short
      {"/room%zz.kvv", nullptr},
      {"/room.kvv%00.htm", nullptr},
      {"room.kvv", nullptr},                         // not a path
      {"http://127.0.0.1:8123/room.kvv", nullptr},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target);
    const std::optional<fs::path> file = orv::ServedFile(Site(), c.target);
    if (c.served == nullptr) {
      EXPECT_FALSE(file.has_value()) << *file;
    } else {
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(*file, Site() / c.served);
    }
  }
}

TEST_F(FolderRequestTest, FilesGoWithTheTypesTheBrowserNeeds) {
  // clang-format off
  const std::pair<const char*, const char*> kTypes[] = {
      {"room.htm", "text/html"}, {"ROOM.HTM", "text/html"}, {"page.html", "text/html"},
      {"vessaro-player.js", "text/javascript"}, {"vessaro-viewer.wasm", "application/wasm"},
      {"room.kvv", "application/octet-stream"}, {"wood.jpg", "image/jpeg"}, {"README", "application/octet-stream"}};
  // clang-format on
  for (const auto& [name, type] : kTypes) EXPECT_EQ(orv::ServedContentType(name), type) << name;
}

TEST_F(FolderRequestTest, RequestsAreAnsweredByTheirMethodHostAndTarget) {
  // clang-format off
  const struct { std::string head; int status; bool body; } kCases[] = {
      {Get("/room.htm"), orv::kHttpOk, true},
      {"HEAD /room.kvv HTTP/1.0\r\nhost: LOCALHOST:8123", orv::kHttpOk, false},
      {Get("/room.htm", "127.0.0.1:8124"), orv::kHttpForbidden, true},
      {Get("/room.htm", "rebound.example:8123"), orv::kHttpForbidden, true},  // a web site's name for the loopback
      {"GET /room.htm HTTP/1.1\r\nAccept: */*", orv::kHttpBadRequest, true},  // no Host
      {"POST /room.htm HTTP/1.1\r\nHost: 127.0.0.1:8123", orv::kHttpMethodNotAllowed, true},
      {"PUT /new.htm HTTP/1.1\r\nHost: 127.0.0.1:8123", orv::kHttpMethodNotAllowed, true},
      {Get("/../other/secret.txt"), orv::kHttpNotFound, true},
      {"GET /room.htm", orv::kHttpBadRequest, true},
      {"GET /room.htm SMTP\r\nHost: 127.0.0.1:8123", orv::kHttpBadRequest, true},
      {"", orv::kHttpBadRequest, true},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    const orv::FolderAnswer answer = orv::AnswerFolderRequest(Site(), kPort, c.head);
    EXPECT_EQ(answer.status, c.status);
    if (c.status == orv::kHttpOk) {
      EXPECT_EQ(answer.body, c.body);
    }
  }
  const orv::FolderAnswer page = orv::AnswerFolderRequest(Site(), kPort, Get("/room.htm"));
  EXPECT_EQ(page.file, Site() / "room.htm");
  EXPECT_EQ(orv::ResponseHead(page, 8),
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 8\r\nCache-Control: no-cache\r\n"
            "Connection: close\r\n\r\n");
  EXPECT_EQ(orv::ResponseHead(orv::AnswerFolderRequest(Site(), kPort, Get("/.hidden")), 8),
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
}

}  // namespace
