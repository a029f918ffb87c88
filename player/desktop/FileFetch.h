#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvv {

// The largest viewer file a fetch takes, whatever a server announces.
constexpr int64_t kMaxViewerFileBytes = int64_t{2} << 30;

// How long a download may take in all, whatever the pump and the network do.
constexpr std::chrono::milliseconds kMaxTransferTime = std::chrono::minutes(10);

// What a fetch of a URL may do beyond the defaults: the authorities it trusts
// instead of the system's store (a file of PEM certificates), the largest
// file it takes and how long the transfer may take.
struct FetchOptions {
  std::string caFile;
  int64_t maxBytes = kMaxViewerFileBytes;
  std::chrono::milliseconds timeLimit = kMaxTransferTime;
};

enum class FetchResult { kDone, kStopped, kFailed };

// Called between the chunks of a download with the bytes received so far and
// the length the server announced (-1 when it announced none); false stops it.
using FetchPump = std::function<bool(std::span<const uint8_t> received, int64_t announced)>;

// A viewer file fetched into memory, by URL or local path.
struct FetchedFile {
  FetchResult result = FetchResult::kFailed;
  bool url = false;
  std::vector<uint8_t> bytes;

  // The length a progress position is measured against: at least 1.
  int64_t DownloadLength() const { return bytes.empty() ? 1 : static_cast<int64_t>(bytes.size()); }
};

// True when the path starts "http://" or "https://"; the test is
// case-sensitive, so "HTTP://x" is a local path.
bool IsUrl(std::string_view path);

// Fetches the file: a URL over http or https (certificates checked, redirects
// only to http or https and from https only to https, at most the announced
// length and options.maxBytes, within options.timeLimit), with the pump run
// between chunks; any other path is opened as a local file.
// The path is only ever data: nothing is run or expanded.
FetchedFile FetchFile(const std::string& path, const FetchPump& pump = {}, const FetchOptions& options = {});

}  // namespace kvv
