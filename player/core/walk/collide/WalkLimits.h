#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/walk/collide/QuadGrid.h"

namespace kvv {

class CVolume;
class CZone;
class CZoneList;
struct CMeshElm;

// A collision quad with its state for the current ray.
struct CWalkQuad {
  uint8_t out = 0;                 // culled for the current ray
  uint8_t hit = 0;                 // met by an earlier ray of the same move
  std::array<double, 6> bounds{};  // in ray coordinates: minimum x, y, z, maximum x, y, z
  CQuad3D quad;
  const CZone* zone = nullptr;  // a faded zone can be walked through
};

// A walk collider: the wall collider keeps a walking eye a body radius away
// from walls, the floor collider keeps it at eye height above the floor.
class CWalkLimits {
 public:
  static constexpr double kHighEye = 1400.0;  // mm
  static constexpr double kLowEye = 900.0;
  static constexpr double kBodyRadius = 150.0;
  static constexpr int kFarthest = 0;  // FindNearest and Slide modes
  static constexpr int kNearest = 1;

  // allSides 1: every panel cell and every volume quad (the wall collider),
  // with the recessed cells brought forward (AddRecessFaces); 0: every flat
  // quad surface (the floor collider).
  void CollectQuads(std::span<const std::unique_ptr<CMeshElm>> surfaces,
                    std::span<const std::unique_ptr<CVolume>> volumes, uint8_t allSides);
  // Appends one quad, for colliders built by hand.
  void AddQuad(const CQuad3D& quad, const CZone* zone = nullptr);

  void SelectHeight(bool high) { eyeHeight = high ? highEye : lowEye; }
  // Puts a walking camera at eye height above the floor under its target.
  void ApplyHeight(CCamera& camera);
  // Moves a walking camera's eye and target onto the floor ahead of it
  // (a step is climbed when the floor beyond it is found), probing along the
  // level part of the view; false, the camera unmoved, when no floor lies below.
  bool FollowFloor(CCamera& camera);
  // Tests the move of the target from `from` to `to`, sliding along a wall
  // that it meets; false with blocked set when a second wall stops it (the
  // caller restores the old camera). Otherwise `to` follows the slide and
  // the floor, and the zones take the new camera; `slid` says whether a wall
  // slid it.
  bool CollideMove(const CCamera& from, CCamera& to, CZoneList* zones, uint8_t& blocked);

  // Puts the point at eye height above the floor below it; false when no
  // floor lies below (the point stays).
  bool FloorTest(CVector3D& point);
  // 1 when the way from a to b is free; 0 when b was slid off the quad met.
  int WallTest(const CVector3D& a, CVector3D& b, int mode);

  std::vector<CWalkQuad> quads;
  uint8_t allSides = 0;
  uint8_t floorMode = 0;
  uint8_t slid = 0;  // the last CollideMove met a wall and slid along it
  double highEye = kHighEye;
  double lowEye = kLowEye;
  double eyeHeight = kHighEye;
  double bodyRadius = kBodyRadius;
  double reach = 0.0;
  double nearest = 0.0;
  double farthest = 0.0;
  double floorClearance = kHighEye;

 private:
  // An upright cell that closes an opening of a wall a little behind the
  // wall's face (the outside panel of an entrance lies on the wall's far
  // face) would let the walker's body into the opening up to its own plane,
  // the eye on the face of the wall: where the cell's side meets the side of
  // an upright cell of the same facing that stands at most a body radius in
  // front of it (cells face into their room), the cell stops the walker
  // there too, moved forward onto that cell's plane. Cells [0, cells) of the
  // quads are taken.
  void AddRecessFaces(size_t cells);
  void ClearHits();
  // Files the quads in the plan grid; quads added one by one are filed at the next ray.
  void BuildGrid();
  void MarkHit(uint32_t index);
  void SetRay(const CVector3D& start, const CVector3D& direction, double length, bool floor);
  CVector3D ToRay(const CVector3D& p) const;
  // True when every quad is out.
  bool Cull();
  CWalkQuad* FindNearest(int mode);
  // Whether the ray axis, or one of the points a body radius to either side
  // of it, meets the quad; distance along the ray to its plane there.
  bool Crossing(const CWalkQuad& quad, double& distance) const;
  int Slide(const CWalkQuad& quad, CVector3D& point, int mode) const;

  CQuadGrid m_grid;
  bool m_gridDirty = true;
  std::vector<uint32_t> m_live;  // quads that the current ray may meet, not out
  std::vector<uint32_t> m_hits;  // quads whose hit byte is set
  CVector3D m_origin;
  std::array<CVector3D, 3> m_axes{};  // the ray's x, y and z (along the ray) in world
  CVector3D m_direction;
};

}  // namespace kvv
