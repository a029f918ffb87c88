#include "player/core/doc/ViewRenderer.h"

#include <GL/gl.h>

#include "core/geometry/primitives/Box.h"
#include "platform/gl/Accumulation.h"
#include "player/core/doc/PlayerDoc.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"

namespace kvv {

namespace {

constexpr float kDragGrey = 0.5f;
constexpr float kDragWidth = 2.0f;
// The file's camera records carry no up vector: the viewer's world stands on z.
const CVector3D kWorldUp{0.0, 0.0, 1.0};

// Whether the camera's clip planes and view height enclose anything.
bool HasViewVolume(const CCamera& camera) {
  const double height = camera.m_perspective ? camera.m_viewAngle : camera.m_halfHeight;
  return camera.m_near > 0.0 && camera.m_far > camera.m_near && height > 0.0;
}

}  // namespace

CCamera& CViewRenderer::Camera() { return m_rc.camera; }

void CViewRenderer::ApplyReflection(int mode) {
  m_rc.SetReflect(mode == 1 || (mode == CPlayerDoc::kReflectionInStill && reflection != 0) ? 1 : 0);
}

void CViewRenderer::SetScene(CSceneRenderer* scene) {
  m_scene = scene;
  // A group of the scene drawn before is no group of this one.
  highlightGroup = nullptr;
  if (m_scene != nullptr) m_scene->drawText = m_drawText;
}

void CViewRenderer::SetTextDrawer(TextDrawer drawer) {
  m_drawText = std::move(drawer);
  if (m_scene != nullptr) m_scene->drawText = m_drawText;
}

void CViewRenderer::UpdateViewMatrix(CCamera& camera) {
  const CVector3D eye = camera.GetViewPoint();
  const CVector3D forward = (camera.m_target - eye).GetUnit();
  const CVector3D side = forward.Cross(camera.m_up).GetUnit();
  CMatrix3D frame;
  frame.SetAxes(side, side.Cross(forward), -forward);
  frame.SetOrigin(eye);
  CMatrix3D view;
  camera.SetMatrix(frame.Inverse(view));
}

void CViewRenderer::TakeCamera(CCamera& camera, const CCamera& source, const CBox3F& bounds) {
  int width = camera.m_width;
  int height = camera.m_height;
  camera = source;
  // The view keeps its own size; the aspect and the view volume follow it.
  camera.SetSize(&width, &height);
  if (camera.m_up == CVector3D()) camera.m_up = kWorldUp;
  // A record without an eye distance is seen from its eye point.
  if (camera.m_eyeDistance <= 0.0) camera.m_eyeDistance = (camera.m_eye - camera.m_target).Length();
  // A record without clip planes or a view height would show nothing: it
  // looks at the whole scene from its own direction instead.
  if (!HasViewVolume(camera) && bounds.min.x <= bounds.max.x) {
    CBox3D box;
    box.Extend(CVector3D(bounds.min));
    box.Extend(CVector3D(bounds.max));
    camera.Fit(box);
  }
  UpdateViewMatrix(camera);
}

void CViewRenderer::LoadView() {
  if (m_rc.MakeCurrent(1)) {
    m_rc.LookAt();
  } else {
    UpdateViewMatrix(m_rc.camera);
  }
}

void CViewRenderer::LoadProjection(const CZoomFrustum& window) {
  if (!m_rc.MakeCurrent(1)) return;
  const CMatrix3D projection = ProjectionMatrix(m_rc.camera, window);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.m.data());
  glMatrixMode(GL_MODELVIEW);
}

void CViewRenderer::SetViewport(int width, int height) {
  if (m_rc.MakeCurrent(1)) m_rc.SetViewport(width, height);
}

void CViewRenderer::Prepare() {
  if (m_scene != nullptr) m_scene->SetFilter(m_rc, 1);
}

void CViewRenderer::DrawScene() {
  if (m_scene == nullptr) return;
  m_rc.highlightGroup = highlightGroup;
  if ((m_rc.frameWord & kFrameComposite) != 0) {
    m_scene->Render(m_rc);
  } else {
    m_scene->Draw(m_rc, 0);
  }
}

bool CViewRenderer::DrawFrame(bool linear) {
  if (m_scene == nullptr || m_scene->scene.ready == 0) {
    // Nothing to draw yet: the view shows its clear colour.
    if (m_rc.BeginDraw() < 0) return false;
    return m_rc.EndDraw() == 1;
  }
  // Through the frame driver: culled again for the camera, coarse while the view moves.
  FrameRequest request = Ask();
  request.filter = linear ? 1 : 0;
  m_rc.highlightGroup = highlightGroup;
  return kvv::DrawFrame(m_rc, m_scene, request) == 1;
}

bool CViewRenderer::DrawJittered(const CZoomFrustum& window) {
  if (m_rc.BeginDraw() < 0) return false;
  LoadProjection(window);
  // The passes of the still frame draw its full detail with the lists of the last frame.
  if (m_scene != nullptr) m_scene->detail = Ask().stillDetail;
  DrawScene();
  glFinish();
  return true;
}

bool CViewRenderer::HasAccumulation() const { return m_rc.hglrc != nullptr; }

void CViewRenderer::ClearAccumulation() {
  if (orv::Accumulation* accumulation = m_rc.GetAccumulation()) accumulation->Clear();
}

void CViewRenderer::Accumulate(float weight) {
  if (orv::Accumulation* accumulation = m_rc.GetAccumulation()) accumulation->Accumulate(weight);
}

void CViewRenderer::ShowAccumulation(float scale) {
  orv::Accumulation* accumulation = m_rc.GetAccumulation();
  if (accumulation == nullptr) return;
  accumulation->Return(scale);
  m_rc.SetProjection();
  m_rc.EndDraw();
}

void CViewRenderer::EndCompositeFrame() {
  // As the frame driver ends it: the passes' own bits go with the request.
  if ((m_rc.frameWord & kFrameComposite) != 0) m_rc.frameWord = 0;
}

void CViewRenderer::SortDrawLists() {
  if (m_scene != nullptr && m_rc.MakeCurrent(1)) m_scene->SortDrawLists(m_rc, nullptr);
}

void CViewRenderer::ToggleSolid() { m_rc.EnableSolid(m_rc.solid ? 0 : 1); }

void CViewRenderer::ToggleTexture() { m_rc.EnableTexture(m_rc.texturing ? 0 : 1); }

void CViewRenderer::DragRect(const CPixelRect* from, const CPixelRect* to) {
  if (!m_rc.MakeCurrent(1)) return;
  // Drawn in the front buffer with XOR, so that drawing a rectangle twice erases it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, m_rc.camera.m_width, m_rc.camera.m_height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  glDrawBuffer(GL_FRONT);
  glLineWidth(kDragWidth);
  glColor3f(kDragGrey, kDragGrey, kDragGrey);
  for (const CPixelRect* rect : {from, to}) {
    if (rect == nullptr) continue;
    glBegin(GL_LINE_LOOP);
    glVertex2i(rect->left, rect->top);
    glVertex2i(rect->right, rect->top);
    glVertex2i(rect->right, rect->bottom);
    glVertex2i(rect->left, rect->bottom);
    glEnd();
  }
  glFlush();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

}  // namespace kvv
