/*
 * Keeps a picture as bitmap headers plus rows of pixels, fills it from BMP or JPEG files or from
 * an archive record, and converts, recolours, resizes and draws it. The info header, m_width,
 * m_height, m_stride and m_pBits describe one picture and have to change together: archiving goes
 * by the header, the pixel loops by the members. The BMP and archive readers fill a local picture
 * and move it into place as their last step, so input they refuse leaves the target as it was.
 */
#include "core/scene/surface/Bmp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Dib.h"
#include "core/geometry/pictures/Image.h"
#include "platform/drawing/RgbSurface.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;
constexpr int kGreyBits = 8;
constexpr uint16_t kPlanes = 1;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kTransparent = 0;
constexpr double kMaxChannel = 255.0;
constexpr int kGammaLevels = 256;
// Gamma refuses smaller powers, so 1 / power never divides by zero and stays at or below 1000.
constexpr double kMinGammaPower = 0.001;

// Pixel byte order of the two layouts: blue, green, red for 24 bits; red,
// green, blue, alpha for 32 bits.
constexpr int kBgrBlue = 0;
constexpr int kBgrGreen = 1;
constexpr int kBgrRed = 2;

// DIB rows end on a four-byte boundary, so a stride can exceed width times pixel size: 5 pixels of
// 24 bits take 15 bytes and a row of 16. The size_t result keeps the stride times height products
// out of int.
size_t RowBytes(int bitCount, int width) { return static_cast<size_t>(DibLineBytes(bitCount, width)); }

// Fields not set here stay 0, among them biSizeImage, which the format allows for BI_RGB. A
// positive biHeight means that the rows run bottom-up.
BITMAPINFOHEADER MakeInfoHeader(int width, int height, uint16_t bitCount) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(BITMAPINFOHEADER);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = kPlanes;
  info.biBitCount = bitCount;
  info.biCompression = BI_RGB;
  return info;
}

// bfSize counts the headers too: a 2 x 2 picture of 24 bits has two rows of 8 bytes, so 16 + 54 =
// 70.
BITMAPFILEHEADER MakeFileHeader(size_t imageBytes) {
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapFileType;
  file.bfSize = static_cast<uint32_t>(imageBytes + kBitmapHeadersSize);
  file.bfOffBits = kBitmapHeadersSize;
  return file;
}

// Copies the bytes in the machine's own order, without swapping. A short read gives false, and the
// && chains of the header readers then stop at that field.
template <typename T>
bool ReadField(std::FILE* file, T& value) {
  return std::fread(&value, sizeof value, 1, file) == 1;
}

// Read field by field because the file holds 14 packed bytes, while a struct with a 4-byte bfSize
// after a 2-byte bfType may carry padding between them.
bool ReadFileHeader(std::FILE* file, BITMAPFILEHEADER& header) {
  return ReadField(file, header.bfType) && ReadField(file, header.bfSize) && ReadField(file, header.bfReserved1) &&
         ReadField(file, header.bfReserved2) && ReadField(file, header.bfOffBits);
}

bool ReadInfoHeader(std::FILE* file, BITMAPINFOHEADER& info) {
  return ReadField(file, info.biSize) && ReadField(file, info.biWidth) && ReadField(file, info.biHeight) &&
         ReadField(file, info.biPlanes) && ReadField(file, info.biBitCount) && ReadField(file, info.biCompression) &&
         ReadField(file, info.biSizeImage) && ReadField(file, info.biXPelsPerMeter) &&
         ReadField(file, info.biYPelsPerMeter) && ReadField(file, info.biClrUsed) &&
         ReadField(file, info.biClrImportant);
}

// Bytes from the current position to the end; the largest value when the
// stream cannot tell.
uint64_t BytesLeft(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return std::numeric_limits<uint64_t>::max();
  const long end = std::ftell(file);
  // The position must be restored, since ReadBmp reads the pixels from it next. With the largest
  // value as the answer its size check lets any image through, and the count returned by fread
  // decides instead.
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(end - here);
}

