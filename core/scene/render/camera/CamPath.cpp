/*
 * Builds a camera move by linear interpolation: each new camera copies the one before it, adds
 * constant steps and has its view volume recomputed. Eye, target, eye distance and clip planes are
 * stepped. The view angle, up vector and kind of projection carry over from the start camera.
 */
#include "core/scene/render/camera/CamPath.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The view volume of a camera whose eye, clip or half height moved.
void UpdateFrustum(CCamera& camera) {
  if (camera.m_perspective != 0) {
    // The angle is the full vertical one, hence the half: 50 degrees with near at 250 gives a half
    // height of about 116.6.
    const double t = std::tan(camera.m_viewAngle / 2 * kRadiansPerDegree);
    camera.m_halfHeight = t * camera.m_near;
    camera.m_halfWidth = camera.m_halfHeight * camera.m_aspect;
    camera.m_targetExtent = t * (camera.m_eye - camera.m_target).Length();
  } else {
    camera.m_halfWidth = camera.m_halfHeight * camera.m_aspect;
    camera.m_targetExtent = camera.m_halfWidth;
  }
}

}  // namespace

std::unique_ptr<CCamPath> CCamPath::Build(const CCamera* start, const CCamera* end, int steps) {
  if (start == nullptr || end == nullptr || steps < 1) return nullptr;
  const double n = steps;
  // With 4 steps, an eye going from x = 0 to 100 moves 25 a step, giving five cameras including
  // the start.
  const CVector3D eyeStep = (end->m_eye - start->m_eye) * (1.0 / n);
  const CVector3D targetStep = (end->m_target - start->m_target) * (1.0 / n);
  const double distanceStep = (end->m_eyeDistance - start->m_eyeDistance) / n;
  const double nearStep = (end->m_near - start->m_near) / n;
  const double farStep = (end->m_far - start->m_far) / n;
  const double heightStep = (end->m_halfHeight - start->m_halfHeight) / n;
  auto path = std::make_unique<CCamPath>();
  path->m_cameras.push_back(std::make_unique<CSnapCam>(*start));
  for (int k = 1; k <= steps; ++k) {
    auto camera = std::make_unique<CSnapCam>(*path->m_cameras.back());
    camera->m_eye = camera->m_eye + eyeStep;
    camera->m_target = camera->m_target + targetStep;
    camera->m_eyeDistance += distanceStep;
    camera->m_near += nearStep;
    camera->m_far += farStep;
    // In perspective UpdateFrustum derives the half height from the near plane, so a step added
    // here would be overwritten.
    if (camera->m_perspective == 0) camera->m_halfHeight += heightStep;
    UpdateFrustum(*camera);
    path->m_cameras.push_back(std::move(camera));
  }
  return path;
}
