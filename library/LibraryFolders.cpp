/*
 * Makes library folders on demand, writes their order files and builds item paths, reporting
 * failure by return value.
 */
#include "library/LibraryFolders.h"

#include <fstream>
#include <system_error>

namespace {

// Entries "ChildFolder:<order>:<case>:<name>" end with CR LF; a case
// character other than L or U keeps the name's case.
constexpr char kEntryKey[] = "ChildFolder:";
constexpr char kKeepCase = 'N';
constexpr char kLineEnd[] = "\r\n";

}  // namespace

// For Parts with chairs and tables, Parts/Parts.kvf gets ChildFolder:1:N:chairs and
// ChildFolder:2:N:tables. The folder's path must not end in a separator, or it has no last name to
// give the file.
bool WriteFolderOrder(const std::filesystem::path& folder, const std::vector<std::string>& children) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (folder.filename().string() + kFolderOrderExtension);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (size_t i = 0; i < children.size(); ++i) {
    out << kEntryKey << (i + 1) << ':' << kKeepCase << ':' << children[i] << kLineEnd;
  }
  // Closing flushes what is buffered, so a late write error still shows in good().
  out.close();
  return !error && out.good();
}

std::string ItemPath(const std::filesystem::path& kindFolder, const std::string& subfolder, const std::string& name,
                     const char* extension) {
  const std::filesystem::path folder = kindFolder / subfolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {};
  return (folder / (name + extension)).string();
}
