/*
 * Tests fetching a file by path or URL, with local files in a temporary folder and a web server
 * run by the test itself. FetchFile returns the bytes with a result; an optional pump callback
 * sees the progress and can stop the transfer, and FetchOptions sets the size limit, time limit
 * and certificate authority. The server can hold back parts of a body until its gate is opened,
 * which lets a test decide how far a transfer gets.
 */
#include "player/desktop/FileFetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "player/desktop/tests/TestPki.h"
#include "player/desktop/tests/TestWebServer.h"
#include "testing/TempFolder.h"

namespace {

using kvv::FetchFile;
using kvv::FetchOptions;
using kvv::FetchResult;

std::string Text(const kvv::FetchedFile& file) { return std::string(file.bytes.begin(), file.bytes.end()); }

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(FileFetchTest, OnlyLowerCaseHttpAndHttpsAreUrls) {
  const struct {
    const char* path;
    bool url;
  } cases[] = {{"http://host/a.kvv", true},  {"https://host/a.kvv", true},
               {"HTTP://host/a.kvv", false}, {"Https://host/a.kvv", false},
               {"file:///tmp/a.kvv", false}, {"ftp://host/a.kvv", false},
               {"/tmp/http://a.kvv", false}, {"", false}};
  // The scheme must stand at the very start and in lower case; anything else, the empty string
  // included, is treated as a local path.
  for (const auto& c : cases) EXPECT_EQ(kvv::IsUrl(c.path), c.url) << c.path;
}

TEST(FileFetchTest, LocalPathsAreReadWholeAndOnlyPlainFilesOpen) {
  TempFolder folder;
  Write(folder.Path() / "room.kvv", "viewer bytes");
  Write(folder.Path() / "empty.kvv", "");
  const kvv::FetchedFile room = FetchFile((folder.Path() / "room.kvv").string());
  EXPECT_EQ(room.result, FetchResult::kDone);
  EXPECT_FALSE(room.url);
  EXPECT_EQ(Text(room), "viewer bytes");
  EXPECT_EQ(room.DownloadLength(), 12);

  const kvv::FetchedFile empty = FetchFile((folder.Path() / "empty.kvv").string());
  EXPECT_EQ(empty.result, FetchResult::kDone);
  // An empty file is a success, and its length is reported as 1 although it has no bytes.
  EXPECT_EQ(empty.DownloadLength(), 1);

  // A capital scheme names a local file, which does not exist; a folder or a
  // device is no file; a file over the limit is refused.
  for (const std::string& path : {std::string("HTTP://127.0.0.1/room.kvv"), folder.Path().string(),
                                  std::string("/dev/zero"), (folder.Path() / "missing.kvv").string()}) {
    // Reading /dev/zero would never reach an end, so it has to be refused for not being a plain
    // file.
    const kvv::FetchedFile file = FetchFile(path);
    EXPECT_EQ(file.result, FetchResult::kFailed) << path;
    EXPECT_FALSE(file.url) << path;
  }
  FetchOptions small;
  // The file has 12 bytes, so a limit of 4 refuses it instead of cutting it short.
  small.maxBytes = 4;
  EXPECT_EQ(FetchFile((folder.Path() / "room.kvv").string(), {}, small).result, FetchResult::kFailed);
}

TEST(FileFetchTest, UrlsComeInChunksWithThePumpRunningAndCanBeStopped) {
  TestWebServer server;
  server.Route("/whole.kvv", WebRoute::Body({"viewer bytes"}));
  // Each string is one part, and the parts after the first wait for the gate.
  server.Route("/slow.kvv", WebRoute::Body({"first,", "second,", "third"}));

  const kvv::FetchedFile whole = FetchFile(server.Url("/whole.kvv"));
  EXPECT_EQ(whole.result, FetchResult::kDone);
  EXPECT_TRUE(whole.url);
  EXPECT_EQ(Text(whole), "viewer bytes");

  // The server sends each next part only when the pump has seen the last.
  std::vector<int64_t> seen;
  int64_t announced = 0;
  const kvv::FetchedFile slow = FetchFile(server.Url("/slow.kvv"), [&](std::span<const uint8_t> bytes, int64_t length) {
    // The pump is given everything received so far, not just the newest part, so the sizes grow
    // from 6 to 13.
    const auto received = static_cast<int64_t>(bytes.size());
    // The pump can be called again without new bytes; the gate is opened once for each growth, and
    // not before the first bytes have come.
    if (seen.empty() || seen.back() != received) {
      seen.push_back(received);
      if (received > 0) server.OpenGate();
    }
    announced = length;
    return true;
  });
  EXPECT_EQ(slow.result, FetchResult::kDone);
  EXPECT_EQ(Text(slow), "first,second,third");
  // The announced length is that of the whole body, 6 + 7 + 5 bytes.
  EXPECT_EQ(announced, 18);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 6), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), 13), seen.end());

  // A stop after the first part ends the fetch with nothing kept.
  const kvv::FetchedFile stopped =
      FetchFile(server.Url("/slow.kvv"), [&](std::span<const uint8_t> bytes, int64_t) { return bytes.empty(); });
  // The pump returns true while nothing has arrived and false at the first bytes, which gives a
  // result of its own, distinct from a failure.
  EXPECT_EQ(stopped.result, FetchResult::kStopped);
  EXPECT_TRUE(stopped.bytes.empty());
}

