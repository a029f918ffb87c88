#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folders of the library's four item kinds below its root, and their
// item files' extensions.
inline constexpr char kPartsFolder[] = "Parts";
inline constexpr char kMaterialFolder[] = "Material";
inline constexpr char kTextureFolder[] = "Texture";
inline constexpr char kLampFolder[] = "Lamp";
inline constexpr char kPartsExtension[] = ".kve";
inline constexpr char kMaterialExtension[] = ".kvc";
inline constexpr char kTextureExtension[] = ".kvt";
inline constexpr char kLampExtension[] = ".kvl";
// The extension of a folder's order file, which is named after the folder.
inline constexpr char kFolderOrderExtension[] = ".kvf";

// The size of the pictures that the library lists show beside each item.
inline constexpr int kItemPictureWidth = 73;
inline constexpr int kItemPictureHeight = 60;

// Writes the folder's order file: its sub-folders shown in the given order,
// numbered from 1, with their names as they are. False when it cannot be written.
bool WriteFolderOrder(const std::filesystem::path& folder, const std::vector<std::string>& children);

// The item file `name` + extension in the sub-folder of a kind's folder,
// the folders made; empty when they cannot be made.
std::string ItemPath(const std::filesystem::path& kindFolder, const std::string& subfolder, const std::string& name,
                     const char* extension);
