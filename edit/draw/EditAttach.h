#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

class CAttach;
class CAttachElm;
class CElement;
class CLoop3D;
class CParts;
class CPC;
class CRC;

// How the parts editor shows, picks and adds the attachments of the edited
// part: outlines with corner and edge marks, and picks that tell the area,
// a corner and an edge apart.
namespace edt {

// Pick flags of the attachment test, in the pick context's attachFlags.
inline constexpr int kNoCornerOrEdge = 0x01;
inline constexpr int kNoArea = 0x02;
// An attachment of this kind is never picked.
inline constexpr int kAttachKindUnpicked = 3;

// The outline of a part's footprint or a lamp's square, placed; 0 for any
// other element.
int GetAttachOutline(const CAttach& attach, CLoop3D& out);
// Draws a live attachment's outline. In a highlight pass `sub` is the
// selection's or hover's sub-index (-(i+1) corner i, i+1 edge i), marked
// only while hovering.
void DrawAttachOutline(const CAttach& attach, CRC* rc, int sub);
// 1 when the pointer is on a corner (hit kind -(i+1)), an edge (i+1, with
// the drag factor for turning about it) or the area (0).
int HitTestAttach(const CAttach& attach, CPC* pc);
// The first attachment of the part whose test hits, or null.
CAttach* PickAttach(const CParts& part, CPC* pc);
// Places the element on the part at the point of a surface of the normal;
// *fits (when given) says whether the element could be placed there.
CAttach* AddAttach(CParts& part, CAttachElm* element, const CVector3D& point, const CVector3D& normal,
                   bool* fits = nullptr);
void DrawAttachments(const CParts& part, CRC* rc);
// Appends the live attachments of a live part that place the element.
void CollectAttachments(const CParts& part, const CElement* element, std::vector<CAttach*>* out);

}  // namespace edt
