/*
 * Collects the non-null loops, in their given order, into one loop array and has CreatePgnMesh
 * build the polygon from it.
 */
#include "edit/import/geometry/shapes/LopMesh.h"

#include "core/geometry/primitives/Loop.h"
#include "core/scene/mesh/PgnMesh.h"
#include "core/scene/mesh/Polygon.h"

std::unique_ptr<CPolygon> CvtSrfToPgnAry(const std::vector<const CLoop3D*>& loops, int reverse) {
  CLoop3DAry list;
  for (const CLoop3D* loop : loops) {
    if (loop != nullptr) list.Add(*loop);
  }
  return CreatePgnMesh(&list, reverse);
}
