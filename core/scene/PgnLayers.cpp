#include "core/scene/PgnLayers.h"

namespace {

const CPgnLayerOps* g_layerOps = nullptr;

}  // namespace

void CLayerListDeleter::operator()(CMultiTxtAry* layers) const {
  // A list exists only where the layer module made it, so its operations are installed.
  if (layers != nullptr && g_layerOps != nullptr && g_layerOps->destroy != nullptr) g_layerOps->destroy(layers);
}

void SetPgnLayerOps(const CPgnLayerOps* ops) { g_layerOps = ops; }

const CPgnLayerOps* GetPgnLayerOps() { return g_layerOps; }
