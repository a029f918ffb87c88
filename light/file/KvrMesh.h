#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "light/file/KvrQuad.h"

class CArchive;
class CLgtClc;
class CLgtMsh;
struct CMeshClc;
class CMaterial;
class CMaterialAry;
class CTexture;
class CTextureAry;

// What the mesh records of a light document archive refer to: the written
// (alive) materials and textures of the document, by position, and the
// document's texture array that projection records name their textures in.
struct KvrLists {
  const std::vector<CMaterial*>* materials = nullptr;
  const std::vector<CTexture*>* textures = nullptr;
  CTextureAry* documentTextures = nullptr;
  int version = 0;  // format version of the file being read
  // Storing: the calculation whose records and energy sums the meshes carry, or none.
  CLgtClc* clc = nullptr;
  // Loading: the calculation records read, by mesh, for the calculation made afterwards.
  std::vector<std::pair<const CLgtMsh*, CMeshClc>>* records = nullptr;
  // Loading: the refinement records and quadtree forms read, by mesh.
  std::vector<std::pair<const CLgtMsh*, KvrQuadMesh>>* quads = nullptr;
};

// The mesh record: own materials and textures, the material and texture
// indices, projection frames and projections, the display bytes, the
// computed-energy sums, counts, points, edges, patches and polygon records.
// Elements with a calculation record carry its light (patches in the grid
// form, or the quadtree form with the mesh's refinement record when the
// mesh's light is refined; polygon records with each vertex's dimming
// contributions); the others are written with the flag 0.
void StoreKvrMesh(CArchive& ar, const CLgtMsh& mesh, const KvrLists& lists);
// Reads a mesh record. Counts are checked against the bytes left and
// indices against their lists: a damaged record throws the archive's
// exception. The calculation records go to lists.records, the refined ones
// to lists.quads.
std::unique_ptr<CLgtMsh> LoadKvrMesh(CArchive& ar, const KvrLists& lists);

// A texture entry: the texture record, the picture flag, the picture and the
// closing byte (CTexture::Write stores one).
std::unique_ptr<CTexture> LoadKvrTexture(CArchive& ar);
