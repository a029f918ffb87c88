/*
 * Ties the life of a render context to that of a platform window, with m_pRC null while no context
 * is usable. CreateGL builds the context from the stored window, size and display switches, so
 * OnCreate must have stored the window first. OnSize keeps the latest size even when there is
 * nothing to resize, and the next CreateGL picks it up.
 */
#include "model/elements/underlay/underlay/OpenGLWnd.h"

#include "core/scene/render/context/PixelFormatChoice.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr char kNoWindowMessage[] = "ｳｨﾝﾄﾞｳが正常に開けませんでした。";
constexpr char kNoGlMessage[] = "OpenGLのｳｨﾝﾄﾞｳが正常に開けませんでした。";

}  // namespace

COpenGLWnd::~COpenGLWnd() { DestroyGL(); }

int COpenGLWnd::DestroyGL() {
  if (!m_pRC) {
    return 0;
  }
  m_pRC->MakeCurrent(0);
  m_pRC.reset();
  return 1;
}

CRC* COpenGLWnd::CreateGL(int mode) {
  auto rc = std::make_unique<CRC>();
  rc->EnableSolid(m_solidOn);
  rc->EnableTexture(m_textureOn);
  rc->EnableTransparency(m_transparencyOn);
  rc->camera.SetSize(&m_width, &m_height);
  rc->hdc = m_window != nullptr ? m_window->Surface() : nullptr;
  if (rc->hdc == nullptr) {
    orv::MessageBox(kNoWindowMessage);
    m_pRC.reset();
    return nullptr;
  }
  // SetupPixelFormat works on m_pRC, so ownership moves there before the format is known; a
  // failure sets it back to null.
  m_pRC = std::move(rc);
  if (!SetupPixelFormat()) {
    orv::MessageBox(kNoGlMessage, {}, orv::MB_OK);
    m_pRC.reset();
    return nullptr;
  }
  m_pRC->InitGL(mode);
  ResizeGL(m_width, m_height);
  return m_pRC.get();
}

int COpenGLWnd::SetupPixelFormat() { return m_pRC && m_pRC->CreateContext(kPixelFormatGenericWindow) >= 1 ? 1 : 0; }

int COpenGLWnd::ResizeGL(int cx, int cy) {
  if (!m_pRC || !m_pRC->MakeCurrent(1)) {
    return 0;
  }
  return m_pRC->SetViewport(cx, cy);
}

void COpenGLWnd::OnCreate(orv::GlWindow& window) { m_window = &window; }

void COpenGLWnd::OnDestroy() {
  DestroyGL();
  m_window = nullptr;
}

void COpenGLWnd::OnSize(int cx, int cy) {
  m_width = cx;
  m_height = cy;
  if (cx > 0 && cy > 0 && m_pRC) {
    ResizeGL(cx, cy);
  }
}
