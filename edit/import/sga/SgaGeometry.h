#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "edit/import/geometry/records/GomRecords.h"

// Turns what a surface block of a scene text holds into the records of the
// geometry tables: curve pieces, patches with shared boundary segments, and
// polygon sets with shared points and edges, normals and light values.

// Light values of one block: per side (0 front, 1 back) the overall
// emission colour and per-vertex emission, illumination and direct
// illumination of one common length.
struct SgaLight {
  std::array<bool, 2> has{false, false};
  std::array<CVector3F, 2> all;
  std::array<std::array<std::vector<CVector3F>, 3>, 2> values;

  bool Any() const { return has[0] || has[1]; }
};

// The vertices of a Vertex block.
struct SgaVertices {
  std::vector<SRF_VTX> vtx;
  bool normals = false;
  SgaLight light;
};

// Points, segments and edges of the surface being read, each stored once.
class SgaBuild {
 public:
  // Index of an equal position (all three floats), else of a new one.
  int AddSGAPnt(const CVector3F& p);
  // Index of the edge between the points of the two positions, either way.
  int AddSGAEdg(const CVector3F& a, const CVector3F& b);
  // Record of the segment with these four control point indices and this
  // division, either way (*dir 1 same, 0 reversed), else of a new one.
  int AddSGASeg(const std::array<int32_t, 4>& c, int div, uint8_t* dir);

  std::vector<CVector3F> points;                 // SGATblPnt
  std::vector<std::array<int32_t, 5>> segments;  // four control point indices and a division
  std::vector<std::array<int32_t, 2>> edges;     // point indices

 private:
  std::unordered_map<uint64_t, std::vector<int32_t>> m_pointIndex;
  std::unordered_map<uint64_t, int32_t> m_edgeIndex;
  std::unordered_map<uint64_t, std::vector<int32_t>> m_segmentIndex;
};

// Divisions of curves and patches fit a signed byte.
inline constexpr int kSgaDivisionMax = 127;
// Grid rows and columns fit a byte.
inline constexpr int kSgaGridMax = 255;

// The pieces of a curve along its points; false without points or with a
// division beyond kSgaDivisionMax.
bool BldSGACrv(SRF* srf, const std::vector<CVector3D>& points, const std::vector<int>& divisions);
// One patch from its 16 control point indices and divisions (u, v); false
// for an index outside the points or a division outside 0..kSgaDivisionMax.
bool BldSGAPat(SRF_PAT* pat, const std::vector<CVector3D>& points, const std::array<int, 2>& div,
               const std::array<int, 16>& cpi, const SgaLight& light, SgaBuild& build);
// The segments of the table into the surface's points and segments.
void BldSGASeg(SRF* srf, const std::vector<CVector3D>& points, const SgaBuild& build);
// One polygon set of a polygon block (the scene text's block code); false
// for an index outside the vertices or a grid too large.
bool BldSGAPgn(SRF_PGN* set, int block, const SgaVertices& v, int columns, const std::vector<int32_t>& index,
               SgaBuild& build);
// A polyline polygon: every input loop is cut into polygons over the
// gathered vertices.
bool BldSGAPly(SRF_PGN* set, const std::vector<SgaVertices>& loops, SgaBuild& build);
// The point and edge tables into the surface's points and edges.
void BldSGAEdg(SRF* srf, const SgaBuild& build);
// Vertex normals of a polygon set by its kind.
void CalSGANml(SRF_PGN* set);
// Usable entries of an index list for a polygon kind, and their indices.
int CntSGAIdx(int kind, const std::vector<int32_t>& index);
void CvtSGAIdx(int kind, const std::vector<int32_t>& index, SRF_PGN* set);
