#include "platform/gl/GlContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace orv {
namespace {

GLenum GlFormat(GlPixelLayout layout) {
  switch (layout) {
    case GlPixelLayout::rgb:
      return GL_RGB;
    case GlPixelLayout::rgba:
      return GL_RGBA;
    case GlPixelLayout::bgr:
      return GL_BGR;
  }
  return GL_RGBA;
}

// GL keeps one flag per error kind; more than this many in a row means the
// context is lost and keeps reporting it.
constexpr int kMaxPendingErrors = 16;

// Drops errors left by earlier calls so that the next check sees only its own.
void ClearGlErrors() {
  for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Reads the block at (x, y) bottom row first, rowPixels pixels from one row
// to the next (0: tightly packed), leaving the caller's pack state as it was.
bool ReadRows(int x, int y, int width, int height, GlPixelLayout layout, GLint rowPixels, std::uint8_t* out) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, rowPixels);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
  ClearGlErrors();
  glReadPixels(x, y, width, height, GlFormat(layout), GL_UNSIGNED_BYTE, out);
  const bool ok = glGetError() == GL_NO_ERROR;
  glPopClientAttrib();
  return ok;
}

// Turns rows of rowBytes bytes, stride apart, upside down in place.
void FlipRows(std::uint8_t* rows, std::size_t count, std::size_t stride, std::size_t rowBytes) {
  std::vector<std::uint8_t> swap(rowBytes);
  for (std::size_t top = 0, bottom = count - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = rows + top * stride;
    std::uint8_t* b = rows + bottom * stride;
    std::memcpy(swap.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, swap.data(), rowBytes);
  }
}

}  // namespace

void GlContext::SelectDrawBuffer(GlDrawBuffer buffer) {
  glDrawBuffer(buffer == GlDrawBuffer::back ? GL_BACK : GL_FRONT);
}

bool GlContext::Finish() {
  if (!MakeCurrent()) {
    return false;
  }
  glFinish();
  return true;
}

std::size_t GlContext::PixelBytes(GlPixelLayout layout) { return layout == GlPixelLayout::rgba ? 4 : 3; }

std::size_t GlContext::RowBytes(GlPixelLayout layout) const {
  return static_cast<std::size_t>(std::max(Width(), 0)) * PixelBytes(layout);
}

bool GlContext::ReadColorBuffer(std::span<std::uint8_t> out, GlPixelLayout layout, GlRowOrder order,
                                std::size_t rowBytes) {
  const std::size_t packedRow = RowBytes(layout);
  const std::size_t rows = static_cast<std::size_t>(std::max(Height(), 0));
  const std::size_t stride = rowBytes == 0 ? packedRow : rowBytes;
  if (stride < packedRow || rows == 0 || out.size() < stride * (rows - 1) + packedRow) {
    return false;
  }
  if (!MakeCurrent()) {
    return false;
  }
  // GL steps whole pixels from row to row: a stride of whole pixels is read
  // straight into the caller's rows, any other through packed rows.
  const std::size_t pixelBytes = PixelBytes(layout);
  if (stride % pixelBytes == 0) {
    const auto rowPixels = static_cast<GLint>(stride == packedRow ? 0 : stride / pixelBytes);
    if (!ReadRows(0, 0, Width(), Height(), layout, rowPixels, out.data())) {
      return false;
    }
    if (order == GlRowOrder::topDown) FlipRows(out.data(), rows, stride, packedRow);
    return true;
  }
  std::vector<std::uint8_t> packed(packedRow * rows);
  if (!ReadRows(0, 0, Width(), Height(), layout, 0, packed.data())) {
    return false;
  }
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t target = order == GlRowOrder::bottomUp ? row : rows - 1 - row;
    std::memcpy(out.data() + target * stride, packed.data() + row * packedRow, packedRow);
  }
  return true;
}

bool GlContext::ReadColorBlock(int x, int y, int width, int height, std::span<std::uint8_t> out, GlPixelLayout layout) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > Width() || y + height > Height()) return false;
  if (out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * PixelBytes(layout)) {
    return false;
  }
  return MakeCurrent() && ReadRows(x, y, width, height, layout, 0, out.data());
}

std::vector<std::uint8_t> GlContext::ReadColorBuffer(GlPixelLayout layout, GlRowOrder order) {
  std::vector<std::uint8_t> pixels(RowBytes(layout) * static_cast<std::size_t>(std::max(Height(), 0)));
  if (!ReadColorBuffer(pixels, layout, order)) {
    pixels.clear();
  }
  return pixels;
}

}  // namespace orv
