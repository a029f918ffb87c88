/*
 * Forwards hand-delivered window messages to the handler only between Create and Destroy; outside
 * that span they are dropped, and a repeated Create or Destroy does nothing.
 */
#include "platform/gl/HeadlessGlWindow.h"

namespace orv {

HeadlessGlWindow::HeadlessGlWindow(GlWindowHandler& handler, int width, int height)
    : m_handler(handler), m_surface(width, height, GlTarget::window) {}

HeadlessGlWindow::~HeadlessGlWindow() { Destroy(); }

void HeadlessGlWindow::Create() {
  if (m_created) {
    return;
  }
  // Set before the handler runs, so messages delivered from inside OnCreate already get through.
  m_created = true;
  m_handler.OnCreate(*this);
  m_handler.OnSize(Width(), Height());
}

void HeadlessGlWindow::Destroy() {
  if (!m_created) {
    return;
  }
  m_handler.OnDestroy();
  m_created = false;
}

void HeadlessGlWindow::Paint() {
  // Cleared before OnPaint, so an Invalidate made while painting stays pending for the next Paint.
  m_paintPending = false;
  if (m_created) {
    m_handler.OnPaint();
  }
}

void HeadlessGlWindow::LButtonDown(int x, int y, unsigned flags) {
  if (m_created) {
    m_handler.OnLButtonDown(flags, x, y);
  }
}

void HeadlessGlWindow::LButtonUp(int x, int y, unsigned flags) {
  if (m_created) {
    m_handler.OnLButtonUp(flags, x, y);
  }
}

void HeadlessGlWindow::MouseMove(int x, int y, unsigned flags) {
  if (m_created) {
    m_handler.OnMouseMove(flags, x, y);
  }
}

}  // namespace orv
