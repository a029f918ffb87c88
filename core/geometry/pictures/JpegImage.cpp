#include "core/geometry/pictures/JpegImage.h"

#include <array>
#include <csetjmp>
#include <cstdio>

// After <cstdio>: jpeglib.h uses FILE and size_t without including them.
#include <jpeglib.h>

#include <jerror.h>

#include "core/geometry/pictures/ImagePalette.h"
#include "platform/io/ReplaceFile.h"

namespace {

constexpr int kRgbComponents = 3;
constexpr int kBitsPerSample = 8;
constexpr int kGreyBits = 8;
constexpr int kMinRgbBits = 24;

int g_jpegQuality = kDefaultJpegQuality;

// The library's standard error manager with the way back to our reader or
// writer; the library sees only the first member.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // While rows are decoded, running out of data is an error, not a warning.
  bool truncationIsError;
  char message[JMSG_LENGTH_MAX];
};

// Formats the library's message (kept, not shown) and jumps back.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

// A premature end of the file or of the coded data leaves the picture
// incomplete; other warnings are only counted, and nothing is printed.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  constexpr int kWarningLevel = -1;
  if (level != kWarningLevel) return;
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  int code = cinfo->err->msg_code;
  if (manager->truncationIsError && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JpegErrorExit(cinfo);
  cinfo->err->num_warnings++;
}

void JpegOutputMessage(j_common_ptr) {}

jpeg_error_mgr* InitErrorManager(JpegErrorManager& manager) {
  jpeg_error_mgr* err = jpeg_std_error(&manager.pub);
  err->error_exit = JpegErrorExit;
  err->emit_message = JpegEmitMessage;
  err->output_message = JpegOutputMessage;
  manager.truncationIsError = false;
  manager.message[0] = '\0';
  return err;
}

}  // namespace

int GetJpegQuality() { return g_jpegQuality; }

void SetJpegQuality(int quality) { g_jpegQuality = quality; }

int CImageJpgImpl::Read(const std::string& name) {
  if (!name.empty()) fileName = name;
  if (fileName.empty()) {
    if (m_memory) return Decode(nullptr);
    return stream ? Decode(stream) : 0;
  }
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return 0;
  int result = Decode(file);
  std::fclose(file);
  return result;
}

// Rows go straight into the picture, top row first, so its rows need not be
// zeroed first. Sizes are checked before the library or the picture allocates
// anything for them.
int CImageJpgImpl::Decode(std::FILE* file) {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager errors;
  cinfo.err = InitErrorManager(errors);
  volatile bool created = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (created) Release();
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  if (file)
    jpeg_stdio_src(&cinfo, file);
  else
    jpeg_mem_src(&cinfo, m_memory, m_memorySize);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_calc_output_dimensions(&cinfo);
  const int pictureWidth = static_cast<int>(cinfo.output_width);
  const int pictureHeight = static_cast<int>(cinfo.output_height);
  const int pictureBits = kBitsPerSample * cinfo.output_components;
  if (!IsDibSizeAllowed(pictureBits, pictureWidth, pictureHeight)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  errors.truncationIsError = true;
  jpeg_start_decompress(&cinfo);
  if (!CreatePicture(pictureWidth, pictureHeight, pictureBits, -1, DibPixels::kOverwritten)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  created = true;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = bits + static_cast<size_t>(height - 1 - static_cast<int>(cinfo.output_scanline)) * lineBytes;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      jpeg_destroy_decompress(&cinfo);
      Release();
      return 0;
    }
  }
  // Every row is there. A file cut just before its end marker is refused
  // above, not here: the decoder reads ahead while it decodes the last rows
  // and meets the end of the data then. Running out in the finish only ends it.
  errors.truncationIsError = false;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 1;
}

int CImageJpgImpl::Write(const std::string& name) {
  if (!name.empty()) fileName = name;
  if (!CanEncode()) return 0;
  if (fileName.empty()) return stream ? Encode(stream) : 0;
  return orv::WriteFileReplacing(fileName, [this](std::FILE* file) { return Encode(file) != 0; }) ? 1 : 0;
}

// Palette pictures are read one index byte per pixel; direct colours need the
// three bytes per pixel that are passed on; 8-bit pictures without a palette
// are grey levels.
bool CImageJpgImpl::CanEncode() const {
  if (!bits) return false;
  if (imagePalette) return bitsPerPixel >= kGreyBits;
  return bitsPerPixel == kGreyBits || bitsPerPixel >= kMinRgbBits;
}

int CImageJpgImpl::Encode(std::FILE* file) const {
  std::array<JSAMPLE, kDibMaxColors * kRgbComponents> paletteRgb{};
  if (imagePalette) {
    for (int i = 0; i < kDibMaxColors; ++i)
      GetPaletteRGB(imagePalette.get(), i, &paletteRgb[kRgbComponents * i], &paletteRgb[kRgbComponents * i + 1],
                    &paletteRgb[kRgbComponents * i + 2]);
  }
  const bool convert = imagePalette || bitsPerPixel == kGreyBits;

  jpeg_compress_struct cinfo{};
  JpegErrorManager errors;
  cinfo.err = InitErrorManager(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return 0;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = kRgbComponents;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, GetJpegQuality(), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPROW converted = nullptr;
  if (convert)
    converted = static_cast<JSAMPROW>((*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                                static_cast<size_t>(width) * kRgbComponents));
  for (int y = height - 1; y >= 0; --y) {
    JSAMPROW source = bits + static_cast<size_t>(y) * lineBytes;
    JSAMPROW row = source;
    if (convert) {
      for (int x = 0; x < width; ++x) {
        const JSAMPLE* rgb = imagePalette ? &paletteRgb[kRgbComponents * source[x]] : nullptr;
        for (int c = 0; c < kRgbComponents; ++c) converted[kRgbComponents * x + c] = rgb ? rgb[c] : source[x];
      }
      row = converted;
    }
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 1;
}
