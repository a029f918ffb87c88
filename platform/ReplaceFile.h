#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace orv {

// Saves through a new file beside `path` that is renamed over `path` only when
// `write` succeeded and the file closed cleanly, so a failed save leaves
// neither a partial file nor a damaged earlier one. Returns whether it saved.
bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace orv
