/*
 * Loads a whole file into memory, over the network with libcurl or from the local disk, as the
 * path's prefix decides. A download runs on the caller's thread: a loop drives one transfer,
 * Receive appends each chunk to the result's vector, and the caller's pump gets a turn between
 * steps and may end it. A fetch that is stopped or fails gives back no bytes, so a partial file
 * never reaches the caller.
 */
#include "player/desktop/FileFetch.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace kvv {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";
constexpr const char* kAllowedSchemes = "http,https";
// A download begun over https stays on https: a redirect to http would hand
// the file to anyone on the way.
constexpr const char* kSecureSchemes = "https";
constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 30;
// How long a wait for network data lasts before the pump runs again.
constexpr int kPollMilliseconds = 50;

// What Receive reaches through its user pointer. It lives on FetchUrl's stack, so the transfer has
// to be over before that function returns.
struct Download {
  CURL* easy = nullptr;
  std::vector<uint8_t>* bytes = nullptr;
  int64_t maxBytes = 0;
  int64_t announced = -1;
};

// Gives -1 both when the query fails and when the server sent no length, so a test for >= 0 covers
// the two.
int64_t Announced(CURL* easy) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
  return length;
}

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const size_t n = size * count;
  // The length is known only once the response headers are in, so it is asked for here; until the
  // first chunk the pump is told -1.
  download.announced = Announced(download.easy);
  // With 900 bytes held, 1000 announced and a chunk of 200, the total is 1100 and the whole chunk
  // is refused.
  const int64_t total = static_cast<int64_t>(download.bytes->size() + n);
  // More than announced or than the limit ends the transfer (a short count
  // makes the library fail it).
  if (total > download.maxBytes || (download.announced >= 0 && total > download.announced)) return 0;
  if (download.bytes->empty() && download.announced > 0)
    download.bytes->reserve(static_cast<size_t>(download.announced));
  download.bytes->insert(download.bytes->end(), data, data + n);
  return n;
}

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FetchResult FetchUrl(const std::string& url, const FetchPump& pump, const FetchOptions& options,
                     std::vector<uint8_t>& bytes) {
  InitOnce();
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // One of the two may be null here; both cleanup calls accept that.
  if (easy == nullptr || multi == nullptr) {
    curl_multi_cleanup(multi);
    curl_easy_cleanup(easy);
    return FetchResult::kFailed;
  }
  Download download{easy, &bytes, options.maxBytes, -1};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, url.starts_with(kHttps) ? kSecureSchemes : kAllowedSchemes);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Without this the body of a 404 answer would arrive as the file and count as kDone.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeLimit.count()));
  // This ends a transfer whose announced length is over the limit; Receive holds the limit when
  // none is announced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
  curl_multi_add_handle(multi, easy);

  FetchResult result = FetchResult::kFailed;
  int running = 1;
  bool stopped = false;
  while (running > 0) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running == 0) break;
    // The pump's view of the bytes lasts only for the call: the next perform may append and move
    // the vector's storage.
    if (pump && !pump(bytes, download.announced)) {
      stopped = true;
      break;
    }
    // Returns early when data arrives and otherwise after 50 ms, so the pump also runs while the
    // connection is stalled.
    if (curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) break;
  }
  if (stopped) {
    result = FetchResult::kStopped;
  } else {
    // A running count of 0 says only that the transfer ended; whether it ended well stands in its
    // message.
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy && message->data.result == CURLE_OK) {
        result = FetchResult::kDone;
      }
    }
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  if (result != FetchResult::kDone) bytes.clear();
  return result;
}

FetchResult ReadLocal(const std::string& path, const FetchOptions& options, std::vector<uint8_t>& bytes) {
  // Only a plain file: a directory, pipe or device is no viewer file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return FetchResult::kFailed;
  // Opened at the end so that tellg gives the size, which is checked before any memory is taken.
  // An empty file is a success with no bytes.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return FetchResult::kFailed;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > options.maxBytes) return FetchResult::kFailed;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    bytes.clear();
    return FetchResult::kFailed;
  }
  return FetchResult::kDone;
}

}  // namespace

bool IsUrl(std::string_view path) { return path.starts_with(kHttp) || path.starts_with(kHttps); }

FetchedFile FetchFile(const std::string& path, const FetchPump& pump, const FetchOptions& options) {
  FetchedFile file;
  file.url = IsUrl(path);
  file.result = file.url ? FetchUrl(path, pump, options, file.bytes) : ReadLocal(path, options, file.bytes);
  return file;
}

}  // namespace kvv
