// Feeds bytes to the JPEG reader from memory; what it decodes goes back out
// through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/geometry/pictures/JpegImage.h"
#include "fuzz/JpegSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ClaimedJpegPixels(data, size) > kMaxFuzzPixels) return 0;
  CImageJpgImpl image("");
  image.SetMemory(data, size);
  if (!image.Read("")) return 0;

  char* buffer = nullptr;
  size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  if (!out) return 0;
  image.stream = out;
  image.Write("");
  std::fclose(out);
  std::free(buffer);
  return 0;
}
