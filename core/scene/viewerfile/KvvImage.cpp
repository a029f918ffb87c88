/*
 * Turns pictures into length-prefixed JPEG records and back. Writing repacks the pixels into three
 * components, compresses them in memory and puts the length in front, with its sign carrying the
 * alpha mark. Reading checks the length against the archive, takes the whole JPEG out, decodes it
 * and copies the pixels into a new blue-first picture. The component order is not in the record,
 * so the caller must pass the one it was written with.
 */
#include "core/scene/viewerfile/KvvImage.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;
constexpr int kRgbBits = 24;
constexpr int32_t kLengthSize = 4;

// Where a pixel's red and blue bytes lie in a CBMP: 24-bit pictures are
// blue first, 32-bit ones red first.
struct PixelLayout {
  int bytes = 0;
  int red = 0;
  int blue = 0;
};

PixelLayout LayoutOf(const CBMP& picture) {
  const int bytes = picture.GetBitCount() / kBitsPerByte;
  // Any other depth gets the blue-first layout; depths below 24 bits are turned away by EncodeJpeg
  // before the offsets are used.
  if (bytes == kRgbaBytes) return {bytes, 0, 2};
  return {bytes, 2, 0};
}

// The JPEG stream of the picture, its components in `order`.
std::vector<uint8_t> EncodeJpeg(const CBMP& picture, int quality, KvvImageOrder order) {
  const PixelLayout layout = LayoutOf(picture);
  if (!picture.HasPixels() || layout.bytes < kRgbBytes) return {};
  CImageJpgImpl jpeg("");
  if (!jpeg.Create(picture.m_width, picture.m_height, kRgbBits, CImageImpl::kColorRgb)) return {};
  // Only the outer two components depend on the order; green is in the middle either way. A 32-bit
  // picture written as kBgr takes source bytes 2, 1, 0.
  const int first = order == KvvImageOrder::kRgb ? layout.red : layout.blue;
  const int third = order == KvvImageOrder::kRgb ? layout.blue : layout.red;
  for (int y = 0; y < picture.m_height; ++y) {
    // Each row starts from its own stride, as the two buffers may pad their lines differently.
    const uint8_t* source = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride;
    uint8_t* row = jpeg.bits + static_cast<size_t>(y) * jpeg.lineBytes;
    for (int x = 0; x < picture.m_width; ++x, source += layout.bytes, row += kRgbBytes) {
      row[0] = source[first];
      row[1] = source[1];
      row[2] = source[third];
    }
  }
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  jpeg.stream = stream;
  // The quality is a setting shared beyond this call, so the old value is put back right after the
  // write.
  const int savedQuality = GetJpegQuality();
  SetJpegQuality(quality);
  const int written = jpeg.Write("");
  SetJpegQuality(savedQuality);
  // Closing flushes the stream and settles buffer and size, so it must come before they are read.
  // The buffer belongs to the caller and is released with free.
  std::fclose(stream);
  std::vector<uint8_t> bytes;
  if (written != 0) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

int32_t WriteImgBlock(CArchive& ar, const CBMP& picture, int quality, bool alpha, KvvImageOrder order) {
  const std::vector<uint8_t> jpeg = EncodeJpeg(picture, quality, order);
  if (jpeg.empty()) return 0;
  // The length counts its own four bytes: a 1000-byte JPEG is stored as 1004, or -1004 for alpha,
  // and 1004 is returned in both cases.
  const auto length = static_cast<int32_t>(jpeg.size()) + kLengthSize;
  ar << (alpha ? -length : length);
  ar.Write(jpeg.data(), jpeg.size());
  return length;
}

KvvImage ReadImgBlock(CArchive& ar, KvvImageOrder order) {
  int32_t length = 0;
  ar >> length;
  return ReadImgBlock(ar, length, order);
}

KvvImage ReadImgBlock(CArchive& ar, int32_t length, KvvImageOrder order) {
  KvvImage image;
  image.alpha = length < 0;
  // Widened before negating, since the lowest int32 has no positive counterpart in 32 bits.
  const int64_t total = image.alpha ? -static_cast<int64_t>(length) : length;
  if (total < kLengthSize) return image;
  // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
  // archive holds.
  if (static_cast<uint64_t>(total - kLengthSize) > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  std::vector<uint8_t> jpeg(static_cast<size_t>(total - kLengthSize));
  ar.ReadExact(jpeg.data(), jpeg.size());
  CImageJpgImpl decoder("");
  decoder.SetMemory(jpeg.data(), jpeg.size());
  // The record's bytes are already consumed here, so after a failed decode the archive still
  // stands at the next field.
  if (!decoder.Read("") || decoder.bitsPerPixel != kRgbBits) return image;
  auto picture = std::make_unique<CBMP>();
  if (!picture->Create(decoder.width, decoder.height)) return image;
  image.picture = std::move(picture);
  // The decoder gives the components in the record's order; the picture is blue first.
  const bool swap = order == KvvImageOrder::kRgb;
  // For kRgb the outer components trade places, so source byte 2 becomes the blue byte 0; for kBgr
  // they are copied straight.
  for (int y = 0; y < decoder.height; ++y) {
    const uint8_t* source = decoder.bits + static_cast<size_t>(y) * decoder.lineBytes;
    uint8_t* target = image.picture->m_pBits.data() + static_cast<size_t>(y) * image.picture->m_stride;
    for (int x = 0; x < decoder.width; ++x, source += kRgbBytes, target += kRgbBytes) {
      target[0] = source[swap ? 2 : 0];
      target[1] = source[1];
      target[2] = source[swap ? 0 : 2];
    }
  }
  return image;
}
