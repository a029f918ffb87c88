#pragma once

#include <functional>
#include <string>

#include "core/scene/viewerfile/KvvBox.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/render/FrameDriver.h"

namespace kvv {

class CKvvRC;
class CSceneRenderer;

// A view's renderer as the viewer document and its mode controller see it:
// the view's render context drawing the loaded scene through the scene
// renderer (none until the scene is read).
class CViewRenderer : public CPlayerRenderer {
 public:
  explicit CViewRenderer(CKvvRC& rc) : m_rc(rc) {}

  // The camera's view matrix from its eye, target and up, as GL's look-at
  // makes it; the camera steps need it whether or not a context draws.
  static void UpdateViewMatrix(CCamera& camera);
  // Makes the camera the view's: its walk switch follows its kept distance;
  // a record that encloses nothing is fitted to the scene's bounds.
  static void TakeCamera(CCamera& camera, const CCamera& source, const CBox3F& bounds);

  // The scene drawn, which takes the view's text drawing for its overlay.
  void SetScene(CSceneRenderer* scene);
  // Draws an overlay text at window x, y (from the bottom left) with the view's font.
  using TextDrawer = std::function<void(int x, int y, const std::string& text)>;
  void SetTextDrawer(TextDrawer drawer);
  CSceneRenderer* Scene() const { return m_scene; }
  // What each frame is asked beyond its filtering: whether a load runs, whether
  // the view moves, the quality and the still detail. Without it frames are still.
  using FrameAsk = std::function<FrameRequest()>;
  void SetFrameRequest(FrameAsk ask) { m_ask = std::move(ask); }
  CKvvRC& Context() const { return m_rc; }
  // Sets the context's mirror switch for the reflection mode (0 off, 1
  // always, CPlayerDoc::kReflectionInStill only while the still frame asks
  // for mirrors through `reflection`). Each view's frame request calls it,
  // so that every frame, still or moving, draws what the mode says.
  void ApplyReflection(int mode);

  CCamera& Camera() override;
  void LoadView() override;
  void LoadProjection(const CZoomFrustum& window) override;
  void SetViewport(int width, int height) override;
  void Prepare() override;
  bool DrawFrame(bool linear) override;
  bool DrawJittered(const CZoomFrustum& window) override;
  bool HasAccumulation() const override;
  void ClearAccumulation() override;
  void Accumulate(float weight) override;
  void ShowAccumulation(float scale) override;
  void EndCompositeFrame() override;
  void SortDrawLists() override;
  void ToggleSolid() override;
  void ToggleTexture() override;
  void DragRect(const CPixelRect* from, const CPixelRect* to) override;

 private:
  // The scene drawn into the back buffer, composite or normal, without sorting again.
  void DrawScene();
  FrameRequest Ask() const { return m_ask ? m_ask() : FrameRequest{}; }

  CKvvRC& m_rc;
  CSceneRenderer* m_scene = nullptr;
  TextDrawer m_drawText;
  FrameAsk m_ask;
};

}  // namespace kvv
