#pragma once

#include <string>

namespace orv {

// The address at which a browser on this machine fetches `file` over HTTP:
// http://127.0.0.1:<port>/<name>, from a read-only server of the file's
// folder on the loopback address (platform/os/FolderRequest.h says what it
// serves). A page opened from the disk may load neither its scripts' modules
// nor its data; served, it runs as on a web server. Each folder gets one
// server, started on first use and kept while the application runs. Empty
// without an application object, or when no server can listen.
std::string FolderServerUrl(const std::string& file);

}  // namespace orv
