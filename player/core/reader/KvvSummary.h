#pragma once

#include <cstdint>
#include <string>

#include "player/core/scene/KvvScene.h"

namespace kvv {

// FNV-1a over every mesh's positions, indices and raw colours, in reading order.
uint64_t GeometryChecksum(const CKvvScene& scene);

// The text a user reads of a scene: header, cameras, materials, mesh and face
// counts, textures and the geometry checksum, one item a line.
std::string SummaryText(const CKvvScene& scene);

}  // namespace kvv
