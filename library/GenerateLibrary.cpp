// Writes the default library into the folder given on the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "edit/import/dxf/DxfColors.h"
#include "library/DefaultMaterials.h"
#include "library/PartThumbnail.h"
#include "library/SampleLibrary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // Mesa's software rasteriser draws the part thumbnails alike on every
  // machine, with or without a graphics card, on this thread alone.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("LP_NUM_THREADS", "0", 1);
  // Without thumbnails the parts list would show bare names: no library
  // rather than half of one.
  std::unique_ptr<PartThumbnailer> thumbnailer = PartThumbnailer::Create();
  if (!thumbnailer) {
    std::fprintf(stderr, "cannot make an off-screen GL context (Mesa's EGL) for the part thumbnails\n");
    return 1;
  }
  std::vector<std::string> failed;
  try {
    failed = WriteDefaultMaterials(argv[1]);
    // The DXF import's materials, one per drawing colour.
    const std::filesystem::path colors = std::filesystem::path(argv[1]) / kDxfColorFile;
    std::error_code ignored;
    std::filesystem::create_directories(colors.parent_path(), ignored);
    if (WriteDxfColorFile(colors.string()) != 0) failed.push_back(colors.string());
    for (const std::string& path : WriteSampleLibrary(argv[1], *thumbnailer)) failed.push_back(path);
  } catch (const std::exception& error) {
    // A writer's file or archive error, such as a full disk.
    std::fprintf(stderr, "the library could not be written: %s\n", error.what());
    return 1;
  }
  for (const std::string& path : failed) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return failed.empty() ? 0 : 1;
}
