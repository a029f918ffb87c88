#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The HTTP statuses the folder server answers with.
inline constexpr int kHttpOk = 200;
inline constexpr int kHttpBadRequest = 400;
inline constexpr int kHttpForbidden = 403;
inline constexpr int kHttpNotFound = 404;
inline constexpr int kHttpMethodNotAllowed = 405;

// What the folder server (platform/os/FolderServer.h) answers one request with.
struct FolderAnswer {
  int status = 0;              // one of the statuses above
  std::filesystem::path file;  // the file sent with status 200
  std::string contentType;     // of that file
  bool body = true;            // false for HEAD: the head alone
};

// The file of `folder` that a request target ("/room.htm?x") names: a name
// directly in the folder, percent escapes decoded. Nothing else is served:
// no subfolder, no hidden name ("." and ".." among them), no escape that
// does not decode, no link that leads out of the folder, nothing but a
// regular file.
std::optional<std::filesystem::path> ServedFile(const std::filesystem::path& folder, std::string_view target);

// The Content-Type a served file is sent with, by its extension.
std::string ServedContentType(const std::filesystem::path& file);

// The answer to a request head (the request line and the header lines) for
// the files of `folder` served at 127.0.0.1:`port`. A request whose Host
// names another server is refused, so that no web page can reach the folder
// through a name of its own that resolves to the loopback address.
FolderAnswer AnswerFolderRequest(const std::filesystem::path& folder, int port, std::string_view head);

// The response head of an answer whose body is `length` bytes.
std::string ResponseHead(const FolderAnswer& answer, std::uintmax_t length);

}  // namespace orv
