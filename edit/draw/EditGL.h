#pragma once

#include <span>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"

class CPC;

// Immediate-mode drawing and drag set-up shared by the parts editor's
// markers, handles and attachment outlines.
namespace edt {

// Line widths of the marks: the selection is drawn thicker than the hover.
inline constexpr float kSelectionLineWidth = 3.0f;
inline constexpr float kHoverLineWidth = 2.0f;

void SetColor(const CColor& color);
void DrawLineLoop(std::span<const CVector3D> points);
void DrawLine(const CVector3D& a, const CVector3D& b);
// One filled polygon with the normal.
void DrawPolygon(std::span<const CVector3D> points, const CVector3D& normal);

// Sets the GL line width for its lifetime and puts it back to 1.
class LineWidth {
 public:
  explicit LineWidth(float width);
  ~LineWidth();
  LineWidth(const LineWidth&) = delete;
  LineWidth& operator=(const LineWidth&) = delete;
};

// Stores in the pick context the window vector that turns a pointer
// displacement into a displacement along the unit direction from the point.
void SetDragFactor(CPC* pc, const CVector3D& point, const CVector3D& direction);

}  // namespace edt
