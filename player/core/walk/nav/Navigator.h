#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"

namespace kvv {

// What a walk target was picked on.
enum class WalkTargetKind { surface, panelCell, zone };

// The step sizes of walking and the path of small steps to a picked point.
class CNavigator {
 public:
  static constexpr int kDefaultLevel = 3;

  // Steps from the scene size; a negative size (none in the file) gives
  // fixed steps for a home of about ten metres.
  explicit CNavigator(double sceneSize);

  void SetMoveSpeed(int level);
  void SetRotateSpeed(int level);
  // Target positions from the camera's target to the picked point (hit
  // point and normal; for a zone its quad's centre and normal), and the turn
  // in radians that the walk spreads over them.
  std::vector<CVector3D> PlanWalk(const CCamera& camera, const CVector3D& hitPoint, const CVector3D& hitNormal,
                                  WalkTargetKind kind, double& turn) const;

  // n equal steps from a to b, at least five: their ends.
  std::vector<CVector3D> StraightPath(const CVector3D& a, const CVector3D& b) const;
  // From a past corner v to b, the corner rounded by an arc of the height
  // step; every point at a's height.
  std::vector<CVector3D> CurvedPath(const CVector3D& a, const CVector3D& v, const CVector3D& b) const;

  float moveStep = 0.0f;
  float rotateStep = 0.0f;  // degrees
  float heightStep = 0.0f;
  float range = 0.0f;
};

}  // namespace kvv
