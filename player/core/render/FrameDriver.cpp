#include "player/core/render/FrameDriver.h"

#include <GL/gl.h>

#include "core/scene/render/Camera.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

// The frame as the frame word asks: composite or normal.
void DrawScene(CRC& rc, CSceneRenderer& renderer, int resort) {
  if ((rc.frameWord & kFrameComposite) != 0) {
    renderer.Render(rc);
  } else {
    renderer.Draw(rc, resort);
  }
}

}  // namespace

void LoadProjectionWindow(CRC& rc, const ProjectionWindow& w) {
  const CCamera& c = rc.camera;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (c.m_perspective) {
    glFrustum(w.left, w.right, w.bottom, w.top, c.m_near, c.m_far);
  } else {
    glOrtho(w.left, w.right, w.bottom, w.top, c.m_near, c.m_far);
  }
  glMatrixMode(GL_MODELVIEW);
}

int DrawFrame(CRC& rc, CSceneRenderer* renderer, const FrameRequest& request) {
  if (!rc.hglrc || renderer == nullptr || renderer->scene.ready == 0) return 0;
  renderer->detail = request.viewing && !request.highQuality ? 0 : request.stillDetail;
  if (rc.BeginDraw() < 0) return 0;
  if (request.loading) {
    rc.EndDraw();
    return 1;
  }
  renderer->SetFilter(rc, request.filter);
  if (request.zoom) LoadProjectionWindow(rc, *request.zoom);
  const bool composite = (rc.frameWord & kFrameComposite) != 0;
  DrawScene(rc, *renderer, 1);
  rc.EndDraw();
  if (composite) rc.frameWord = 0;
  // The next frame without a zoom window sees the whole view again.
  if (request.zoom) rc.SetProjection();
  return 1;
}

void DrawFramePass(CRC& rc, CSceneRenderer& renderer, const ProjectionWindow& window) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  LoadProjectionWindow(rc, window);
  DrawScene(rc, renderer, 0);
}

}  // namespace kvv
