#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

// Pieces of the paths that the view documents save to.
namespace vw {

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The extension of a path's file name without the dot; "" when it has none.
inline std::string ExtensionOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return extension.empty() ? extension : extension.substr(1);
}

// The path without the extension of its file name.
inline std::string WithoutExtension(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return path.substr(0, path.size() - extension.size());
}

inline std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace vw
