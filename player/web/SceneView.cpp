/*
 * Sets up one render context for one scene and draws its frames. Construction readies the context,
 * takes the display style, hands the renderer to the view and takes camera 0; each Draw then
 * prepares the view and draws one frame.
 */
#include "player/web/SceneView.h"

#include "core/scene/render/camera/Camera.h"
#include "player/core/doc/SceneDisplay.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

void SceneView::PrepareContext(CKvvRC& rc, int width, int height) {
  rc.EnableSolid(1);
  rc.EnableTexture(1);
  rc.EnableTransparency(1);
  rc.SetReflect(1);
  rc.camera.SetSize(&width, &height);
  rc.InitGL(kViewPerspective);
  rc.SetViewport(width, height);
}

SceneView::SceneView(CKvvRC& rc, CKvvScene& scene, int width, int height)
    : m_rc(rc), m_scene(scene), m_renderer(std::make_unique<CSceneRenderer>(scene)), m_view(rc) {
  PrepareContext(rc, width, height);
  TakeDisplay(rc, scene);
  m_view.SetScene(m_renderer.get());
  TakeCamera(0);
  m_renderer->BuildEdgeFlags(rc);
}

SceneView::~SceneView() {
  m_renderer->ReleaseTextures(m_rc);
  ReleaseDisplay(m_rc, m_scene);
}

bool SceneView::TakeCamera(size_t index) {
  if (index >= m_scene.cameras.size()) return false;
  CViewRenderer::TakeCamera(m_rc.camera, *m_scene.cameras[index], m_scene.bounds);
  // When MakeCurrent fails, the camera stays taken and the result is still true; only the
  // projection, the look-at and the sorting of the draw lists are skipped.
  if (!m_rc.MakeCurrent(1)) return true;
  m_rc.SetProjection();
  m_rc.LookAt();
  m_view.SortDrawLists();
  return true;
}

bool SceneView::Draw() {
  m_view.Prepare();
  return m_view.DrawFrame(true);
}

}  // namespace kvv
