/*
 * Shows a handler's GL frames in a widget although they are drawn off screen. Showing or resizing
 * the widget makes the surface and tells the handler its size. A paint that finds the picture
 * stale calls the handler, whose SwapBuffers comes back through FrameDone, and the same paint then
 * draws the pixels read there. A frame finished outside a paint takes the same path but only asks
 * for a paint. m_painting tells the two cases apart, and m_frameCurrent lets a paint reuse the
 * picture without calling the handler.
 */
#include "platform/dialogs/glwindow/OffscreenGlWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/dialogs/glwindow/GlWindowEvents.h"
#include "platform/gl/GlFormatSource.h"
#include "platform/gl/OffscreenFormatSource.h"

namespace orv {
namespace {

// The surface grows in steps of this many pixels, so that resizing a window
// does not make a new surface for every pixel.
constexpr int kSurfaceStep = 256;

// 1 to 256 give 256, and 300 gives (300 + 255) / 256 = 2 steps, so 512. Zero and negative sizes
// count as 1.
int RoundUp(int size) { return (std::max(size, 1) + kSurfaceStep - 1) / kSurfaceStep * kSurfaceStep; }

// An off-screen context that reports the widget's size, the part of its
// surface that is drawn and read, and shows its frames in the widget.
class FrameContext final : public GlContext {
 public:
  FrameContext(OffscreenGlWidget& widget, std::unique_ptr<GlContext> context)
      : m_widget(widget), m_context(std::move(context)) {}

  bool MakeCurrent() override { return m_context->MakeCurrent(); }
  void Release() override { m_context->Release(); }
  bool IsCurrent() const override { return m_context->IsCurrent(); }
  // Asked of the widget on each call, so a context follows a resize that its surface still covers.
  int Width() const override { return m_widget.Width(); }
  int Height() const override { return m_widget.Height(); }
  GlPixelFormat PixelFormat() const override {
    GlPixelFormat format = m_context->PixelFormat();
    format.target = GlTarget::window;
    return format;
  }
  bool SwapBuffers() override {
    // The block holds for one swap. Left in place, it would make the next whole frame count as
    // changed only there.
    const std::optional<QRect> block = std::exchange(m_block, std::nullopt);
    m_widget.FrameDone(*this, block ? &*block : nullptr);
    return true;
  }
  void SetSwapBlock(int x, int y, int width, int height) override { m_block = QRect(x, y, width, height); }

 private:
  OffscreenGlWidget& m_widget;
  std::unique_ptr<GlContext> m_context;
  std::optional<QRect> m_block;
};

}  // namespace

// A window surface drawn off screen, of a size that covers the widget.
class OffscreenGlWidget::FormatSource final : public GlFormatSource {
 public:
  FormatSource(OffscreenGlWidget& widget, int width, int height)
      : m_widget(widget), m_source(width, height, GlTarget::window) {}

  int BitsPerPixel() const override { return m_source.BitsPerPixel(); }
  int FormatCount() const override { return m_source.FormatCount(); }
  bool DescribeFormat(int index, PIXELFORMATDESCRIPTOR& format) const override {
    return m_source.DescribeFormat(index, format);
  }
  bool SetFormat(int index) override { return m_source.SetFormat(index); }
  std::unique_ptr<GlContext> CreateContext() override {
    std::unique_ptr<GlContext> context = m_source.CreateContext();
    if (!context) {
      return nullptr;
    }
    return std::make_unique<FrameContext>(m_widget, std::move(context));
  }

  bool Covers(const QSize& size) const {
    return size.width() <= m_source.Width() && size.height() <= m_source.Height();
  }

