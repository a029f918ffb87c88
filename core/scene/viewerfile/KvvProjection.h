#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Matrix.h"

class CArchive;
class CProjection;
class CTexture;

// The projection list of a viewer-file mesh: int16 count, then per
// projection its kind byte, its texture's file index (int16, -1 none), the
// kind's parameters and, for kinds 1 to 4, the placement (mode 3) and the
// image angle. `textureIndex` gives a texture's file index.
void WriteKvvProjections(CArchive& ar, const std::vector<const CProjection*>& projections,
                         const std::function<int16_t(const CTexture*)>& textureIndex);

// A projection as a reader takes it: the parameters of its kind in their
// stored order (the plane's two flag bytes as 0 or 1). Kind 0 is an empty
// entry, the place of a kind outside 1 to 5.
struct KvvProjectionRecord {
  uint8_t kind = 0;
  int16_t textureIndex = -1;
  std::vector<float> params;
  CMatrix3D placement;
  float angle = 0.0f;
};
// Reads a table of the file's format version: below 8 a plane has no limit
// bytes and depth limit (it gets 1, 1 and half its larger side) and no entry
// keeps its angle. Throws the archive's exception for a count beyond the
// bytes left.
std::vector<KvvProjectionRecord> ReadKvvProjections(CArchive& ar, uint8_t version);
