#pragma once

#include <string>

// What installing the suite writes: the install directory in the suite's
// registry key, so that the control module starts without asking for it.
// An install directory already stored is the user's and stays. 1 when the
// folder was written, 0 when one was there, -1 when the store cannot be
// written.
int InstallDirectoryIfMissing(const std::string& folder);
