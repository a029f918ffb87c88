#pragma once

#include <memory>
#include <string>

#include "platform/gl/GlContext.h"

// The off-screen back end: a desktop OpenGL compatibility context drawing into
// an EGL pbuffer on Mesa's surfaceless platform (software rendering, no display).
namespace orv {

class EglContext final : public GlContext {
 public:
  // Throws GlContextError with the EGL error code when EGL, a fitting config,
  // the surface or the context is missing.
  EglContext(int width, int height, int depthBits, int stencilBits);
  ~EglContext() override;

  bool MakeCurrent() override;
  void Release() override;
  bool IsCurrent() const override;
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  GlPixelFormat PixelFormat() const override { return m_format; }
  bool SwapBuffers() override;

 private:
  struct Handles;

  void CheckSurfaceSize() const;

  std::unique_ptr<Handles> m_handles;
  int m_width = 0;
  int m_height = 0;
  GlPixelFormat m_format;
};

// An EGL error code as text for messages, e.g. "0x3001 EGL_NOT_INITIALIZED".
std::string EglErrorText(int error);

}  // namespace orv
