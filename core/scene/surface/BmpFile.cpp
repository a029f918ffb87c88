/*
 * Loads the thumbnail out of a part file and saves a picture as a JPEG or bitmap file. SaveFile
 * checks the extension, the headers and the buffer size before it picks a writer, and both writers
 * index the pixels relying on those checks. In memory 24-bit pixels are blue first and 32-bit
 * pixels red first, so the writers reorder the channels according to the bit count.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Image.h"
#include "core/geometry/pictures/ImageImpl.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/File.h"
#include "platform/io/FileException.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"

// Pictures read from part files and written as picture files.

namespace {

constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;

// The characters are taken as unsigned char because std::tolower is undefined for the negative
// values that a plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Writes the value's bytes as they lie in memory. Headers therefore go field by field:
// BITMAPFILEHEADER has padding after bfType, which a single write would carry into the file.
template <typename T>
bool Put(std::FILE* file, const T& value) {
  return std::fwrite(&value, sizeof value, 1, file) == 1;
}

// The rows as bitmap files hold them: blue first. 32-bit pictures are red
// first in memory; their red and blue change places.
std::vector<uint8_t> FileRows(const CBMP& picture, size_t imageBytes) {
  std::vector<uint8_t> rows(picture.m_pBits.begin(), picture.m_pBits.begin() + static_cast<std::ptrdiff_t>(imageBytes));
  if (picture.GetBitCount() != CBMP::kBitCount32) return rows;
  for (size_t at = 0; at + kRgbaBytes <= rows.size(); at += kRgbaBytes) std::swap(rows[at], rows[at + 2]);
  return rows;
}

// The two headers field by field, as bitmap files lay them out, then the rows.
bool WriteBmp(std::FILE* file, const CBMP& picture, size_t imageBytes) {
  const std::vector<uint8_t> rows = FileRows(picture, imageBytes);
  BITMAPFILEHEADER header = *picture.m_pFileHeader;
  // The size of what is written, whatever edits left in the stored header.
  header.bfSize = static_cast<uint32_t>(kBitmapHeadersSize + imageBytes);
  const BITMAPINFOHEADER& info = *picture.m_pInfoHeader;
  // The order of these calls is the layout of the file, and the first failed write ends the chain.
  // Ten rows of 32 bytes make 320 image bytes and a bfSize of 54 + 320 = 374.
  return Put(file, header.bfType) && Put(file, header.bfSize) && Put(file, header.bfReserved1) &&
         Put(file, header.bfReserved2) && Put(file, header.bfOffBits) && Put(file, info.biSize) &&
         Put(file, info.biWidth) && Put(file, info.biHeight) && Put(file, info.biPlanes) &&
         Put(file, info.biBitCount) && Put(file, info.biCompression) && Put(file, info.biSizeImage) &&
         Put(file, info.biXPelsPerMeter) && Put(file, info.biYPelsPerMeter) && Put(file, info.biClrUsed) &&
         Put(file, info.biClrImportant) && std::fwrite(rows.data(), 1, imageBytes, file) == imageBytes;
}

int WriteJpeg(const std::string& path, const CBMP& picture) {
  CImage image;
  if (!image.CreateImpl(path, kImageFormatJpg) ||
      !image.Create(picture.m_width, picture.m_height, CBMP::kBitCount24, CImageImpl::kColorRgb) || !image.GetBits())
    return 0;
  // 24-bit pictures are blue first, 32-bit ones already red first.
  const bool rgba = picture.GetBitCount() == CBMP::kBitCount32;
  const int pixelBytes = rgba ? kRgbaBytes : kRgbBytes;
  // The image has a row length of its own, which need not equal the picture's stride, so each
  // buffer is stepped by its own.
  const size_t lineBytes = static_cast<size_t>(image.GetLineBytes());
  for (int y = 0; y < picture.m_height; ++y) {
    const uint8_t* source = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride;
    uint8_t* target = image.GetBits() + static_cast<size_t>(y) * lineBytes;
    for (int x = 0; x < picture.m_width; ++x, source += pixelBytes, target += kRgbBytes) {
      target[0] = rgba ? source[0] : source[2];
      target[1] = source[1];
      target[2] = rgba ? source[2] : source[0];
    }
  }
  return image.GetImpl()->Write(path) ? 1 : 0;
}

}  // namespace

int CBMP::ReadThumbnail(const std::string& path) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) return 0;
  try {
    // Declared after the file, so that it is destroyed before the file it reads from, also when an
    // exception leaves the block.
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    LoadArcVersion(ar);
    int32_t flag = 0;
    ar >> flag;
    // A picture record follows only when the flag is set; Read would otherwise take other data for
    // a picture.
    if (flag == 0) return 0;
    Read(ar, this);
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  } catch (const CFileException&) {
    return 0;
  }
}

int CBMP::SaveFile(const std::string& path) const {
  const std::string extension = Lower(GetFileExt(path));
  // The comparison is exact once the case is gone, so "JPG" passes but "jpeg" does not.
  if (extension != "jpg" && extension != "bmp") return 0;
  const int bitCount = GetBitCount();
  if (!HasPixels() || m_width <= 0 || m_height <= 0 || (bitCount != kBitCount24 && bitCount != kBitCount32)) return 0;
  const size_t imageBytes = static_cast<size_t>(m_stride) * static_cast<size_t>(m_height);
  // The writers take stride x height bytes, and 3 or 4 bytes for each pixel of a row, without
  // testing again. A 24-bit picture 10 pixels wide thus needs a stride of at least 30.
  if (m_pBits.size() < imageBytes || m_stride < m_width * (bitCount / 8)) return 0;
  const std::string target = orv::FindFileNoCase(orv::NativePath(path)).string();
  if (extension == "jpg") return WriteJpeg(target, *this);
  return orv::WriteFileReplacing(target, [&](std::FILE* file) { return WriteBmp(file, *this, imageBytes); }) ? 1 : 0;
}
