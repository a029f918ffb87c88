/*
 * Gives callers one picture object whose format-specific part can be swapped while they hold on to
 * it. Load and Create make sure that an implementation exists, and the other calls pass straight
 * through to it or answer with a neutral value when there is none. The format code kept here
 * decides whether Load reuses the present implementation or builds another. Pointers handed out by
 * GetImpl, GetBits and GetPalette belong to the implementation and die with it.
 */
#include "core/geometry/pictures/Image.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/geometry/pictures/JpegImage.h"
#include "platform/drawing/Palette.h"

namespace {

struct ImageType {
  std::string_view extension;
  int format;
};

// Sorted by extension for the bisection search.
constexpr std::array<ImageType, 5> kImageTypes = {{
    {"BMP", kImageFormatBmp},
    {"GIF", kImageFormatGif},
    {"JPG", kImageFormatJpg},
    {"PNG", kImageFormatPng},
    {"XPM", kImageFormatXpm},
}};

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast matters because toupper is undefined for negative char values other than EOF.
    int ca = std::toupper(static_cast<unsigned char>(a[i]));
    int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal beginnings the shorter text sorts first, as lower_bound needs a consistent order.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::unique_ptr<CImageImpl> MakeImpl(const std::string& name, int format) {
  switch (format) {
    case kImageFormatBmp:
      return std::make_unique<CImageBmpImpl>(name);
    case kImageFormatJpg:
      return std::make_unique<CImageJpgImpl>(name);
    case kImageFormatGif:
      return std::make_unique<CImageGifImpl>(name);
    case kImageFormatPng:
      return std::make_unique<CImagePngImpl>(name);
    // XPM ends here too: its extension is recognised, but no implementation is made for it.
    default:
      return nullptr;
  }
}

}  // namespace

std::string GetFileExt(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(name.substr(dot + 1));
}

int GetImageType(std::string_view ext) {
  if (ext.empty()) return kImageFormatNone;
  auto it =
      std::lower_bound(kImageTypes.begin(), kImageTypes.end(), ext,
                       [](const ImageType& type, std::string_view e) { return CompareNoCase(type.extension, e) < 0; });
  // The search returns the first entry not below the extension, which need not be a match: "jpeg"
  // lands on "JPG" and is refused here.
  if (it == kImageTypes.end() || CompareNoCase(it->extension, ext) != 0) return kImageFormatNone;
  return it->format;
}

int CImage::GetLineBytes() const { return m_impl ? m_impl->lineBytes : 0; }
int CImage::GetWidth() const { return m_impl ? m_impl->width : 0; }
int CImage::GetHeight() const { return m_impl ? m_impl->height : 0; }
int CImage::GetBitsPerPixel() const { return m_impl ? m_impl->bitsPerPixel : 0; }
int CImage::GetColorType() const { return m_impl ? m_impl->colorType : 0; }
int CImage::IsInside(int x, int y) const { return m_impl ? m_impl->IsInside(x, y) : 0; }

int CImage::Create(int width, int height, int bitsPerPixel, int colorType) {
  // An existing implementation keeps its format and name; only its picture is replaced.
  if (!m_impl) {
    CreateImpl("", kImageFormatBmp);
    m_format = kImageFormatBmp;
    m_fileName.clear();
  }
  return m_impl->Create(width, height, bitsPerPixel, colorType);
}

int CImage::CreateImpl(const std::string& name, int format) {
  // The old implementation and its picture are destroyed even when the new code is unknown.
  // m_format is left alone, so Create and Load set it themselves.
  m_impl = MakeImpl(name, format);
  return m_impl ? 1 : 0;
}

int CImage::Draw(RgbSurface* dc, int xDest, int yDest, int w, int h, int xSrc, int ySrc) {
  return m_impl ? m_impl->Draw(dc, xDest, yDest, w, h, xSrc, ySrc) : 0;
}

int CImage::Stretch(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                    int hSrc) {
  return m_impl ? m_impl->Stretch(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc) : 0;
}

// The fallback is -1 because 0 is a valid index.
int CImage::GetPixelIndex(int x, int y) const { return m_impl ? m_impl->GetPixelIndex(x, y) : -1; }

int CImage::GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const {
  return m_impl ? m_impl->GetPixelRGB(x, y, red, green, blue) : 0;
}

int CImage::SetPixelIndex(int x, int y, uint8_t index) { return m_impl ? m_impl->SetPixelIndex(x, y, index) : 0; }

int CImage::SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
  return m_impl ? m_impl->SetPixelRGB(x, y, red, green, blue) : 0;
}

int CImage::SetPalette(int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  return m_impl ? m_impl->SetPalette(n, red, green, blue) : 0;
}

int CImage::SetPalette(int n, const uint8_t* rgb) { return m_impl ? m_impl->SetPalette(n, rgb) : 0; }

int CImage::SetPalette(std::unique_ptr<CPalette> palette) {
  return m_impl ? m_impl->SetPalette(std::move(palette)) : 0;
}

CPalette* CImage::GetPalette() const { return m_impl ? m_impl->imagePalette.get() : nullptr; }

// Sizes are no substitute for this test: after a failed Create the implementation still reports
// the requested width and height.
bool CImage::IsValid() const { return m_impl && m_impl->dib; }

uint8_t* CImage::GetBits() const { return m_impl ? m_impl->bits : nullptr; }

// A new implementation takes over the stream of the one it replaces.
int CImage::Load(const std::string& name, int format) {
  m_fileName = name;
  if (format == kImageFormatNone) format = GetImageType(GetFileExt(name));
  if (!m_impl || format != m_format) {
    // The stream must be copied out first, because CreateImpl destroys the object that holds it.
    std::FILE* stream = m_impl ? m_impl->stream : nullptr;
    const int created = CreateImpl(name, format);
    m_format = format;
    if (!created) return 0;
    m_impl->stream = stream;
  }
  return m_impl->Read(name);
}
