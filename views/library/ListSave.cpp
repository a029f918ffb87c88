#include "views/library/ListSave.h"

#include "platform/io/ArchiveException.h"
#include "platform/io/FileException.h"
#include "platform/io/Path.h"
#include "platform/ui/MessageBox.h"
#include "views/module/FolderChooser.h"
#include "views/module/Messages.h"

namespace fs = std::filesystem;

namespace vw {
namespace {

constexpr unsigned kOverwriteMessage = 3;
constexpr unsigned kWriteErrorMessage = 8;

bool IsReserved(unsigned char c) {
  constexpr std::string_view kReserved = "\\/:*?\"<>|";
  return c < 0x20 || c == 0x7F || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string ListFileName(std::string_view name, std::string_view extension) {
  std::string file;
  file.reserve(name.size() + extension.size());
  for (const char c : name) {
    file += IsReserved(static_cast<unsigned char>(c)) ? '_' : c;
  }
  for (size_t at = file.find(".."); at != std::string::npos; at = file.find("..", at)) {
    file.replace(at, 2, "__");
  }
  file += extension;
  return file;
}

std::optional<fs::path> ChooseListPath(std::string& folder, std::string_view name, std::string_view extension) {
  const std::string chosen = ChooseFolder(orv::NativePath(folder).string());
  if (chosen.empty()) {
    return std::nullopt;
  }
  const fs::path file = ListFileName(name, extension);
  const fs::path path = fs::path(chosen) / file;
  // The file name holds no separator, so this only fails for a name the
  // file system cannot take at all.
  if (path.parent_path() != fs::path(chosen) || path.filename() != file) {
    ShowMsg(kWriteErrorMessage, path.string());
    return std::nullopt;
  }
  std::error_code error;
  // The savers replace a file that differs only in case, as Windows would.
  if (fs::exists(orv::FindFileNoCase(path), error) && ShowMsg(kOverwriteMessage, path.string()) != orv::IDYES) {
    return std::nullopt;
  }
  folder = chosen;
  return path;
}

bool SaveListFile(const fs::path& path, const std::function<int(const std::string& path)>& save) {
  int saved = 0;
  try {
    saved = save(path.string());
  } catch (const CArchiveException&) {
    // A name with characters the file's code page lacks, for one.
  } catch (const CFileException&) {
  }
  if (!saved) {
    ShowMsg(kWriteErrorMessage, path.string());
  }
  return saved != 0;
}

}  // namespace vw
