#pragma once

#include "platform/gl/GlWindow.h"
#include "platform/gl/OffscreenFormatSource.h"

namespace orv {

// A GL window without a window system: its surface is drawn off screen and
// its owner delivers the window messages by hand. Tests and hosts without a
// display use it where a window would be.
class HeadlessGlWindow final : public GlWindow {
 public:
  HeadlessGlWindow(GlWindowHandler& handler, int width, int height);
  // Destroys the window first when it exists.
  ~HeadlessGlWindow() override;

  // Creation as a window system does it: the create message, then the size.
  void Create();
  void Destroy();
  bool IsCreated() const { return m_created; }

  void Paint();
  void LButtonDown(int x, int y, unsigned flags = MK_LBUTTON);
  void LButtonUp(int x, int y, unsigned flags = 0);
  void MouseMove(int x, int y, unsigned flags = 0);

  GlFormatSource* Surface() override { return &m_surface; }
  int Width() const override { return m_surface.Width(); }
  int Height() const override { return m_surface.Height(); }
  void SetCursor(CursorShape shape) override { m_cursor = shape; }
  void Invalidate() override { m_paintPending = true; }

  CursorShape Cursor() const { return m_cursor; }
  // Whether a paint was asked for since the last Paint.
  bool PaintPending() const { return m_paintPending; }

 private:
  GlWindowHandler& m_handler;
  OffscreenFormatSource m_surface;
  CursorShape m_cursor = CursorShape::arrow;
  bool m_created = false;
  bool m_paintPending = false;
};

}  // namespace orv
