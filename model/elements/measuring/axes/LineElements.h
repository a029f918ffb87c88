#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

class CAxs;
class CElement;
class CModelContext;
class CPln;

// What stands on a reference line of a plane and moves with it: on the main
// plane the live walls with an end on the line and the columns centred on
// it, on a surface plane the attachments of its surface. The planes stand
// below the walls and columns, so this reads them from above.

// Gathers the elements with a point on the line and pointers to those
// points; 1 when there are any.
int CollectOnLine(CPln& plane, CModelContext* doc, const CAxs* line, std::vector<CElement*>& elements,
                  std::vector<CVector2D*>& points);
// Re-places the gathered elements after their points moved; on the main
// plane the document then rebuilds what they changed.
int MoveOnLine(CPln& plane, CModelContext* doc, const std::vector<CElement*>& elements);
