#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

// One OpenGL context and the surface it draws on, off screen or in a window;
// the render context draws through it without knowing which back end it has.
namespace orv {

// Creating a context failed; the text names the failing call and its error code.
class GlContextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class GlTarget { window, memory };

// What a context offers. Colour bits count red, green and blue without alpha,
// as the system's pixel formats count them.
struct GlPixelFormat {
  int colorBits = 0;
  int alphaBits = 0;
  int depthBits = 0;
  int stencilBits = 0;
  bool doubleBuffer = false;
  GlTarget target = GlTarget::memory;
};

// Byte order of the pixels handed out by ReadColorBuffer.
enum class GlPixelLayout { rgb, rgba, bgr };

// The colour buffer that drawing goes to.
enum class GlDrawBuffer { front, back };

// Row order of ReadColorBuffer: bottomUp is glReadPixels' own order (and that
// of device-independent bitmaps), topDown that of most picture files.
enum class GlRowOrder { bottomUp, topDown };

class GlContext {
 public:
  virtual ~GlContext() = default;

  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes this context current on the calling thread unless it already is.
  virtual bool MakeCurrent() = 0;
  // Releases this context when it is current; leaves any other current context alone.
  virtual void Release() = 0;
  virtual bool IsCurrent() const = 0;

  // Size of the drawing surface in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual GlPixelFormat PixelFormat() const = 0;

  // Shows the back buffer of a double-buffered surface; succeeds without
  // effect on a single-buffered one.
  virtual bool SwapBuffers() = 0;
  // The next SwapBuffers shows a frame that differs from the one shown only
  // inside this block (GL window coordinates: the lower left corner, rows
  // counted from the bottom); back ends that copy each frame out copy that
  // block alone. Other back ends ignore it.
  virtual void SetSwapBlock(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

  // Directs drawing to the back buffer of a frame being drawn, or to the
  // front buffer. Surfaces that are a framebuffer object with one colour
  // attachment keep drawing to it. The context must be current.
  virtual void SelectDrawBuffer(GlDrawBuffer buffer);

  // Waits until every GL command issued to this context has completed.
  bool Finish();

  // Bytes per pixel of a layout.
  static std::size_t PixelBytes(GlPixelLayout layout);
  // Bytes of one tightly packed row of this surface.
  std::size_t RowBytes(GlPixelLayout layout) const;

  // Copies the colour buffer selected by glReadBuffer into out, rowBytes apart
  // (0: tightly packed; device-independent bitmaps pass their padded row
  // length). False when the buffer is too small, rowBytes is shorter than a
  // row, or the context cannot be made current.
  bool ReadColorBuffer(std::span<std::uint8_t> out, GlPixelLayout layout, GlRowOrder order = GlRowOrder::bottomUp,
                       std::size_t rowBytes = 0);
  // Copies the width x height block whose lower left corner is (x, y) of the
  // colour buffer selected by glReadBuffer into out, tightly packed, bottom
  // row first. False when the block is empty or leaves the surface, out is
  // too small, or the context cannot be made current.
  bool ReadColorBlock(int x, int y, int width, int height, std::span<std::uint8_t> out, GlPixelLayout layout);
  // The whole colour buffer, tightly packed; empty on failure.
  std::vector<std::uint8_t> ReadColorBuffer(GlPixelLayout layout, GlRowOrder order = GlRowOrder::bottomUp);

 protected:
  GlContext() = default;
};

// Default depth and stencil sizes of off-screen contexts.
inline constexpr int kOffscreenDepthBits = 24;
inline constexpr int kOffscreenStencilBits = 8;

// An off-screen context drawing into memory: RGBA 8-8-8-8, single-buffered,
// with at least the given depth and stencil bits (32 depth bits come without
// stencil on software renderers, so ask for stencil 0 with them). Needs no
// display. Throws GlContextError when no such context can be made.
std::unique_ptr<GlContext> CreateOffscreenContext(int width, int height, int depthBits = kOffscreenDepthBits,
                                                  int stencilBits = kOffscreenStencilBits);
// Opens the one display of the off-screen contexts ahead of need; it stays
// open for the whole run. False when there is none.
bool OpenOffscreenDisplay();

}  // namespace orv
