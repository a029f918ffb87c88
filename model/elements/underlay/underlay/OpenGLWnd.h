#pragma once

#include <memory>

#include "core/scene/render/context/RenderContext.h"
#include "platform/gl/GlWindow.h"

// The modelling engine's plain OpenGL child window: a render context made
// with the window, given the window's size, and destroyed with it. The
// window itself is the platform's (a widget, or a headless window in tests);
// it delivers its messages here.
class COpenGLWnd : public orv::GlWindowHandler {
 public:
  static constexpr int kInitialSize = 256;

  COpenGLWnd() = default;
  COpenGLWnd(const COpenGLWnd&) = delete;
  COpenGLWnd& operator=(const COpenGLWnd&) = delete;
  ~COpenGLWnd() override;

  // Releases and deletes the GL context and the render context; 1 when
  // there was one.
  virtual int DestroyGL();
  // Makes the render context on the window's surface with the display
  // switches and the window's size, and initialises it for the view mode;
  // null, after telling the user, when the surface or its pixel format
  // cannot be had.
  virtual CRC* CreateGL(int mode);
  // 1 when the render context got a generic window format and its context.
  virtual int SetupPixelFormat();
  // Makes the context current and sets the viewport; the viewport's result.
  int ResizeGL(int cx, int cy);

  void OnCreate(orv::GlWindow& window) override;
  // Releases the GL context and the render context made for the surface.
  void OnDestroy() override;
  void OnSize(int cx, int cy) override;
  void OnPaint() override {}
  void OnLButtonDown(unsigned, int, int) override {}
  void OnLButtonUp(unsigned, int, int) override {}
  void OnMouseMove(unsigned, int, int) override {}

  // The window while it exists.
  orv::GlWindow* GetWindow() const { return m_window; }

  std::unique_ptr<CRC> m_pRC;  // null while there is no GL context
  int m_width = kInitialSize;
  int m_height = kInitialSize;
  // Display switches handed to each new render context.
  int m_solidOn = 0;
  int m_textureOn = 0;
  int m_transparencyOn = 0;

 private:
  orv::GlWindow* m_window = nullptr;
};
