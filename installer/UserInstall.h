#pragma once

#include <filesystem>
#include <string>

#include "shell/app/RegValue.h"

// Installing the suite for the current user: the default library and the
// user guide go into the user's data folder, and the registry store learns
// where they are.

// The user's data folder of the suite: $XDG_DATA_HOME/vessaro, else
// ~/.local/share/vessaro.
std::filesystem::path UserDataFolder();

// Copies the library's folders (not the build's own files beside them) into
// `target`, each file only when the copy there is missing or older. The
// number of files copied; -1 when one could not be copied.
int CopyLibrary(const std::filesystem::path& source, const std::filesystem::path& target);

// The name of the user guide inside the installed library.
inline constexpr char kGuideFileName[] = "Vessaro.html";

// Stores the guide's path as the help file when none is stored or the one
// stored is gone. 1 written, 0 kept, -1 when the store cannot be written.
int HelpFileIfMissing(const std::string& guide);

// Gives the page settings the installed page template when they have none
// or the one they name is gone. 1 written, 0 kept, -1 when the store cannot
// be written.
int PageTemplateIfMissing(const std::string& pageTemplate);

// The whole install step: library and guide copied into the data folder,
// the install directory stored when none is, the help file and the page
// template as above.
// Empty when everything was done, else what failed, for the user.
std::string InstallForUser(const std::filesystem::path& library, const std::filesystem::path& guide);