// What our reader takes: "BM", the pixels right after the two headers, 24
// bits, uncompressed, bottom-up and not empty. Other type words mark layouts
// whose headers differ; read as these they would give garbage pixels.
bool IsReadableBmp(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info) {
  // The size check comes last, so it sees only positive dimensions. A negative biHeight, which
  // marks top-down rows, is refused.
  return file.bfType == kBitmapFileType && file.bfOffBits == kBitmapHeadersSize &&
         info.biBitCount == CBMP::kBitCount24 && info.biCompression == BI_RGB && info.biWidth > 0 &&
         info.biHeight > 0 && IsDibSizeAllowed(CBMP::kBitCount24, info.biWidth, info.biHeight);
}

// The field order here and in WriteInfoHeader must stay equal to that of the archive overloads of
// ReadFileHeader and ReadInfoHeader, or stored records no longer read back.
void WriteFileHeader(CArchive& ar, const BITMAPFILEHEADER& file) {
  ar << file.bfType << file.bfSize << file.bfReserved1 << file.bfReserved2 << file.bfOffBits;
}

void WriteInfoHeader(CArchive& ar, const BITMAPINFOHEADER& info) {
  ar << info.biSize << info.biWidth << info.biHeight << info.biPlanes << info.biBitCount << info.biCompression
     << info.biSizeImage << info.biXPelsPerMeter << info.biYPelsPerMeter << info.biClrUsed << info.biClrImportant;
}

void ReadFileHeader(CArchive& ar, BITMAPFILEHEADER& file) {
  ar >> file.bfType >> file.bfSize >> file.bfReserved1 >> file.bfReserved2 >> file.bfOffBits;
}

void ReadInfoHeader(CArchive& ar, BITMAPINFOHEADER& info) {
  ar >> info.biSize >> info.biWidth >> info.biHeight >> info.biPlanes >> info.biBitCount >> info.biCompression >>
      info.biSizeImage >> info.biXPelsPerMeter >> info.biYPelsPerMeter >> info.biClrUsed >> info.biClrImportant;
}

// Being noreturn, it lets callers go on below it without a return. Write uses it as well, when a
// record ends beyond the range of its 32-bit offset.
[[noreturn]] void ThrowDamaged(int cause) { throw CArchiveException(cause); }

// The averages of the first three bytes of every pixel, each 0 to 1.
void StoreAverages(const std::array<uint64_t, kRgbBytes>& sums, uint64_t pixels, float* averages) {
  // Without pixels the scale is 0 and so are the averages, instead of a division by zero. Two
  // pixels with channel values 255 and 0 give 255 / (2 * 255) = 0.5.
  const double scale = pixels > 0 ? 1.0 / (static_cast<double>(pixels) * kMaxChannel) : 0.0;
  for (int c = 0; c < kRgbBytes; ++c) averages[c] = static_cast<float>(static_cast<double>(sums[c]) * scale);
}

