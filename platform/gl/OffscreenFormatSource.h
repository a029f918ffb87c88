#pragma once

#include <memory>
#include <string>

#include "platform/gl/GlFormatSource.h"

namespace orv {

// The off-screen back end as a format source: a memory surface of a given
// size offering one format, RGBA 8-8-8-8 with depth and stencil buffers. Its
// accumulation buffer is the layer's own (Accumulation), which the format
// reports as float components. A memory surface offers a draw-to-bitmap
// format; a window surface (a window drawn off screen, for tests and hosts
// without a window system) offers a double-buffered window format in both
// the accelerated and the generic kind, its one colour buffer serving as
// front and back.
class OffscreenFormatSource final : public GlFormatSource {
 public:
  static constexpr int kBitsPerPixel = 24;
  static constexpr int kFormatCount = 1;

  OffscreenFormatSource(int width, int height, GlTarget target = GlTarget::memory);

  int BitsPerPixel() const override { return kBitsPerPixel; }
  int FormatCount() const override { return kFormatCount; }
  bool DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const override;
  bool SetFormat(int index) override;
  // An off-screen context of the surface's size; null when EGL cannot make one.
  std::unique_ptr<GlContext> CreateContext() override;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The format taken, 0 before SetFormat.
  int Format() const { return m_format; }
  // Why the last CreateContext gave no context; empty after one that succeeded.
  const std::string& LastError() const { return m_lastError; }

 private:
  int m_width = 0;
  int m_height = 0;
  GlTarget m_target = GlTarget::memory;
  int m_format = 0;
  std::string m_lastError;
};

}  // namespace orv
