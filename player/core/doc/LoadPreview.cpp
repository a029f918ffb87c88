#include "player/core/doc/LoadPreview.h"

#include <GL/gl.h>

#include "player/core/doc/SceneDisplay.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/Surface.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

namespace {

constexpr int kDrawAll = kDrawDepthTest | kDrawFilled | kDrawLighting;

}  // namespace

CLoadPreview::CLoadPreview(CKvvRC& rc, CKvvScene& scene) : m_rc(rc), m_scene(scene) {}

void CLoadPreview::Add(const CMeshElm& mesh, int detail, CMaterial* material) {
  m_queued.push_back({&mesh, detail, material});
}

bool CLoadPreview::Begin() {
  if (m_scene.cameras.empty() || !m_rc.MakeCurrent(1)) return false;
  TakeDisplay(m_rc, m_scene);
  // A camera record that encloses nothing is fitted to the file's box: the
  // bounds of what was read are still growing.
  const bool boxed = m_scene.box.min.x <= m_scene.box.max.x;
  CViewRenderer::TakeCamera(m_rc.camera, *m_scene.cameras.front(), boxed ? m_scene.box : m_scene.bounds);
  m_rc.SetViewport(m_rc.camera.m_width, m_rc.camera.m_height);
  m_rc.SetProjection();
  m_rc.LookAt();
  if (m_rc.BeginDraw() < 0) return false;
  m_rc.DrawBackImage();
  m_rc.EndDraw();
  return true;
}

void CLoadPreview::Show() {
  if (m_queued.empty()) return;
  if (!m_begun && !(m_begun = Begin())) {
    m_queued.clear();
    return;
  }
  if (m_rc.BeginDraw(false) < 0) return;
  m_rc.UpdateDrawGlobals();
  glMatrixMode(GL_MODELVIEW);
  m_rc.SetDrawMode(kDrawAll);
  glDisable(GL_TEXTURE_2D);
  m_rc.SetTexture(nullptr);
  m_rc.SetMaterial(nullptr);
  // The textures come after the meshes in the file: the meshes show their own colours.
  for (const int pass : {kPassOpaque, kPassTransparent}) {
    m_rc.SetBlendMode(pass);
    for (const Queued& q : m_queued) CSurface(*q.mesh, q.material, nullptr, -1).Draw(m_rc, q.detail);
  }
  m_rc.SetBlendMode(kPassNone);
  m_rc.SetTexture(nullptr);
  m_rc.SetMaterial(nullptr);
  m_drawn += static_cast<int>(m_queued.size());
  m_queued.clear();
  m_rc.EndDraw(true);
}

}  // namespace kvv
