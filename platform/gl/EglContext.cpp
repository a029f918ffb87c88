/*
 * Builds a desktop OpenGL context that draws into an EGL pbuffer, so that rendering needs no
 * window. The constructor goes from the shared display to a config, a surface and a context, and
 * then binds the result once to check the size really given. Each handle is stored as soon as it
 * exists, so the handles' destructor also cleans up after a constructor that throws halfway. EGL
 * keeps the bound API and the current context per thread, so queries of the current binding are
 * preceded by selecting desktop OpenGL. Setup failures surface as GlContextError, while later
 * operations report failure as false.
 */
#include "platform/gl/EglContext.h"

// Keeps Xlib out: the off-screen back end needs no native window types.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace orv {

// Owns the EGL surface and context; the display is shared by all contexts.
struct EglContext::Handles {
  Handles() = default;
  ~Handles();
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // The defaults mean "not created yet"; the destructor tests them to destroy only what was made.
  // The config belongs to the display and needs no release.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {

constexpr int kChannelBits = 8;
constexpr EGLint kMaxConfigs = 256;

constexpr std::array<std::pair<EGLint, const char*>, 15> kEglErrorNames{{
    {EGL_SUCCESS, "EGL_SUCCESS"},
    {EGL_NOT_INITIALIZED, "EGL_NOT_INITIALIZED"},
    {EGL_BAD_ACCESS, "EGL_BAD_ACCESS"},
    {EGL_BAD_ALLOC, "EGL_BAD_ALLOC"},
    {EGL_BAD_ATTRIBUTE, "EGL_BAD_ATTRIBUTE"},
    {EGL_BAD_CONFIG, "EGL_BAD_CONFIG"},
    {EGL_BAD_CONTEXT, "EGL_BAD_CONTEXT"},
    {EGL_BAD_CURRENT_SURFACE, "EGL_BAD_CURRENT_SURFACE"},
    {EGL_BAD_DISPLAY, "EGL_BAD_DISPLAY"},
    {EGL_BAD_MATCH, "EGL_BAD_MATCH"},
    {EGL_BAD_NATIVE_PIXMAP, "EGL_BAD_NATIVE_PIXMAP"},
    {EGL_BAD_NATIVE_WINDOW, "EGL_BAD_NATIVE_WINDOW"},
    {EGL_BAD_PARAMETER, "EGL_BAD_PARAMETER"},
    {EGL_BAD_SURFACE, "EGL_BAD_SURFACE"},
    {EGL_CONTEXT_LOST, "EGL_CONTEXT_LOST"},
}};

// eglGetError reports on the calling thread's latest EGL call, so this must run before any other
// EGL call follows the failed one.
[[noreturn]] void ThrowEglError(const std::string& what) {
  throw GlContextError(what + " failed: EGL error " + EglErrorText(eglGetError()));
}

bool HasExtension(const char* extensions, std::string_view name) {
  if (extensions == nullptr) {
    return false;
  }
  // Compares whole space-separated words, so a name that is only the start of a longer one does
  // not match. Looking for "EGL_AB" in "EGL_A EGL_AB", the first word ends at 5 and differs, 6
  // characters are dropped, and the last word, which has no space after it, matches.
  std::string_view rest(extensions);
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) {
      return true;
    }
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
  return false;
}

// Mesa's surfaceless platform needs neither a display server nor a GPU.
EGLDisplay SurfacelessDisplay() {
  // Without a display this asks for the client extensions; EGL implementations that have none
  // return null, which HasExtension takes as an empty list.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_EXT_platform_base") ||
      !HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    return EGL_NO_DISPLAY;
  }
  // eglGetProcAddress may return a non-null pointer even for an unsupported function, so the
  // extension check above has to come first.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    return EGL_NO_DISPLAY;
  }
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Empty on success, otherwise why the display could not be initialized.
std::string InitializeDisplay(EGLDisplay display) {
  if (display == EGL_NO_DISPLAY) {
    return "not offered";
  }
  if (eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
    return {};
  }
  return EglErrorText(eglGetError());
}

// Tries the surfaceless platform, then the default display. The first error is kept as text
// because later EGL calls replace the error code, and the exception can then name both reasons.
EGLDisplay OpenDisplay() {
  const EGLDisplay surfaceless = SurfacelessDisplay();
  const std::string surfacelessError = InitializeDisplay(surfaceless);
  if (surfacelessError.empty()) {
    return surfaceless;
  }
  const EGLDisplay fallback = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  const std::string fallbackError = InitializeDisplay(fallback);
  if (fallbackError.empty()) {
    return fallback;
  }
  throw GlContextError("no EGL display: surfaceless platform: " + surfacelessError +
                       "; default display: " + fallbackError);
}

// One display for the whole process, never terminated: eglTerminate is not
// reference-counted and would pull the surfaces from under every other context.
EGLDisplay SharedDisplay() {
  static EGLDisplay display = EGL_NO_DISPLAY;
  // A failed OpenDisplay throws before the assignment, so the next call tries again instead of
  // remembering the failure.
  if (display == EGL_NO_DISPLAY) {
    display = OpenDisplay();
  }
  return display;
}