// A black 24-bit w x h canvas of the given stride with the source (24 or
// 32 bits, with pixels) scaled into it by the nearest pixel, aspect kept and
// centred.
std::vector<uint8_t> FitCanvas(const CBMP& source, int w, int h, size_t stride) {
  // Needs w and h above zero and a source with positive dimensions. The result is a separate
  // buffer, so ScaleFit can pass the very picture whose pixels it then replaces.
  std::vector<uint8_t> canvas(stride * static_cast<size_t>(h), 0);
  const int pixelBytes = source.GetBitCount() / kBitsPerByte;
  const double aspect = static_cast<double>(source.m_height) / source.m_width;
  int drawnWidth = w;
  int drawnHeight = h;
  int column = 0;
  int row = 0;
  // A source relatively taller than the canvas fills its height and gets side bars; otherwise it
  // fills the width. A 100 x 200 source in 100 x 100 has aspect 2, so it is drawn 50 wide from
  // column 25; a 200 x 100 source is drawn 50 high from row 25.
  if (aspect >= static_cast<double>(h) / w) {
    drawnWidth = std::min(w, static_cast<int>(h / aspect));
    column = (w - drawnWidth) / 2;
  } else {
    drawnHeight = std::min(h, static_cast<int>(aspect * w));
    row = (h - drawnHeight) / 2;
  }
  // A very narrow or flat source can truncate to a drawn size of 0. The loops then do not run, so
  // the divisions by drawnWidth and drawnHeight are not reached and the canvas stays black.
  for (int i = 0; i < drawnHeight; ++i) {
    // The 64-bit product cannot overflow, and the quotient stays below the source height: with 200
    // rows drawn as 50, the last i of 49 gives row 196.
    const size_t sourceRow = static_cast<size_t>(int64_t{i} * source.m_height / drawnHeight);
    const uint8_t* sourceBits = source.m_pBits.data() + sourceRow * source.m_stride;
    uint8_t* target = canvas.data() + static_cast<size_t>(i + row) * stride + static_cast<size_t>(column) * kRgbBytes;
    for (int j = 0; j < drawnWidth; ++j, target += kRgbBytes) {
      const uint8_t* pixel = sourceBits + static_cast<size_t>(int64_t{j} * source.m_width / drawnWidth) * pixelBytes;
      // 32-bit pixels are red first; the canvas is blue first.
      const bool rgba = pixelBytes == kRgbaBytes;
      target[kBgrBlue] = rgba ? pixel[2] : pixel[kBgrBlue];
      target[kBgrGreen] = pixel[1];
      target[kBgrRed] = rgba ? pixel[0] : pixel[kBgrRed];
    }
  }
  return canvas;
}

}  // namespace

// The headers are held by unique pointers, so each copy gets its own; a missing header stays
// missing.
CBMP::CBMP(const CBMP& other)
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride), m_pBits(other.m_pBits) {
  if (other.m_pFileHeader) m_pFileHeader = std::make_unique<BITMAPFILEHEADER>(*other.m_pFileHeader);
  if (other.m_pInfoHeader) m_pInfoHeader = std::make_unique<BITMAPINFOHEADER>(*other.m_pInfoHeader);
}

CBMP& CBMP::operator=(const CBMP& other) {
  // The copy is made in full before anything here changes, so a failed allocation leaves this
  // picture intact. The temporary must go to a move assignment; without one this line would call
  // itself.
  if (this != &other) *this = CBMP(other);
  return *this;
}

void CBMP::Free() {
  m_pFileHeader.reset();
  m_pInfoHeader.reset();
  // Swapping with an empty vector gives the memory back, which clear() need not do. m_width,
  // m_height and m_stride keep their old values, so they do not tell whether there are pixels.
  std::vector<uint8_t>().swap(m_pBits);
}

// A refused size returns 0 before anything is freed. A 24-bit picture that already has the size
// keeps its old pixels, while a newly made one is black, so callers that need a definite content
// must write every pixel. HasPixels has to imply an info header, here and in the methods below.
int CBMP::Create(int w, int h) {
  if (w <= 0 || h <= 0 || !IsDibSizeAllowed(kBitCount24, w, h)) return 0;
  // Only a 24-bit picture is kept: callers write three-byte pixels into it.
  if (HasPixels() && m_pInfoHeader->biWidth == w && m_pInfoHeader->biHeight == h &&
      m_pInfoHeader->biBitCount == kBitCount24)
    return 1;
  Free();
  m_width = w;
  m_height = h;
  m_stride = static_cast<int>(RowBytes(kBitCount24, w));
  const size_t imageBytes = static_cast<size_t>(m_stride) * static_cast<size_t>(h);
  m_pInfoHeader = std::make_unique<BITMAPINFOHEADER>(MakeInfoHeader(w, h, kBitCount24));
  m_pFileHeader = std::make_unique<BITMAPFILEHEADER>(MakeFileHeader(imageBytes));
  m_pBits.resize(imageBytes);
  return 1;
}

