#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// After <cstdio>: jpeglib.h uses FILE and size_t without including them.
#include <jpeglib.h>

// The JPEG targets skip pictures larger than this: decoding them only takes
// longer, and the reader's own size limit has its unit tests.
inline constexpr uint64_t kMaxFuzzPixels = uint64_t{1} << 20;

namespace fuzz_jpeg {

struct HeaderErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] inline void HeaderErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<HeaderErrors*>(cinfo->err)->jump, 1);
}

inline void Silent(j_common_ptr, int) {}

}  // namespace fuzz_jpeg

// The picture size a JPEG header claims; 0 when there is no readable header.
inline uint64_t ClaimedJpegPixels(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo{};
  fuzz_jpeg::HeaderErrors errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = fuzz_jpeg::HeaderErrorExit;
  errors.pub.emit_message = fuzz_jpeg::Silent;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  const uint64_t pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}
