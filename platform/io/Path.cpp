/*
 * Turns Windows-style paths into native ones by rewriting their text, and finds files on disk by
 * correcting the case of each part that does not exist as spelled.
 */
#include "platform/io/Path.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace orv {
namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  // Passing both ends makes names of different length unequal, and unsigned char keeps tolower
  // defined for bytes above 127.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The entry of `folder` whose name matches `name` without regard to case.
fs::path MatchInFolder(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return {};
  for (const fs::directory_entry& entry : it) {
    std::string candidate = entry.path().filename().string();
    if (EqualNoCase(candidate, name)) return folder / candidate;
  }
  return {};
}

}  // namespace

fs::path NativePath(std::string_view systemPath) {
  std::string s(systemPath);
  std::replace(s.begin(), s.end(), '\\', '/');
  bool hasDrive = s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
  // Only the letter and colon go, so "C:a\b" becomes the relative "a/b".
  if (hasDrive) s.erase(0, 2);
  return fs::path(s);
}

fs::path FindFileNoCase(const fs::path& path) {
  if (path.empty() || Exists(path)) return path;
  fs::path found = path.root_path();
  // For /parts/A.KVE with /Parts/a.kve on disk, found goes from / to /Parts to /Parts/a.kve.
  for (const fs::path& part : path.relative_path()) {
    std::string name = part.string();
    fs::path next = found / part;
    // A directory listing leaves out "." and "..", so MatchInFolder could not find them.
    if (name == "." || name == ".." || Exists(next)) {
      found = next;
      continue;
    }
    fs::path match = MatchInFolder(found, name);
    if (match.empty()) return path;
    found = match;
  }
  return found;
}

}  // namespace orv