// The file extension, not the content, chooses the decoder. A file that cannot be opened leaves
// the picture untouched; one that opens but cannot be decoded, or has another extension, leaves
// the current size with all bytes zero.
int CBMP::Read(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  int result = 0;
  switch (GetImageType(GetFileExt(path))) {
    case kImageFormatJpg:
      result = ReadJpeg(file);
      break;
    case kImageFormatBmp:
      result = ReadBmp(file);
      break;
    default:
      break;
  }
  std::fclose(file);
  if (result) return 1;
  std::fill(m_pBits.begin(), m_pBits.end(), uint8_t{0});
  return 0;
}

int CBMP::ReadBmp(std::FILE* file) {
  if (!file) return 0;
  CBMP read;
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER info{};
  if (!ReadFileHeader(file, fileHeader) || !ReadInfoHeader(file, info) || !IsReadableBmp(fileHeader, info)) return 0;
  // The stride is worked out from the width, as the file does not store it; biSizeImage is not
  // consulted.
  const size_t stride = RowBytes(kBitCount24, info.biWidth);
  const size_t imageBytes = stride * static_cast<size_t>(info.biHeight);
  // A size that the file cannot hold allocates nothing.
  if (imageBytes > BytesLeft(file)) return 0;
  read.m_pBits.resize(imageBytes);
  if (std::fread(read.m_pBits.data(), 1, imageBytes, file) != imageBytes) return 0;
  read.m_width = info.biWidth;
  read.m_height = info.biHeight;
  read.m_stride = static_cast<int>(stride);
  read.m_pFileHeader = std::make_unique<BITMAPFILEHEADER>(fileHeader);
  read.m_pInfoHeader = std::make_unique<BITMAPINFOHEADER>(info);
  *this = std::move(read);
  return 1;
}

// The JPEG rows are bottom-up like ours, red, green, blue, or one grey byte
// per pixel.
int CBMP::ReadJpeg(std::FILE* file) {
  if (!file) return 0;
  CImage image;
  image.CreateImpl("", kImageFormatJpg);
  image.GetImpl()->stream = file;
  image.Load("", kImageFormatJpg);
  const int bits = image.GetBitsPerPixel();
  if (!image.IsValid() || !image.GetBits() || (bits != kGreyBits && bits != kBitCount24)) return 0;
  // Create may hand back the old pixels when the size matches; the loop below overwrites every one
  // of them.
  if (!Create(image.GetWidth(), image.GetHeight())) return 0;
  const size_t sourceStride = static_cast<size_t>(image.GetLineBytes());
  const int sourceBytes = bits / kBitsPerByte;
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* source = image.GetBits() + static_cast<size_t>(y) * sourceStride;
    uint8_t* target = m_pBits.data() + static_cast<size_t>(y) * m_stride;
    for (int x = 0; x < m_width; ++x, source += sourceBytes, target += kRgbBytes) {
      const bool grey = sourceBytes == 1;
      // A grey byte goes to all three channels. For colour, bytes 0 and 2 change places, since the
      // source is red first and the 24-bit layout blue first.
      target[kBgrBlue] = grey ? source[0] : source[2];
      target[kBgrGreen] = grey ? source[0] : source[1];
      target[kBgrRed] = source[0];
    }
  }
  return 1;
}