// The bound API is per-thread state that starts as OpenGL ES where that is supported, and
// eglGetCurrentContext answers for the bound API only. Without this, a current desktop context
// could look absent.
void BindDesktopGl() {
  if (eglQueryAPI() != EGL_OPENGL_API) {
    eglBindAPI(EGL_OPENGL_API);
  }
}

// The EGL binding of the calling thread, put back after a temporary switch.
struct CurrentBinding {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface draw = EGL_NO_SURFACE;
  EGLSurface read = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;

  static CurrentBinding Save() {
    BindDesktopGl();
    return {eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), eglGetCurrentSurface(EGL_READ),
            eglGetCurrentContext()};
  }

  // ownDisplay releases the temporary binding when nothing was current before.
  void Restore(EGLDisplay ownDisplay) const {
    // With no context saved, the saved display is EGL_NO_DISPLAY too, which is no valid display to
    // release a binding through.
    if (context == EGL_NO_CONTEXT) {
      eglMakeCurrent(ownDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    } else {
      eglMakeCurrent(display, draw, read, context);
    }
  }
};

// A failed query leaves the value at 0, so the attribute then counts as having no bits.
EGLint ConfigAttribute(EGLDisplay display, EGLConfig config, EGLint attribute) {
  EGLint value = 0;
  eglGetConfigAttrib(display, config, attribute, &value);
  return value;
}

// eglChooseConfig treats channel sizes as minimums, so a config with 16 bits per channel can pass
// its filter; the equality test here rejects it.
bool IsRgba8888(EGLDisplay display, EGLConfig config) {
  return ConfigAttribute(display, config, EGL_RED_SIZE) == kChannelBits &&
         ConfigAttribute(display, config, EGL_GREEN_SIZE) == kChannelBits &&
         ConfigAttribute(display, config, EGL_BLUE_SIZE) == kChannelBits &&
         ConfigAttribute(display, config, EGL_ALPHA_SIZE) == kChannelBits;
}

// EGL sorts deeper colour first and the smallest fitting depth first; the
// first exact RGBA 8-8-8-8 entry is the one wanted.
EGLConfig ChooseConfig(EGLDisplay display, int depthBits, int stencilBits) {
  // Nine attribute pairs and the terminator make 19 entries. Depth and stencil are minimums as
  // well, so 0 accepts a config without that buffer.
  const std::array<EGLint, 19> attributes{
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_COLOR_BUFFER_TYPE,
      EGL_RGB_BUFFER,   EGL_RED_SIZE,     kChannelBits,        EGL_GREEN_SIZE, kChannelBits,
      EGL_BLUE_SIZE,    kChannelBits,     EGL_ALPHA_SIZE,      kChannelBits,   EGL_DEPTH_SIZE,
      depthBits,        EGL_STENCIL_SIZE, stencilBits,         EGL_NONE};
  std::array<EGLConfig, kMaxConfigs> configs{};
  EGLint count = 0;
  if (eglChooseConfig(display, attributes.data(), configs.data(), kMaxConfigs, &count) != EGL_TRUE) {
    ThrowEglError("eglChooseConfig");
  }
  // Finding no match is still a success for eglChooseConfig, with count 0; the loop is then
  // skipped and the exception below reports it.
  for (EGLint i = 0; i < count; ++i) {
    if (IsRgba8888(display, configs[i])) {
      return configs[i];
    }
  }
  throw GlContextError("no EGL config with RGBA 8-8-8-8, depth " + std::to_string(depthBits) + ", stencil " +
                       std::to_string(stencilBits) + " for OpenGL pbuffers");
}

// Reads the sizes back from the config, since it may exceed the request: asking for 16 depth bits
// can give 24. An 8-8-8-8 config yields 24 colour bits, with the 8 alpha bits kept apart.
GlPixelFormat FormatOf(EGLDisplay display, EGLConfig config) {
  GlPixelFormat format;
  format.colorBits = ConfigAttribute(display, config, EGL_RED_SIZE) + ConfigAttribute(display, config, EGL_GREEN_SIZE) +
                     ConfigAttribute(display, config, EGL_BLUE_SIZE);
  format.alphaBits = ConfigAttribute(display, config, EGL_ALPHA_SIZE);
  format.depthBits = ConfigAttribute(display, config, EGL_DEPTH_SIZE);
  format.stencilBits = ConfigAttribute(display, config, EGL_STENCIL_SIZE);
  // A pbuffer has one colour buffer, which GL_FRONT and GL_BACK both address.
  format.doubleBuffer = false;
  format.target = GlTarget::memory;
  return format;
}

void CheckRequest(int width, int height, int depthBits, int stencilBits) {
  if (width <= 0 || height <= 0) {
    throw GlContextError("off-screen context size must be positive, not " + std::to_string(width) + " x " +
                         std::to_string(height));
  }
  if (depthBits < 0 || stencilBits < 0) {
    throw GlContextError("off-screen context depth and stencil bits must not be negative");
  }
}

}  // namespace

