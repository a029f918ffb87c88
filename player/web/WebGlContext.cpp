/*
 * Wraps the WebGL context of one canvas, owning its Emscripten handle from Create to the
 * destructor. Create leaves the new context not current, so MakeCurrent must succeed before any GL
 * call. Nothing but the handle is stored: currency and size are asked of the browser each time.
 */
#include "player/web/WebGlContext.h"

namespace orv {

namespace {

constexpr int kWebGlVersion = 2;
constexpr int kColorBits = 24;
constexpr int kAlphaBits = 8;
// Create requests depth and stencil only as on or off; PixelFormat reports these sizes without
// querying the context.
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

}  // namespace

std::unique_ptr<WebGlContext> WebGlContext::Create(const std::string& selector) {
  EmscriptenWebGLContextAttributes attributes;
  // Fills in every default, so it must precede the assignments below.
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = kWebGlVersion;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.alpha = EM_FALSE;
  // The page may read the canvas back (pictures, tests) after the frame.
  attributes.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(selector.c_str(), &attributes);
  // Failures come back in the handle itself, as zero or a negative result code.
  if (handle <= 0) return nullptr;
  return std::unique_ptr<WebGlContext>(new WebGlContext(handle));
}

WebGlContext::~WebGlContext() { emscripten_webgl_destroy_context(m_handle); }

bool WebGlContext::MakeCurrent() {
  return IsCurrent() || emscripten_webgl_make_context_current(m_handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebGlContext::Release() {
  // Another canvas's context, if current, stays so.
  if (IsCurrent()) emscripten_webgl_make_context_current(0);
}

bool WebGlContext::IsCurrent() const { return emscripten_webgl_get_current_context() == m_handle; }

int WebGlContext::Width() const {
  int width = 0;
  int height = 0;
  // Drawing buffer pixels, which can differ from the canvas's CSS size.
  emscripten_webgl_get_drawing_buffer_size(m_handle, &width, &height);
  return width;
}

int WebGlContext::Height() const {
  int width = 0;
  int height = 0;
  emscripten_webgl_get_drawing_buffer_size(m_handle, &width, &height);
  return height;
}

GlPixelFormat WebGlContext::PixelFormat() const {
  return {kColorBits, kAlphaBits, kDepthBits, kStencilBits, true, GlTarget::window};
}

// The browser build makes no off-screen contexts: only canvases draw.
std::unique_ptr<GlContext> CreateOffscreenContext(int, int, int, int) {
  throw GlContextError("no off-screen contexts in the browser");
}

bool OpenOffscreenDisplay() { return false; }

}  // namespace orv
