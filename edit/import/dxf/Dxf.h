#pragma once

#include <cstdint>
#include <string_view>

#include "edit/import/dxf/DxfCounts.h"

// The ASCII DXF drawing: faces (3DFACE, SOLID, thick LINEs and CIRCLEs,
// polyline meshes, polyface meshes and plane polylines) become polygon
// surfaces, lines, polylines, circles and arcs curve surfaces, one object
// per layer under one object named after the file; blocks are placed where
// they are inserted.

// Nested inserts deeper than this are not placed.
inline constexpr int kDxfInsertDepthMax = 32;

// Reads the drawing into the geometry tables under the current object,
// publishing its progress (0 to 1, the changed byte set to 1) and pumping
// messages at every step. 0, or -1 when the file cannot be opened, no
// unique name is left for its object, or another import runs.
int ReadDXF(std::string_view path, float* progress, uint8_t* progressChanged);

// What the last ReadDXF did with each kind of entity of the drawing and its
// blocks; empty when it could not read the file.
const DxfCounts& DxfEntityCounts();
