// Installs the suite for the current user: the default library and the user
// guide into the user's data folder, and their places into the registry
// store, keeping what the user has stored already.
#include <cstdio>
#include <filesystem>
#include <string>

#include "installer/UserInstall.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LIBRARY_FOLDER GUIDE_FILE\n", argv[0]);
    return 2;
  }
  const std::string failure = InstallForUser(argv[1], argv[2]);
  if (!failure.empty()) {
    std::fprintf(stderr, "Vessaro: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
