#pragma once

#include <vector>

class CParts;
class CPolygon;
class CProjection;

// One texture layer as the multi-texture list shows it. A layer is known by
// its projection: every layer of the part's shapes on that projection
// belongs to the entry.
struct LayerEntry {
  int deleted = 0;
  int image = 0;  // the entry's position in the list as first built
  CProjection* projection = nullptr;
};

using LayerList = std::vector<LayerEntry>;

// The layers of a shape that the list shows, bottom first: from the topmost
// layer without an alpha channel (or the lowest one when all have it) up,
// those whose layer, projection and texture are alive. Empty for a shape
// without layers.
LayerList ListedLayers(const CPolygon& shape);

// Applies a list to the part: deleted entries hide their projections and the
// others show them, and on every shape the layers of the listed projections
// take the list's order within the slots they hold. True when anything changed.
bool ApplyLayerList(CParts& part, const LayerList& list);

// Every shape of the part: its own, then those of its group trees.
std::vector<CPolygon*> PartShapes(const CParts& part);
