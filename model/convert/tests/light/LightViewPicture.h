#pragma once

// A light document drawn off screen as its Light view draws it, for the
// pixel tests of the converted homes.
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
#include "light/app/LightApp.h"
#include "platform/gl/GlContext.h"
#include "testing/PickCamera.h"

namespace light_view_picture {

// The document seen from `eye` towards `target` (z up) with a perspective of
// `viewAngle` degrees into a square of `size` pixels, rows bottom first, RGB;
// empty without an off-screen render context.
inline std::vector<uint8_t> Draw(void* light, const CVector3D& eye, const CVector3D& target, int size,
                                 double viewAngle) {
  std::unique_ptr<CRC> rc = CRC::CreateOffscreen(size, size);
  if (rc == nullptr || rc->InitGL(kViewTop) != 1) return {};
  rc->EnableSolid(1);
  rc->camera.m_perspective = 1;
  rc->camera.m_viewAngle = viewAngle;
  pick_test::Aim(rc->camera, eye, target, {0.0, 0.0, 1.0}, size);
  if (rc->SetViewport(size, size) != 1) return {};
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CGlLight& lamp : rc->lights) lamp.Apply();
  COrvLightApp::Draw(light, rc.get());
  if (!rc->hglrc->Finish()) return {};
  return rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
}

}  // namespace light_view_picture
