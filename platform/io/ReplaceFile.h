#pragma once

#include <cstdio>
#include <functional>
#include <string>

class CArchive;

namespace orv {

// The one way the system saves a file: through a new file beside `path` that
// is renamed over `path` only when `write` succeeded and the file reached the
// disk (flushed and synced; the folder is synced after the rename), so neither
// a failed save nor a power cut leaves a partial file or a damaged earlier
// one. The new file keeps the owner, group and permissions of the one it
// replaces; through a symbolic link, the file linked to is replaced and the
// link stays. The new file is named <target>.tmp<pid>_<n>; a save that
// succeeds removes those that processes which have ended (killed while
// saving, or cut off by a power cut) left beside the same target, and keeps
// those of processes that still run. Returns whether it saved; an exception
// from `write` reaches the caller after the file is closed and removed.
bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The same for a file written through a storing archive (4096-byte buffer).
// Archive and file errors from `write` and from writing out the archive reach
// the caller after the temporary file is removed; false when the file cannot
// be created, synced or renamed.
bool SaveArchiveReplacing(const std::string& path, const std::function<void(CArchive&)>& write);

}  // namespace orv
