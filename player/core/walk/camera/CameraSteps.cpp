#include "player/core/walk/camera/CameraSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvv {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// A walk camera's near plane: this many units per unit of half width, capped.
constexpr double kWalkNearFactor = 100.0;
constexpr double kWalkNearMax = 150.0;

// A zoom rectangle is at least this part of the viewport high (half height).
constexpr int kZoomMinDivisor = 5;

// View angles that zooming may set, degrees.
constexpr double kMinFieldOfView = 1.0;
constexpr double kMaxPerspectiveFieldOfView = 135.0;
constexpr double kMaxParallelFieldOfView = 175.0;

// Turning to an angle: smaller corrections change nothing (radians).
constexpr double kMinTurn = 0.001;
constexpr int32_t kFullTurnDegrees = 360;
constexpr int32_t kHalfTurnDegrees = 180;

// The view angle a camera of its projection can take: 1..135 degrees for a
// perspective camera, 1..175 for a parallel one; below 1 or not a number gives 1.
double ClampFieldOfView(const CCamera& camera, double degrees) {
  const double most = camera.m_perspective ? kMaxPerspectiveFieldOfView : kMaxParallelFieldOfView;
  // std::clamp would keep a not-a-number.
  return degrees >= kMinFieldOfView ? std::min(degrees, most) : kMinFieldOfView;
}

}  // namespace

void MoveCamera(CCamera& camera, double step, double angle, int type) {
  CVector3D move;
  if (type == kMoveForward) move = camera.GetAxis(2) * step;
  if (type == kMoveSideways) move = camera.GetAxis(0) * -step;
  if (type == kMoveUp) move = camera.GetAxis(1) * step;
  if (type != kMoveUp) move.z = 0.0;  // walking and side steps keep the height
  camera.m_eye += move;
  camera.m_target += move;

  if (camera.m_viewType != kViewParallel && camera.m_viewType != kViewPerspective) return;
  const double radians = angle * kRadiansPerDegree;
  if (type == kMoveForward) {
    camera.TurnAboutTarget(radians, 0.0);
  } else {
    camera.TurnAboutTarget(0.0, radians);
  }
}

void SetViewDistance(CCamera& camera, int flag, double distance) {
  camera.m_autoClip = flag != 0 ? 1 : 0;
  if (flag == 0) return;
  camera.m_sceneSize = distance;
  camera.UpdateClip();
}

void SetViewAngle(CCamera& camera, double angle, int width, int height, int resize) {
  if (!camera.m_fixedDistance) {
    if (camera.m_autoClip && resize) camera.SetSize(&width, &height);
    return;
  }
  // A setting or a page's value is clamped as a zoom is: 0 or 180 degrees has no projection.
  camera.m_viewAngle = ClampFieldOfView(camera, angle);
  if (resize) camera.SetSize(&width, &height);
  if (camera.m_autoClip || camera.m_halfWidth <= 0.0 || camera.m_near <= 0.0) return;
  const double nearPlane = std::min(kWalkNearFactor * camera.m_near / camera.m_halfWidth, kWalkNearMax);
  const double scale = nearPlane / camera.m_near;
  camera.m_halfWidth *= scale;
  camera.m_halfHeight *= scale;
  camera.m_near = nearPlane;
}

double SetFieldOfView(CCamera& camera, double degrees) {
  const double angle = ClampFieldOfView(camera, degrees);
  camera.m_viewAngle = angle;
  int keptWidth = -1;
  int keptHeight = -1;
  camera.SetSize(&keptWidth, &keptHeight);
  return angle;
}

void TurnCameraTo(CCamera& camera, int which, double radians) {
  double azimuth = 0.0;
  double elevation = 0.0;
  (camera.m_eye - camera.m_target).GetAngles(azimuth, elevation);
  const double correction = radians - (which == kTurnAzimuth ? azimuth : elevation);
  if (!(std::fabs(correction) >= kMinTurn)) return;
  // The camera's own turn keeps the elevation within its limit.
  if (which == kTurnAzimuth) {
    camera.TurnAboutTarget(correction, 0.0);
  } else {
    camera.TurnAboutTarget(0.0, -correction);
  }
}

