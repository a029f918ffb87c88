// Installs the suite for the current user: the install directory in the
// registry store becomes the given library folder, unless one is stored.
#include <cstdio>
#include <filesystem>

#include "platform/os/Registry.h"
#include "views/module/Install.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIBRARY_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
  switch (InstallDirectoryIfMissing(folder)) {
    case 1:
      std::printf("Vessaro: install directory %s written to %s\n", folder.c_str(), orv::RegistryFile().c_str());
      return 0;
    case 0:
      return 0;
    default:
      std::fprintf(stderr, "Vessaro: cannot write %s\n", orv::RegistryFile().c_str());
      return 1;
  }
}
