#pragma once

#include <cstdint>

class CEditMng;
class CPC;

// What lies under the pointer of an edit view, taken as the selection or as
// the hover item: the categories the pick mask allows are tried in a fixed
// order, and the first that finds something wins.
namespace edt {

// pickMask bits of the edit state.
inline constexpr int32_t kPickSurfaces = 0x1;
inline constexpr int32_t kPickPanels = 0x2;
inline constexpr int32_t kPickAttached = 0x4;
inline constexpr int32_t kPickFixed = 0x8;
inline constexpr int32_t kPickSize = 0x10;
inline constexpr int32_t kPickFaces = 0x400;
inline constexpr int32_t kPickShapes = 0x800;
inline constexpr int32_t kPickProjections = 0x2000;
inline constexpr int32_t kPickHover = 0x10000;
inline constexpr int32_t kPickOwnFaces = 0x20000;  // faces of the part's own shapes only

// Selection kinds that are not element types: an attach surface, and faces.
inline constexpr int32_t kSelSurface = 1;
inline constexpr int32_t kSelFaces = 9;

// 1 when something was found; 0 also after a face left the face selection.
int SelectPick(CEditMng* doc, CPC* pc);

}  // namespace edt
