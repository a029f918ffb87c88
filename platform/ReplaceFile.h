#pragma once

#include <cstdio>
#include <functional>
#include <string>

class CArchive;

namespace orv {

// Saves through a new file beside `path` that is renamed over `path` only when
// `write` succeeded and the file closed cleanly, so a failed save leaves
// neither a partial file nor a damaged earlier one. Returns whether it saved;
// an exception from `write` reaches the caller after the file is closed and removed.
bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The same for a file written through a storing archive (4096-byte buffer).
// Archive and file errors from `write` reach the caller after the temporary
// file is removed; false when the file cannot be created or renamed.
bool SaveArchiveReplacing(const std::string& path, const std::function<void(CArchive&)>& write);

}  // namespace orv
