#pragma once

#include <cstdint>

#include "core/scene/render/camera/Camera.h"
#include "player/core/walk/camera/CameraSteps.h"

namespace kvv {

struct CMeshGroup;

// What the viewer document and its mode controller ask of a view's
// renderer: the camera, the frames and the accumulation passes of the still
// frame. The renderer's own context implements it; tests record the calls.
class CPlayerRenderer {
 public:
  virtual ~CPlayerRenderer() = default;

  virtual CCamera& Camera() = 0;
  // Loads the view matrix from the camera.
  virtual void LoadView() = 0;
  // Loads the projection of the given window at the near plane.
  virtual void LoadProjection(const CZoomFrustum& window) = 0;
  virtual void SetViewport(int width, int height) = 0;
  // Readies the renderer for a still frame: linear texture filtering.
  virtual void Prepare() = 0;
  // One frame drawn and shown at once, with linear or nearest filtering.
  virtual bool DrawFrame(bool linear) = 0;
  // The scene drawn into the back buffer through the given window; false on failure.
  virtual bool DrawJittered(const CZoomFrustum& window) = 0;
  virtual bool HasAccumulation() const = 0;
  virtual void ClearAccumulation() = 0;
  // Adds the back buffer with the weight.
  virtual void Accumulate(float weight) = 0;
  // Returns the accumulation scaled into the back buffer and shows it.
  virtual void ShowAccumulation(float scale) = 0;
  // The composite frame asked for is drawn: the frames after it are normal ones.
  virtual void EndCompositeFrame() {}
  // The draw lists sorted again for the camera.
  virtual void SortDrawLists() = 0;
  virtual void ToggleSolid() = 0;
  virtual void ToggleTexture() = 0;
  // Erases the drag rectangle `from` (when given) and draws `to` (when given), two pixels thick.
  virtual void DragRect(const CPixelRect* from, const CPixelRect* to) = 0;

  uint8_t animation = 0;                       // an animation is playing: frames at moving quality
  uint8_t reflection = 0;                      // mirrors drawn
  const CMeshGroup* highlightGroup = nullptr;  // drawn by the highlight pass, with the groups inside it
};

}  // namespace kvv
