#include "platform/gl/Accumulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace orv {
namespace {

constexpr int kComponents = 4;
constexpr float kMaxChannel = 255.0F;
constexpr float kClearLimit = 1.0F;

constexpr std::array<GLenum, 4> kTransferScales{GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
constexpr std::array<GLenum, 4> kTransferBiases{GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};

// Fragment operations that glAccum's return skips but glDrawPixels would apply.
constexpr std::array<GLenum, 8> kSkippedFragmentStages{
    GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND, GL_FOG, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP};

// Plain pixel transfers (no scale, bias, map or zoom, byte-aligned rows) for
// the scope's lifetime; the caller's state comes back afterwards.
class PlainPixelTransfer {
 public:
  PlainPixelTransfer() {
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum scale : kTransferScales) {
      glPixelTransferf(scale, 1.0F);
    }
    for (GLenum bias : kTransferBiases) {
      glPixelTransferf(bias, 0.0F);
    }
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelZoom(1.0F, 1.0F);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  }
  ~PlainPixelTransfer() {
    glPopClientAttrib();
    glPopAttrib();
  }
  PlainPixelTransfer(const PlainPixelTransfer&) = delete;
  PlainPixelTransfer& operator=(const PlainPixelTransfer&) = delete;
};

// Moves the raster position exactly to window pixel (x, y) whatever the
// caller's matrices and viewport, which the scope restores.
class WindowRasterPosition {
 public:
  WindowRasterPosition(int width, int height, int x, int y) {
    glPushAttrib(GL_CURRENT_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1.0F, -1.0F);
    // An empty bitmap only moves the raster position, and moves it exactly.
    glBitmap(0, 0, 0.0F, 0.0F, static_cast<GLfloat>(x), static_cast<GLfloat>(y), nullptr);
  }
  ~WindowRasterPosition() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
  }
  WindowRasterPosition(const WindowRasterPosition&) = delete;
  WindowRasterPosition& operator=(const WindowRasterPosition&) = delete;
};

// Values at or beyond either end need no rounding.
std::uint8_t ToChannel(float value) {
  if (value <= 0.0F) {
    return 0;
  }
  if (value >= 1.0F) {
    return static_cast<std::uint8_t>(kMaxChannel);
  }
  return static_cast<std::uint8_t>(std::lround(value * kMaxChannel));
}

}  // namespace

Accumulation::Accumulation(GlContext& context)
    : m_context(&context),
      m_width(context.Width()),
      m_height(context.Height()),
      m_values(static_cast<std::size_t>(m_width) * m_height * kComponents, 0.0F) {}

bool Accumulation::Load(float value) {
  if (!Begin()) {
    return false;
  }
  const Region region = CurrentRegion();
  const std::span<const float> colour = ReadRegion(region);
  ForEachRow(region, [&](float* values, std::size_t at, std::size_t count) {
    const float* read = colour.data() + at;
    for (std::size_t c = 0; c < count; ++c) values[c] = value * read[c];
  });
  return true;
}

bool Accumulation::Accumulate(float value) {
  if (!Begin()) {
    return false;
  }
  const Region region = CurrentRegion();
  const std::span<const float> colour = ReadRegion(region);
  ForEachRow(region, [&](float* values, std::size_t at, std::size_t count) {
    const float* read = colour.data() + at;
    for (std::size_t c = 0; c < count; ++c) values[c] += value * read[c];
  });
  return true;
}

bool Accumulation::Multiply(float value) {
  if (!Begin()) {
    return false;
  }
  ForEachRow(CurrentRegion(), [&](float* values, std::size_t, std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) values[c] *= value;
  });
  return true;
}

bool Accumulation::Add(float value) {
  if (!Begin()) {
    return false;
  }
  ForEachRow(CurrentRegion(), [&](float* values, std::size_t, std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) values[c] += value;
  });
  return true;
}

bool Accumulation::Return(float value) {
  if (!Begin()) {
    return false;
  }
  WriteRegion(CurrentRegion(), value);
  return true;
}

