// JPEG pictures in the browser build: the browser decodes them, waited for
// through Asyncify; the viewer never encodes one.
#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"

#include "core/geometry/pictures/Dib.h"

namespace {

constexpr int kBitsPerSample = 8;
constexpr int kRgbaComponents = 4;

int g_jpegQuality = kDefaultJpegQuality;

}  // namespace

// Decodes the JPEG at `source` into RGBA rows, top row first, in a buffer of its
// own (`*out`, freed by the caller); writes width, height and the JPEG's
// component count into `size`; false when the browser cannot decode it.
EM_ASYNC_JS(int, WebDecodeJpeg, (const unsigned char* source, int length, unsigned char** out, int* size), {
  try {
    const bytes = HEAPU8.slice(source, source + length);
    let components = 0;
    for (let at = 2; at + 9 < bytes.length && bytes[at] == 0xFF;) {
      const marker = bytes[at + 1];
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        components = bytes[at + 9];
        break;
      }
      at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    }
    if (components != 1 && components != 3) return 0;
    const picture = await createImageBitmap(new Blob([bytes],
                                                     {
                                                       type:
                                                         "image/jpeg"
                                                     }),
                                            {colorSpaceConversion : "none", premultiplyAlpha : "none"});
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    const rgba = context.getImageData(0, 0, picture.width, picture.height).data;
    const buffer = _malloc(rgba.length);
    if (!buffer) return 0;
    HEAPU8.set(rgba, buffer);
    HEAP32[out >> 2] = buffer;
    HEAP32[size >> 2] = picture.width;
    HEAP32[(size >> 2) + 1] = picture.height;
    HEAP32[(size >> 2) + 2] = components;
    return 1;
  } catch (e) {
    return 0;
  }
});

int GetJpegQuality() { return g_jpegQuality; }
void SetJpegQuality(int quality) { g_jpegQuality = quality; }

int CImageJpgImpl::Read(const std::string&) {
  if (!m_memory) return 0;
  unsigned char* rgba = nullptr;
  int size[3] = {};
  if (!WebDecodeJpeg(m_memory, static_cast<int>(m_memorySize), &rgba, size)) return 0;
  const std::vector<unsigned char> pixels(rgba, rgba + static_cast<size_t>(size[0]) * size[1] * kRgbaComponents);
  std::free(rgba);
  const int components = size[2];
  if (!IsDibSizeAllowed(kBitsPerSample * components, size[0], size[1]) ||
      !CreatePicture(size[0], size[1], kBitsPerSample * components, -1, DibPixels::kOverwritten))
    return 0;
  // Rows are stored bottom-up; a grey picture keeps one channel.
  for (int y = 0; y < height; ++y) {
    const unsigned char* source = pixels.data() + static_cast<size_t>(y) * width * kRgbaComponents;
    uint8_t* row = bits + static_cast<size_t>(height - 1 - y) * lineBytes;
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) row[x * components + c] = source[x * kRgbaComponents + c];
    }
  }
  return 1;
}

int CImageJpgImpl::Write(const std::string&) { return 0; }
bool CImageJpgImpl::CanEncode() const { return false; }
int CImageJpgImpl::Decode(std::FILE*) { return 0; }
int CImageJpgImpl::Encode(std::FILE*) const { return 0; }
