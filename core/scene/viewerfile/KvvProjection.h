#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CArchive;
class CProjection;
class CTexture;

// The projection list of a viewer-file mesh: int16 count, then per
// projection its kind byte, its texture's file index (int16, -1 none), the
// kind's parameters and, for kinds 1 to 4, the placement (mode 3) and the
// image angle. `textureIndex` gives a texture's file index.
void WriteKvvProjections(CArchive& ar, const std::vector<const CProjection*>& projections,
                         const std::function<int16_t(const CTexture*)>& textureIndex);
