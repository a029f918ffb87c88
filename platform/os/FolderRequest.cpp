/*
 * Decides what one HTTP request for a file of a folder is answered with, and writes the head of
 * that answer, without touching a socket or reading a file's content. The request head is cut into
 * lines, its request line, Host and method are checked in that order, and only then is the target
 * looked up on disk. The first check that fails settles the status. No state is kept between
 * calls, and the views cut from the head are valid only as long as the caller's text.
 */
#include "platform/os/FolderRequest.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr char kLineEnd[] = "\r\n";
constexpr char kDefaultType[] = "application/octet-stream";
// The names the server is reached by: the address the program opens, and the
// loopback's own name.
constexpr std::string_view kHostNames[] = {"127.0.0.1", "localhost"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes a percent-encoded path stands for; nullopt when an escape is cut
// short or not hexadecimal.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" ends here, while in "%41" the last digit is at i
    // + 2 = 2, below the size of 3.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, a slash, so callers must check the decoded text, not the
    // encoded one.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// Splits at line feeds and drops one carriage return before each, so "a\r\nb" gives "a" and "b". A
// final line feed adds no empty line.
std::vector<std::string_view> Lines(std::string_view head) {
  std::vector<std::string_view> lines;
  while (!head.empty()) {
    const size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return lines;
}

// The port is part of the comparison: for port 8080 "LOCALHOST:8080" matches, "localhost" alone
// does not.
bool IsThisServer(std::string_view host, int port) {
  const std::string lower = Lower(host);
  const std::string suffix = ":" + std::to_string(port);
  return std::any_of(std::begin(kHostNames), std::end(kHostNames),
                     [&](std::string_view name) { return lower == std::string(name) + suffix; });
}

FolderAnswer Refusal(int status) {
  FolderAnswer answer;
  answer.status = status;
  return answer;
}

}  // namespace

std::optional<fs::path> ServedFile(const fs::path& folder, std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  target.remove_prefix(1);
  // The query is cut before decoding, so an escaped question mark stays in the name:
  // "/a%3Fb.htm?x" names "a?b.htm".
  target = target.substr(0, target.find_first_of("?#"));
  const std::optional<std::string> name = PercentDecoded(target);
  // These tests run on the decoded name, so "%2e%2e" and "%2F" are caught like their plain forms.
  // The view is given its length of 2 because a bare literal would end at the null character and
  // leave it out of the search.
  if (!name || name->empty() || name->front() == '.' ||
      name->find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return std::nullopt;
  }
  std::error_code error;
  const fs::path file = folder / *name;
  // This follows links, so a link to a regular file passes and its destination has to be checked
  // below.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  // A link in the folder is served only when what it leads to sits in the folder too.
  const fs::path real = fs::canonical(file, error);
  if (error) return std::nullopt;
  // The folder is resolved as well, so that a folder itself reached through a link still compares
  // equal to the file's real parent.
  const fs::path root = fs::canonical(folder, error);
  if (error || real.parent_path() != root) return std::nullopt;
  return file;
}

std::string ServedContentType(const fs::path& file) {
  // clang-format off
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".htm", "text/html"}, {".html", "text/html"}, {".js", "text/javascript"}, {".wasm", "application/wasm"},
      {".css", "text/css"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".png", "image/png"},
      {".gif", "image/gif"}, {".bmp", "image/bmp"}};
  // clang-format on
  // A page names its own code page: text/html goes without a charset, which would overrule it.
  const std::string extension = Lower(file.extension().string());
  // The extension is in lower case by now, so "ROOM.HTM" is sent as text/html; an unlisted or
  // absent one gets the default type.
  for (const auto& [ending, type] : kTypes) {
    if (extension == ending) return std::string(type);
  }
  return kDefaultType;
}

FolderAnswer AnswerFolderRequest(const fs::path& folder, int port, std::string_view head) {
  const std::vector<std::string_view> lines = Lines(head);
  if (lines.empty()) return Refusal(kHttpBadRequest);
  const std::string_view request = lines.front();
  const size_t firstSpace = request.find(' ');
  const size_t lastSpace = request.rfind(' ');
  // Equal positions mean a single space, so one of the three parts is absent.
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return Refusal(kHttpBadRequest);
  const std::string_view method = request.substr(0, firstSpace);
  // In "GET /a.htm HTTP/1.1" the spaces are at 3 and 10, so the target starts at 4 and has 10 - 3
  // - 1 = 6 characters.
  const std::string_view target = request.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  if (!request.substr(lastSpace + 1).starts_with("HTTP/1.") || target.find(' ') != std::string_view::npos) {
    return Refusal(kHttpBadRequest);
  }
  std::optional<std::string_view> host;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t colon = lines[i].find(':');
    // Only the first colon splits the line, which leaves the one before the port in the value.
    if (colon != std::string_view::npos && Lower(lines[i].substr(0, colon)) == "host") {
      host = Trim(lines[i].substr(colon + 1));
    }
  }
  if (!host) return Refusal(kHttpBadRequest);
  if (!IsThisServer(*host, port)) return Refusal(kHttpForbidden);
  if (method != "GET" && method != "HEAD") return Refusal(kHttpMethodNotAllowed);
  const std::optional<fs::path> file = ServedFile(folder, target);
  if (!file) return Refusal(kHttpNotFound);
  FolderAnswer answer;
  answer.status = kHttpOk;
  answer.file = *file;
  answer.contentType = ServedContentType(*file);
  // HEAD goes through the same lookup as GET, so both get the same status and type.
  answer.body = method == "GET";
  return answer;
}

std::string ResponseHead(const FolderAnswer& answer, std::uintmax_t length) {
  static const std::pair<int, std::string_view> kReasons[] = {{kHttpOk, "OK"},
                                                              {kHttpBadRequest, "Bad Request"},
                                                              {kHttpForbidden, "Forbidden"},
                                                              {kHttpNotFound, "Not Found"},
                                                              {kHttpMethodNotAllowed, "Method Not Allowed"}};
  std::string_view reason = "Error";
  for (const auto& [status, text] : kReasons) {
    if (status == answer.status) reason = text;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + std::string(reason) + kLineEnd;
  if (answer.status == kHttpOk) head += "Content-Type: " + answer.contentType + kLineEnd;
  if (answer.status == kHttpMethodNotAllowed) head += std::string("Allow: GET, HEAD") + kLineEnd;
  // A HEAD answer states the file's full length though no body follows; a refusal has no body, so
  // the length passed in is ignored.
  head += "Content-Length: " + std::to_string(answer.status == kHttpOk ? length : 0) + kLineEnd;
  // The page and the viewer file are written anew by each page command: always asked again.
  head += std::string("Cache-Control: no-cache") + kLineEnd;
  head += std::string("Connection: close") + kLineEnd;
  // The empty line ends the head; the file's bytes follow it directly.
  head += kLineEnd;
  return head;
}

}  // namespace orv
