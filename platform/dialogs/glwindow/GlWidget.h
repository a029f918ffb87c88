#pragma once

#include <QMetaObject>
#include <QOpenGLWidget>
#include <memory>

#include "platform/gl/GlWindow.h"

namespace orv {

// The window back end: a Qt OpenGL widget whose surface render contexts draw
// on. It draws into the widget's framebuffer object, which Qt composes into
// the window; a frame finished outside a paint is shown by asking Qt for a
// paint that only composes it, unless the window still owes a paint of its
// own (shown, resized or invalidated since a paint last drew it). The
// widget's GL context is created when it is first shown, and again when it
// moves to another top-level window; each time the handler gets the create
// and destroy messages.
class GlWidget final : public QOpenGLWidget, public GlWindow {
 public:
  explicit GlWidget(GlWindowHandler& handler, QWidget* parent = nullptr);
  ~GlWidget() override;

  GlFormatSource* Surface() override;
  int Width() const override;
  int Height() const override;
  void SetCursor(CursorShape shape) override;
  void Invalidate() override;

  // A frame was finished on this widget's context.
  void FrameDone();

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class FormatSource;

  void DestroyGl();

  GlWindowHandler& m_handler;
  std::unique_ptr<FormatSource> m_surface;
  QMetaObject::Connection m_contextGone;
  bool m_painting = false;
  // A paint drew the window's picture since it last needed one; a paint
  // then only composes the framebuffer. Frames drawn outside a paint do not
  // set it: they may show less than the handler's paint draws.
  bool m_frameCurrent = false;
};

}  // namespace orv
