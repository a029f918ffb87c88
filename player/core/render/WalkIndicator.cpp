/*
 * Builds a flat arrow in world space from the camera and the two walk speeds and draws it with
 * client-side vertex arrays. A seven-point outline, laid along and across the walking direction,
 * gives the top face and a lowered copy, and side triangles join the two. Nothing is kept between
 * calls, and the draw mode found on entry is put back at the end.
 */
#include "player/core/render/WalkIndicator.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

constexpr double kAhead = 500.0;
constexpr double kLowering = 0.45;  // of the view angle
constexpr double kThickness = 5.0;
constexpr double kShaftHalfWidth = 20.0;
constexpr double kHeadHalfWidth = 30.0;
constexpr double kHeadShare = 0.4;
constexpr double kHeadBase = 50.0;
constexpr int kModeSideways = 2;
constexpr std::array<GLfloat, 3> kSideColor = {0.3f, 0.3f, 0.7f};
constexpr std::array<GLfloat, 3> kTopColor = {0.5f, 0.5f, 1.0f};
constexpr size_t kPoints = 7;

}  // namespace

void DrawWalkIndicator(CKvvRC& rc, const WalkIndicator& w) {
  if (!w.shown) return;
  const CCamera& c = rc.camera;
  const double degrees = std::numbers::pi / 180.0;
  // One speed lengthens the shaft, the other the head. With dx 30 and dy 100 the shaft is 200 and
  // the head 0.4 * 30 + 50 = 62; in sideways mode they are 30 and 90.
  const double shaft = w.mode == kModeSideways ? std::fabs(w.dx) : std::fabs(2.0 * w.dy);
  const double head = kHeadShare * (w.mode == kModeSideways ? std::fabs(w.dy) : std::fabs(w.dx)) + kHeadBase;
  CVector3D forward = c.m_target - c.m_eye;
  // Dropping z keeps the arrow horizontal however the camera tilts. A view straight up or down
  // leaves no length to normalise, so +y is used instead.
  forward.z = 0.0;
  forward = forward.Length() > 0.0 ? forward.GetUnit() : CVector3D(0.0, 1.0, 0.0);
  const CVector3D base = c.GetViewPoint() + forward * kAhead -
                         CVector3D(0.0, 0.0, kAhead * std::tan(kLowering * c.m_viewAngle * degrees));
  // Turned counter-clockwise from straight ahead by the angle of (dx, -dy) less a right angle.
  const double turn = std::atan2(-w.dy, w.dx) - std::numbers::pi / 2.0;
  // With dx 0 and dy -1 the turn is 0 and the arrow points ahead; with dx 1 and dy 0 it is -90
  // degrees and the arrow points right.
  const CVector3D left(-forward.y, forward.x, 0.0);
  const CVector3D along = forward * std::cos(turn) + left * std::sin(turn);
  const CVector3D across(-along.y, along.x, 0.0);
  const std::array<std::array<double, 2>, kPoints> outline = {{{0.0, -kShaftHalfWidth},
                                                               {shaft, -kShaftHalfWidth},
                                                               {shaft, -kHeadHalfWidth},
                                                               {shaft + head, 0.0},
                                                               {shaft, kHeadHalfWidth},
                                                               {shaft, kShaftHalfWidth},
                                                               {0.0, kShaftHalfWidth}}};
  std::vector<GLfloat> top;
  std::vector<GLfloat> bottom;
  for (const auto& p : outline) {
    const CVector3D q = base + along * p[0] + across * p[1];
    top.insert(top.end(), {static_cast<GLfloat>(q.x), static_cast<GLfloat>(q.y), static_cast<GLfloat>(q.z)});
    bottom.insert(bottom.end(),
                  {static_cast<GLfloat>(q.x), static_cast<GLfloat>(q.y), static_cast<GLfloat>(q.z - kThickness)});
  }
  std::vector<GLfloat> sides;
  for (size_t i = 0; i < kPoints; ++i) {
    // The wrap from point 6 back to 0 closes the ring; seven edges of two triangles make 42
    // vertices.
    const size_t j = (i + 1) % kPoints;
    for (const auto* p : {&top[i * 3], &top[j * 3], &bottom[j * 3], &top[i * 3], &bottom[j * 3], &bottom[i * 3]}) {
      sides.insert(sides.end(), p, p + 3);
    }
  }
  // The top as the shaft's quad and the head's triangle.
  const std::array<GLuint, 9> topFaces = {0, 1, 5, 0, 5, 6, 2, 3, 4};
  // The mode leaves out kDrawDepthTest, so what is drawn later wins: the sides go first and the
  // top covers them.
  const int mode = rc.SetDrawMode(kDrawFilled);
  glEnableClientState(GL_VERTEX_ARRAY);
  glColor3fv(kSideColor.data());
  glVertexPointer(3, GL_FLOAT, 0, sides.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sides.size() / 3));
  glColor3fv(kTopColor.data());
  glVertexPointer(3, GL_FLOAT, 0, top.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(topFaces.size()), GL_UNSIGNED_INT, topFaces.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  rc.SetDrawMode(mode);
  glFlush();
}

}  // namespace kvv
