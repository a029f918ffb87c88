#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "light/solver/records/GroupList.h"

class CLgtPat;
class CLgtPgn;

// A point at which an element receives light: a patch corner moved 1 % into
// the patch, or a polygon vertex moved into its faces.
struct CRecvPoint {
  CVector3D pos;
  CVector3D normal;
  float weight = 0.0f;               // share of the element's area
  std::array<float, 3> light{};      // incident light of all shots
  std::array<float, 3> reflected{};  // reflected light of all shots
  std::array<float, 3> unshot{};     // of a polygon vertex: reflected or emitted light not yet shot
  CGroupList groups;                 // light per unit power of each dimming group
};

// The calculation record of a patch or polygon record: its optics, the light
// still to shoot and its receiving points.
struct CElmClc {
  static constexpr uint8_t kFront = 2;

  uint8_t sides = 0;  // kFront once the front has received
  uint8_t luminous = 0;
  float area = 0.0f;  // mm^2
  std::array<float, 3> reflect{};
  std::array<float, 3> emission{};
  std::array<float, 3> unshot{};
  std::array<float, 3> received{};
  CVector3D normal;  // of the first vertex
  std::vector<CRecvPoint> points;

  // Sets area, weights and points of a patch: its four grid corners, each
  // moved 1 % of the patch towards the opposite row and column.
  void SetPatch(const CLgtPat& patch);
  // Of a polygon record: every vertex used by a face, moved into its faces.
  void SetPgn(const CLgtPgn& record);
  // Clears the light and the lists; unshot and every point's light := emission.
  void ResetLight();
};

// The area of the quadrilateral p0 p1 p2 p3 (perimeter order) as two triangles.
double QuadArea(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3);
