/*
 * Reads the context's highlightMode bits to tell the markers which pass is drawn, and gives blue
 * for any axis but 0 and 1.
 */
#include "edit/marker/MarkerPass.h"

#include "core/scene/render/context/RenderContext.h"

namespace edt {

bool IsHighlightPass(const CRC* rc) { return (rc->highlightMode & kHighlightAny) != 0; }

bool IsSelectionPass(const CRC* rc) { return (rc->highlightMode & kHighlightSelected) != 0; }

const CColor& AxisColor(int axis) {
  if (axis == 0) return CColor::Red;
  if (axis == 1) return CColor::Green;
  return CColor::Blue;
}

}  // namespace edt
