#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "edit/import/geometry/records/RadRecords.h"

// Records of the surface geometry library that the importers fill: objects
// (a tree of named nodes with transforms), surfaces under them in patch form
// (Bezier boundary segments and bicubic patches) or polygon form (edges and
// polygon sets), and their projections. Matrices are CMatrix3D: row vectors,
// the translation in the fourth row, composed by post-multiplication.

struct OBJ;
struct SRF;
struct SRF_PRM;

// Mark bytes: every operation checks the record it is given.
inline constexpr uint8_t kMarkObj = 'F';
inline constexpr uint8_t kMarkSrf = '#';
inline constexpr uint8_t kMarkPrm = '"';
inline constexpr uint8_t kMarkPat = ' ';
inline constexpr uint8_t kMarkPgn = '!';
inline constexpr uint8_t kMarkSeg = 30;

// Display flag bits (the letters v, s, n and c of scene texts).
inline constexpr uint8_t kDpyV = 1;
inline constexpr uint8_t kDpyS = 2;
inline constexpr uint8_t kDpyN = 4;
inline constexpr uint8_t kDpyC = 8;

// Polygon kinds of a polygon set.
inline constexpr uint8_t kPgnTri = 1;    // triangles, 3 indices each
inline constexpr uint8_t kPgnQuad = 2;   // quadrilaterals, 4 indices each
inline constexpr uint8_t kPgnStrip = 3;  // quadrilateral strip over the vertices
inline constexpr uint8_t kPgnFan = 4;    // triangle fan about vertex 0
inline constexpr uint8_t kPgnGrid = 5;   // rows x columns grid of vertices
inline constexpr uint8_t kPgnGen = 6;    // general polygons, num[j] indices each

// Projection kinds.
inline constexpr uint8_t kPrjNone = 0;
inline constexpr uint8_t kPrjParallel = 1;
inline constexpr uint8_t kPrjSphere = 2;
inline constexpr uint8_t kPrjCylinder = 3;
inline constexpr uint8_t kPrjBox = 4;

// A vertex of a polygon set or a patch grid.
struct SRF_VTX {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
};
static_assert(sizeof(SRF_VTX) == 32);

// A texture projection of an object or a surface.
struct SRF_PRJ {
  uint8_t kind = kPrjNone;
  std::array<uint8_t, 4> opt{};
  std::array<double, 4> prm{};  // width, height, box face angle, spare
  double extra = 0.0;
  CVector3D rot;  // radians about x, y, z
  CVector3D pos;
  CMatrix3D mtx;  // surface-local points to the projection frame
};

// A display buffer: 32-bit words of curve records, ending with kDLEnd.
using DispList = std::vector<int32_t>;
inline constexpr int32_t kDLEnd = -1;

// The tessellated surface of a patch: rows x cols vertices, row by row.
struct PatGrid {
  int32_t rows = 0;
  int32_t cols = 0;
  std::vector<SRF_VTX> vtx;
};

// A cubic Bezier boundary segment of a patch-form surface.
struct SRF_SEG {
  uint8_t mark = kMarkSeg;
  uint8_t kind = 1;  // 1 ordinary, 0 degenerate (start and end are one point)
  int8_t div = 0;    // sharpness, used as the division count of the tessellation
  int32_t start = -1;
  int32_t end = -1;
  CVector3D c1, c2;  // inner control points
  DispList dl;       // the tessellated line, empty until built
};

// An edge of a polygon-form surface.
struct SRF_EDG {
  uint8_t kind = 1;
  int32_t start = -1;
  int32_t end = -1;
  CVector3F p0, p1;
};

// A bicubic patch bounded by four segments of its surface.
struct SRF_PAT {
  uint8_t mark = kMarkPat;
  SRF_PRM* owner = nullptr;
  std::array<int32_t, 4> seg{-1, -1, -1, -1};
  std::array<uint8_t, 4> dir{1, 1, 1, 1};  // 1 along the segment, 0 against it
  std::array<CVector3D, 4> in;             // inner control points
  DispList dl_lin;                         // the two middle iso-curves
  std::unique_ptr<PatGrid> dl_pgn;         // the tessellated grid, null until built
  std::unique_ptr<PatRS> rs;
};

