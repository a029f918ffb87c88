/*
 * Offers a single format, built afresh from constants and the target whenever it is needed. The
 * caller takes it with SetFormat, and CreateContext then makes a context with that format's depth
 * and stencil sizes, turning a GlContextError into null plus a stored reason.
 */
#include "platform/gl/OffscreenFormatSource.h"

namespace orv {
namespace {

constexpr int kAlphaBits = 8;

PIXELFORMATDESCRIPTOR SurfaceFormat(GlTarget target) {
  GlPixelFormat format;
  format.colorBits = OffscreenFormatSource::kBitsPerPixel;
  format.alphaBits = kAlphaBits;
  format.depthBits = kOffscreenDepthBits;
  format.stencilBits = kOffscreenStencilBits;
  format.doubleBuffer = target == GlTarget::window;
  format.target = target;
  return DescribeSurface(format);
}

// Formats count from 1, so 0 is free to mean that none was taken.
bool IsFormatIndex(int index) { return index >= 1 && index <= OffscreenFormatSource::kFormatCount; }

}  // namespace

OffscreenFormatSource::OffscreenFormatSource(int width, int height, GlTarget target)
    : m_width(width), m_height(height), m_target(target) {}

bool OffscreenFormatSource::DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const {
  if (!IsFormatIndex(index)) {
    return false;
  }
  format = SurfaceFormat(m_target);
  return true;
}

bool OffscreenFormatSource::SetFormat(int index) {
  // A refused index leaves an earlier choice in place.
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
  const PIXELFORMATDESCRIPTOR format = SurfaceFormat(m_target);
  try {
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
