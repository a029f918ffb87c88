#pragma once

#include <vector>

#include "core/geometry/primitives/Box.h"

class CElement;

// The box of picked elements of the type (the first of them) as their
// highlight shows them, handles aside; empty for a type whose highlight has
// none (sections, measures) and for a dead element.
CBox3D PickedBox(int type, const std::vector<CElement*>& elements);
