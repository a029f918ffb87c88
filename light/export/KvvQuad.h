#pragma once

#include <array>
#include <cstdint>
#include <functional>

class CArchive;
class CLgtMsh;
class CLgtPat;
class CLgtQuad;

// A refined vertex's light as the viewer colour of the patch it is seen on.
using KvvQuadColor = std::function<std::array<uint8_t, 3>(const CLgtPat&, const std::array<float, 3>&)>;

// The mesh's quadtree vertex table: the vertices at its patch corners by
// shared point and plane key, and those on its patch sides by mesh edge and
// plane key, each listed by its position along the edge from the edge's first
// point (256 steps a base cell) and coded as the first position and the steps
// between successive ones. Every side of a refined patch gets its list, an
// empty one too.
void WriteKvvQuadTable(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad, const KvvQuadColor& color);

// A refined patch's cell record: its base grid, its plane key and its
// interior vertices by location code, cell by cell as runs of one column
// fraction; a cell off the first row and column leaves out its first vertex,
// the corner it shares, from the runs but not from the colours. A patch
// refined past what the record's 16-bit count holds is written at its finest
// level that fits.
void WriteKvvCellRecord(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad, int32_t patch,
                        const KvvQuadColor& color);
