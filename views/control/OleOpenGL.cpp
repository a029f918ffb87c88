#include "views/control/OleOpenGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "platform/dialogs/glwindow/GlWindowWidget.h"
#include "platform/ui/MessageBox.h"
#include "views/doc/ViewDoc.h"
#include "views/module/SettingsStore.h"

namespace {

constexpr char kNoGlWindow[] = "OpenGLのｳｨﾝﾄﾞｳが正常に開けませんでした。";

constexpr uint32_t kBitmapInfoSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
// Rows of read-back pixels are padded to this many bytes, as bitmaps' are.
constexpr std::size_t kRowAlignment = 4;
// Arrow keys move the camera by this many pixels.
constexpr int kKeyStep = 10;
constexpr GLfloat kFrameWidth = 3.0f;
// A framebuffer object is bound (GL 3.0): its colour attachment is read, not GL_BACK.
constexpr GLenum kFramebufferBinding = 0x8CA6;

std::size_t PaddedRow(int width) {
  const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) * 3;
  return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// Directs reads to the back buffer of a window-system surface.
void ReadBackBuffer() {
  GLint framebuffer = 0;
  glGetIntegerv(kFramebufferBinding, &framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Reads w x h RGB pixels at (x, y), rows padded to 4 bytes; empty on failure.
std::vector<uint8_t> ReadRegion(int x, int y, int w, int h) {
  std::vector<uint8_t> pixels(PaddedRow(w) * static_cast<std::size_t>(std::max(h, 0)));
  if (pixels.empty()) return pixels;
  ReadBackBuffer();
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, static_cast<GLint>(kRowAlignment));
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  const bool ok = glGetError() == GL_NO_ERROR;
  glPopClientAttrib();
  if (!ok) pixels.clear();
  return pixels;
}

}  // namespace

COleOpenGL::COleOpenGL(QWidget* parent) : QWidget(parent) {
  // A click gives no focus of its own: the derived control's button handler
  // takes it, and first reports Activate when the view did not have it.
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_windowWidget = orv::CreateGlWindowWidget(*this, this);
  // Keys go to the control, whichever of the two has the focus.
  m_windowWidget->setFocusProxy(this);
  layout->addWidget(m_windowWidget);
  m_dropTarget.Register(m_windowWidget);
}

COleOpenGL::~COleOpenGL() {
  // The window goes first, while this handler still answers its messages.
  delete m_windowWidget;
  m_windowWidget = nullptr;
}

std::unique_ptr<BITMAPINFOHEADER> COleOpenGL::NewBitmapInfo() {
  auto info = std::make_unique<BITMAPINFOHEADER>();
  std::memset(info.get(), 0, sizeof(BITMAPINFOHEADER));
  info->biSize = kBitmapInfoSize;
  info->biWidth = 1;
  info->biHeight = 1;
  info->biPlanes = 1;
  info->biBitCount = kBitsPerPixel;
  info->biCompression = BI_RGB;
  return info;
}

int COleOpenGL::DestroyGL() {
  m_kept.Forget();
  m_layers.Forget();
  if (!m_pRC) return 0;
  m_pRC->MakeCurrent(0);
  m_pRC.reset();
  m_bitmapInfo.reset();
  m_contextPending = false;
  return 1;
}

CRC* COleOpenGL::CreateGL(int mode) {
  m_kept.Forget();
  m_layers.Forget();
  m_pRC = std::make_unique<CRC>();
  m_pRC->EnableSolid(m_shade);
  m_pRC->EnableTexture(m_texture);
  m_pRC->EnableTransparency(m_transparency);
  int width = m_width;
  int height = m_height;
  m_pRC->camera.SetSize(&width, &height);
  m_mode = mode;
  if (m_window == nullptr || m_window->Surface() == nullptr) {
    // The window is not there yet: its creation makes the context.
    m_pRC->camera.SetView(mode);
    m_contextPending = true;
    return m_pRC.get();
  }
  m_contextPending = false;
  if (!MakeContext()) {
    m_pRC.reset();
    return nullptr;
  }
  // The new context has drawn nothing of the view: the window owes a paint,
  // whatever frames are drawn before it comes.
  m_window->Invalidate();
  return m_pRC.get();
}

bool COleOpenGL::MakeContext() {
  m_pRC->hdc = m_window->Surface();
  if (!SetupPixelFormat(GetOpenGLMode())) {
    orv::MessageBox(kNoGlWindow, std::string(orv::kApplicationTitle), orv::MB_OK);
    m_pRC->hdc = nullptr;
    return false;
  }
  // A context made again for a new surface, or made only once the window
  // came, keeps the view and the background colour it was given meanwhile;
  // the new context starts with neither.
  const CCamera view = m_pRC->camera;
  m_pRC->InitGL(m_mode);
  if (m_contextPending) {
    m_pRC->camera.Copy(view);
    m_pRC->SetBackColor(m_pRC->backColor);
  }
  m_bitmapInfo = NewBitmapInfo();
  ResizeGL(m_width, m_height);
  GLint stencilBits = 0;
  if (m_pRC->MakeCurrent(1)) glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  m_pRC->EnableStencil(stencilBits > 0);
  return true;
}

bool COleOpenGL::SetupPixelFormat(int flags) { return m_pRC && m_pRC->CreateContext(flags) > 0; }

void COleOpenGL::ResizeGL(int cx, int cy) {
  if (!m_pRC || !m_pRC->MakeCurrent(1)) return;
  m_pRC->SetViewport(cx, cy);
  if (m_bitmapInfo) {
    m_bitmapInfo->biWidth = cx;
    m_bitmapInfo->biHeight = cy;
  }
}

std::vector<uint8_t> COleOpenGL::ReadPixels() {
  if (!m_pRC || !m_pRC->MakeCurrent(1)) return {};
  return ReadRegion(0, 0, m_width, m_height);
}

int COleOpenGL::CopyToPicture(CBMP& picture, int x, int y, int w, int h, int sx, int sy) {
  const std::vector<uint8_t> pixels = ReadRegion(sx, sy, w, h);
  glFinish();
  if (pixels.empty() || picture.GetBitCount() != kBitsPerPixel) return 0;
  const std::size_t row = PaddedRow(w);
  for (int j = 0; j < h && y + j < picture.m_height; ++j) {
    if (y + j < 0) continue;
    uint8_t* out = picture.m_pBits.data() +
                   static_cast<std::size_t>(y + j) * static_cast<std::size_t>(picture.m_stride);
    const uint8_t* in = pixels.data() + static_cast<std::size_t>(j) * row;
    for (int i = 0; i < w && x + i < picture.m_width; ++i) {
      if (x + i < 0) continue;
      uint8_t* pixel = out + static_cast<std::size_t>(x + i) * 3;
      const uint8_t* rgb = in + static_cast<std::size_t>(i) * 3;
      pixel[0] = rgb[2];
      pixel[1] = rgb[1];
      pixel[2] = rgb[0];
    }
  }
  return 1;
}

void COleOpenGL::DrawActiveFrame() {
  if (!m_pRC || !m_pRC->MakeCurrent(1)) return;
  m_pRC->SetDrawMode(0);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0.0, 1.0, 0.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor3f(1.0f, 1.0f, 1.0f);
  glLineWidth(kFrameWidth);
  glBegin(GL_LINE_LOOP);
  glVertex2d(0.0, 0.0);
  glVertex2d(1.0, 0.0);
  glVertex2d(1.0, 1.0);
  glVertex2d(0.0, 1.0);
  glEnd();
  glLineWidth(1.0f);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void COleOpenGL::KeyMove(CViewDoc* doc, unsigned key, int /*repeat*/, unsigned /*flags*/) {
  if (!m_pRC || doc == nullptr) return;
  CCamera& camera = m_pRC->camera;
  if (!(m_shiftDown && m_controlDown)) {
    int dx = 0;
    int dy = 0;
    switch (key) {
      case VK_LEFT:
        dx = -kKeyStep;
        break;
      case VK_RIGHT:
        dx = kKeyStep;
        break;
      case VK_UP:
        dy = -kKeyStep;
        break;
      case VK_DOWN:
        dy = kKeyStep;
        break;
      default:
        return;
    }
    if (m_shiftDown) {
      // Left and right pan across, up and down move in depth.
      camera.Pan(-dx, 0, -dy);
    } else {
      camera.Orbit(dx, dy);
    }
  }
  m_pRC->LookAt();
  doc->DrawView(m_pRC.get(), 0);
}

void COleOpenGL::OnCreate(orv::GlWindow& window) {
  m_kept.Forget();
  m_layers.Forget();
  m_window = &window;
  if (m_pRC && m_contextPending && !MakeContext()) {
    // No context on this surface: the render context stays without one.
    m_pRC->hdc = nullptr;
  }
  m_contextPending = false;
}

void COleOpenGL::OnDestroy() {
  m_kept.Forget();
  m_layers.Forget();
  if (m_pRC) {
    if (m_pRC->MakeCurrent(1)) m_pRC->textureCache.Clear();
    m_pRC->textureCache.Forget();
    m_pRC->MakeCurrent(0);
    m_pRC->hglrc.reset();
    m_pRC->hdc = nullptr;
    // The next surface gets a new context with this view.
    m_contextPending = true;
  }
  m_bitmapInfo.reset();
  m_window = nullptr;
}

void COleOpenGL::InvalidateFrame() {
  if (m_window != nullptr) m_window->Invalidate();
}

void COleOpenGL::OnSize(int cx, int cy) {
  m_kept.Forget();
  m_layers.Drop();
  m_width = cx;
  m_height = cy;
  if (cx > 0 && cy > 0 && m_pRC) ResizeGL(cx, cy);
}

void COleOpenGL::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {
  // The window holds the pointer until the button is released.
}

void COleOpenGL::OnKeyDown(unsigned /*key*/, int /*repeat*/, unsigned /*flags*/) {}

void COleOpenGL::keyPressEvent(QKeyEvent* event) {
  unsigned key = static_cast<unsigned>(event->key());
  switch (event->key()) {
    case Qt::Key_Escape:
      key = VK_ESCAPE;
      break;
    case Qt::Key_Left:
      key = VK_LEFT;
      break;
    case Qt::Key_Right:
      key = VK_RIGHT;
      break;
    case Qt::Key_Up:
      key = VK_UP;
      break;
    case Qt::Key_Down:
      key = VK_DOWN;
      break;
    default:
      break;
  }
  m_shiftDown = (event->modifiers() & Qt::ShiftModifier) != 0;
  m_controlDown = (event->modifiers() & Qt::ControlModifier) != 0;
  // Bit 14 of the flags: the key was already down (a repeat).
  constexpr unsigned kRepeatFlag = 0x4000;
  OnKeyDown(key, 1, event->isAutoRepeat() ? kRepeatFlag : 0);
  m_shiftDown = false;
  m_controlDown = false;
}

bool COleOpenGL::SwitchTexture(bool on) {
  m_texture = on;
  CRC* rc = GetRC();
  if (rc == nullptr || !rc->EnableTexture(on)) return false;
  if (on) {
    rc->EnableSolid(1);
    m_shade = 1;
  }
  return true;
}

bool COleOpenGL::SwitchTransparency(bool on) {
  m_transparency = on;
  CRC* rc = GetRC();
  if (rc == nullptr || !rc->EnableTransparency(on)) return false;
  if (on) {
    rc->EnableSolid(1);
    m_shade = 1;
  }
  return true;
}
