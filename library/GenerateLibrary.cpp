// Writes the default library into the folder given on the command line.
#include <cstdio>
#include <filesystem>
#include <string>

#include "edit/import/dxf/DxfColors.h"
#include "library/DefaultMaterials.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::vector<std::string> failed = WriteDefaultMaterials(argv[1]);
  // The DXF import's materials, one per drawing colour.
  const std::filesystem::path colors = std::filesystem::path(argv[1]) / kDxfColorFile;
  std::error_code ignored;
  std::filesystem::create_directories(colors.parent_path(), ignored);
  if (WriteDxfColorFile(colors.string()) != 0) failed.push_back(colors.string());
  for (const std::string& path : failed) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return failed.empty() ? 0 : 1;
}
