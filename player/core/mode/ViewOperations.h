#pragma once

#include <cstdint>

namespace kvv {

class CPlayerDoc;
class CPlayerRenderer;
class CPlayerView;
class CKvvRC;

// What a view does with the scene it shows when its control or tool panel
// asks: steps, turns and zooms of the camera, turns to an angle, the active
// group with the camera fitted to it or to the scene. The desktop's view
// window and the page's canvas carry them out alike; none of them draws.
class ViewOperations {
 public:
  // TurnView: which angle of eye minus target is set.
  static constexpr int kAzimuth = 0;
  static constexpr int kElevation = 1;
  // TransformView's modes.
  static constexpr int kMove = 1;
  static constexpr int kTurn = 2;
  static constexpr int kZoom = 3;
  static constexpr int kNoCollision = -1;

  // The renderer draws into the render context, the view's.
  ViewOperations(CPlayerDoc& document, CPlayerView& view, CPlayerRenderer& renderer, CKvvRC& rc);

  // A scene was read and has its walk world.
  bool Ready() const;
  // Mode kMove moves the camera, kTurn turns it, kZoom sets the view angle;
  // axis 1 to 3 chooses the camera's Z, X or Y axis and its sign the
  // direction; a value of nearly 0 takes the default step (for kZoom `fovy`,
  // the control's view angle). `collision` gets the status of a walk camera
  // that met a wall (0 slid, 1 blocked) or kNoCollision. False without a
  // scene or for another mode.
  bool TransformView(int mode, int axis, double value, double fovy, int& collision);
  // Switches to scene camera `index`. A walk camera takes the view's angle,
  // or with `override` the angle `fovy` and the eye height `high` (non-zero
  // high), and stands on the floor at the selected height; an orbit camera
  // keeps its own angle. The fade zones follow the new eye, the zoom window
  // becomes the whole view and the still frame is posted. `controlFovy`
  // gets the control's FOVY: the view's angle for a walk camera, the
  // camera's own (truncated) for an orbit camera. False without a scene or
  // for an index outside its cameras.
  bool SetView(int index, bool override, int fovy, int high, int& controlFovy);
  // After the view took the control's settings (its angle was `remembered`
  // before): an orbit camera takes the new angle, which the view gives back
  // for walk cameras; the current camera and every camera of the scene take
  // the view's angle (walk cameras only), and a walk camera stands at the
  // selected eye height.
  void RefreshCameras(int remembered);
  // Turns the eye about the target to an azimuth (kAzimuth) or an elevation,
  // in radians, the elevation within 85 degrees of the horizon.
  bool TurnView(int which, double angle);
  // Makes group gid of node pid the active group (none when the node has no
  // such group), highlighted when asked; false without that node.
  bool SetActiveGroup(int32_t pid, int32_t gid, bool highlight);
  void ClearActive();
  // Shows only the active group with its sub-groups (false without one), or every part.
  bool SetActiveDisplay(bool active);
  // Fits an orbit camera to the active group's box or to the scene's.
  bool SnapCamera(bool active);

  // "select", "play", "pause" or empty: the animation state as the control reports it.
  static const char* ModeStatus(const CPlayerDoc& document, const CPlayerView& view);

 private:
  CPlayerDoc& m_document;
  CPlayerView& m_view;
  CPlayerRenderer& m_renderer;
  CKvvRC& m_rc;
};

}  // namespace kvv
