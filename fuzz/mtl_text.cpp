// Material text files in both formats: damaged input must end in the
// reader's error, never in a crash or a huge allocation.
#include <cstddef>
#include <cstdint>

#include "edit/import/mtl/Mtl.h"
#include "fuzz/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInputFile input("mtl", ".mtl", data, size);
  if (!input.Written()) return 0;
  ReadMtl(input.Path());
  DelAllMtl();
  return 0;
}
