#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "light/solver/records/GroupList.h"

class CArchive;
class CLgtClc;
class CLgtMsh;
class CLgtQuad;
struct CElmClc;

// A vertex of a stored quadtree: whether it received the last shot, where it
// lies (mesh coordinates), its light and its dimming contributions.
struct KvrQuadVertex {
  uint8_t lit = 0;
  std::array<float, 3> pos{};
  std::array<float, 3> light{};
  CGroupList groups;
};

// A patch's calculation record in the quadtree form: its base grid and
// plane key, its sums, the split flags of each base cell's tree and the
// vertices inside the patch with their location codes.
struct KvrQuadPatch {
  int32_t patch = 0;  // its position in the mesh
  uint8_t cols = 0;
  uint8_t rows = 0;
  int32_t key = -1;
  float area = 0.0f;
  std::array<float, 3> unshot{};
  float luminous = 0.0f;
  std::array<float, 3> received{};
  int32_t sides = 0;
  std::vector<uint8_t> levels;              // depth of each base cell's tree, row after row
  std::vector<std::vector<uint8_t>> flags;  // split flags of each base cell
  std::vector<int32_t> codes;               // row, column and their fractions, a byte each
  std::vector<KvrQuadVertex> vertices;
};

// A mesh's refinement record and its patches' quadtree forms as read.
struct KvrQuadMesh {
  std::vector<KvrQuadVertex> corners;  // the vertices at patch corners
  std::vector<int32_t> cornerKeys;
  std::vector<KvrQuadVertex> edges;  // the vertices on patch sides, entry after entry
  std::vector<int32_t> edgeKeys;
  std::vector<KvrQuadPatch> patches;
};

// Whether the mesh's light is stored refined: its quadtree holds the light of
// its patches and every base grid fits the form's bytes.
bool KvrStoresQuad(const CLgtMsh& mesh, const CLgtQuad& quad);
// The refinement record: the mesh's plane normals, its corner vertices by
// shared point and plane, its side vertices by mesh edge and plane.
void StoreKvrRefinement(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad);
// A patch's record in the quadtree form, after its sides byte.
void StoreKvrQuadPatch(CArchive& ar, const CLgtQuad& quad, const CElmClc& rec, int32_t patch);
// Readers of the same; counts are checked against the bytes left.
void LoadKvrRefinement(CArchive& ar, KvrQuadMesh& into);
KvrQuadPatch LoadKvrQuadPatch(CArchive& ar, int version);
// Rebuilds the mesh's quadtree from what was read over the one the
// calculation made afresh: the same splits, every vertex's light and its
// patches' sums. False when the record does not fit the mesh: its fresh base
// grids then take the light of the nearest stored vertices, so that the mesh
// keeps about the light it had while the rest of the document keeps its own.
bool RestoreKvrQuad(CLgtClc& clc, const CLgtMsh& mesh, const KvrQuadMesh& stored);
