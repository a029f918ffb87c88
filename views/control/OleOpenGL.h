#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/Gdi.h"
#include "platform/gl/GlWindow.h"
#include "views/control/KeptLayers.h"
#include "views/control/KeptPicture.h"
#include "views/doc/DocView.h"
#include "views/drop/ViewDropTarget.h"

class CBMP;
class CRC;
class CViewDoc;

// Virtual-key codes of the keys the views handle.
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;

// The base of the 3-D view controls: a widget whose one child is a GL
// window, with the render context that draws into it. The context is made
// when the derived control is enabled (or once the window exists, when it
// was enabled before), follows the window's size, draws the frame of the
// active view, moves the camera with the arrow keys and reads its pixels
// back for picture output. The window's messages reach the derived control
// through the handler members.
class COleOpenGL : public QWidget, public orv::GlWindowHandler, public CDocView {
 public:
  explicit COleOpenGL(QWidget* parent = nullptr);
  ~COleOpenGL() override;

  // A 40-byte 24-bit header of 1 x 1 pixels.
  virtual std::unique_ptr<BITMAPINFOHEADER> NewBitmapInfo();
  // Releases the context and deletes the render context: 0 when there was none.
  virtual int DestroyGL();
  // Makes the render context with the display switches and the window's
  // size; null, after a message, when the window gives no context. `mode`
  // is the view mode it starts with.
  virtual CRC* CreateGL(int mode);
  // Chooses the pixel format and makes the context; true on success.
  virtual bool SetupPixelFormat(int flags);

  CRC* GetRC() const override { return m_pRC.get(); }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  bool IsShown() const override { return isVisible(); }
  // The drop target takes the document's items.
  void OnAttach(CViewDoc* doc, CRC* rc) override { m_dropTarget.SetDocument(doc, rc); }

  void ResizeGL(int cx, int cy);
  // The whole back buffer as bottom-up RGB rows padded to 4 bytes; empty
  // without a context.
  std::vector<uint8_t> ReadPixels() override;
  // Copies w x h pixels at (sx, sy) of the back buffer into the picture at
  // (x, y), bottom-up, as BGR. 0 when nothing could be read.
  int CopyToPicture(CBMP& picture, int x, int y, int w, int h, int sx, int sy) override;
  // The window's frame is out of date: it is drawn at the next paint.
  void InvalidateFrame() override;
  // The white frame along the window border that marks the active view.
  void DrawActiveFrame() override;
  // The arrow keys: with Shift they pan, otherwise they orbit; then the
  // document redraws this view.
  void KeyMove(CViewDoc* doc, unsigned key, int repeat, unsigned flags);

  // The window's messages.
  void OnCreate(orv::GlWindow& window) override;
  void OnDestroy() override;
  void OnSize(int cx, int cy) override;
  void OnPaint() override {}
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) override {}
  void OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) override {}
  virtual void OnKeyDown(unsigned key, int repeat, unsigned flags);

  // Texture and Trans: the switch and the context's; turning one on turns
  // shading on too. True when the context's switch changed (a redraw).
  bool SwitchTexture(bool on);
  bool SwitchTransparency(bool on);

  // The display switches behind Shade, Texture and Trans.
  int m_shade = 0;
  int m_texture = 1;
  int m_transparency = 1;
  // Client point of the right-button press that opens the popup menu.
  int m_menuX = 0;
  int m_menuY = 0;
  // Set between an accepted right-button press and its release.
  int m_rightButton = 0;
  // Takes library items dragged over the window; the document attaching
  // the view gives it the document and the render context.
  CViewDropTarget m_dropTarget{this};
  // What the surface holds of the last frame; forgotten with the context,
  // the surface or the size.
  CKeptPicture m_kept;
  // What a dragged reference line's steps draw over; forgotten with the context.
  CKeptLayers m_layers;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The GL window of the control; null until shown.
  orv::GlWindow* Window() const { return m_window; }
  QWidget* WindowWidget() const { return m_windowWidget; }
  // Shift and Control as they were at the key message being handled.
  bool m_shiftDown = false;
  bool m_controlDown = false;

 private:
  // Makes the GL context of the render context on the window's surface.
  bool MakeContext();

  QWidget* m_windowWidget = nullptr;
  orv::GlWindow* m_window = nullptr;
  std::unique_ptr<CRC> m_pRC;
  std::unique_ptr<BITMAPINFOHEADER> m_bitmapInfo;
  // The view mode of the last CreateGL, used when the window comes later.
  int m_mode = 0;
  bool m_contextPending = false;
  int m_width = 0;
  int m_height = 0;
};