std::string EglErrorText(int error) {
  std::array<char, 16> code{};
  // Four digits are the minimum width; a full 32-bit value takes "0x", 8 digits and the
  // terminator, 11 of the 16 characters. A code missing from the table is returned as the number
  // alone.
  std::snprintf(code.data(), code.size(), "0x%04X", static_cast<unsigned>(error));
  for (const auto& [value, name] : kEglErrorNames) {
    if (value == error) {
      return std::string(code.data()) + " " + name;
    }
  }
  return code.data();
}

EglContext::Handles::~Handles() {
  if (display == EGL_NO_DISPLAY) {
    return;
  }
  BindDesktopGl();
  // EGL only marks a current context or surface for deletion, so the binding is released first to
  // let both really go.
  if (context != EGL_NO_CONTEXT && eglGetCurrentContext() == context) {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (context != EGL_NO_CONTEXT) {
    eglDestroyContext(display, context);
  }
  if (surface != EGL_NO_SURFACE) {
    eglDestroySurface(display, surface);
  }
}

EglContext::EglContext(int width, int height, int depthBits, int stencilBits)
    : m_handles(std::make_unique<Handles>()), m_width(width), m_height(height) {
  CheckRequest(width, height, depthBits, stencilBits);
  // From here on an exception destroys m_handles, and with it whatever has been created so far.
  Handles& h = *m_handles;
  h.display = SharedDisplay();
  h.config = ChooseConfig(h.display, depthBits, stencilBits);
  m_format = FormatOf(h.display, h.config);

  const std::array<EGLint, 5> surfaceAttributes{EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  h.surface = eglCreatePbufferSurface(h.display, h.config, surfaceAttributes.data());
  if (h.surface == EGL_NO_SURFACE) {
    ThrowEglError("eglCreatePbufferSurface(" + std::to_string(width) + " x " + std::to_string(height) + ")");
  }
  // eglCreateContext makes a context for the API bound at that moment, so this must come first.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    ThrowEglError("eglBindAPI(EGL_OPENGL_API)");
  }
  // Without version attributes desktop GL comes as a compatibility context,
  // which keeps the fixed-function pipeline the system draws with.
  h.context = eglCreateContext(h.display, h.config, EGL_NO_CONTEXT, nullptr);
  if (h.context == EGL_NO_CONTEXT) {
    ThrowEglError("eglCreateContext");
  }
  CheckSurfaceSize();
}

EglContext::~EglContext() = default;

// Mesa accepts pbuffers larger than the renderer can draw and silently clamps
// them when they are first made current; the initial viewport is the size
// really given.
void EglContext::CheckSurfaceSize() const {
  const Handles& h = *m_handles;
  const CurrentBinding previous = CurrentBinding::Save();
  // GL sets the viewport to the surface size only when a context is first made current, so this
  // has to be the context's first binding.
  if (eglMakeCurrent(h.display, h.surface, h.surface, h.context) != EGL_TRUE) {
    ThrowEglError("eglMakeCurrent");
  }
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  // Restored before the comparison, so that the caller's binding is back even when the size check
  // throws. If 20000 x 20000 was asked for and the viewport says 16384 x 16384, the constructor
  // fails.
  previous.Restore(h.display);
  if (viewport[2] != m_width || viewport[3] != m_height) {
    throw GlContextError("off-screen surface of " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                         " not available; the renderer gives " + std::to_string(viewport[2]) + " x " +
                         std::to_string(viewport[3]));
  }
}

bool EglContext::MakeCurrent() {
  // Skipping the rebind avoids the implicit flush that eglMakeCurrent performs on the current
  // context.
  if (IsCurrent()) {
    return true;
  }
  const Handles& h = *m_handles;
  return eglMakeCurrent(h.display, h.surface, h.surface, h.context) == EGL_TRUE;
}

void EglContext::Release() {
  if (IsCurrent()) {
    eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
}

// The draw surface is compared too, because EGL lets a context be bound to a different surface;
// MakeCurrent then binds its own again.
bool EglContext::IsCurrent() const {
  BindDesktopGl();
  return eglGetCurrentContext() == m_handles->context && eglGetCurrentSurface(EGL_DRAW) == m_handles->surface;
}

bool EglContext::SwapBuffers() {
  return MakeCurrent() && eglSwapBuffers(m_handles->display, m_handles->surface) == EGL_TRUE;
}

// The result is never null, as failure throws. The constructor puts back the thread's earlier
// binding, so the new context has to be made current before GL calls.
std::unique_ptr<GlContext> CreateOffscreenContext(int width, int height, int depthBits, int stencilBits) {
  return std::make_unique<EglContext>(width, height, depthBits, stencilBits);
}

// Turns only GlContextError into false; after a failure a later call tries to open the display
// again.
bool OpenOffscreenDisplay() {
  try {
    SharedDisplay();
    return true;
  } catch (const GlContextError&) {
    return false;
  }
}

}  // namespace orv
