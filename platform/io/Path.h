#pragma once

#include <filesystem>
#include <string_view>

namespace orv {

// Turns a path as the system writes it (backslashes, maybe a drive letter)
// into a native one: "C:\Parts\a.kve" becomes "/Parts/a.kve", "a\b" "a/b".
std::filesystem::path NativePath(std::string_view systemPath);

// The path of an existing file that matches `path` with each part compared
// without regard to ASCII case, as Windows looks files up; `path` itself when
// it exists or when nothing matches.
std::filesystem::path FindFileNoCase(const std::filesystem::path& path);

}  // namespace orv