 private:
  OffscreenGlWidget& m_widget;
  OffscreenFormatSource m_source;
};

OffscreenGlWidget::OffscreenGlWidget(GlWindowHandler& handler, QWidget* parent) : QWidget(parent), m_handler(handler) {
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
  // The frame covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The handler still gets OnDestroy here, so it has to outlive the widget.
OffscreenGlWidget::~OffscreenGlWidget() { DestroySurface(); }

GlFormatSource* OffscreenGlWidget::Surface() { return m_surface.get(); }

int OffscreenGlWidget::Width() const { return SurfaceSize(*this).width(); }

int OffscreenGlWidget::Height() const { return SurfaceSize(*this).height(); }

void OffscreenGlWidget::SetCursor(CursorShape shape) { setCursor(CursorFor(shape)); }

void OffscreenGlWidget::Invalidate() {
  // update() alone would paint the old picture again; the cleared flag makes the paint call the
  // handler.
  m_frameCurrent = false;
  update();
}

void OffscreenGlWidget::FrameDone(GlContext& context, const QRect* block) {
  if (block != nullptr && TakeBlock(context, *block)) return;
  // The frame is read into the picture before last, kept from frame to frame
  // while the size stays, so that a read that fails leaves the last one shown.
  const QSize size(context.Width(), context.Height());
  if (m_spare.size() != size) m_spare = QImage(size, QImage::Format_RGBX8888);
  const auto bytes = static_cast<std::size_t>(m_spare.sizeInBytes());
  // GL's alpha is not the window's: the frame is opaque.
  if (!context.ReadColorBuffer({m_spare.bits(), bytes}, GlPixelLayout::rgba, GlRowOrder::topDown,
                               static_cast<std::size_t>(m_spare.bytesPerLine()))) {
    return;
  }
  // The picture has surface pixels: at a ratio of 2, one of 400 by 300 covers 200 by 150 in the
  // widget.
  m_spare.setDevicePixelRatio(devicePixelRatioF());
  std::swap(m_frame, m_spare);
  // Inside a paint, paintEvent draws the picture next, so no further paint is asked for. Outside
  // one the flag stays as it was, so a paint owed since Invalidate still calls the handler.
  if (m_painting) {
    m_frameCurrent = true;
  } else {
    update();
  }
}

bool OffscreenGlWidget::TakeBlock(GlContext& context, const QRect& block) {
  const int height = context.Height();
  // Pictures of another pixel ratio are painted whole.
  if (m_frame.size() != QSize(context.Width(), height) || devicePixelRatioF() != 1.0) return false;
  const QRect inside = block.intersected(QRect(0, 0, context.Width(), height));
  // A block wholly outside the frame changes nothing shown, so the full read is skipped too.
  if (inside.isEmpty()) return true;
  const std::size_t pixelBytes = GlContext::PixelBytes(GlPixelLayout::rgba);
  const std::size_t rowBytes = static_cast<std::size_t>(inside.width()) * pixelBytes;
  const std::size_t blockBytes = rowBytes * static_cast<std::size_t>(inside.height());
  if (m_block.size() < blockBytes) m_block.resize(blockBytes);
  const std::span<std::uint8_t> pixels(m_block.data(), blockBytes);
  // The pixels go to a buffer first, so a failed read leaves the picture untouched and FrameDone
  // tries the whole frame.
  if (!context.ReadColorBlock(inside.x(), inside.y(), inside.width(), inside.height(), pixels, GlPixelLayout::rgba)) {
    return false;
  }
  // GL's rows run from the bottom, the picture's from the top.
  const int top = height - inside.y() - inside.height();
  for (int row = 0; row < inside.height(); ++row) {
    std::uint8_t* line = m_frame.scanLine(top + inside.height() - 1 - row) +
                         static_cast<std::size_t>(inside.x()) * pixelBytes;
    std::memcpy(line, pixels.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  const QRect shown(inside.x(), top, inside.width(), inside.height());
  if (m_painting) {
    m_frameCurrent = true;
  } else {
    // The pixel ratio is 1 here, so picture pixels serve as widget coordinates.
    update(shown);
  }
  return true;
}

void OffscreenGlWidget::resizeEvent(QResizeEvent*) { UpdateSurface(); }

void OffscreenGlWidget::showEvent(QShowEvent*) { UpdateSurface(); }

void OffscreenGlWidget::paintEvent(QPaintEvent* event) {
  // If the handler finishes no frame or the read fails, the flag stays false and the next paint
  // calls it again.
  if (!m_frameCurrent && m_surface) {
    m_painting = true;
    m_handler.OnPaint();
    m_painting = false;
  }
  QPainter painter(this);
  // Qt does not clear an opaque widget, so this fills what the picture leaves free, such as
  // everything before the first frame.
  painter.fillRect(event->rect(), palette().window());
  painter.drawImage(QPoint(0, 0), m_frame);
}

void OffscreenGlWidget::mousePressEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void OffscreenGlWidget::mouseReleaseEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void OffscreenGlWidget::mouseMoveEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void OffscreenGlWidget::mouseDoubleClickEvent(QMouseEvent* event) { DeliverMouseEvent(m_handler, *this, *event); }

void OffscreenGlWidget::UpdateSurface() {
  const QSize size = SurfaceSize(*this);
  // A hidden widget gets no surface; showEvent calls again once it is visible.
  if (!isVisible() || size.isEmpty()) {
    return;
  }
  if (m_surface && !m_surface->Covers(size)) {
    DestroySurface();
  }
  m_frameCurrent = false;
  if (!m_surface) {
    // Set before OnCreate, because the handler may ask the window for its Surface there. A widget
    // of 300 by 80 gets 512 by 256.
    m_surface = std::make_unique<FormatSource>(*this, RoundUp(size.width()), RoundUp(size.height()));
    m_handler.OnCreate(*this);
  }
  m_handler.OnSize(size.width(), size.height());
  update();
}

void OffscreenGlWidget::DestroySurface() {
  if (!m_surface) {
    return;
  }
  // Called while the surface still exists, so the handler can let go of its contexts first. The
  // check above keeps it to one OnDestroy for each OnCreate.
  m_handler.OnDestroy();
  m_surface.reset();
}

}  // namespace orv
