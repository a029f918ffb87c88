/*
 * Builds the lists of texture layers that light elements hold and moves them to and from an
 * archive. Each list owns its layers, while the layers of several lists can point to one
 * projection. Placing a list may add projections to the placed array; sharing one reuses the
 * pointers it finds.
 */
#include "light/mesh/PlacedLayers.h"

#include <cstdint>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/Projection.h"
#include "platform/io/Archive.h"

namespace {

// Light elements draw their layers over the colours the calculation gave them.
constexpr int kOverVertexColors = 1;

std::unique_ptr<CMultiTxt> LayerOn(CProjection* projection, bool alive) {
  auto layer = std::make_unique<CMultiTxt>(projection, nullptr, nullptr);
  layer->SetAlive(alive);
  return layer;
}

}  // namespace

namespace lgt {

std::unique_ptr<CMultiTxt> PlaceLayer(const CMultiTxt& source, CPrjAry& placed, CTextureAry* textures,
                                      const CMatrix3D& placement) {
  const CProjection* projection = source.GetProjection();
  // A source without a projection still yields a layer, one with a null projection.
  return LayerOn(projection != nullptr ? placed.AddPlaced(*projection, textures, placement) : nullptr,
                 source.IsAlive());
}

std::unique_ptr<CMultiTxtAry> PlaceLayers(const CMultiTxtAry& source, CPrjAry& placed, CTextureAry* textures,
                                          const CMatrix3D& placement) {
  auto list = std::make_unique<CMultiTxtAry>(kOverVertexColors);
  for (int i = 0; i < source.GetSize(); ++i) {
    const CMultiTxt* layer = source.GetAt(i);
    // Null and dead entries are dropped, so positions in the new list can differ from those in the
    // source.
    if (layer != nullptr && layer->IsAlive()) list->Add(PlaceLayer(*layer, placed, textures, placement));
  }
  return list;
}

std::unique_ptr<CMultiTxtAry> ShareLayers(const CMultiTxtAry& other) {
  auto list = std::make_unique<CMultiTxtAry>(other.GetColorFlag());
  for (int i = 0; i < other.GetSize(); ++i) {
    const CMultiTxt* layer = other.GetAt(i);
    if (layer != nullptr && layer->IsAlive()) list->Add(LayerOn(layer->GetProjection(), true));
  }
  return list;
}

void WriteLayers(CArchive& ar, const CMultiTxtAry* layers, CPrjAry* placed) {
  // ReadLayers turns this bare count of 0 back into a null list.
  if (layers == nullptr) {
    ar << int32_t{0};
    return;
  }
  // Has to exist while the list is written, since Write itself is not given the placed array.
  const CMultiTxtCopyScope scope(placed, nullptr);
  layers->Write(ar);
}

std::unique_ptr<CMultiTxtAry> ReadLayers(CArchive& ar, CPrjAry* placed) {
  // Each layer is one projection position; a negative count is damage too.
  const int32_t count = ar.ReadCount(sizeof(int32_t));
  if (count == 0) return nullptr;
  // If a read throws, the unique_ptr frees the layers read so far.
  auto layers = std::make_unique<CMultiTxtAry>(kOverVertexColors);
  const CMultiTxtCopyScope scope(placed, nullptr);
  for (int32_t i = 0; i < count; ++i) layers->Add(ReadMultiTxt(ar, nullptr, nullptr));
  return layers;
}

}  // namespace lgt
