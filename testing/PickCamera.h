#pragma once

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"

// Cameras with known numbers for pick and drawing tests.
namespace pick_test {

inline constexpr double kEyeHeight = 1000.0;

// The matrix that gluLookAt loads: world to eye, the eye looking down -Z.
inline CMatrix3D LookAt(const CVector3D& eye, const CVector3D& target, const CVector3D& up) {
  const CVector3D forward = (target - eye).GetUnit();
  const CVector3D side = forward.Cross(up).GetUnit();
  CMatrix3D frame;
  frame.SetAxes(side, side.Cross(forward), -forward);
  frame.SetOrigin(eye);
  CMatrix3D view;
  return frame.Inverse(view);
}

inline void Aim(CCamera& camera, const CVector3D& eye, const CVector3D& target, const CVector3D& up, int size) {
  camera.m_eye = eye;
  camera.m_target = target;
  camera.m_up = up;
  camera.m_eyeDistance = (target - eye).Length();
  camera.UpdateClip();
  camera.SetSize(&size, &size);
  camera.SetMatrix(LookAt(camera.GetViewPoint(), target, up));
}

// Parallel, from (0, 0, 1000) down at the origin with +y up on the screen, a
// square viewport of `size` pixels and `pixel` world units per pixel: window
// x = size/2 + x / pixel, window y = size/2 - y / pixel, depth 1000 - z.
inline void SetUpTopCamera(CCamera& camera, int size, double pixel = 1.0) {
  camera.m_perspective = 0;
  camera.m_halfHeight = 0.5 * size * pixel;
  Aim(camera, {0.0, 0.0, kEyeHeight}, {}, {0.0, 1.0, 0.0}, size);
}

// Perspective, from (0, 0, distance) down at the origin with a 90-degree view
// angle: in the plane z = 0 a pixel is 2 · distance / size world units.
inline void SetUpPerspectiveTopCamera(CCamera& camera, int size, double distance) {
  camera.m_perspective = 1;
  camera.m_viewAngle = 90.0;
  Aim(camera, {0.0, 0.0, distance}, {}, {0.0, 1.0, 0.0}, size);
}

// Window point of a world point.
inline CVector2D Window(const CCamera& camera, const CVector3D& p) {
  const CVector3D s = camera.WorldToScreen(p);
  return {s.x, s.y};
}

}  // namespace pick_test
