#pragma once

#include <vector>

class CAttach;
class CPanelBase;
class CTreeElm;
class CVector3D;

// Handing a panel's data over to the panels that replace it: after a rebuild
// cut, joined or re-formed the panels, and after loading when a stored room
// had to be formed anew. A side panel hands over to side panels (wall and
// column sides, wall end faces), a floor surface to floor surfaces, a ceiling
// surface to ceiling surfaces; beam faces hand over nothing.

// True when the panel covers the place: a side panel when the place, seen on
// the plan, lies on its segment; a floor or ceiling surface when its outline,
// seen on the plan, holds the place (edges included). Heights do not count.
bool CoversPlace(const CPanelBase& panel, const CVector3D& place);

// The first live panel of the same kind as `like` among the elements that
// covers the place, or null. A room among the elements stands for its live
// faces and surfaces; `like` itself is never the answer, so a stored
// placeholder or a replaced panel may be passed.
CPanelBase* FindCoveringPanel(const std::vector<CTreeElm*>& elements, const CPanelBase& like, const CVector3D& place);

// Of the floor or ceiling surfaces that a new one replaces (live or dead),
// the one of its kind whose outline, seen on the plan, covers most of the
// new surface's place (its holes left out); null when none covers any of it.
const CPanelBase* FindReplacedSurface(const CPanelBase& made, const std::vector<const CPanelBase*>& replaced);

// Moves every attachment that the panel carries (its own byte and its element
// alive; the panel itself may be dead already) onto the live panel among the
// elements that now covers its place, keeping its name, display state,
// outline flag, angle and scale. With keepOld the old attachment stays with
// the old panel, so that an undo that brings that panel back brings the
// attachment back where it was; without it (a reader's placeholder) the old
// one is deleted once taken over. A floor or ceiling part that no covering
// surface accepts (a new edge crosses its footprint) goes onto the surface
// holding most of its footprint, moved the least into it. An attachment that
// no panel accepts stays behind, and so do beams, which leave with the face
// they hang on. Returns the number moved; `refused`, when given, takes
// those that no panel took.
int HandOverAttachments(CPanelBase& from, const std::vector<CTreeElm*>& elements, bool keepOld = true,
                        std::vector<CAttach*>* refused = nullptr);
