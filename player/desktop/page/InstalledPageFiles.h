#pragma once

#include <string>

namespace kvv {

// The install directory's folder that holds the page control's files and the
// page template that the installation gives the page settings.
inline constexpr char kPageFilesFolder[] = "WebPlayer";
inline constexpr char kPageTemplateName[] = "page-template.htm";

// Where the page writer takes the page control's files from: the page files
// folder of the install directory stored in the suite's key; empty when no
// install directory is stored.
std::string InstalledPageFiles();

}  // namespace kvv
