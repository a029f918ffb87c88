#pragma once

#include <cstddef>
#include <memory>

#include "player/web/PageViewRenderer.h"

namespace kvv {

class CKvvScene;
class CKvvRC;
class CSceneRenderer;

// A read scene shown in one render context as the viewer window shows it:
// reflecting, in the file's display style (solid, textured and transparent
// when the file sets none) on its background, through the scene's first
// camera at the context's size. The web
// page and the desktop picture it is compared with draw through this.
class SceneView {
 public:
  // The context must have its GL context and stay while the view lives.
  SceneView(CKvvRC& rc, CKvvScene& scene, int width, int height);
  // The context's state as a view of width x height pixels shows a scene:
  // solid, textured, transparent and reflecting.
  static void PrepareContext(CKvvRC& rc, int width, int height);
  ~SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  // Takes the camera record `index`; false outside the list.
  bool TakeCamera(size_t index);
  // Draws and shows one frame; false when the context cannot draw.
  bool Draw();

  PageViewRenderer& View() { return m_view; }
  CSceneRenderer& Renderer() { return *m_renderer; }

 private:
  CKvvRC& m_rc;
  CKvvScene& m_scene;
  std::unique_ptr<CSceneRenderer> m_renderer;
  PageViewRenderer m_view;
};

}  // namespace kvv
