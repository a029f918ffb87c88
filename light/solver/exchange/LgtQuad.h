#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "light/solver/exchange/QuadIndex.h"
#include "light/solver/records/ElmClc.h"

class CLgtMsh;

// A cell of a patch's quadtree: its corners in the patch's perimeter order
// and its range of the patch's parameters.
struct CQuadCell {
  std::array<int32_t, 4> corner{};  // vertex indices
  int32_t child = -1;               // first of its four children, -1 for a leaf
  int32_t patch = 0;
  uint8_t depth = 0;
  double u0 = 0.0;
  double v0 = 0.0;
  double u1 = 1.0;
  double v1 = 1.0;
};

// The drawable faces of one patch: triangles and quadrilaterals over the
// mesh's quadtree vertices, without T-junctions.
struct CQuadOutput {
  std::vector<int32_t> vertices;  // quadtree vertex of each output vertex
  std::vector<uint8_t> faceSizes;
  std::vector<int32_t> indices;  // into vertices, face after face
};

// When a leaf cell is split into four in one shot.
struct CQuadSplitRule {
  float threshold = 0.5f;  // relative contrast above which a cell splits; 1 or more: never
  // Only a cell with an edge longer than this (squared) splits; a patch's
  // mesh factor scales the length.
  double splitLength2 = 0.0;
  uint8_t byBrightness = 1;  // contrast of the reflected brightness, else of the light
  float dark = 0.0f;         // brightness mode: a cell brighter nowhere than this keeps
  float bright = 0.0f;       // brightness mode: a cell brighter everywhere than this keeps
};

// The quadtree refinement of a mesh's patches: each patch that is not
// self-luminous is cut into a base grid of cells, and cells whose corners
// differ too much in light are split into four, down to eight levels.
// Coplanar patches share a plane key; the vertices of one plane are shared
// by position, so a point on an edge between two patches is one vertex.
// Leaves sharing a side differ by at most one level, and the output cuts a
// leaf next to finer ones at their midpoints, so the output has no cracks.
class CLgtQuad {
 public:
  static constexpr uint8_t kMaxDepth = 8;
  // Places on a patch count this many steps a base cell: eight levels of halving.
  static constexpr int64_t kCellSteps = 256;
  // A place on a patch in steps from its first corner along u and v.
  struct Spot {
    int64_t u = 0;
    int64_t v = 0;
  };

