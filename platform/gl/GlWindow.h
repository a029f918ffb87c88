#pragma once

namespace orv {

class GlFormatSource;

// Pointer cursors of the GL windows; each back end gives them its own look.
enum class CursorShape {
  arrow,
  zoom,           // drag up or down to zoom
  pan,            // drag to move the view
  grab,           // a figure's point or body can be held
  sizeLeftRight,  // an edge that moves left and right
  sizeUpDown,     // an edge that moves up and down
  turn,           // a figure's direction can be turned
  drawArea,       // click to add an outline point
  drawLine,       // click to start a line
};

// Buttons and keys held during a pointer message, as the system's mouse
// handlers receive them.
inline constexpr unsigned MK_LBUTTON = 0x01;
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;
inline constexpr unsigned MK_MBUTTON = 0x10;

class GlWindow;

// What a child window with an OpenGL surface tells its owner: the window
// messages the system's GL windows handle. Sizes and points are in pixels of
// the GL surface, y growing downwards.
class GlWindowHandler {
 public:
  virtual ~GlWindowHandler() = default;

  // The window and its surface exist; the handler may make its context now.
  // The window can be destroyed and created again (a new surface), each time
  // with these two messages.
  virtual void OnCreate(GlWindow& window) = 0;
  // The surface is about to go; contexts made for it must be released now.
  virtual void OnDestroy() = 0;
  virtual void OnSize(int cx, int cy) = 0;
  // The window needs its picture drawn again.
  virtual void OnPaint() = 0;
  virtual void OnLButtonDown(unsigned flags, int x, int y) = 0;
  virtual void OnLButtonUp(unsigned flags, int x, int y) = 0;
  virtual void OnMouseMove(unsigned flags, int x, int y) = 0;
  // Messages that only some windows handle.
  virtual void OnLButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnRButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}

 protected:
  GlWindowHandler() = default;
};

// A child window with an OpenGL surface, as its handler sees it. The pointer
// is held by the window between a button press and its release.
class GlWindow {
 public:
  virtual ~GlWindow() = default;

  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // The surface that render contexts take their pixel format and context
  // from; null when the window has none.
  virtual GlFormatSource* Surface() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  // Asks for a paint message soon.
  virtual void Invalidate() = 0;

 protected:
  GlWindow() = default;
};

}  // namespace orv
