#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl/GlWindow.h"

namespace orv {

class GlContext;

// The window back end where Qt cannot make OpenGL contexts for windows (the
// offscreen platform of dialog tests, hosts without GL windows): render
// contexts draw off screen into a surface at least as large as the widget,
// and each finished frame is read back and painted as a picture. The surface
// grows in steps; when the widget outgrows it, the handler gets the destroy
// and create messages for a larger one.
class OffscreenGlWidget final : public QWidget, public GlWindow {
 public:
  explicit OffscreenGlWidget(GlWindowHandler& handler, QWidget* parent = nullptr);
  ~OffscreenGlWidget() override;

  GlFormatSource* Surface() override;
  int Width() const override;
  int Height() const override;
  void SetCursor(CursorShape shape) override;
  void Invalidate() override;

  // A frame was finished on a context of this widget's surface; with a block
  // (GL window coordinates) it differs from the frame shown only there.
  void FrameDone(GlContext& context, const QRect* block = nullptr);
  // The last frame shown, the widget's surface size.
  const QImage& Frame() const { return m_frame; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class FormatSource;

  // Creates the surface once the widget has a size, or a larger one when
  // the widget outgrew it, and tells the handler the size.
  void UpdateSurface();
  // Reads the block of the frame into the picture shown and asks for a paint
  // of it; false when the picture is not of the frame's size or the read fails.
  bool TakeBlock(GlContext& context, const QRect& block);
  void DestroySurface();

  GlWindowHandler& m_handler;
  std::unique_ptr<FormatSource> m_surface;
  QImage m_frame;
  QImage m_spare;  // the picture before m_frame, read into by the next frame
  // The pixels of a block read, kept so that the blocks of a drag's steps
  // are read without allocating and clearing a buffer each.
  std::vector<std::uint8_t> m_block;
  bool m_painting = false;
  // A paint drew the picture since the widget last needed one; only a
  // paint's own frame sets it.
  bool m_frameCurrent = false;
};

}  // namespace orv
