#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"

class CLoop3D;
class CLoop3DAry;
class CPolygon;

// The mesh of a planar surface: the outline loops[0] with the holes
// loops[1 ..] cut into faces of three or four corners over the loops' own
// points, one vertex per point, each face with the outline's normal. With
// reversed set the normal is turned round and the corners run backwards.
// Null for no loops or an outline without points.
std::unique_ptr<CPolygon> CreatePgnMesh(const CLoop3DAry* loops, int reversed);

// The mesh of a panel with openings: the outline loops[0] and the openings
// after it resolved into regions (CMeshWork: openings snapped, merged or cut
// into the edge), each meshed as above and all merged into one polygon.
// Null when no region gives a mesh.
std::unique_ptr<CPolygon> CreateRegionMesh(const CLoop3DAry* loops);

// The mesh of one loop without holes, moved by offset; the loop's normal goes
// to every vertex with vertexNormals set, else to every face. Null for a loop
// of fewer than three points.
std::unique_ptr<CPolygon> CreateLopMesh(const CLoop3D* loop, CVector3D offset, int vertexNormals);