  // Base grids of about `spacing` times its mesh factor of every patch not
  // self-luminous; a mesh without such patches gets none. Without `makePoints` the vertices get
  // their receiving points (`verts`) from MakePoints and the patches their
  // faces (`output`) from MakeOutput: a wall of many windows has hundreds of
  // thousands of vertices, whose points and faces preparing the scene does
  // not need.
  void Build(const CLgtMsh& mesh, const std::vector<CElmClc>& pats, double spacing, bool makePoints = true);
  bool Empty() const { return cells.empty(); }
  // Gives every vertex still without one its receiving point, unlit, as
  // Build would have given it; nothing once they have them.
  void MakePoints();
  // Every vertex has its receiving point in `verts`.
  bool PointsMade() const { return !m_pointsPending; }
  // Gives every patch the faces of its leaves when Build left them to their
  // first use and no BuildOutput has built them since; nothing otherwise.
  void MakeOutput();
  // Every patch has the faces of its leaves, or those of an earlier shot.
  bool OutputMade() const { return !m_outputPending; }
  // Runs of BuildOutput(first, end) have built every patch's faces.
  void OutputBuilt() { m_outputPending = false; }
  // The light of a vertex; none while it waits for its point (it has not received).
  const std::array<float, 3>& LightOf(size_t vertex) const {
    static constexpr std::array<float, 3> kUnlit{};
    return m_pointsPending ? kUnlit : verts.points[vertex].light;
  }
  // Keeps every vertex's light as it was before the shot and clears the lit marks.
  void StartShot();
  // Every vertex's light from its patch's four corner points, bilinear (light
  // stored at patch corners only); the vertices then hold the patches' light.
  void SeedFromCorners(const std::vector<CElmClc>& pats);
  // The number of leaf cells of a patch; 0 without a quadtree.
  int32_t LeafCount(int32_t patch) const;
  // The leaf cells of a patch, base cell by base cell, children in order.
  std::vector<int32_t> Leaves(int32_t patch) const;
  void Leaves(int32_t patch, std::vector<int32_t>& leaves) const;
  // Visits each corner of the patch's leaves with its place, leaf after leaf: visit(vertex, spot).
  template <typename Visit>
  void ForEachLeafCorner(int32_t patch, Visit visit) const {
    const std::array<int32_t, 2>& grid = baseGrid[static_cast<size_t>(patch)];
    for (const int32_t leaf : Leaves(patch)) {
      const CQuadCell& cell = cells[static_cast<size_t>(leaf)];
      const std::array<double, 4> us{cell.u0, cell.u1, cell.u1, cell.u0};
      const std::array<double, 4> vs{cell.v0, cell.v0, cell.v1, cell.v1};
      for (size_t k = 0; k < us.size(); ++k)
        visit(cell.corner[k],
              Spot{std::llround(us[k] * grid[0] * kCellSteps), std::llround(vs[k] * grid[1] * kCellSteps)});
    }
  }
  // The vertex at a patch's corner k (perimeter order), or -1.
  int32_t CornerVertex(int32_t patch, size_t k) const;
  // One round of a shot: splits the leaves the rule asks for and balances;
  // true when vertices were added. Each round looks only at the cells made
  // since the last, whose corners received since.
  bool Refine(const CQuadSplitRule& rule, const std::vector<CElmClc>& pats);
  bool NeedsSplit(const CQuadCell& cell, const CQuadSplitRule& rule, const std::array<float, 3>& reflect) const;
  // The faces of every patch from its leaves.
  void BuildOutput();
  // The faces of the patches first .. end - 1: a patch's faces are its own,
  // so runs of patches may be built on several threads at once.
  void BuildOutput(size_t first, size_t end);
  // The light of a vertex as the last shot found it (a vertex made during the
  // shot: the light it started from), from StartShot on.
  const std::array<float, 3>& LightBefore(size_t vertex) const { return m_before.light[vertex]; }
  // The vertex of the plane at the position, or -1.
  int32_t Find(int32_t plane, const CVector3D& place) const;
  // The same, also one step of the position grid away in any direction (a position kept in floats).
  int32_t FindNear(int32_t plane, const CVector3D& place) const;
  // The split flags of a base cell's tree, level by level: one byte per cell
  // of every level but the last two, bit k set when its child k is split;
  // depth is the level of its deepest leaf.
  std::vector<uint8_t> SplitFlags(int32_t base, uint8_t& depth) const;
  // Splits a base cell's leaves as the flags say; false when they do not fit a tree of that depth.
  bool SplitByFlags(int32_t base, uint8_t depth, const std::vector<uint8_t>& flags);
  // The bytes of split flags of a tree of the depth.
  static size_t FlagBytes(uint8_t depth);

  std::vector<int32_t> patchKey;   // plane key of each patch, -1 without a quadtree
  CElmClc verts;                   // the receiving points: each at its place moved by its offset
  std::vector<CVector3D> place;    // where each vertex lies
  std::vector<int32_t> vertPatch;  // the patch whose element receives for the vertex
  std::vector<uint8_t> lit;        // the vertex received light in this shot
  std::vector<CQuadCell> cells;
  std::vector<std::vector<int32_t>> baseCells;   // per patch, row after row
  std::vector<std::array<int32_t, 2>> baseGrid;  // per patch: columns and rows of its base cells
  std::vector<CQuadOutput> output;               // per patch
  // A shot is being received: `before` holds the light it started from.
  uint8_t shooting = 0;