double AzimuthOf(int32_t degrees) {
  const int32_t turn = (degrees % kFullTurnDegrees + kFullTurnDegrees) % kFullTurnDegrees;
  return turn * kRadiansPerDegree;
}

double ElevationOf(int32_t degrees) {
  const int32_t turn = (degrees % kFullTurnDegrees + kFullTurnDegrees) % kFullTurnDegrees;
  return (turn >= kHalfTurnDegrees ? turn - kFullTurnDegrees : turn) * kRadiansPerDegree;
}

CPixelRect ZoomRect(const CCamera& camera, CPixelPoint& centre, const CPixelPoint* corner) {
  const double aspect = camera.m_aspect;
  const int minHalf = camera.m_height / kZoomMinDivisor;
  int w = 0;
  int h = minHalf;
  if (corner) {
    w = std::abs(corner->x - centre.x);
    h = std::abs(corner->y - centre.y);
    if (w > h * aspect) {
      h = static_cast<int>(w / aspect);
    } else {
      w = static_cast<int>(h * aspect);
    }
  }
  if (h < minHalf || !corner) {
    h = minHalf;
    w = static_cast<int>(aspect * minHalf);
  }
  // A rectangle wider or higher than the viewport could not be kept inside it.
  w = std::min(w, camera.m_width / 2);
  h = std::min(h, camera.m_height / 2);
  if (centre.x - w < 0) centre.x = w;
  if (centre.x + w > camera.m_width) centre.x = camera.m_width - w;
  if (centre.y - h < 0) centre.y = h;
  if (centre.y + h > camera.m_height) centre.y = camera.m_height - h;
  return {centre.x - w, centre.y - h, centre.x + w, centre.y + h};
}

void SetProjection(const CCamera& camera, const CPixelRect* rect, CZoomFrustum& frustum) {
  const double width = camera.m_width;
  const double height = camera.m_height;
  const double wholePixelX = 2.0 * camera.m_halfWidth / width;
  if (!rect) {
    frustum.left = -camera.m_halfWidth;
    frustum.right = camera.m_halfWidth;
    frustum.bottom = -camera.m_halfHeight;
    frustum.top = camera.m_halfHeight;
    frustum.pixelX = wholePixelX;
    frustum.pixelY = 2.0 * camera.m_halfHeight / height;
    return;
  }
  const CZoomFrustum old = frustum;
  const double dx = old.right - old.left;
  const double dy = old.top - old.bottom;
  const double r = old.pixelX / wholePixelX;
  frustum.left = old.left + dx * rect->left / width;
  frustum.right = old.left + dx * rect->right / width;
  frustum.top = old.top - dy * rect->top / height;
  frustum.bottom = old.top - dy * rect->bottom / height;
  frustum.pixelX = 2.0 * (rect->right - rect->left) * camera.m_halfWidth / width * r / width;
  frustum.pixelY = 2.0 * (rect->bottom - rect->top) * camera.m_halfHeight / height * r / height;
}

CMatrix3D ProjectionMatrix(const CCamera& camera, const CZoomFrustum& frustum) {
  const double l = frustum.left;
  const double r = frustum.right;
  const double b = frustum.bottom;
  const double t = frustum.top;
  const double n = camera.m_near;
  const double f = camera.m_far;
  CMatrix3D m(0);
  if (camera.m_perspective) {
    m.m[0] = 2.0 * n / (r - l);
    m.m[5] = 2.0 * n / (t - b);
    m.m[8] = (r + l) / (r - l);
    m.m[9] = (t + b) / (t - b);
    m.m[10] = -(f + n) / (f - n);
    m.m[11] = -1.0;
    m.m[14] = -2.0 * f * n / (f - n);
  } else {
    m.m[0] = 2.0 / (r - l);
    m.m[5] = 2.0 / (t - b);
    m.m[10] = -2.0 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    m.m[15] = 1.0;
  }
  return m;
}

}  // namespace kvv
