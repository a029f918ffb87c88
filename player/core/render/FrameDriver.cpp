/*
 * Runs the drawing of whole frames: DrawFrame makes one in a single pass, while DrawAntiAliased
 * blends several slightly shifted passes made by DrawFramePass. Both choose between composite and
 * normal drawing by the frame word and clear it once the frame is complete. A special projection
 * window is loaded after BeginDraw, and SetProjection puts the plain view back at the end.
 */
#include "player/core/render/FrameDriver.h"

#include <GL/gl.h>

#include "core/scene/render/camera/Camera.h"
#include "platform/gl/Accumulation.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

constexpr int kSamplesPerSide = 2;
constexpr double kFirstShift = -0.75;  // pixels, then half a pixel further
constexpr double kShiftStep = 0.5;
// Has to be one over the number of passes, here 2 * 2, so that the weights of a complete frame add
// up to 1.
constexpr float kPassWeight = 0.25f;

// The frame as the frame word asks: composite or normal.
void DrawScene(CKvvRC& rc, CSceneRenderer& renderer, int resort) {
  if ((rc.frameWord & kFrameComposite) != 0) {
    renderer.Render(rc);
  } else {
    renderer.Draw(rc, resort);
  }
}

}  // namespace

void LoadProjectionWindow(CKvvRC& rc, const ProjectionWindow& w) {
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

int DrawFrame(CKvvRC& rc, CSceneRenderer* renderer, const FrameRequest& request) {
  if (!rc.hglrc || renderer == nullptr || renderer->scene.ready == 0) return 0;
  renderer->detail = request.viewing && !request.highQuality ? 0 : request.stillDetail;
  if (rc.BeginDraw() < 0) return 0;
  // The empty frame still goes through BeginDraw and EndDraw and counts as a success, but a
  // composite request stays in the frame word for a later call.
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

void DrawFramePass(CKvvRC& rc, CSceneRenderer& renderer, const ProjectionWindow& window) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  LoadProjectionWindow(rc, window);
  DrawScene(rc, renderer, 0);
}

ProjectionWindow ShiftedViewWindow(const CKvvRC& rc) {
  const CCamera& c = rc.camera;
  // Eye units per pixel: a half width of 4 over 800 pixels gives 0.01, so the window runs from
  // -3.995 to 4.005. With the pass shifts of -0.75 and -0.25 pixel added, the passes end up a
  // quarter pixel to either side of the unshifted view.
  const double px = 2.0 * c.m_halfWidth / c.m_width;
  const double py = 2.0 * c.m_halfHeight / c.m_height;
  const double left = px / 2.0 - c.m_halfWidth;
  const double bottom = py / 2.0 - c.m_halfHeight;
  return {left, left + c.m_width * px, bottom, bottom + c.m_height * py};
}

int DrawAntiAliased(CKvvRC& rc, CSceneRenderer& renderer, const ProjectionWindow& window,
                    const std::function<bool()>& goOn) {
  orv::Accumulation* accumulation = rc.GetAccumulation();
  if (accumulation == nullptr || rc.BeginDraw() < 0 || !accumulation->Clear()) return 0;
  const double px = (window.right - window.left) / rc.camera.m_width;
  const double py = (window.top - window.bottom) / rc.camera.m_height;
  int passes = 0;
  for (int row = 0; row < kSamplesPerSide; ++row) {
    for (int column = 0; column < kSamplesPerSide; ++column) {
      const double dx = (kFirstShift + kShiftStep * column) * px;
      const double dy = (kFirstShift + kShiftStep * row) * py;
      rc.hglrc->SelectDrawBuffer(orv::GlDrawBuffer::back);
      DrawFramePass(rc, renderer, {window.left + dx, window.right + dx, window.bottom + dy, window.top + dy});
      ++passes;
      // The picture shown is the average of the passes so far.
      accumulation->Accumulate(kPassWeight);
      // Scales the partial sum back to full brightness: after one pass 0.25 * 4/1, after three
      // 0.75 * 4/3, each time 1.
      accumulation->Return(static_cast<float>(kSamplesPerSide * kSamplesPerSide) / static_cast<float>(passes));
      glFlush();
      glFinish();
      rc.hglrc->SwapBuffers();
      rc.hglrc->SelectDrawBuffer(orv::GlDrawBuffer::front);
      // Also asked after the last pass. A stop skips the clearing below, so a composite request
      // stays pending.
      if (!goOn()) return 0;
    }
  }
  if ((rc.frameWord & kFrameComposite) != 0) rc.frameWord = 0;
  rc.SetProjection();
  return 1;
}

}  // namespace kvv