TEST(FileFetchTest, FailuresRedirectsAndSizeBounds) {
  TestWebServer server;
  server.Route("/moved.kvv", WebRoute::Redirect("/whole.kvv"));
  server.Route("/whole.kvv", WebRoute::Body({"viewer bytes"}));
  server.Route("/elsewhere.kvv", WebRoute::Redirect("ftp://127.0.0.1/room.kvv"));
  server.Route("/local.kvv", WebRoute::Redirect("file:///etc/passwd"));
  // Eight bytes are sent but four announced, so "abcd" is kept and the fetch still succeeds.
  server.Route("/short.kvv", WebRoute::Body({"abcdefgh"}).Announcing(4));
  server.Route("/huge.kvv", WebRoute::Body({"abc"}).Announcing(1LL << 40));
  server.Route("/unannounced.kvv", WebRoute::Body({"0123456789"}).Unannounced());

  EXPECT_EQ(FetchFile(server.Url("/missing.kvv")).result, FetchResult::kFailed);
  EXPECT_EQ(Text(FetchFile(server.Url("/moved.kvv"))), "viewer bytes");
  // A redirect may not leave the web schemes, neither for ftp nor for a local file.
  EXPECT_EQ(FetchFile(server.Url("/elsewhere.kvv")).result, FetchResult::kFailed);
  EXPECT_EQ(FetchFile(server.Url("/local.kvv")).result, FetchResult::kFailed);
  // No more than the server announced is taken.
  const kvv::FetchedFile shortFile = FetchFile(server.Url("/short.kvv"));
  EXPECT_EQ(shortFile.result, FetchResult::kDone);
  EXPECT_EQ(Text(shortFile), "abcd");

  FetchOptions small;
  small.maxBytes = 8;
  // The three bytes sent would fit into the limit of 8; it is the announced length that lies far
  // above it.
  EXPECT_EQ(FetchFile(server.Url("/huge.kvv"), {}, small).result, FetchResult::kFailed);
  // With no length announced, the limit can only be noticed while the ten bytes come in; the next
  // line takes the same body under the default limit.
  EXPECT_EQ(FetchFile(server.Url("/unannounced.kvv"), {}, small).result, FetchResult::kFailed);
  EXPECT_EQ(Text(FetchFile(server.Url("/unannounced.kvv"))), "0123456789");

  // A server that stops sending fails the transfer at its time limit, whatever the pump does.
  server.Route("/stalled.kvv", WebRoute::Body({"first,", "never"}));
  FetchOptions brief;
  brief.timeLimit = std::chrono::milliseconds(200);
  EXPECT_EQ(FetchFile(
                server.Url("/stalled.kvv"), [](std::span<const uint8_t>, int64_t) { return true; }, brief)
                .result,
            FetchResult::kFailed);
}

TEST(FileFetchTest, HttpsChecksTheServersCertificate) {
  TempFolder folder;
  const TestPki pki = MakeTestPki("IP:127.0.0.1");
  // This certificate names a host other than the one the test server is reached at.
  const TestPki otherHost = MakeTestPki("DNS:elsewhere.invalid");
  Write(folder.Path() / "ca.pem", pki.caPem);
  Write(folder.Path() / "other-ca.pem", otherHost.caPem);

  const TestWebServer::Tls tls{pki.certPem, pki.keyPem};
  TestWebServer server(&tls);
  server.Route("/room.kvv", WebRoute::Body({"secure bytes"}));
  FetchOptions trusted;
  trusted.caFile = (folder.Path() / "ca.pem").string();
  EXPECT_EQ(Text(FetchFile(server.Url("/room.kvv"), {}, trusted)), "secure bytes");
  // An authority the system does not know is refused.
  EXPECT_EQ(FetchFile(server.Url("/room.kvv")).result, FetchResult::kFailed);

  // A certificate of a trusted authority for another host is refused.
  const TestWebServer::Tls otherTls{otherHost.certPem, otherHost.keyPem};
  TestWebServer other(&otherTls);
  other.Route("/room.kvv", WebRoute::Body({"secure bytes"}));
  FetchOptions otherTrusted;
  // The matching authority is supplied, which leaves the wrong host name as the reason for the
  // refusal.
  otherTrusted.caFile = (folder.Path() / "other-ca.pem").string();
  EXPECT_EQ(FetchFile(other.Url("/room.kvv"), {}, otherTrusted).result, FetchResult::kFailed);

  // A download begun over https follows redirects over https only.
  TestWebServer plain;
  plain.Route("/room.kvv", WebRoute::Body({"plain bytes"}));
  server.Route("/moved.kvv", WebRoute::Redirect("/room.kvv"));
  server.Route("/downgraded.kvv", WebRoute::Redirect(plain.Url("/room.kvv")));
  // A redirect within the same https server is followed, so the refusal below is due to the change
  // to http.
  EXPECT_EQ(Text(FetchFile(server.Url("/moved.kvv"), {}, trusted)), "secure bytes");
  EXPECT_EQ(FetchFile(server.Url("/downgraded.kvv"), {}, trusted).result, FetchResult::kFailed);
  // No request at all shows that the redirect is refused before the plain server is asked, not
  // after its answer.
  EXPECT_EQ(plain.Requests(), 0);
}

}  // namespace