// The averages come out as red, green, blue, and black pixels count in them although they become
// transparent. A picture already at 32 bits returns 1 without averages but 0 after filling them,
// so 0 alone does not mean that nothing was stored. Without 24-bit or 32-bit pixels the averages
// are not written.
int CBMP::To32Bit(float* averages) {
  const uint64_t pixels = static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height);
  std::array<uint64_t, kRgbBytes> sums{};
  if (GetBitCount() == kBitCount32 && HasPixels()) {
    if (!averages) return 1;
    for (int y = 0; y < m_height; ++y) {
      const uint8_t* row = m_pBits.data() + static_cast<size_t>(y) * m_stride;
      for (int x = 0; x < m_width; ++x)
        for (int c = 0; c < kRgbBytes; ++c) sums[c] += row[x * kRgbaBytes + c];
    }
    StoreAverages(sums, pixels, averages);
    return 0;
  }
  if (GetBitCount() != kBitCount24 || !HasPixels()) return 0;
  const size_t stride = RowBytes(kBitCount32, m_width);
  // Four-byte pixels do not fit in the old rows, so a second buffer is filled and the header,
  // stride and pixels are switched together afterwards.
  std::vector<uint8_t> converted(stride * static_cast<size_t>(m_height));
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* source = m_pBits.data() + static_cast<size_t>(y) * m_stride;
    uint8_t* target = converted.data() + static_cast<size_t>(y) * stride;
    for (int x = 0; x < m_width; ++x, source += kRgbBytes, target += kRgbaBytes) {
      target[0] = source[kBgrRed];
      target[1] = source[kBgrGreen];
      target[2] = source[kBgrBlue];
      // Pure black is the see-through colour of the system's pictures.
      const bool black = target[0] == 0 && target[1] == 0 && target[2] == 0;
      target[3] = black ? kTransparent : kOpaque;
      for (int c = 0; c < kRgbBytes; ++c) sums[c] += target[c];
    }
  }
  m_pInfoHeader->biBitCount = kBitCount32;
  m_pInfoHeader->biCompression = BI_RGB;
  m_stride = static_cast<int>(stride);
  m_pBits = std::move(converted);
  if (averages) StoreAverages(sums, pixels, averages);
  return 1;
}

void CBMP::Gamma(double power, int direct) {
  // Also refuses a power that is not a number.
  if (!(power >= kMinGammaPower) || !HasPixels()) return;
  // A power above 1 darkens the middle tones when direct is set and brightens them otherwise. With
  // power 2, level 128 becomes 255 * (128/255)^2 = 64.25, cut to 64; with direct 0, level 64
  // becomes 127.75, cut to 127.
  const double exponent = direct ? power : 1.0 / power;
  std::array<uint8_t, kGammaLevels> table{};
  for (int i = 0; i < kGammaLevels; ++i)
    table[i] = static_cast<uint8_t>(std::trunc(kMaxChannel * std::pow(i / kMaxChannel, exponent)));
  // The three colour bytes share one table, so their order does not matter; the step of pixelBytes
  // passes over the alpha byte of 32-bit pixels.
  const int pixelBytes = GetBitCount() / kBitsPerByte;
  if (pixelBytes < kRgbBytes) return;
  for (int y = 0; y < m_height; ++y) {
    uint8_t* pixel = m_pBits.data() + static_cast<size_t>(y) * m_stride;
    for (int x = 0; x < m_width; ++x, pixel += pixelBytes)
      for (int c = 0; c < kRgbBytes; ++c) pixel[c] = table[pixel[c]];
  }
}

// The result has 24 bits, so a 32-bit picture loses its alpha. A picture that already has the size
// returns 0 and keeps its bit count; 0 thus covers both nothing to do and refused.
int CBMP::ScaleFit(int w, int h) {
  if (w == m_width && h == m_height) return 0;
  if (w <= 0 || h <= 0 || !HasPixels() || m_width <= 0 || m_height <= 0 || GetBitCount() < kBitCount24 ||
      !IsDibSizeAllowed(kBitCount24, w, h))
    return 0;
  const size_t stride = RowBytes(kBitCount24, w);
  m_pBits = FitCanvas(*this, w, h, stride);
  m_width = w;
  m_height = h;
  m_stride = static_cast<int>(stride);
  // The header has to follow the members, because Write stores only the header's dimensions and
  // bit count, and Read derives the stride and the pixel bytes from them.
  m_pInfoHeader->biWidth = w;
  m_pInfoHeader->biHeight = h;
  m_pInfoHeader->biBitCount = kBitCount24;
  return 1;
}

