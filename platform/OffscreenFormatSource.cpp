/*
 * Offers a fixed set of pixel format numbers, all described by the same bitmap format, and creates
 * offscreen OpenGL contexts of the size given at construction. A caller must set a format before
 * it asks for a context; a failed creation returns null and leaves its reason in m_lastError.
 */
#include "platform/OffscreenFormatSource.h"

namespace orv {
namespace {

constexpr uint16_t kDescriptorVersion = 1;
constexpr uint8_t kChannelBits = 8;
constexpr uint8_t kGreenShift = 8;
constexpr uint8_t kBlueShift = 16;
constexpr uint8_t kAlphaShift = 24;
// The layer's accumulation keeps a float per component.
constexpr uint8_t kAccumChannelBits = 32;
constexpr uint8_t kAccumComponents = 4;

PIXELFORMATDESCRIPTOR BitmapFormat() {
  // Zeroed first, so fields not set below, such as the red shift, stay 0: red takes bits 0-7,
  // green 8-15, blue 16-23 and alpha 24-31.
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  format.nVersion = kDescriptorVersion;
  format.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = OffscreenFormatSource::kBitsPerPixel;
  format.cRedBits = kChannelBits;
  format.cGreenBits = kChannelBits;
  format.cGreenShift = kGreenShift;
  format.cBlueBits = kChannelBits;
  format.cBlueShift = kBlueShift;
  format.cAlphaBits = kChannelBits;
  format.cAlphaShift = kAlphaShift;
  format.cAccumBits = kAccumChannelBits * kAccumComponents;
  format.cAccumRedBits = kAccumChannelBits;
  format.cAccumGreenBits = kAccumChannelBits;
  format.cAccumBlueBits = kAccumChannelBits;
  format.cAccumAlphaBits = kAccumChannelBits;
  format.cDepthBits = kOffscreenDepthBits;
  format.cStencilBits = kOffscreenStencilBits;
  format.iLayerType = PFD_MAIN_PLANE;
  return format;
}

// Format numbers start at 1, which leaves 0 free to mean that none is set.
bool IsFormatIndex(int index) { return index >= 1 && index <= OffscreenFormatSource::kFormatCount; }

}  // namespace

OffscreenFormatSource::OffscreenFormatSource(int width, int height) : m_width(width), m_height(height) {}

bool OffscreenFormatSource::DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const {
  // A refused number leaves the caller's descriptor untouched.
  if (!IsFormatIndex(index)) {
    return false;
  }
  format = BitmapFormat();
  return true;
}

bool OffscreenFormatSource::SetFormat(int index) {
  // A refused number keeps the format set before.
  if (!IsFormatIndex(index)) {
    return false;
  }
  m_format = index;
  return true;
}

std::unique_ptr<GlContext> OffscreenFormatSource::CreateContext() {
  if (m_format == 0) {
    m_lastError = "no pixel format set";
    return nullptr;
  }
  const PIXELFORMATDESCRIPTOR format = BitmapFormat();
  try {
    // Depth and stencil sizes come from the described format, so the context matches what
    // DescribeFormat reported. Exceptions other than GlContextError pass through to the caller.
    auto context = CreateOffscreenContext(m_width, m_height, format.cDepthBits, format.cStencilBits);
    m_lastError.clear();
    return context;
  } catch (const GlContextError& error) {
    // The caller answers with its own failure result; the reason stays here.
    m_lastError = error.what();
    return nullptr;
  }
}

}  // namespace orv
