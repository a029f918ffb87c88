#pragma once

#include <memory>

#include "platform/gl/GlContext.h"
#include "platform/gl/PixelFormat.h"

namespace orv {

// A surface that GL contexts are made for, as the render context chooses its
// pixel format: the formats it offers, numbered from 1, the one it takes and
// the context made for that one. Each GL back end implements it.
class GlFormatSource {
 public:
  virtual ~GlFormatSource() = default;

  GlFormatSource(const GlFormatSource&) = delete;
  GlFormatSource& operator=(const GlFormatSource&) = delete;

  // Bits per pixel of the surface's device; window formats are wanted at this depth.
  virtual int BitsPerPixel() const = 0;
  virtual int FormatCount() const = 0;
  // Fills `format` for an index from 1 to FormatCount; false for any other index.
  virtual bool DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const = 0;
  // Takes the format for the surface; false when the surface refuses it.
  virtual bool SetFormat(int index) = 0;
  // A context for the format taken; null when none can be made.
  virtual std::unique_ptr<GlContext> CreateContext() = 0;

 protected:
  GlFormatSource() = default;
};

// The descriptor of what a surface offers: RGBA with the given channel, depth
// and stencil sizes, the layer's own accumulation (a float per component),
// and the flags of its target. Window surfaces offer the accelerated and the
// generic window kind at once, double-buffered: the back ends present their
// frames themselves. Memory surfaces offer the draw-to-bitmap kind.
PIXELFORMATDESCRIPTOR DescribeSurface(const GlPixelFormat& format);

}  // namespace orv
