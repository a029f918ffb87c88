// Picture files read by name, as documents and libraries name them: a bitmap
// or JPEG file through CBMP::Read, and a JPEG file through the JPEG reader's
// own file path. Both read through a file stream, not from memory. The file
// takes the extension its first bytes suggest, so that the seeds of either
// kind reach their reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/surface/Bmp.h"
#include "fuzz/InputFile.h"
#include "fuzz/JpegSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
  if (!bitmap && ClaimedJpegPixels(data, size) > kMaxFuzzPixels) return 0;
  const FuzzInputFile input("picture", bitmap ? ".bmp" : ".jpg", data, size);
  if (!input.Written()) return 0;
  const std::string& path = input.Path();

  CBMP picture;
  if (picture.Read(path)) {
    // A picture that was read must hold every row it claims.
    picture.To32Bit(nullptr);
  }
  if (!bitmap) {
    CImageJpgImpl image("");
    image.Read(path);
  }
  return 0;
}
