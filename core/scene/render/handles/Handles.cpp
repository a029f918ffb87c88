/*
 * Builds an axis line and a triangular handle for each axis of a placement matrix, draws them and
 * reports which one the pointer hits. Drawing and picking derive their shapes from the same two
 * builders with the length of the current camera, so what is hit matches what is drawn. A pick
 * result carries the axis in its low bits, and the tool's state word names the axis to highlight
 * in the same way.
 */
#include "core/scene/render/handles/Handles.h"

#include <GL/gl.h>

#include <array>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"

namespace {

constexpr int kAxisCount = 3;
// The axis line is this many handle lengths long; the handle sits at its end.
constexpr double kAxisLineLengths = 4.0;
constexpr double kHalf = 0.5;
constexpr float kHandleLineWidth = 3.0f;
constexpr float kPlainLineWidth = 1.0f;

// GetAxis counts columns from 0, so z is 2 here while kAxisZ is 3.
constexpr int kMatrixAxisZ = 2;

bool IsAxis(int axis) { return axis >= kAxisX && axis <= kAxisZ; }

// The matrix column of axis 1 .. 3.
CVector3D AxisColumn(const CMatrix3D& m, int axis) { return m.GetAxis(axis - kAxisX); }

// X is followed by Y, Y by Z and Z by X.
int NextAxis(int axis) { return axis % kAxisCount + kAxisX; }

const CColor& AxisColor(int axis) {
  static const std::array<const CColor*, kAxisCount> colors = {&CColor::Red, &CColor::Green, &CColor::Blue};
  return *colors[axis - kAxisX];
}

}  // namespace

CLine3D CMatrix3D::GetAxisLine(int axis, double length) const {
  const CVector3D origin = GetOrigin();
  // An axis outside 1 to 3 gives a line from the placement's origin to the world zero point, not
  // an empty one.
  if (!IsAxis(axis)) return {origin, CVector3D()};
  // The column is not normalised, so a scaled placement stretches its line: column (0, 2, 0) with
  // length 5 ends 4 * 5 * 2 = 40 along y.
  return {origin, origin + AxisColumn(*this, axis) * (kAxisLineLengths * length)};
}

CTriangle3D CMatrix3D::GetAxisHandle(int axis, double length) const {
  if (!IsAxis(axis)) return {};
  const CVector3D along = AxisColumn(*this, axis);
  const CVector3D across = AxisColumn(*this, NextAxis(axis)) * (length * kHalf);
  const CVector3D end = GetOrigin() + along * (kAxisLineLengths * length);
  CTriangle3D handle;
  // The tip is corner 1 here, not corner 0 as RescaleArrowHead expects. The handle is already
  // built at its final size, so it must be drawn unscaled.
  handle.corners = {end + across, end + along * length, end - across};
  handle.CalcNormal();
  return handle;
}

void CMatrix3D::DrawAxes(CRC* rc) const {
  const double length = GetHandleLength(rc->camera);
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  if (rc->highlightMode & kHighlightSelected) {
    glLineWidth(kHandleLineWidth);
    for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
      glColor4fv(AxisColor(axis));
      GetAxisLine(axis, length).Draw(rc);
      GetAxisHandle(axis, length).Draw(rc, false);
    }
    glLineWidth(kPlainLineWidth);
  }
  // Without a tool's word no handle is highlighted.
  const int word = rc->handleState ? *rc->handleState : 0;
  // A word of 0x102 highlights the y line, and 0x302 both the y line and its handle.
  if (!(word & (kHandleStateLine | kHandleStateHandle))) return;
  glColor4fv(rc->highlightColor);
  const int axis = word & kHandleStateAxisMask;
  if (word & kHandleStateLine) {
    glLineWidth(kHandleLineWidth);
    GetAxisLine(axis, length).Draw(rc);
    glLineWidth(kPlainLineWidth);
  }
  if (word & kHandleStateHandle) GetAxisHandle(axis, length).Draw(rc, false);
}

int CMatrix3D::PickAxes(CPC* pc) const {
  const double length = GetHandleLength(*pc->camera);
  // All lines are tried before any handle, so where a line's end meets the base of its handle the
  // line wins.
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    if (!GetAxisLine(axis, length).HitTest(pc)) continue;
    pc->hitNormal = GetAxis(kMatrixAxisZ);
    pc->hitObject = nullptr;  // the line was a temporary
    return GetAxisPickCode(kPickAxisLine, axis);
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    if (GetAxisHandle(axis, length).HitTest(pc, false)) return GetAxisPickCode(kPickAxisHandle, axis);
  }
  // Zero can stand for no hit because both groups have bits set in their codes.
  return 0;
}
