// Writes the default library into the folder given on the command line.
#include <cstdio>
#include <string>

#include "library/DefaultMaterials.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> failed = WriteDefaultMaterials(argv[1]);
  for (const std::string& path : failed) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return failed.empty() ? 0 : 1;
}
