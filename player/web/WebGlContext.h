#pragma once

#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "platform/gl/GlContext.h"

namespace orv {

// The WebGL 2 context of one canvas, with depth and stencil buffers, as the
// render context draws through it; the browser shows what is drawn.
class WebGlContext final : public GlContext {
 public:
  // The context of the canvas the CSS selector names; null when the browser gives none.
  static std::unique_ptr<WebGlContext> Create(const std::string& selector);
  ~WebGlContext() override;

  bool MakeCurrent() override;
  void Release() override;
  bool IsCurrent() const override;
  int Width() const override;
  int Height() const override;
  GlPixelFormat PixelFormat() const override;
  bool SwapBuffers() override { return true; }
  void SelectDrawBuffer(GlDrawBuffer) override {}

 private:
  explicit WebGlContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) : m_handle(handle) {}

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_handle;
};

}  // namespace orv
