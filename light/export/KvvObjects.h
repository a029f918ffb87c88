#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Vector.h"

class CArchive;

// One object record of a viewer file's polygon-record section, as the
// writers gather it from a polygon record or a polygon set.
struct KvvObject {
  bool present = true;  // false: the single byte 0
  std::array<uint8_t, 4> color{255, 255, 255, 255};
  bool writeObjectNumber = false;  // version 8+
  uint8_t objectNumber = 255;
  uint8_t selfIllumination = 0;  // version 7+
  bool writeExtras = false;      // files without light mapping, versions 7+
  uint8_t highlight = 0;         // the highlight's strength x 100, 0 when it is off
  uint8_t gloss = 0;             // x 100
  float emission = 0.0f;
  int16_t textureIndex = -1;
  int16_t projectionIndex = -1;  // version 6+, with a texture
  std::vector<uint8_t> layers;   // version 7+: projection list positions
  bool fitted = false;           // a texture fitted to the face carries no coordinates
  std::vector<CVector3F> positions;
  std::vector<CVector3F> normals;  // per vertex, or empty
  std::vector<CTexCoord> texCoords;
  std::vector<uint8_t> faceSizes;  // 3 or 4
  std::vector<int32_t> indices;
  // Colour section: none in files without light mapping; else one colour
  // (singleColor) or one per vertex.
  bool writeColors = false;
  bool singleColor = false;
  std::vector<std::array<uint8_t, 3>> colors;
};

// A mesh's part in identical-part instancing: an ordinary mesh, the first
// occurrence of a shape group (written in full), a copy carrying its own
// vertices but the group's faces and texture coordinates, or a copy moved
// by a transform that carries no geometry at all.
enum class KvvInstance { kOrdinary, kDefinition, kCopy, kCopyMoved };

// The settings that shape a section.
struct KvvSectionSettings {
  KvvInstance instance = KvvInstance::kOrdinary;
  uint8_t version = 8;
  bool vertexOptimize = true;
  bool normalVector = false;
  double tolerance = 0.0;    // for 8-bit positions; below 0.001 always 8-bit
  double uvPrecision = 0.0;  // share of the coordinate range
  bool fineMerge = false;    // halves the merge ratio
  std::function<void(double fraction)> progress;
};

// What the report tells of a section.
struct KvvSectionStats {
  int32_t vertices16 = 0;  // vertices written with 16-bit codes
  int32_t repeats = 0;     // vertices written as repeats
  int32_t faces = 0;
  bool merged = false;
};

// The version 5+ polygon-record section of own geometry: mesh box, merge
// mode and the object records.
KvvSectionStats WriteKvvObjects(CArchive& ar, const std::vector<KvvObject>& objects,
                                const KvvSectionSettings& settings);
