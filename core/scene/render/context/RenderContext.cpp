/*
 * Creates and drives an OpenGL context together with the camera, lights and drawing switches that
 * belong to it. CreateContext comes first, then InitGL, then SetViewport for projection and view;
 * a frame runs from BeginDraw to EndDraw. The object keeps its own record of GL state, such as
 * drawMode and the bound texture, and skips calls that would change nothing, so code that alters
 * such state directly must keep the record in step. Methods that issue GL calls mostly make the
 * context current first, since another one may have been current in between.
 */
#include "core/scene/render/context/RenderContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/scene/render/context/PixelFormatChoice.h"
#include "platform/gl/Accumulation.h"
#include "platform/gl/OffscreenFormatSource.h"

namespace {

struct FixedLight {
  float intensity;
  CVector3F direction;  // towards the light
};

// Light i goes to GL_LIGHT0 + i. The directions need not have unit length, because GL normalises
// the direction of a light at infinity.
constexpr std::array<FixedLight, CRC::kLightCount> kFixedLights = {{
    {0.75f, {-1.5f, 1.0f, 0.5f}},
    {1.75f, {1.0f, -1.5f, 1.0f}},
    {0.75f, {-0.5f, 1.0f, -1.5f}},
}};

// The highlight colour of the dimmed highlight.
constexpr CColor kDimmedHighlight{0.6f, 0.6f, 0.0f};

constexpr GLclampf kInitialClearRed = 0.4f;
constexpr GLclampf kInitialClearGreen = 0.4f;
constexpr GLclampf kInitialClearBlue = 0.8f;
// Clear colours are set with alpha 0.
constexpr GLclampf kClearAlpha = 0.0f;
constexpr GLclampd kFarDepth = 1.0;
constexpr GLfloat kLineWidth = 1.0f;

// CreateContext's answer when a format was taken but no context could be
// made, and BeginDraw's when the context cannot be made current.
constexpr int kContextFailed = -1;

// GL keeps one flag per error kind; more than this many in a row means the
// context is lost and keeps reporting it.
constexpr int kMaxPendingErrors = 16;

// Drops errors left by earlier calls so that the next check sees only its own.
void ClearGlErrors() {
  for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

void SetCapability(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

std::vector<PIXELFORMATDESCRIPTOR> DescribeFormats(const orv::GlFormatSource& source) {
  // A negative count is taken as 0; cast as it is, it would ask for an enormous vector.
  std::vector<PIXELFORMATDESCRIPTOR> formats(static_cast<std::size_t>(std::max(source.FormatCount(), 0)));
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // A format the source cannot describe stays all zero, which fits no request.
    if (!source.DescribeFormat(static_cast<int>(i) + 1, formats[i])) {
      formats[i] = {};
    }
  }
  return formats;
}

// Any non-zero value is stored as 1, and the result is 1 only if the switch moved. GL is not
// touched here: SetDrawMode and SetBlendMode look at the solid and transparency switches when they
// are next called.
int SetSwitch(uint8_t& value, int on) {
  const uint8_t wanted = on ? 1 : 0;
  if (value == wanted) {
    return 0;
  }
  value = wanted;
  return 1;
}

}  // namespace

CRC::CRC() { SetDirectionalLights(); }

// hdc is a plain pointer to the source that dc owns, so dc must be declared before hdc in the
// class and must outlive its use.
CRC::CRC(int width, int height) : dc(std::make_unique<orv::OffscreenFormatSource>(width, height)), hdc(dc.get()) {
  SetDirectionalLights();
}

// The accumulation was built on *hglrc and has to go before it. The cache is cleared only while
// the context can be made current, and forgets its names in either case before the context is
// destroyed.
CRC::~CRC() {
  m_accumulation.reset();
  if (hglrc && hglrc->MakeCurrent()) textureCache.Clear();
  textureCache.Forget();
  hglrc.reset();
}

std::unique_ptr<CRC> CRC::CreateOffscreen(int width, int height) {
  auto rc = std::make_unique<CRC>(width, height);
  // Both failures end here: 0 for no usable format and -1 for a format without a context. InitGL
  // is left to the caller.
  if (rc->CreateContext(kPixelFormatBitmap) <= 0) {
    return nullptr;
  }
  return rc;
}

void CRC::SetDirectionalLights() {
  for (int i = 0; i < kLightCount; ++i) {
    const FixedLight& light = kFixedLights[static_cast<std::size_t>(i)];
    lights[static_cast<std::size_t>(i)].SetDirectionalLight(i, light.intensity, light.direction, CColor::White);
  }
}

PIXELFORMATDESCRIPTOR CRC::BuildPixelFormat(int type) const {
  // The leading :: is needed because the member of the same name hides the free function.
  return ::BuildPixelFormat(type, hdc != nullptr ? hdc->BitsPerPixel() : 0);
}

int CRC::CreateContext(int flags) {
  if (hdc == nullptr) {
    return 0;
  }
  const std::optional<PixelFormatRequest> request = MakePixelFormatRequest(flags, hdc->BitsPerPixel());
  if (!request) {
    return 0;
  }
  const std::vector<PIXELFORMATDESCRIPTOR> formats = DescribeFormats(*hdc);
  // Formats are tried in list order until the device accepts one. From then on the search is over:
  // if the context cannot be made, the answer is -1 and later formats are not tried.
  for (int index : FittingPixelFormats(formats, *request)) {
    if (!hdc->SetFormat(index)) {
      continue;
    }
    // The accumulation refers to the old context, so it is dropped before hglrc is replaced.
    m_accumulation.reset();
    // Names of a former context mean nothing in the new one.
    textureCache.Forget();
    sharedTexture = 0;
    hglrc = hdc->CreateContext();
    return hglrc ? index : kContextFailed;
  }
  return 0;
}

// Letting go succeeds even without a context; any other flag gives 1 only when the context really
// became current.
int CRC::MakeCurrent(int flag) {
  if (flag == 0) {
    if (hglrc) {
      hglrc->Release();
    }
    return 1;
  }
  return hglrc && hglrc->MakeCurrent() ? 1 : 0;
}

int CRC::InitGL(int view) {
  if (!MakeCurrent(1)) {
    return 0;
  }
  glClearColor(kInitialClearRed, kInitialClearGreen, kInitialClearBlue, kClearAlpha);
  glClearDepth(kFarDepth);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);
  glDepthRange(0.0, kFarDepth);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DITHER);
  glLineWidth(kLineWidth);
  UnbindTexture();
  runLineWidth = kLineWidth;
  // SetDrawMode sends only the bits that differ from drawMode, so 0 must describe what was just
  // set: polygons as lines, no depth test, no lighting, back faces culled. Change one of those
  // calls and this record goes wrong.
  drawMode = 0;
  passMode = kPassNone;
  ForgetCurrent();
  // Outside a frame, drawing goes to the front buffer. BeginDraw switches to the back one and a
  // successful Present switches back.
  hglrc->SelectDrawBuffer(orv::GlDrawBuffer::front);
  return camera.SetView(view);
}

