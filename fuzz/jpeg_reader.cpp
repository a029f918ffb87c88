#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// After <cstdio>: jpeglib.h uses FILE and size_t without including them.
#include <jpeglib.h>

#include "core/geometry/JpegImage.h"

// Feeds bytes to the JPEG reader from memory; what it decodes goes back out
// through the writer.
namespace {

// Larger pictures are skipped: decoding them only takes longer, and the
// reader's own size limit has its unit tests.
constexpr uint64_t kMaxFuzzPixels = uint64_t{1} << 20;

struct HeaderErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void HeaderErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<HeaderErrors*>(cinfo->err)->jump, 1);
}

void Silent(j_common_ptr, int) {}

// The picture size the header claims; 0 when there is no readable header.
uint64_t ClaimedPixels(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo{};
  HeaderErrors errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = HeaderErrorExit;
  errors.pub.emit_message = Silent;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  uint64_t pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ClaimedPixels(data, size) > kMaxFuzzPixels) return 0;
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
