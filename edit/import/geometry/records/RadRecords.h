#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Light values carried with imported surfaces from an earlier radiosity
// calculation. They are read, copied and freed with their surfaces; nothing
// here computes or draws them.

// Mode bits of a patch or polygon-set record.
inline constexpr uint8_t kRSSetA = 2;  // front-side values present
inline constexpr uint8_t kRSSetB = 4;  // back-side values present
inline constexpr uint8_t kRSMesh = 8;  // subdivided (mesh) form of a patch
// Bytes of the flat quadrilateral of a patch in quad form: four corners of three floats.
inline constexpr int kRSQuadBytes = 48;
// Bytes of one cell record of a patch and of one polygon record of a set.
inline constexpr int kRSCellBytes = 24;

// One side's values: the overall emission colour and, per vertex, the
// emission, illumination and direct illumination, with the form-factor words
// and bytes the file stores beside them.
struct RSSet {
  CVector3F color;
  std::array<std::vector<CVector3F>, 3> emt;
  std::vector<int32_t> ff;
  std::vector<uint8_t> ffBytes;
};

// A patch's subdivided values (mode 8).
struct MshRS {
  std::vector<uint8_t> cells;               // one code per cell
  std::vector<std::vector<uint8_t>> trees;  // per cell: the subdivision tree of a code of 2 or more
  CVector3F v0, v1;
  float f = -1.0f;
  std::vector<int32_t> words;
  std::vector<std::array<CVector3F, 3>> records;
  float box[6] = {1e10f, 1e10f, 1e10f, -1e10f, -1e10f, -1e10f};
  std::array<float, 12> quad{};
  // Further arrays that copies carry over.
  std::vector<uint8_t> extraBytes;
  std::vector<int32_t> extraWords;
  std::vector<std::array<uint8_t, 8>> extra8;
  std::vector<std::array<uint8_t, 32>> extra32;
  std::vector<uint8_t> extra32Bytes;
};

// Light values of a patch: u x v grid vertices, in quad form (a flat
// quadrilateral) or per cell, or subdivided.
struct PatRS {
  uint8_t b0 = 0;
  uint8_t u = 0;
  uint8_t v = 0;
  uint8_t mode = 0;
  int32_t i0 = 0;
  CVector3F header;
  float box[6] = {};
  bool quad = false;
  std::vector<uint8_t> bb_pgn;  // the 48-byte quad, or the cell records then the cell bytes
  std::vector<int32_t> words;   // u x v
  std::unique_ptr<RSSet> a;
  std::unique_ptr<RSSet> b;
  std::unique_ptr<MshRS> msh;
};

// Light values of a polygon set, per vertex.
struct PgnRS {
  uint8_t mode = 0;
  std::vector<uint8_t> polyBytes;  // one per polygon
  CVector3F header;
  std::vector<uint8_t> bb_pgn;  // 24 bytes per polygon
  std::vector<int32_t> words;   // one per vertex
  std::unique_ptr<RSSet> a;
  std::unique_ptr<RSSet> b;
};

// Sample points and groups of a surface.
struct SrfRSSample {
  int32_t i0 = 0;
  int32_t i1 = 0;
  std::array<CVector3F, 4> v;
};
struct SrfRSGroup {
  uint8_t b0 = 0;
  int32_t i0 = 0;
  int32_t i1 = 0;
  CVector3F v;
  std::vector<int32_t> index;  // entries of 2 or 4 bytes in the file, kept whole
  std::vector<std::array<CVector3F, 3>> records;
};
struct SrfRS {
  int32_t words[3] = {};
  std::vector<CVector3F> points;
  std::vector<SrfRSSample> samples;
  std::vector<SrfRSGroup> groups;
};
