#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "light/mesh/LgtMsh.h"

class CArchive;
class CLgtQuad;

// A refined vertex's light as the viewer colour of the patch it is seen on.
using KvvQuadColor = std::function<std::array<uint8_t, 3>(const CLgtPat&, const std::array<float, 3>&)>;

// A refined patch as the viewer file writes it: the whole patch, or one of
// the pieces of a patch whose base grid alone has more interior points than
// a cell record counts. A piece is a range of the patch's base cells, whole
// along one axis; its sides are mesh edges, or edges the pieces add.
struct KvvPatchPiece {
  int32_t patch = 0;
  std::array<int32_t, 2> first{};  // its first base cell along u and v
  std::array<int32_t, 2> end{};    // past its last
  std::array<int32_t, 4> edge{};   // in the edge list written, in the patch's side slots
  std::array<uint8_t, 4> edgeFwd{};
};

// The refined patches of one mesh in the viewer file. Its quadtree vertex
// table lists the vertices at the patch corners by shared point and plane
// key, and those on the patch sides by edge and plane key, each by its
// position along the edge from the edge's first point (256 steps a base
// cell), coded as the base cells along the edge (the scale of the
// positions), the first position and the steps between successive ones;
// every side of a refined patch gets its list, an empty one too. A patch's
// cell record holds its base grid, its plane key and its interior vertices
// by location code, cell by cell as runs of one column fraction; a cell off
// the first row and column leaves out its first vertex, the corner it
// shares, from the runs but not from the colours.
//
// A record counts its interior vertices in 16 bits: a patch with more is cut
// across its longer axis into pieces of whole base cells that hold them,
// each a patch record of its own; a piece one base cell across that still
// overflows its record keeps a level less in the cells that overflow it.
// The points and edges the cuts add follow the mesh's own in the file; a
// copy placed by a transform writes none of its own, so a mesh that is cut
// must be written with its geometry.
class CKvvQuadWriter {
 public:
  CKvvQuadWriter(const CLgtMsh& mesh, const CLgtQuad& quad, KvvQuadColor color);

  // Whether some patch of the mesh must be cut.
  static bool CutsPatches(const CLgtMsh& mesh, const CLgtQuad& quad);

  const std::vector<CVector3D>& AddedPoints() const { return m_points; }
  const std::vector<CLgtEdg>& AddedEdges() const { return m_edges; }
  // The patch records written: a refined patch's pieces, every other patch one.
  size_t PatchRecords() const;
  // The pieces of a patch in order; none for a patch without a plane key.
  std::vector<KvvPatchPiece> PiecesOf(int32_t patch) const;
  void WriteTable(CArchive& ar) const;
  // The piece's colour tail: the byte 1 and its cell record. A piece written
  // coarser than calculated counts its patch.
  void WriteCellRecord(CArchive& ar, const KvvPatchPiece& piece);
  // Patches written coarser than calculated, so far.
  int32_t Coarser() const { return static_cast<int32_t>(m_coarser.size()); }

 private:
  // The table's entries: a corner by point and plane key, a side list by edge and plane key.
  struct Entry {
    int32_t index = 0;
    int32_t key = 0;
    int32_t owner = 0;  // the first patch it was met on
    // A side list's scale: the base cells along its edge, so that a position
    // s lies at s / (cells x 256) of the way from the edge's first point.
    uint8_t cells = 0;
    std::map<int32_t, int32_t> vertices;  // position along the edge, vertex
  };
  // The entry of a point (corner) or an edge with the plane key, made on its first use.
  Entry& At(bool corner, int32_t at, int32_t key, int32_t patch);
  std::array<uint8_t, 3> ColorOf(int32_t patch, int32_t vertex) const;
  void BuildTable();
  // Cuts the patch into pieces along axis a (0 u, 1 v) at the base-cell bounds given, first 0 and last its count.
  void CutPatch(int32_t patch, size_t a, const std::vector<int32_t>& bounds);

  const CLgtMsh& m_mesh;
  const CLgtQuad& m_quad;
  KvvQuadColor m_color;
  std::vector<Entry> m_corners;
  std::vector<Entry> m_sides;
  std::map<std::pair<int32_t, int32_t>, size_t> m_cornerIndex;
  std::map<std::pair<int32_t, int32_t>, size_t> m_sideIndex;
  std::vector<CVector3D> m_points;
  std::vector<CLgtEdg> m_edges;
  std::vector<std::vector<KvvPatchPiece>> m_pieces;  // per patch; empty for a patch written whole
  std::set<int32_t> m_coarser;
};
