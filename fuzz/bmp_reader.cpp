// Bitmap files as CBMP::ReadBmp reads them from an open stream: damaged
// input must end in a refusal, never in a crash or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/scene/surface/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::tmpfile();
  if (!file) return 0;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return 0;
  }
  std::rewind(file);
  CBMP picture;
  if (picture.ReadBmp(file)) {
    // A picture that was read must hold every row it claims.
    picture.To32Bit(nullptr);
    picture.Gamma(2.0, 0);
  }
  std::fclose(file);
  return 0;
}
