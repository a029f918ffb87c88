#include "core/scene/viewerfile/KvvImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kRgbBits = 24;
constexpr int32_t kLengthSize = 4;

// The JPEG stream of a 24-bit copy of the picture's first three bytes per pixel.
std::vector<uint8_t> EncodeJpeg(const CBMP& picture, int quality) {
  const int bytesPerPixel = picture.GetBitCount() / kBitsPerByte;
  if (!picture.HasPixels() || bytesPerPixel < kRgbBytes) return {};
  CImageJpgImpl jpeg("");
  if (!jpeg.Create(picture.m_width, picture.m_height, kRgbBits, CImageImpl::kColorRgb)) return {};
  for (int y = 0; y < picture.m_height; ++y) {
    const uint8_t* source = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride;
    uint8_t* row = jpeg.bits + static_cast<size_t>(y) * jpeg.lineBytes;
    for (int x = 0; x < picture.m_width; ++x)
      std::memcpy(row + static_cast<size_t>(x) * kRgbBytes, source + static_cast<size_t>(x) * bytesPerPixel, kRgbBytes);
  }
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  jpeg.stream = stream;
  const int savedQuality = GetJpegQuality();
  SetJpegQuality(quality);
  const int written = jpeg.Write("");
  SetJpegQuality(savedQuality);
  std::fclose(stream);
  std::vector<uint8_t> bytes;
  if (written != 0) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

int32_t WriteImgBlock(CArchive& ar, const CBMP& picture, int quality, bool alpha) {
  const std::vector<uint8_t> jpeg = EncodeJpeg(picture, quality);
  if (jpeg.empty()) return 0;
  const auto length = static_cast<int32_t>(jpeg.size()) + kLengthSize;
  ar << (alpha ? -length : length);
  ar.Write(jpeg.data(), jpeg.size());
  return length;
}

KvvImage ReadImgBlock(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  return ReadImgBlock(ar, length);
}

KvvImage ReadImgBlock(CArchive& ar, int32_t length) {
  KvvImage image;
  image.alpha = length < 0;
  const int64_t total = image.alpha ? -static_cast<int64_t>(length) : length;
  if (total < kLengthSize || static_cast<uint64_t>(total - kLengthSize) > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  std::vector<uint8_t> jpeg(static_cast<size_t>(total - kLengthSize));
  ar.ReadExact(jpeg.data(), jpeg.size());
  CImageJpgImpl decoder("");
  decoder.SetMemory(jpeg.data(), jpeg.size());
  if (!decoder.Read("") || decoder.bitsPerPixel != kRgbBits) throw CArchiveException(CArchiveException::badClass);
  image.picture = std::make_unique<CBMP>();
  if (!image.picture->Create(decoder.width, decoder.height)) throw CArchiveException(CArchiveException::badClass);
  for (int y = 0; y < decoder.height; ++y)
    std::memcpy(image.picture->m_pBits.data() + static_cast<size_t>(y) * image.picture->m_stride,
                decoder.bits + static_cast<size_t>(y) * decoder.lineBytes,
                static_cast<size_t>(decoder.width) * kRgbBytes);
  return image;
}
