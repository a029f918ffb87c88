#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "edit/import/dxf/DxfFile.h"
#include "edit/import/dxf/DxfState.h"

// The pieces of the DXF import that its files share.

DxfTables& Dxf();

// The colour of a group 62 text, added when `create` and missing; -1 when
// missing otherwise.
int32_t AddCOL(std::string_view text, bool create);
// The layer of a name, added with the colour when `create` and missing
// (its object made under the file's object); -1 when missing otherwise.
int32_t AddLAY(const std::string& name, bool create, int32_t col);

// Where the entity readers put what they read: the polygons and outlines of
// a block or of the drawing, the block's base point, and the running layer
// and colour that entities without their own take.
struct DxfTarget {
  std::vector<DxfPgn>* pgn = nullptr;
  std::vector<DxfOut>* out = nullptr;
  CVector3F base;
  int32_t lay = -1;
  int32_t col = -1;
};

// Entity readers, called after their group 0 pair: each reads its groups up
// to the next group 0 pair, at which the file stands when they return true
// (false: the file ended).
bool Read3DF(DxfFile& f, DxfTarget& t);
bool ReadSLD(DxfFile& f, DxfTarget& t);
bool ReadLIN(DxfFile& f, DxfTarget& t);
bool ReadCIR(DxfFile& f, DxfTarget& t);
bool ReadARC(DxfFile& f, DxfTarget& t);
bool ReadPLY(DxfFile& f, DxfTarget& t);
// Reads the groups of an entity up to the next group 0, handing each on.
template <typename Group>
bool ReadGroups(DxfFile& f, Group group) {
  while (f.Next()) {
    if (f.code == 0) return true;
    group(f);
  }
  return false;
}

// Appends a polygon of three or four corners (a triangle's fourth repeats
// its third) with its box (the connect range around each corner unless
// `exact`), centre and normal (the given one, else the corners'); a
// polygon of no extent is left out.
void AddDXFPgn(std::vector<DxfPgn>& list, const std::array<CVector3F, 4>& p, int count, int32_t lay, int32_t col,
               bool exact, const std::optional<CVector3F>& normal = std::nullopt);
// The unit normal at the first usable corner of a quadrilateral; (0, 0, 1)
// when there is none.
CVector3F CalQuaNml(const std::array<CVector3F, 4>& p);

// Turns the polygons and outlines of the current lists into surfaces: of
// block `block` under its template object, or (-1) of the drawing.
void CvtDXFPgn(int block, std::vector<DxfPgn>& pgn, std::vector<DxfOut>& out);