void CRC::UnbindTexture() {
  glBindTexture(GL_TEXTURE_2D, 0);
  textureBound = 0;
  boundTexture = 0;
}

void CRC::ForgetCurrent() {
  currentMaterial = nullptr;
  currentTexture = nullptr;
  appliedMaterial = nullptr;
  inPass = false;
}

// SetSize gets pointers, and glViewport uses the values as it leaves them. A size still negative
// then raises a GL error and gives 0.
int CRC::SetViewport(int cx, int cy) {
  camera.SetSize(&cx, &cy);
  if (!MakeCurrent(1)) {
    return 0;
  }
  // An error left over from earlier calls would otherwise be taken for a failure of glViewport.
  ClearGlErrors();
  glViewport(0, 0, cx, cy);
  if (glGetError() != GL_NO_ERROR) {
    return 0;
  }
  SetProjection();
  // glOrtho, for one, reports an error when the half width is 0, as left and right then coincide;
  // the view matrix is not set in that case.
  if (glGetError() != GL_NO_ERROR) {
    return 0;
  }
  LookAt();
  return 1;
}

void CRC::SetProjection() {
  if (!MakeCurrent(1)) {
    return;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (camera.m_perspective) {
    gluPerspective(camera.m_viewAngle, camera.m_aspect, camera.m_near, camera.m_far);
  } else {
    glOrtho(-camera.m_halfWidth, camera.m_halfWidth, -camera.m_halfHeight, camera.m_halfHeight, camera.m_near,
            camera.m_far);
  }
  glMatrixMode(GL_MODELVIEW);
}

void CRC::LookAt() {
  if (!MakeCurrent(1)) {
    return;
  }
  const CVector3D eye = camera.GetViewPoint();
  const CVector3D& target = camera.m_target;
  const CVector3D& up = camera.m_up;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
  CMatrix3D matrix;
  // The camera receives the matrix as GL holds it, so its own calculations agree with what is
  // drawn.
  glGetDoublev(GL_MODELVIEW_MATRIX, matrix.m.data());
  camera.SetMatrix(matrix);
}

int CRC::BeginDraw(bool clear) {
  if (!MakeCurrent(1)) {
    return kContextFailed;
  }
  hglrc->SelectDrawBuffer(orv::GlDrawBuffer::back);
  textureCache.BeginFrame();
  ++framesBegun;
  // The texture this context bound goes with it: the next SetTexture then
  // binds what it needs.
  if (currentTexture != nullptr && textureBound != 0) UnbindTexture();
  ForgetCurrent();
  if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  int result = 0;
  // GL transforms a light's position by the modelview matrix in force at this moment, so the view
  // should be set before the frame begins. The result is that of the last light: 0 for a
  // directional one with a GL light.
  for (const CGlLight& light : lights) {
    result = light.Apply();
  }
  return result;
}

// Without present the picture stays in the back buffer, which also remains the one drawn to.
int CRC::EndDraw(bool present) {
  if (present) {
    return Present();
  }
  if (!MakeCurrent(1)) {
    return 0;
  }
  glFlush();
  return 1;
}

int CRC::Present() {
  if (!MakeCurrent(1)) {
    return 0;
  }
  glFlush();
  glFinish();
  if (!hglrc->SwapBuffers()) {
    return 0;
  }
  hglrc->SelectDrawBuffer(orv::GlDrawBuffer::front);
  glFlush();
  return 1;
}

// The colour is kept even when no context can be made current. InitGL sets its own clear colour,
// so this must be called after it to count.
void CRC::SetBackColor(const CColor& color) {
  backColor = color;
  if (MakeCurrent(1)) {
    glClearColor(color.r, color.g, color.b, kClearAlpha);
  }
}

// The first matching bit decides: selected and dimmed together give yellow. The previous bits are
// returned so that a caller can put them back.
int CRC::SetHighlight(int bits) {
  const int previous = highlightMode;
  highlightMode = static_cast<uint8_t>(bits);
  if (bits & kHighlightSelected) {
    highlightColor = CColor::Yellow;
  } else if (bits & kHighlightDimmed) {
    highlightColor = kDimmedHighlight;
  } else if (bits & kHighlightGray) {
    highlightColor = CColor::Gray50;
  } else {
    highlightColor = CColor::White;
  }
  return previous;
}

CColor CRC::GetDrawColor(int dim) const {
  const bool dimmed = (highlightMode & kHighlightDimmed) && !(highlightMode & kHighlightSelected);
  return dimmed && dim ? dimColor : highlightColor;
}

int CRC::SetDrawMode(int bits) {
  const int previous = drawMode;
  // Without solid drawing these three bits are dropped, so drawMode may hold less than was asked
  // for; the culling bits still apply.
  if (!solid) {
    bits &= ~(kDrawDepthTest | kDrawFilled | kDrawLighting);
  }
  if (bits == drawMode) {
    return previous;
  }
  // Going from filled to filled with lighting leaves only the lighting bit here, hence a single
  // glEnable.
  const int changed = bits ^ drawMode;
  if (changed & kDrawFilled) {
    glPolygonMode(GL_FRONT_AND_BACK, (bits & kDrawFilled) ? GL_FILL : GL_LINE);
  }
  if (changed & kDrawDepthTest) {
    SetCapability(GL_DEPTH_TEST, bits & kDrawDepthTest);
  }
  if (changed & kDrawLighting) {
    SetCapability(GL_LIGHTING, bits & kDrawLighting);
  }
  if (changed & kDrawNoCulling) {
    SetCapability(GL_CULL_FACE, !(bits & kDrawNoCulling));
  }
  if (changed & kDrawCullFront) {
    glCullFace((bits & kDrawCullFront) ? GL_FRONT : GL_BACK);
  }
  drawMode = bits;
  return previous;
}

int CRC::SetBlendMode(int pass) {
  // Materials may change between passes: the next pass sets them in full.
  inPass = pass == kPassOpaque || pass == kPassTransparent;
  appliedMaterial = nullptr;
  // With transparency off, an opaque or transparent pass still counts as inPass, but it runs
  // unblended, passMode is kPassNone and the result is 0.
  if (!solid || !transparency || pass == kPassNone) {
    glDisable(GL_BLEND);
    passMode = kPassNone;
    return 0;
  }
  if (pass == kPassOpaque) {
    glDisable(GL_BLEND);
    passMode = kPassOpaque;
    return 1;
  }
  if (pass == kPassTransparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    passMode = kPassTransparent;
    return 1;
  }
  return 0;
}

int CRC::EnableSolid(int on) { return SetSwitch(solid, on); }

int CRC::EnableTexture(int on) { return SetSwitch(texturing, on); }

int CRC::EnableTransparency(int on) { return SetSwitch(transparency, on); }

int CRC::EnableStencil(int on) { return SetSwitch(stencil, on); }

int CRC::SetViewMode(int mode) {
  if (!camera.SetView(mode)) {
    return 0;
  }
  SetViewport(-1, -1);
  return 1;
}

void CRC::CopySettings(const CRC& source) {
  EnableSolid(source.solid);
  EnableTexture(source.texturing);
  EnableTransparency(source.transparency);
  EnableStencil(source.stencil);
  // A picture made from a view is lit as the view is.
  lights = source.lights;
  // InitGL resets the view and the clear colour, so the camera and the background are copied after
  // it. The matrices come last because they are computed from the copied camera.
  InitGL(source.camera.m_viewType);
  camera.Copy(source.camera);
  SetBackColor(source.backColor);
  int width = source.camera.m_width;
  int height = source.camera.m_height;
  camera.SetSize(&width, &height);
  SetProjection();
  LookAt();
}

// Built on first request and owned by this object. The pointer holds until CreateContext takes a
// format again or the object is destroyed.
orv::Accumulation* CRC::GetAccumulation() {
  if (!hglrc) {
    return nullptr;
  }
  if (!m_accumulation) {
    m_accumulation = std::make_unique<orv::Accumulation>(*hglrc);
  }
  return m_accumulation.get();
}
