#include "player/core/scene/KvvMaterial.h"

namespace kvv {

int32_t NumberMaterials(const std::vector<std::unique_ptr<CMaterial>>& materials, bool aliveOnly) {
  int32_t next = 0;
  for (const auto& material : materials)
    if (material && (!aliveOnly || material->Alive())) material->number = next++;
  return next;
}

}  // namespace kvv