// A refused size leaves the picture without pixels; a source that cannot be scaled gives a black
// picture of the requested size.
CBMP::CBMP(const CBMP& source, int w, int h) {
  if (!Create(w, h)) return;
  if (source.HasPixels() && source.m_width > 0 && source.m_height > 0 && source.GetBitCount() >= kBitCount24)
    m_pBits = FitCanvas(source, w, h, static_cast<size_t>(m_stride));
  else
    std::fill(m_pBits.begin(), m_pBits.end(), uint8_t{0});
}

// Centres the unscaled picture on a black canvas and keeps its bit count. Neither side may shrink,
// which keeps the offsets below from going negative; an odd difference puts the extra row or
// column after the picture, as 5 to 8 wide leaves 1 before and 2 behind.
int CBMP::Enlarge(int w, int h) {
  if (w < m_width || h < m_height || (w == m_width && h == m_height)) return 0;
  const int bitCount = GetBitCount();
  const int pixelBytes = bitCount / kBitsPerByte;
  if (!HasPixels() || pixelBytes < kRgbBytes || !IsDibSizeAllowed(bitCount, w, h)) return 0;
  const size_t stride = RowBytes(bitCount, w);
  std::vector<uint8_t> canvas(stride * static_cast<size_t>(h), 0);
  const int row = (h - m_height) / 2;
  const size_t offset = static_cast<size_t>((w - m_width) / 2) * pixelBytes;
  // Source rows are copied with their padding, and the limit keeps that copy inside the canvas
  // row.
  const size_t rowBytes = std::min(static_cast<size_t>(m_stride), stride - offset);
  for (int y = 0; y < m_height; ++y) {
    std::copy_n(m_pBits.data() + static_cast<size_t>(y) * m_stride, rowBytes,
                canvas.data() + static_cast<size_t>(y + row) * stride + offset);
  }
  m_pBits = std::move(canvas);
  m_width = w;
  m_height = h;
  m_stride = static_cast<int>(stride);
  m_pInfoHeader->biWidth = w;
  m_pInfoHeader->biHeight = h;
  return 1;
}

int CBMP::Draw(RgbSurface* dc, int x, int y, int w, int h) const {
  if (!dc || !HasPixels()) return 0;
  // Nothing is scaled: a picture larger than the target area shows its middle part. At 300 wide in
  // an area of 100, xs is 100 and columns 100 to 199 are asked for.
  const int xs = m_width > w ? (m_width - w) / 2 : 0;
  const int ys = m_height > h ? (m_height - h) / 2 : 0;
  BITMAPINFO info{};
  info.bmiHeader = *m_pInfoHeader;
  return dc->SetDIBitsToDevice(x, y, w, h, xs, ys, 0, static_cast<unsigned>(m_height), m_pBits.data(), &info,
                               DIB_RGB_COLORS);
}

