#pragma once

#include "core/scene/surface/PgnLayers.h"

// The operations through which polygons keep their texture layer lists.
// Before each use the list's face record is taken anew from the polygon, so
// that it never points into arrays the polygon has since replaced.
extern const CPgnLayerOps kMultiTxtPgnOps;
