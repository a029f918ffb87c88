// Picture files read by name, as documents and libraries name them: a bitmap
// or JPEG file through CBMP::Read, and a JPEG file through the JPEG reader's
// own file path. Both read through a file stream, not from memory. The file
// takes the extension its first bytes suggest, so that the seeds of either
// kind reach their reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/surface/Bmp.h"
#include "fuzz/JpegSize.h"

namespace {

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
  if (!bitmap && ClaimedJpegPixels(data, size) > kMaxFuzzPixels) return 0;
  static const std::string stem = "/tmp/vessaro_fuzz_picture_" + std::to_string(::getpid());
  const std::string path = stem + (bitmap ? ".bmp" : ".jpg");
  if (!WriteAll(path, data, size)) return 0;

  CBMP picture;
  if (picture.Read(path)) {
    // A picture that was read must hold every row it claims.
    picture.To32Bit(nullptr);
  }
  if (!bitmap) {
    CImageJpgImpl image("");
    image.Read(path);
  }
  std::remove(path.c_str());
  return 0;
}