// A picture without headers is stored as an empty 24-bit one, so that the
// record still reads back.
CArchive& CBMP::Write(CArchive& ar, const CBMP& picture) {
  const BITMAPINFOHEADER info = picture.m_pInfoHeader ? *picture.m_pInfoHeader : MakeInfoHeader(0, 0, kBitCount24);
  const BITMAPFILEHEADER file = picture.m_pFileHeader ? *picture.m_pFileHeader : MakeFileHeader(0);
  const size_t imageBytes = picture.m_pInfoHeader ? picture.m_pBits.size() : 0;
  ar << kRecordTag;
  ar.Flush();
  const uint64_t offsetPosition = ar.GetPosition();
  // Holds the place of the end offset, which is known only after the closing tag. The offset is an
  // absolute archive position, so a record reads back only where it was written: a 2 x 2 picture
  // of 24 bits started at 100 takes 1 + 4 + 54 + 16 + 1 bytes and stores 176.
  WriteInt(ar, 0);
  WriteFileHeader(ar, file);
  WriteInfoHeader(ar, info);
  ar.Write(picture.m_pBits.data(), imageBytes);
  ar << kRecordTag;
  ar.Flush();
  const uint64_t end = ar.GetPosition();
  if (end > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    ThrowDamaged(CArchiveException::genericException);
  ar.Seek(offsetPosition);
  ar.Flush();
  WriteInt(ar, static_cast<int32_t>(end));
  ar.Flush();
  // Back to the end, so that whatever is written next follows the record instead of overwriting
  // its headers.
  ar.Seek(end);
  ar.Flush();
  return ar;
}

// With a null picture the record is skipped by its end offset; otherwise it is read in full.
// Damage is reported by an exception, and *picture changes only after the last check.
CArchive& CBMP::Read(CArchive& ar, CBMP* picture) {
  uint8_t tag = 0;
  int32_t end = 0;
  ar >> tag >> end;
  if (!picture) {
    // Only forward, and not beyond the data: a damaged offset cannot send
    // the reader back over what it has read.
    const uint64_t here = ar.GetPosition();
    if (end < 0 || static_cast<uint64_t>(end) < here) ThrowDamaged(CArchiveException::badIndex);
    if (static_cast<uint64_t>(end) - here > ar.Remaining()) ThrowDamaged(CArchiveException::endOfFile);
    ar.Flush();
    ar.Seek(static_cast<uint64_t>(end));
    ar.Flush();
    return ar;
  }
  CBMP read;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  ReadFileHeader(ar, file);
  ReadInfoHeader(ar, info);
  // Zero dimensions are let through because Write stores an empty picture that way. Unlike the BMP
  // file reader this one takes 32 bits too, since To32Bit changes the header that gets stored.
  if (info.biWidth < 0 || info.biHeight < 0 || (info.biBitCount != kBitCount24 && info.biBitCount != kBitCount32))
    ThrowDamaged(CArchiveException::badSchema);
  if (!IsDibSizeAllowed(info.biBitCount, info.biWidth, info.biHeight)) ThrowDamaged(CArchiveException::endOfFile);
  const size_t stride = RowBytes(info.biBitCount, info.biWidth);
  const size_t imageBytes = stride * static_cast<size_t>(info.biHeight);
  // Checked before the resize, so a damaged size cannot ask for more memory than the archive has
  // bytes left.
  if (imageBytes > ar.Remaining()) ThrowDamaged(CArchiveException::endOfFile);
  read.m_pBits.resize(imageBytes);
  ar.ReadExact(read.m_pBits.data(), imageBytes);
  // Compressed pixels are not understood: the picture stays black. The
  // closing tag is read all the same, so the records after it stay in step.
  if (info.biCompression != BI_RGB) std::fill(read.m_pBits.begin(), read.m_pBits.end(), uint8_t{0});
  SkipRecordClose(ar);
  // The stored end offset must be where the record ended: otherwise the
  // skipping reader would land elsewhere, and the stream is out of step.
  if (static_cast<uint64_t>(end) != ar.GetPosition()) ThrowDamaged(CArchiveException::badIndex);
  read.m_width = info.biWidth;
  read.m_height = info.biHeight;
  read.m_stride = static_cast<int>(stride);
  read.m_pFileHeader = std::make_unique<BITMAPFILEHEADER>(file);
  read.m_pInfoHeader = std::make_unique<BITMAPINFOHEADER>(info);
  *picture = std::move(read);
  return ar;
}

// The fixed parameter type makes the placeholder and the final offset equally wide, so the second
// write covers exactly the first.
void WriteInt(CArchive& ar, int32_t value) { ar << value; }
