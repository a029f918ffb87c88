#pragma once

#include <functional>
#include <optional>

#include "player/core/render/SceneRenderer.h"

namespace kvv {

class CKvvRC;

// A window of the near plane (its extents in eye units, centred on the view
// axis at 0) loaded as the projection: the mode controller's zoom window,
// or the shifted window of an anti-aliasing pass.
struct ProjectionWindow {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
};

// What the document asks of one frame.
struct FrameRequest {
  bool loading = false;      // a load is running: the frame stays empty
  bool viewing = false;      // the view moves or an animation plays: low detail
  bool highQuality = false;  // full detail even while viewing
  int stillDetail = CSceneRenderer::kStillDetail;
  int filter = 1;  // linear magnification of textures
  std::optional<ProjectionWindow> zoom;
};

// Loads the window as the projection: a frustum for a perspective camera,
// an orthographic box otherwise, between the camera's near and far planes.
void LoadProjectionWindow(CKvvRC& rc, const ProjectionWindow& window);

// Draws and shows one frame: the normal frame, or the composite frame when
// the frame word asks for it (the word is cleared after it). 0 when there
// is nothing to draw with.
int DrawFrame(CKvvRC& rc, CSceneRenderer* renderer, const FrameRequest& request);

// One pass of the anti-aliased still frame: clears, loads the shifted
// window and draws without sorting again.
void DrawFramePass(CKvvRC& rc, CSceneRenderer& renderer, const ProjectionWindow& window);

// The whole view as a projection window, shifted by half a pixel so that
// the anti-aliasing passes sample around the pixels' centres.
ProjectionWindow ShiftedViewWindow(const CKvvRC& rc);

// The anti-aliased still frame: four passes through windows shifted by a
// quarter and three quarters of a pixel, averaged in the context's
// accumulation buffer and shown after each pass. goOn runs after each pass
// (the document pumps its messages there); false stops the frame with 0.
int DrawAntiAliased(CKvvRC& rc, CSceneRenderer& renderer, const ProjectionWindow& window,
                    const std::function<bool()>& goOn);

}  // namespace kvv
