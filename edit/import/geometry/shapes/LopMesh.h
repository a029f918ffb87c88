#pragma once

#include <memory>
#include <vector>

class CLoop3D;
class CPolygon;

// The mesh polygon of a planar region: loops[0] the outline, the rest its
// holes, cut into faces over the loops' own points, each face with the
// outline's normal (turned round, and its corners reversed, with `reverse`).
// Null for no loops or an outline without a plane.
std::unique_ptr<CPolygon> CvtSrfToPgnAry(const std::vector<const CLoop3D*>& loops, int reverse);
