#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// "ﾘｽﾄに保存" of the item dialogs: an edited material, texture or lamp is
// written as an item file into a library folder the user picks.
namespace vw {

// The file name of an item called `name`: path separators, "..", drive
// colons, control characters and the characters no file name may hold become
// "_", so that the name cannot lead out of the folder. The item keeps its name
// inside the file as typed.
std::string ListFileName(std::string_view name, std::string_view extension);

// Asks for a folder, starting in `folder` (the module's folder of this kind
// of item), builds the item's path there, and asks before replacing a file;
// then the chosen folder becomes `folder`. Nothing when the user stopped.
std::optional<std::filesystem::path> ChooseListPath(std::string& folder, std::string_view name,
                                                    std::string_view extension);

// Runs `save` (1 when it wrote the file) and reports a file that could not be
// written, with its path; true when it was written.
bool SaveListFile(const std::filesystem::path& path, const std::function<int(const std::string& path)>& save);

}  // namespace vw
