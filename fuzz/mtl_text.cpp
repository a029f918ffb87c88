// Material text files in both formats: damaged input must end in the
// reader's error, never in a crash or a huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "edit/import/mtl/Mtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_mtl_" + std::to_string(::getpid()) + ".mtl";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;
  ReadMtl(path);
  DelAllMtl();
  return 0;
}