// A set of polygons over its own vertices.
struct SRF_PGN {
  uint8_t mark = kMarkPgn;
  uint8_t kind = 0;
  uint8_t rows = 0;  // grid kind only
  uint8_t cols = 0;
  SRF_PRM* owner = nullptr;
  int32_t n = 0;             // polygon count
  std::vector<uint8_t> num;  // corner count of each polygon (general kind)
  std::vector<int32_t> pgn;  // vertex indices
  std::vector<SRF_VTX> vtx;
  std::unique_ptr<PgnRS> rs;
};

// A parameter group of a surface: patches (patch form) or polygon sets.
struct SRF_PRM {
  uint8_t mark = kMarkPrm;
  uint8_t form = 0;  // polygon form when non-zero
  uint8_t prm = 0;
  SRF* owner = nullptr;
  float f = 0.0f;
  std::vector<SRF_PAT> pat;
  std::vector<SRF_PGN> pgn;

  int Count() const { return static_cast<int>(form ? pgn.size() : pat.size()); }
};

// Scale, translation, rotation angles (radians) and centre from which a
// record's local matrix is built.
struct Transform {
  CVector3D scl{1.0, 1.0, 1.0};
  CVector3D mov;
  CVector3D rot;
  CVector3D cen;
};

// A surface.
struct SRF {
  uint8_t mark = kMarkSrf;
  uint8_t dpy = kDpyV;
  uint8_t form = 0;  // 0 patch form, else polygon form
  uint8_t rad = 0;   // radiosity values follow in the file
  int32_t id = -1;   // slot in the surface table
  OBJ* parent = nullptr;
  std::string nam;  // empty for a surface without a name
  int32_t lyr = 0;  // visibility number; negative for hidden templates
  int32_t mtl = 0;  // index into the material table
  int32_t attr = -1;
  CBox3D box;  // in the surface's local coordinates
  CMatrix3D wld;
  CMatrix3D loc;  // local = world x inverse(parent's world)
  Transform trn;
  std::vector<SRF_PRM> prm;
  std::vector<SRF_SEG> seg;  // patch form
  std::vector<SRF_EDG> edg;  // polygon form
  std::vector<CVector3D> pp;
  std::unique_ptr<SRF_PRJ> prj;
  std::array<uint32_t, 3> words{};  // stored by newer library files, kept only
  float f = 1.0f;
  std::unique_ptr<SrfRS> rs;

  bool IsPolygonForm() const { return form != 0; }
  int SegCount() const { return static_cast<int>(form ? edg.size() : seg.size()); }
};

// An object node.
// The items of one kind under an object by name, for the name searches. An
// entry is checked against its item when used, so one that a rename left
// behind costs only that check; nextSuffix[name] is a number below which every
// "name:n" is taken.
template <typename Item>
struct NameIndex {
  std::unordered_multimap<std::string, Item*> items;
  std::unordered_map<std::string, int> nextSuffix;
};

struct OBJ {
  uint8_t mark = kMarkObj;
  uint8_t dpy = kDpyV;
  int32_t id = -1;  // slot in the object table
  OBJ* parent = nullptr;
  std::string nam;
  int32_t lyr = 0;  // visibility number; negative for hidden templates
  int32_t mtl = 0;
  CBox3D box;  // in the object's own coordinates
  CMatrix3D wld;
  CMatrix3D loc;  // world = local x parent's world
  Transform trn;
  std::vector<OBJ*> obj;  // children, owned by the object table
  std::vector<SRF*> srf;  // surfaces, owned by the surface table
  // The children and surfaces by name; kept by the functions that attach,
  // detach and rename them.
  mutable NameIndex<OBJ> objNames;
  mutable NameIndex<SRF> srfNames;
  std::unique_ptr<SRF_PRJ> prj;
  float f = 1.0f;
};

// The record checks of every operation: not null and the right mark.
inline bool IsObj(const OBJ* o) { return o != nullptr && o->mark == kMarkObj; }
inline bool IsSrf(const SRF* s) { return s != nullptr && s->mark == kMarkSrf; }
inline bool IsPrm(const SRF_PRM* p) { return p != nullptr && p->mark == kMarkPrm; }
inline bool IsPat(const SRF_PAT* p) { return p != nullptr && p->mark == kMarkPat; }
inline bool IsPgn(const SRF_PGN* p) { return p != nullptr && p->mark == kMarkPgn; }
inline bool IsSeg(const SRF_SEG* s) { return s != nullptr && s->mark == kMarkSeg; }
// Hidden records (negative visibility) are never found by name nor copied.
inline bool IsHidden(int32_t lyr) { return lyr < 0; }
