#pragma once

#include <cstdint>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/render/camera/Camera.h"

namespace kvv {

// Camera.Move types: forward along the view, sideways, and up the screen.
inline constexpr int kMoveForward = 0;
inline constexpr int kMoveSideways = 1;
inline constexpr int kMoveUp = 2;

// The projection window that the mode controller keeps: the view window at
// the near plane and the size of one pixel in it.
struct CZoomFrustum {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  double pixelX = 0.0;  // units per pixel across
  double pixelY = 0.0;  // units per pixel down
};

// A window rectangle in pixels, y downwards.
struct CPixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct CPixelPoint {
  int x = 0;
  int y = 0;
};

// Moves eye and target by `step` along the camera's Z (type 0, horizontally),
// -X (type 1, horizontally) or Y (type 2) axis, then turns the eye about the
// target by `angle` degrees: a yaw for type 0, a pitch for the others, the
// elevation kept within 85 degrees. Only view types 1 and 2 turn. The caller
// reloads the view matrix.
void MoveCamera(CCamera& camera, double step, double angle, int type);

// Stores the clip-follow flag; with it set the camera takes the viewing
// distance, from which its near and far planes and its step follow.
void SetViewDistance(CCamera& camera, int flag, double distance);

// Takes the viewer's view angle (degrees), clamped as SetFieldOfView clamps
// it. A walk camera (fixed distance) also takes the viewport when `resize` is set, and, unless its clip planes
// follow the scene, its near plane moves to 100 x near / half width (at most
// 150) with the view's angles kept.
void SetViewAngle(CCamera& camera, double angle, int width, int height, int resize);

// Gives the camera the view angle (degrees) that zooming asks for, clamped
// to 1..135 for a perspective camera and 1..175 for a parallel one (below 1
// or not a number gives 1); the view volume at its viewport follows. Returns
// the angle taken.
double SetFieldOfView(CCamera& camera, double degrees);

// What TurnCameraTo turns: the azimuth of eye minus target, or its elevation.
inline constexpr int kTurnAzimuth = 0;
inline constexpr int kTurnElevation = 1;

// Turns the eye about the target until the azimuth or elevation of eye
// minus target is `radians`; a correction below 0.001 changes nothing. An
// elevation stops 85 degrees from the horizon, where the view's up still
// gives it a direction. The caller reloads the view matrix.
void TurnCameraTo(CCamera& camera, int which, double radians);
// The azimuth (radians) that a whole number of degrees names: modulo 360.
double AzimuthOf(int32_t degrees);
// The elevation (radians) that a whole number of degrees names: modulo 360,
// read between -180 and 180 so that 270 looks up from below as -90 does.
double ElevationOf(int32_t degrees);

// The zoom rectangle centred on `centre` (moved so that the rectangle stays
// inside the viewport) with the camera's aspect: half as high as the drag to
// `corner`, or a fifth of the viewport when there is no corner or the drag is
// smaller. The rectangle is never larger than the viewport.
CPixelRect ZoomRect(const CCamera& camera, CPixelPoint& centre, const CPixelPoint* corner);

// Without a rectangle the frustum becomes the whole view; with one it is
// narrowed to that part of the current frustum, so repeated zooms narrow
// further.
void SetProjection(const CCamera& camera, const CPixelRect* rect, CZoomFrustum& frustum);

// The projection matrix of the frustum, as glFrustum (perspective) or
// glOrtho (parallel) multiply it onto the identity, in GL element order.
CMatrix3D ProjectionMatrix(const CCamera& camera, const CZoomFrustum& frustum);

}  // namespace kvv
