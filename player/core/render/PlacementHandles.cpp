/*
 * Draws the axis lines and handles of a frame with GL. Both entry points take the size from the
 * camera and set the handle draw mode before drawing. DrawAxes shows coloured axes if the selected
 * highlight bit is among those set and then the part named by the handle state in the highlight
 * colour, while DrawAxesDim needs that bit alone.
 */
#include "player/core/render/PlacementHandles.h"

#include <GL/gl.h>

#include <array>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/scene/render/handles/Handles.h"
#include "player/core/render/LineDraw.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

constexpr float kAxisLineWidth = 3.0f;
constexpr float kDim = 0.5f;
// Has no kDrawDepthTest, so handles are not hidden by the scene and later parts cover earlier
// ones.
constexpr int kHandleDrawMode = kDrawFilled | kDrawNoCulling;

const std::array<CColor, 3> kAxisColours = {CColor::Red, CColor::Green, CColor::Blue};
const std::array<CColor, 3> kDimAxisColours = {CColor(kDim, 0.0f, 0.0f), CColor(0.0f, kDim, 0.0f),
                                               CColor(0.0f, 0.0f, kDim)};

void DrawHandle(const CMatrix3D& frame, int axis, double size, CKvvRC& rc) {
  const CTriangle3D handle = frame.GetAxisHandle(axis, size);
  DrawTriangle(handle.corners, rc, false, nullptr);
}

void DrawAxisLine(const CMatrix3D& frame, int axis, double size, CKvvRC& rc) {
  glLineWidth(kAxisLineWidth);
  DrawLine(frame.GetAxisLine(axis, size), rc, nullptr);
  // Line width is GL state that outlasts the call, so it goes back to 1 for later lines.
  glLineWidth(1.0f);
}

void DrawThreeAxes(const CMatrix3D& frame, const std::array<CColor, 3>& colours, double size, CKvvRC& rc) {
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    glColor4fv(colours[static_cast<size_t>(axis - kAxisX)]);
    DrawAxisLine(frame, axis, size, rc);
    DrawHandle(frame, axis, size, rc);
  }
}

}  // namespace

void DrawAxes(const CMatrix3D& frame, CKvvRC& rc) {
  const double size = HandleSize(rc.camera);
  rc.SetDrawMode(kHandleDrawMode);
  if ((rc.highlightMode & kHighlightSelected) != 0) DrawThreeAxes(frame, kAxisColours, size, rc);
  // A null state pointer counts as no part named, and the function then ends after the coloured
  // axes.
  const int word = rc.handleState != nullptr ? *rc.handleState : 0;
  if ((word & (kHandleStateLine | kHandleStateHandle)) == 0) return;
  const int axis = word & kHandleStateAxisMask;
  glColor4fv(rc.highlightColor);
  if ((word & kHandleStateLine) != 0) DrawAxisLine(frame, axis, size, rc);
  if ((word & kHandleStateHandle) != 0) DrawHandle(frame, axis, size, rc);
}

void DrawAxesDim(const CMatrix3D& frame, CKvvRC& rc) {
  if (rc.highlightMode != kHighlightSelected) return;
  rc.SetDrawMode(kHandleDrawMode);
  DrawThreeAxes(frame, kDimAxisColours, HandleSize(rc.camera), rc);
}

}  // namespace kvv