 private:
  struct Key {
    int32_t plane = 0;
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    bool operator==(const Key&) const = default;
  };
  static uint64_t HashOf(const Key& k);
  // The vertex at the key, or -1.
  int32_t Lookup(const Key& key) const;
  static Key KeyAt(int32_t plane, const CVector3D& place);
  // The vertex at the place, created from the parents when missing; `sides`
  // names the patch sides whose inward offset moves its receiving point (OffsetOf).
  int32_t Vertex(int32_t patch, const CVector3D& at, uint8_t sides, double u, double v,
                 const std::vector<int32_t>& parents);
  // A new vertex at a place the index does not hold yet.
  int32_t AddVertex(const Key& key, int32_t patch, const CVector3D& at, uint8_t sides, double u, double v,
                    const std::vector<int32_t>& parents);
  // A new vertex of a patch's base grid, at column k and row j of its points.
  int32_t AddGridVertex(const Key& key, int32_t patch, const CVector3D& at, uint8_t sides, int32_t k, int32_t j);
  // The receiving point of a new vertex before its parents' light.
  CRecvPoint PointAt(int32_t patch, const CVector3D& at, uint8_t sides, double u, double v) const;
  // The offset of a receiving point from its place: bit k of `sides` takes the
  // inward offset of the patch's side k; with kSummedSides (a base grid's
  // point) the offsets of the sides named are summed from none, and a patch
  // corner takes the offsets of every side of its plane that ends there.
  CVector3D OffsetOf(int32_t patch, const CVector3D& at, uint8_t sides) const;
  CVector3D NormalAt(int32_t patch, double u, double v) const;
  void Split(int32_t cell);
  // Whether a leaf has a side whose midpoint and one of whose quarter points
  // are vertices: it borders a leaf two levels finer.
  bool Unbalanced(const CQuadCell& cell) const;
  // Balances the leaves after the splits of a round: only the leaves told of
  // a new vertex at a place they watch are looked at, in the order a look at
  // every cell, again and again until none splits, would take them.
  void Balance();
  // Registers the places on a leaf's sides at which a new vertex may
  // unbalance it: its sides' midpoints, and the quarter points of the sides
  // whose midpoint is a vertex.
  void Watch(int32_t cell);
  // local: each vertex's number in the patch's output, -1 before it has one.
  void EmitLeaf(const CQuadCell& cell, CQuadOutput& out, std::vector<int32_t>& local) const;
  // The faces of a cell with corners c and the vertices m at its sides' middles (-1 where none).
  static void EmitFaces(const std::array<int32_t, 4>& c, const std::array<int32_t, 4>& m, CQuadOutput& out,
                        std::vector<int32_t>& local);
  // The faces of the base grids just built: BuildOutput's, looking for side
  // middles on the patches' borders only.
  void BuildBaseOutput();

  // The vertices' light as the shot found it, kept flat: light, reflected
  // light and the entries of their groups, vertex v's from groupStart[v] to
  // groupStart[v + 1].
  struct Before {
    std::vector<std::array<float, 3>> light;
    std::vector<std::array<float, 3>> reflected;
    std::vector<uint32_t> groupStart;
    std::vector<uint8_t> ids;
    std::vector<float> weights;
    std::vector<CGroupList::Tint> tints;
    void Append(const CRecvPoint& point);
  };

  // What a vertex's receiving point is made from while it waits for
  // MakePoints: its column and row in its patch's base grid (a grid side has
  // at most 255 cells) and its sides.
  struct PendingPoint {
    uint8_t k = 0;
    uint8_t j = 0;
    uint8_t sides = 0;
  };

  CQuadIndex m_index;
  Before m_before;
  // The vertices from verts.points.size() on wait for their points.
  bool m_pointsPending = false;
  std::vector<PendingPoint> m_pending;
  // The patches' faces wait for MakeOutput.
  bool m_outputPending = false;
  size_t m_baseCellCount = 0;  // cells of the base grids: more once a cell has split
  // The leaves watching each place, by its hash (a shared hash tells a leaf
  // needlessly, which is harmless); kept from the first balancing on.
  std::unordered_multimap<uint64_t, int32_t> m_watch;
  std::vector<uint8_t> m_watched;  // per cell: bit k, the quarter points of side k are watched
  bool m_watching = false;
  std::vector<int32_t> m_told;                      // leaves told of a new vertex since they were last looked at
  size_t m_checked = 0;                             // cells before this one were looked at for splitting in this shot
  std::vector<std::array<CVector3D, 4>> m_corners;  // patch corners in perimeter order
  std::vector<std::array<CVector3D, 4>> m_normals;  // patch corner normals, same order
  std::vector<std::array<CVector3D, 4>> m_edgeOffset;  // inward offset of each cell side on the patch's border
  struct KeyHash {
    size_t operator()(const Key& k) const { return static_cast<size_t>(HashOf(k)); }
  };
  // The offset of each patch corner: the sum of the offsets of the sides of
  // its plane's patches that end there.
  std::unordered_map<Key, CVector3D, KeyHash> m_cornerOffset;
  std::vector<std::array<int32_t, 4>> m_cornerVertex;  // the vertex at each patch corner, -1 without a quadtree
  // Per patch: the mesh factor of its face, on its base grid's spacing and its split length.
  std::vector<double> m_meshFactor;
  std::vector<int32_t> m_leafCount;  // per patch
};
