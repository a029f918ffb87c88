/*
 * Builds and writes the lists by which layers refer to projections. KvvLayerList needs the same
 * list, in the same order, that the mesh record holds, because only positions in it are stored.
 */
#include "light/export/KvvLayers.h"

#include <algorithm>
#include <limits>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/Projection.h"
#include "platform/io/Archive.h"

namespace {

constexpr size_t kMaxListed = std::numeric_limits<uint8_t>::max();

}  // namespace

std::vector<const CProjection*> KvvLiveProjections(const CPrjAry* projections) {
  std::vector<const CProjection*> live;
  if (projections == nullptr) return live;
  for (int i = 0; i < projections->GetSize(); ++i)
    if (const CProjection* p = projections->GetAt(i); p != nullptr && p->IsAlive()) live.push_back(p);
  return live;
}

std::vector<uint8_t> KvvLayerList(const CMultiTxtAry* layers, const std::vector<const CProjection*>& listed) {
  std::vector<uint8_t> positions;
  if (layers == nullptr) return positions;
  // A position must fit its byte as the count must.
  const size_t reach = std::min(listed.size(), kMaxListed + 1);
  // The two limits differ by one: a count byte holds up to 255 entries, while positions 0 to 255
  // make 256 reachable projections. With 300 listed, a layer on position 256 is treated as not
  // listed.
  for (int i = 0; i < layers->GetSize() && positions.size() < kMaxListed; ++i) {
    const CMultiTxt* layer = layers->GetAt(i);
    if (layer == nullptr || !layer->IsAlive()) continue;
    const auto at =
        std::find(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(reach), layer->GetProjection());
    if (at != listed.begin() + static_cast<std::ptrdiff_t>(reach))
      positions.push_back(static_cast<uint8_t>(at - listed.begin()));
  }
  return positions;
}

void WriteKvvLayerList(CArchive& ar, const std::vector<uint8_t>& layers) {
  // The cast loses nothing for a list from KvvLayerList, which stops at 255.
  ar << static_cast<uint8_t>(layers.size());
  for (const uint8_t position : layers) ar << position;
}
