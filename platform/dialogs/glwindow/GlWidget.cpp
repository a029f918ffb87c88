#include "platform/dialogs/glwindow/GlWidget.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "platform/dialogs/glwindow/GlWindowEvents.h"
#include "platform/gl/GlFormatSource.h"

#if QT_CONFIG(egl)
#include <EGL/egl.h>
#include <QtGui/qopenglcontext_platform.h>
#endif

namespace orv {
namespace {

constexpr int kChannelBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

QSurfaceFormat WantedFormat(QSurfaceFormat format) {
  format.setRedBufferSize(kChannelBits);
  format.setGreenBufferSize(kChannelBits);
  format.setBlueBufferSize(kChannelBits);
  // No alpha channel, as the render contexts ask for none: their clears
  // leave alpha 0, which means nothing to the window they show in.
  format.setAlphaBufferSize(0);
  format.setDepthBufferSize(kDepthBits);
  format.setStencilBufferSize(kStencilBits);
  // The system draws with the fixed-function pipeline of OpenGL 1.1.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  return format;
}

GlPixelFormat PixelFormatOf(const QSurfaceFormat& format) {
  GlPixelFormat pixelFormat;
  pixelFormat.colorBits = format.redBufferSize() + format.greenBufferSize() + format.blueBufferSize();
  pixelFormat.alphaBits = format.alphaBufferSize();
  pixelFormat.depthBits = format.depthBufferSize();
  pixelFormat.stencilBits = format.stencilBufferSize();
  pixelFormat.doubleBuffer = true;
  pixelFormat.target = GlTarget::window;
  return pixelFormat;
}

// Whether the widget's context is the one bound on this thread. Qt's own
// record can be stale after an off-screen context was made current directly
// through EGL, so the EGL binding decides where there is one.
bool IsBound(QOpenGLContext* context) {
  if (context == nullptr || QOpenGLContext::currentContext() != context) {
    return false;
  }
#if QT_CONFIG(egl)
  if (auto* egl = context->nativeInterface<QNativeInterface::QEGLContext>()) {
    return eglGetCurrentContext() == egl->nativeContext();
  }
#endif
  return true;
}

// The widget's context as the render context sees it; the widget keeps the
// context itself.
class WidgetContext final : public GlContext {
 public:
  explicit WidgetContext(GlWidget& widget) : m_widget(widget) {}

  bool MakeCurrent() override {
    if (m_widget.context() == nullptr) {
      return false;
    }
    m_widget.makeCurrent();
    return IsCurrent();
  }
  void Release() override {
    if (IsCurrent()) {
      m_widget.doneCurrent();
    }
  }
  bool IsCurrent() const override { return IsBound(m_widget.context()); }
  int Width() const override { return m_widget.Width(); }
  int Height() const override { return m_widget.Height(); }
  GlPixelFormat PixelFormat() const override { return PixelFormatOf(m_widget.format()); }
  bool SwapBuffers() override {
    m_widget.FrameDone();
    return true;
  }
  // The framebuffer object has one colour attachment, front and back alike.
  void SelectDrawBuffer(GlDrawBuffer) override {}

 private:
  GlWidget& m_widget;
};

}  // namespace

// Offers the widget's one format, once its context exists.
class GlWidget::FormatSource final : public GlFormatSource {
 public:
  explicit FormatSource(GlWidget& widget) : m_widget(widget) {}

  int BitsPerPixel() const override { return PixelFormatOf(m_widget.format()).colorBits; }
  int FormatCount() const override { return 1; }
  bool DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const override {
    if (index != 1) {
      return false;
    }
    format = DescribeSurface(PixelFormatOf(m_widget.format()));
    return true;
  }
  bool SetFormat(int index) override { return index == 1; }
  std::unique_ptr<GlContext> CreateContext() override {
    if (m_widget.context() == nullptr) {
      return nullptr;
    }
    return std::make_unique<WidgetContext>(m_widget);
  }

 private:
  GlWidget& m_widget;
};

GlWidget::GlWidget(GlWindowHandler& handler, QWidget* parent) : QOpenGLWidget(parent), m_handler(handler) {
  setFormat(WantedFormat(format()));
  // Frames drawn outside a paint must survive the composition.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMouseTracking(true);
}

GlWidget::~GlWidget() {
  QObject::disconnect(m_contextGone);
  DestroyGl();
}

GlFormatSource* GlWidget::Surface() { return m_surface.get(); }

int GlWidget::Width() const { return SurfaceSize(*this).width(); }

int GlWidget::Height() const { return SurfaceSize(*this).height(); }

void GlWidget::SetCursor(CursorShape shape) { setCursor(CursorFor(shape)); }

void GlWidget::Invalidate() {
  m_frameCurrent = false;
  update();
}

void GlWidget::FrameDone() {
  if (m_painting) {
    m_frameCurrent = true;
  } else {
    update();
  }
}

void GlWidget::initializeGL() {
  QObject::disconnect(m_contextGone);
  m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { DestroyGl(); });
  m_surface = std::make_unique<FormatSource>(*this);
  m_frameCurrent = false;
  m_handler.OnCreate(*this);
}

void GlWidget::resizeGL(int, int) {
  m_frameCurrent = false;
  if (m_surface) {
    m_handler.OnSize(Width(), Height());
  }
}

void GlWidget::paintGL() {
  if (m_frameCurrent || !m_surface) {
    return;
  }
  m_painting = true;
  m_handler.OnPaint();
  m_painting = false;
}

void GlWidget::mousePressEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void GlWidget::mouseReleaseEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void GlWidget::mouseMoveEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void GlWidget::mouseDoubleClickEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void GlWidget::DestroyGl() {
  if (!m_surface) {
    return;
  }
  makeCurrent();
  m_handler.OnDestroy();
  doneCurrent();
  m_surface.reset();
}

}  // namespace orv
