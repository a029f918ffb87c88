#include "core/scene/surface/PgnLayers.h"

#include "core/scene/surface/MultiTxtAry.h"
#include "core/scene/surface/MultiTxtPgnOps.h"

namespace {

// Polygons carry layers from the start.
const CPgnLayerOps* g_layerOps = &kMultiTxtPgnOps;

}  // namespace

// The list goes with its polygon even when the operations were removed meanwhile.
void CLayerListDeleter::operator()(CMultiTxtAry* layers) const { delete layers; }

void SetPgnLayerOps(const CPgnLayerOps* ops) { g_layerOps = ops; }

const CPgnLayerOps* GetPgnLayerOps() { return g_layerOps; }