bool Accumulation::Apply(GLenum op, GLfloat value) {
  switch (op) {
    case GL_LOAD:
      return Load(value);
    case GL_ACCUM:
      return Accumulate(value);
    case GL_MULT:
      return Multiply(value);
    case GL_ADD:
      return Add(value);
    case GL_RETURN:
      return Return(value);
    default:
      return false;
  }
}

void Accumulation::SetClearValue(float red, float green, float blue, float alpha) {
  m_clearValue = {red, green, blue, alpha};
  for (float& component : m_clearValue) {
    component = std::clamp(component, -kClearLimit, kClearLimit);
  }
}

bool Accumulation::Clear() {
  if (!Begin()) {
    return false;
  }
  // Rows hold whole pixels, so that each begins with red.
  ForEachRow(CurrentRegion(), [&](float* values, std::size_t, std::size_t count) {
    for (std::size_t c = 0; c < count; c += kComponents)
      std::copy(m_clearValue.begin(), m_clearValue.end(), values + c);
  });
  return true;
}

// Follows the context's size: a surface that changed size starts from a cleared image.
bool Accumulation::Begin() {
  if (!m_context->MakeCurrent()) {
    return false;
  }
  if (m_context->Width() != m_width || m_context->Height() != m_height) {
    m_width = m_context->Width();
    m_height = m_context->Height();
    m_values.assign(static_cast<std::size_t>(m_width) * m_height * kComponents, 0.0F);
  }
  return true;
}

Accumulation::Region Accumulation::CurrentRegion() const {
  if (glIsEnabled(GL_SCISSOR_TEST) != GL_TRUE) {
    return {0, 0, m_width, m_height};
  }
  std::array<GLint, 4> box{};
  glGetIntegerv(GL_SCISSOR_BOX, box.data());
  const int left = std::clamp(box[0], 0, m_width);
  const int bottom = std::clamp(box[1], 0, m_height);
  // In 64 bits: a box far out along an axis would overflow an int sum.
  const auto right = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{box[0]} + box[2], left, m_width));
  const auto top = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{box[1]} + box[3], bottom, m_height));
  return {left, bottom, right - left, top - bottom};
}

std::span<const float> Accumulation::ReadRegion(const Region& region) {
  // Every value is read anew, so that a buffer of the right size is not cleared first.
  m_colour.resize(static_cast<std::size_t>(region.width) * region.height * kComponents);
  if (m_colour.empty()) {
    return m_colour;
  }
  PlainPixelTransfer transfer;
  glReadPixels(region.x, region.y, region.width, region.height, GL_RGBA, GL_FLOAT, m_colour.data());
  return m_colour;
}

// Row by row with plain loops inside: a call per value costs more than the
// value's work where the compiler does not inline.
template <typename Update>
void Accumulation::ForEachRow(const Region& region, Update update) {
  const std::size_t rowComponents = static_cast<std::size_t>(region.width) * kComponents;
  for (int row = 0; row < region.height; ++row) {
    const std::size_t first = (static_cast<std::size_t>(region.y + row) * m_width + region.x) * kComponents;
    update(m_values.data() + first, row * rowComponents, rowComponents);
  }
}

void Accumulation::WriteRegion(const Region& region, float value) {
  if (region.width == 0 || region.height == 0) {
    return;
  }
  m_pixels.resize(static_cast<std::size_t>(region.width) * region.height * kComponents);
  ForEachRow(region, [&](float* values, std::size_t at, std::size_t count) {
    std::uint8_t* written = m_pixels.data() + at;
    for (std::size_t c = 0; c < count; ++c) written[c] = ToChannel(value * values[c]);
  });
  // The scissor test, dithering and the colour mask stay as the caller set
  // them, as they do for glAccum's return.
  glPushAttrib(GL_ENABLE_BIT);
  for (GLenum stage : kSkippedFragmentStages) {
    glDisable(stage);
  }
  // A clip plane could make the raster position invalid and drop the whole write.
  GLint clipPlanes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
  for (GLint plane = 0; plane < clipPlanes; ++plane) {
    glDisable(GL_CLIP_PLANE0 + plane);
  }
  {
    PlainPixelTransfer transfer;
    WindowRasterPosition position(m_width, m_height, region.x, region.y);
    glDrawPixels(region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  glPopAttrib();
}

}  // namespace orv
